// The UI's quads, in window pixels (origin bottom left).
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uvec4 aParams; // mode, value (0-255)
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out uint vMode;
out float vValue;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aParams.x;
    vValue = float(aParams.y) / 255.0;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
