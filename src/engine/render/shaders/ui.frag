#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uGlyphs;  // 1: the texture is glyph coverage in its red channel; 2: grey in its red channel;
                      // 3: the world's picture, each colour channel raised to uExponent on its way
uniform float uExponent;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uGlyphs == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    else if (uGlyphs == 2) t = vec4(t.rrr, 1.0);
    else if (uGlyphs == 3) t = vec4(pow(t.rgb, vec3(uExponent)), t.a);
    fragColor = t * vColor;
}
