// Shapes: 0 soft ball, 1 flash (bright core and rays), 2 ring, 3 bar (track and fill to params.x),
// 4 streak (fading towards the tail at v = -1), 5 plus. Output is premultiplied; an additive sprite
// leaves the destination's alpha weight alone.
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec2 vHalf;
flat in int vShape;
flat in float vAdditive;

out vec4 oColor;

float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float fill(float d) {
    float w = fwidth(d);
    return 1.0 - smoothstep(-w, w, d);
}

void main() {
    float r = length(vUv);
    vec3 rgb = vColor.rgb;
    float a = 0.0;
    if (vShape == 0) {
        a = 1.0 - smoothstep(0.2, 1.0, r);
        // A lighter upper side gives the ball some volume.
        rgb *= 0.85 + 0.3 * clamp(vUv.y * 0.5 + 0.5, 0.0, 1.0);
    } else if (vShape == 1) {
        float angle = atan(vUv.y, vUv.x);
        float rays = 0.55 + 0.45 * abs(cos(angle * 3.0));
        a = 1.0 - smoothstep(0.15, rays, r);
        rgb = mix(rgb, vec3(1.0), 1.0 - smoothstep(0.0, 0.45, r));
    } else if (vShape == 2) {
        float d = abs(r - 0.8) - 0.12;
        a = 1.0 - smoothstep(-0.06, 0.06, d);
    } else if (vShape == 3) {
        vec2 p = vUv * vHalf;
        float radius = vHalf.y;
        float track = roundedBox(p, vHalf, radius);
        float border = min(vHalf.y * 0.35, vHalf.x * 0.2);
        vec2 inner = vHalf - border;
        float fillEnd = -inner.x + 2.0 * inner.x * clamp(vParams.x, 0.0, 1.0);
        float bar = max(roundedBox(p, inner, inner.y), p.x - fillEnd);
        vec3 trackColor = vec3(0.106, 0.106, 0.184);
        float inBar = fill(bar);
        // A lighter line along the top of the fill.
        vec3 fillColor = mix(rgb, vec3(1.0), p.y > inner.y * 0.3 ? 0.35 : 0.0);
        rgb = mix(trackColor, fillColor, inBar);
        a = fill(track) * mix(0.85, 1.0, inBar);
    } else if (vShape == 4) {
        float across = 1.0 - smoothstep(0.3, 1.0, abs(vUv.x));
        a = across * clamp(vUv.y * 0.5 + 0.5, 0.0, 1.0);
        rgb = mix(rgb, vec3(1.0), across * 0.5);
    } else {
        vec2 p = abs(vUv);
        float d = min(max(p.x - 0.28, p.y - 0.8), max(p.x - 0.8, p.y - 0.28));
        a = 1.0 - smoothstep(-0.05, 0.05, d);
    }
    a *= vColor.a;
    oColor = vec4(rgb * a, a * (1.0 - vAdditive));
}
