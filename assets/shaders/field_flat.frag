// Shapes: 0 ground (lit, optional checker), 1 open cell, 2 locked cell (padlock), 3 marker cell,
// 4 blob shadow, 5 splat. Output is premultiplied alpha.
in vec2 vLocal;
in vec2 vWorld;
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vExtra;
flat in vec2 vHalf;
flat in int vShape;

uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform float uTime;

out vec4 oColor;

float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// Coverage of a signed distance with a one-pixel soft edge.
float fill(float d) {
    float w = fwidth(d);
    return 1.0 - smoothstep(-w, w, d);
}

vec3 lit(vec3 albedo) {
    float sun = max(uSunDirection.y, 0.0);
    return albedo * (uSunColor * sun + uSkyAmbient) * 0.92;
}

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

vec4 over(vec4 top, vec4 bottom) {
    return top + bottom * (1.0 - top.a);
}

vec4 premul(vec3 c, float a) {
    return vec4(c * a, a);
}

void main() {
    if (vShape == 0) {
        vec3 albedo = vColor.rgb;
        float size = vParams.z;
        if (size > 0.0) {
            vec2 cell = (vWorld - vParams.xy) / size;
            if (cell.x >= 0.0 && cell.y >= 0.0 && cell.x < vExtra.x && cell.y < vExtra.y &&
                mod(floor(cell.x) + floor(cell.y), 2.0) < 0.5)
                albedo += vParams.w;
        }
        // A faint mottle keeps a large plane from looking flat.
        albedo *= 0.985 + 0.025 * hash(floor(vWorld * 2.0));
        oColor = vec4(lit(albedo), 1.0) * vColor.a;
        return;
    }
    if (vShape <= 3) {
        float side = vHalf.x;
        float d = roundedBox(vLocal, vec2(side), side * 0.2);
        float inside = fill(d);
        float outline = inside * (1.0 - fill(d + side * 0.08));
        vec4 c = vec4(0.0);
        if (vShape == 1) {
            c = over(premul(vec3(1.0), 0.45 * outline), premul(vec3(1.0), 0.10 * inside));
        } else if (vShape == 2) {
            vec4 body = premul(vec3(0.56, 0.60, 0.63), 0.88 * inside);
            c = over(premul(vec3(0.35, 0.38, 0.42), outline), body);
            // The padlock: a body, an upper shackle arc and a keyhole. The tile's z axis points away from
            // the camera on the field, so "up" on the icon is +z.
            vec2 p = vLocal / side;
            float lockBody = roundedBox(p - vec2(0.0, -0.15), vec2(0.42, 0.30), 0.09);
            vec2 s = p - vec2(0.0, 0.15);
            float shackle = abs(length(s) - 0.25) - 0.08;
            shackle = max(shackle, -s.y);
            float keyhole = length(p - vec2(0.0, -0.20)) - 0.08;
            float lockShape = min(lockBody, shackle);
            vec4 lockColor = premul(vec3(0.24, 0.26, 0.30), fill(lockShape * side));
            c = over(premul(vec3(0.85, 0.87, 0.90), fill(keyhole * side) * fill(lockBody * side)),
                     over(lockColor, c));
        } else {
            float pulse = 0.75 + 0.25 * sin(uTime * 6.0);
            float ring = inside * (1.0 - fill(d + side * 0.16));
            c = over(premul(vColor.rgb, ring * pulse), premul(vColor.rgb, 0.45 * inside));
        }
        oColor = c * vColor.a;
        return;
    }
    vec2 p = vLocal / vHalf; // -1 to 1
    if (vShape == 4) {
        float r = length(p);
        float a = 1.0 - smoothstep(0.35, 1.0, r);
        oColor = premul(vColor.rgb, a * vColor.a);
        return;
    }
    // Splat: a lobed blob with a few droplets round it, from the instance's seed.
    float seed = vParams.x;
    float angle = atan(p.y, p.x);
    float r = length(p);
    float edge = 0.55 + 0.10 * sin(angle * 5.0 + seed * 6.3) + 0.07 * sin(angle * 9.0 + seed * 2.1);
    float blob = r - edge;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float a = seed * 11.0 + fi * 1.7;
        vec2 c = vec2(cos(a), sin(a)) * (0.72 + 0.12 * sin(seed * 3.0 + fi));
        blob = min(blob, length(p - c) - (0.09 + 0.04 * fract(seed * 7.0 + fi * 0.37)));
    }
    float cover = 1.0 - smoothstep(-0.03, 0.03, blob);
    oColor = premul(vColor.rgb, cover * vColor.a);
}
