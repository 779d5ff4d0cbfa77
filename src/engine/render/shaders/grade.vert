#version 300 es
// The world's copy triangle (the interface's vertex layout, uScreen (1, 1)) for the graded copy. All that
// varies linearly across the window is worked out here, per corner, and left to the interpolation: a
// software driver pays for every operation of the fragment stage at every pixel.
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
// The picture's shift (x, y), the grain's seed, the window's width over its height.
uniform vec4 uGradeShift;
uniform vec2 uWindow;  ///< in pixels
out vec2 vUv;
out vec4 vColor;
out vec2 vCentre;  ///< from the middle of the window, in shares of it
out vec2 vRound;   ///< the same, round on any window and 1 long at its corners
out float vNoise;  ///< the grain hash's inner, linear term
void main() {
    vUv = aUv + uGradeShift.xy;
    vColor = aColor;
    vCentre = aUv - 0.5;
    float a = uGradeShift.w;
    vRound = vCentre * vec2(a, 1.0) * (2.0 / sqrt(a * a + 1.0));
    vNoise = dot(aUv * uWindow + uGradeShift.z, vec2(0.06711056, 0.00583715));
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
