#version 300 es
// The world's picture graded on its way onto the window (engine::PictureGrade). A program of its own: a
// software driver runs every branch of a shader for every pixel, so none of this may sit in the
// interface's; and with FRINGE defined a second one, whose two extra texel reads are paid only while
// the colours are split. With GAMMA defined the picture's gamma is applied too: three of a software
// driver's slowest operations a pixel (a power is a logarithm and an exponential), so a picture at gamma
// 1 takes the program without them.
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vCentre;
in vec2 vRound;
in float vNoise;
uniform sampler2D uTex;
uniform vec4 uGrade;  // vignette, edge, grain, fringe
uniform float uExponent;  // the picture's gamma: each channel c as c^uExponent, before the grade
out vec4 fragColor;
void main() {
#ifdef FRINGE
    // Red and blue from either side of the pixel along the line from the middle, apart the more the
    // nearer the corner, as a cheap lens splits them.
    vec2 f = vCentre * (uGrade.w * 2.0);
    vec3 t = vec3(texture(uTex, vUv + f).r, texture(uTex, vUv).g, texture(uTex, vUv - f).b);
#else
    vec3 t = texture(uTex, vUv).rgb;
#endif
#ifdef GAMMA
    t = pow(t, vec3(uExponent));
#endif
    float keep = 1.0 - uGrade.x * clamp(dot(vRound, vRound) * 1.15 - 0.15, 0.0, 1.0);
    vec2 e = clamp(abs(vCentre) * (1.0 / 0.07) - (0.43 / 0.07), 0.0, 1.0);
    keep *= 1.0 - uGrade.y * max(e.x, e.y);
    // Grain: interleaved gradient noise, moved every frame.
    float n = fract(52.9829189 * fract(vNoise)) - 0.5;
    fragColor = vec4(max(t * (keep * (1.0 + 2.0 * uGrade.z * n)) + (0.06 * uGrade.z * n), 0.0), 1.0) * vColor;
}
