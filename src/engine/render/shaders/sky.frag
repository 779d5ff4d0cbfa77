#version 300 es
// The night sky: the land's haze below the horizon, a gradient from the horizon's glow up, and a few
// faint stars.
precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uHaze;
uniform float uStars;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
    vec3 dir = normalize(vDir);
    float t = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uTop, pow(t, 0.55));
    // Below the horizon lies land the fog has taken: the haze, as the drawn ground ends in it, so the
    // land meets the sky's lighter glow at the horizon line.
    c = mix(uHaze, c, smoothstep(-0.004, 0.035, dir.y));
    vec3 cell = floor(dir * 160.0);
    float h = hash(cell);
    float star = step(1.0 - 0.004 * uStars, h) * smoothstep(0.05, 0.35, dir.y);
    c += vec3(0.5, 0.55, 0.65) * star * fract(h * 91.7) * 0.35;
    fragColor = vec4(c, 1.0);
}
