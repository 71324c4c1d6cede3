// Flat-shaded figures in the field's light: sun, sky/ground hemisphere ambient and a rim.
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
in float vFlash;
in float vOpacity;

uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uRim;

out vec4 oColor;

void main() {
    // A fading figure dissolves in a fixed screen pattern, so it needs no sorting.
    if (vOpacity < 1.0 && fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403))) >= vOpacity) discard;
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float facing = max(dot(n, normalize(uEye - vWorld)), 0.0);
    float rim = pow(1.0 - facing, 3.0) * uRim;
    vec3 color = vColor * (ambient + uSunColor * sun) + vec3(rim);
    oColor = vec4(mix(color, vec3(1.0), clamp(vFlash, 0.0, 1.0)), 1.0);
}
