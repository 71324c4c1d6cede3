// Flat quads lying on the ground plane (ground, cells, decals), one instance each.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre; // xyz, shape
layout(location = 2) in vec4 aExtent; // half size x, z; rotation cos, sin
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aExtra;

uniform mat4 uViewProjection;

out vec2 vLocal; // world units from the centre, in the quad's own axes
out vec2 vWorld; // world x, z
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vExtra;
flat out vec2 vHalf;
flat out int vShape;

void main() {
    vec2 local = aCorner * aExtent.xy;
    vec2 axisX = vec2(aExtent.z, aExtent.w);
    vec2 axisZ = vec2(-aExtent.w, aExtent.z);
    vec2 xz = aCentre.xz + axisX * local.x + axisZ * local.y;
    vLocal = local;
    vWorld = xz;
    vColor = aColor;
    vParams = aParams;
    vExtra = aExtra;
    vHalf = aExtent.xy;
    vShape = int(aCentre.w + 0.5);
    gl_Position = uViewProjection * vec4(xz.x, aCentre.y, xz.y, 1.0);
}
