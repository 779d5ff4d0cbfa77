#version 300 es
// The world's picture graded on its way onto the window (engine::PictureGrade); drawn with the copy's
// triangle in the interface's vertex layout. A program of its own: a software driver runs every branch
// of a shader for every pixel, so none of this may sit in the interface's.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
// vignette, edge, grain, fringe; and the picture's shift (x, y), the grain's seed, the window's width
// over its height.
uniform highp vec4 uGrade;
uniform highp vec4 uGradeShift;
out vec4 fragColor;
void main() {
    highp vec2 uv = vUv + uGradeShift.xy;
    highp vec2 c = vUv - 0.5;
    // Red and blue from either side of the pixel along the line from the middle, apart the more the
    // nearer the corner, as a cheap lens splits them.
    highp vec2 f = c * (uGrade.w * 2.0);
    vec4 t = vec4(texture(uTex, uv + f).r, texture(uTex, uv).g, texture(uTex, uv - f).b, 1.0);
    // Round on the window whatever its shape, 1 at the corners.
    highp vec2 p = c * vec2(uGradeShift.w, 1.0);
    float d2 = dot(p, p) * 4.0 / (uGradeShift.w * uGradeShift.w + 1.0);
    float keep = 1.0 - uGrade.x * clamp(d2 * 1.15 - 0.15, 0.0, 1.0);
    highp vec2 e = clamp((abs(c) - 0.43) * (1.0 / 0.07), 0.0, 1.0);
    keep *= 1.0 - uGrade.y * max(e.x, e.y);
    // Grain: interleaved gradient noise, a few operations and no texture, moved every frame.
    highp vec2 q = gl_FragCoord.xy + uGradeShift.z;
    float n = fract(52.9829189 * fract(dot(q, vec2(0.06711056, 0.00583715)))) - 0.5;
    fragColor = vec4(max(t.rgb * (keep * (1.0 + 2.0 * uGrade.z * n)) + (0.06 * uGrade.z * n), 0.0), 1.0) * vColor;
}
