// Camera-facing sprites (particles, tracers, world bars), one instance each. A sprite with a direction is
// stretched along it (a tracer); a flat one lies on the ground plane (rings on the field).
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre; // xyz, shape
layout(location = 2) in vec4 aExtent; // half width, half height, rotation (radians), additive
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aAxis;   // half-length direction xyz (zero: none), flat

uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;

out vec2 vUv; // -1 to 1
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec2 vHalf;
flat out int vShape;
flat out float vAdditive;

void main() {
    vec3 world;
    if (dot(aAxis.xyz, aAxis.xyz) > 0.0) {
        vec3 side = normalize(cross(aAxis.xyz, uEye - aCentre.xyz)) * aExtent.x;
        world = aCentre.xyz + side * aCorner.x + aAxis.xyz * aCorner.y;
    } else {
        float c = cos(aExtent.z), s = sin(aExtent.z);
        vec2 q = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aExtent.xy;
        if (aAxis.w > 0.5)
            world = aCentre.xyz + vec3(q.x, 0.0, q.y);
        else
            world = aCentre.xyz + uRight * q.x + uUp * q.y;
    }
    vUv = aCorner;
    vColor = aColor;
    vParams = aParams;
    vHalf = aExtent.xy;
    vShape = int(aCentre.w + 0.5);
    vAdditive = aExtent.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
