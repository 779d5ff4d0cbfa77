#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uGlyphs;  // 1: the texture is glyph coverage in its red channel; 2: grey in its red channel;
                      // 3: the world's picture, graded on its way onto the window
// The grade: vignette, edge, grain, fringe; and the picture's shift (x, y), the grain's seed, the
// window's width over its height.
uniform highp vec4 uGrade;
uniform highp vec4 uGradeShift;
out vec4 fragColor;

vec4 gradedWorld() {
    highp vec2 uv = vUv + uGradeShift.xy;
    vec4 t = texture(uTex, uv);
    highp vec2 c = vUv - 0.5;
    if (uGrade.w > 0.0) {
        // Red and blue from either side of the pixel along the line from the middle, apart the more
        // the nearer the corner, as a cheap lens splits them.
        highp vec2 f = c * (uGrade.w * 2.0);
        t.r = texture(uTex, uv + f).r;
        t.b = texture(uTex, uv - f).b;
    }
    // Round on the window whatever its shape, 1 at the corners.
    highp vec2 p = c * vec2(uGradeShift.w, 1.0);
    float d = length(p) * 2.0 / length(vec2(uGradeShift.w, 1.0));
    float keep = 1.0 - uGrade.x * smoothstep(0.3, 1.0, d);
    highp vec2 e = smoothstep(vec2(0.43), vec2(0.5), abs(c));
    keep *= 1.0 - uGrade.y * max(e.x, e.y);
    // Grain: interleaved gradient noise, a few operations and no texture, moved every frame.
    highp vec2 q = gl_FragCoord.xy + uGradeShift.z;
    float n = fract(52.9829189 * fract(dot(q, vec2(0.06711056, 0.00583715)))) - 0.5;
    t.rgb = max(t.rgb * (keep * (1.0 + 2.0 * uGrade.z * n)) + (0.06 * uGrade.z * n), 0.0);
    return t;
}

void main() {
    vec4 t;
    if (uGlyphs == 3) t = gradedWorld();
    else {
        t = texture(uTex, vUv);
        if (uGlyphs == 1) t = vec4(1.0, 1.0, 1.0, t.r);
        else if (uGlyphs == 2) t = vec4(t.rrr, 1.0);
    }
    fragColor = t * vColor;
}
