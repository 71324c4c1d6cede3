// Instanced low-poly figures: each vertex hangs from one joint of its figure; the figure's joint
// matrices, tint, flash, fade and visible-group mask come from the texture buffer (64 texels a figure).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor; // team parts: (shade, -1, 0)
layout(location = 3) in float aJoint;
layout(location = 4) in float aGroup; // optional group + 1, 0 always shown
layout(location = 5) in uint aFigure;

uniform samplerBuffer uFigures;
uniform mat4 uViewProjection;

out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
out float vFlash;
out float vOpacity;

void main() {
    int base = int(aFigure) * 64;
    vec4 params = texelFetch(uFigures, base + 61);
    int group = int(aGroup + 0.5);
    if (group > 0 && ((int(params.z + 0.5) >> (group - 1)) & 1) == 0) {
        // Hidden part: every vertex of it lands outside the clip volume.
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        vNormal = vec3(0.0, 1.0, 0.0);
        vColor = vec3(0.0);
        vWorld = vec3(0.0);
        vFlash = 0.0;
        vOpacity = 0.0;
        return;
    }
    int j = base + int(aJoint + 0.5) * 4;
    mat4 joint = mat4(texelFetch(uFigures, j), texelFetch(uFigures, j + 1), texelFetch(uFigures, j + 2),
                      texelFetch(uFigures, j + 3));
    vec4 world = joint * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(joint) * aNormal);
    vec3 tint = texelFetch(uFigures, base + 60).rgb;
    vColor = aColor.y < 0.0 ? tint * aColor.x : aColor;
    vFlash = params.x;
    vOpacity = params.y;
    gl_Position = uViewProjection * world;
}
