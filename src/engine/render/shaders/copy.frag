#version 300 es
// The world's picture onto the window, scaled by the texture's own filter.
precision highp float;
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv);
}
