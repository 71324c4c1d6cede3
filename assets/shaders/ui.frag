// Sprites (premultiplied atlas) with the grey and emissive materials, and distance-field text: plain,
// outlined (#1B1B2F) or its soft shadow. Output is premultiplied.
uniform sampler2D uSprite;
uniform sampler2D uGlyphs;
uniform float uPad; // distance pixels of the glyph atlas
in vec2 vUv;
in vec4 vColor;
flat in uint vMode;
in float vValue;
out vec4 oColor;
const vec3 OUTLINE = vec3(27.0, 27.0, 47.0) / 255.0;
const float OUTLINE_WIDTH = 2.5;
void main() {
    if (vMode < 3u) {
        vec4 t = texture(uSprite, vUv);
        vec3 rgb = t.rgb * vColor.rgb;
        if (vMode == 1u) rgb = mix(rgb, vec3(dot(rgb, vec3(0.299, 0.587, 0.114))), vValue);
        if (vMode == 2u) rgb = min(rgb * (1.0 + vValue) + vec3(0.25 * vValue) * t.a, vec3(t.a));
        oColor = vec4(rgb, t.a) * vColor.a;
        return;
    }
    float d = (texture(uGlyphs, vUv).r * 255.0 - 128.0) / (128.0 / uPad);
    float fill = clamp(d + 0.5, 0.0, 1.0);
    if (vMode == 3u) {
        oColor = vec4(vColor.rgb, 1.0) * fill * vColor.a;
    } else if (vMode == 4u) {
        float edge = clamp(d + OUTLINE_WIDTH + 0.5, 0.0, 1.0);
        vec3 rgb = mix(OUTLINE, vColor.rgb, edge > 0.0 ? fill / edge : 0.0);
        oColor = vec4(rgb, 1.0) * edge * vColor.a;
    } else {
        float a = smoothstep(-OUTLINE_WIDTH - 2.0, 0.0, d) * 0.55 * vColor.a;
        oColor = vec4(OUTLINE, 1.0) * a;
    }
}
