#version 300 es
// World geometry, instanced: one model matrix per instance.
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform float uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // Uniform and axis scales only (trees, boards): the model's 3x3 keeps normals' directions.
    vNormal = mat3(model) * aNormal;
    vUv = aUv * uTiling;
    gl_Position = uViewProj * world;
}
