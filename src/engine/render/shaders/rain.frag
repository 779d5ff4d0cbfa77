#version 300 es
precision mediump float;
in vec4 vColor;
in float vAcross;
out vec4 fragColor;
void main() {
    float edge = 1.0 - abs(vAcross);
    fragColor = vec4(vColor.rgb, vColor.a * (0.4 + 0.6 * edge));
}
