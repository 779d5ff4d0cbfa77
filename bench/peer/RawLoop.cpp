/*
 * Draws the race scene with direct GL calls from buffers that the constructor fills once. The
 * constructor builds the program, sets the uniforms that stay fixed, and uploads the box, its
 * model matrices and the ground; draw() then sends only what depends on the view, plus the surface
 * colours and model matrices. The instanced flag has to agree in three places: the shader's
 * define, the attributes of the box's vertex array and the branch in draw(). If the program does
 * not link, the constructor stops early and ok() returns false.
 */
#include "RawLoop.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "PeerScene.hpp"
#include "engine/render/Mesh.hpp"

namespace peer {
namespace {

// Per instance (or per draw) a model matrix, as the engine's lit shader takes one.
const char* kVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
#ifdef INSTANCED
layout(location = 3) in mat4 aModel;
#else
uniform mat4 aModel;
#endif
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aModel) * aNormal;
    gl_Position = uViewProj * world;
})";

// The engine's sums for this scene written out: ambient, one spot at the eye with its soft cone, hot centre
// and range fade, linear fog, gamma 2. Lights and fog come in uniforms, as in any program that can move them.
const char* kFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uCam;
uniform vec3 uSpotDir;
uniform vec3 uColor;      // already linear
uniform vec3 uAmbient;
uniform vec3 uSpotColor;
uniform vec3 uSpotShape;  // reach, cos of the outer and of the inner half angle
uniform vec3 uFogColor;   // already linear
uniform vec2 uFog;        // end, 1 / (end - start)
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 L = uCam - vWorld;
    float d = length(L);
    vec3 l = L / max(d, 1e-4);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    float cosA = dot(-l, uSpotDir);
    float cone = smoothstep(uSpotShape.y, uSpotShape.z, cosA) * (0.55 + 0.45 * smoothstep(uSpotShape.z, 1.0, cosA));
    float x = clamp(d / uSpotShape.x, 0.0, 1.0);
    float edge = 1.0 - x * x;
    light += uSpotColor * (cone * edge * edge / (1.0 + 0.006 * d * d) * sqrt(max(dot(n, l), 0.0)));
    vec3 color = uColor * light;
    color = mix(uFogColor, color, clamp((uFog.x - d) * uFog.y, 0.0, 1.0));
    fragColor = vec4(sqrt(max(color, vec3(0.0))), 1.0);
})";

// The version directive has to come before everything else in a GLSL ES source, so the define
// follows it and the shader body is appended last. INSTANCED turns aModel from a uniform into a
// per-instance attribute; the fragment shader ignores it.
std::string header(bool instanced) { return instanced ? "#version 300 es\n#define INSTANCED 1\n" : "#version 300 es\n"; }

// A failed compile is only printed here. The shader is still returned, and the link in the
// constructor then fails, which is where the error takes effect.
GLuint compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "raw loop: shader does not compile: %s\n", log);
    }
    return s;
}

// Positions and normals of `m`, interleaved, into a new VAO; returns the index count.
GLsizei upload(const engine::Mesh& m, GLuint& vao, GLuint& vbo, GLuint& ibo) {
    // Six floats a vertex: the position, then the normal at the same index.
    std::vector<float> v;
    for (std::size_t i = 0; i < m.positions().size(); ++i)
        v.insert(v.end(), {m.positions()[i].x, m.positions()[i].y, m.positions()[i].z, m.normals()[i].x, m.normals()[i].y,
                           m.normals()[i].z});
    glGenVertexArrays(1, &vao);
    // The vertex array records the attribute layout and the index buffer bound below. It is left
    // bound on return, which the constructor relies on to add the instance attributes to the box.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // The stride is 24 bytes, and the normal starts 12 bytes in, after the three floats of the
    // position.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(std::uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
    return static_cast<GLsizei>(m.indices().size());
}

// Adds the model matrix to whichever vertex array is bound. A mat4 attribute fills four locations,
// here 3 to 6, with one column each at byte offsets 0, 16, 32 and 48 of a 64-byte matrix.
void bindModelAttribute(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(3 + k);
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(engine::Mat4),
                              reinterpret_cast<void*>(k * sizeof(engine::Vec4)));
        // A divisor of 1 steps to the next matrix once an instance, not once a vertex.
        glVertexAttribDivisor(3 + k, 1);
    }
}

}  // namespace

RawLoop::RawLoop(bool instanced) : instanced_(instanced) {
    std::string d = header(instanced);
    GLuint vs = compile(GL_VERTEX_SHADER, d + kVertex), fs = compile(GL_FRAGMENT_SHADER, d + kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL keeps a deleted shader as long as it is attached, so these two go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "raw loop: the program does not link\n");
        glDeleteProgram(program_);
        // Zero is what ok() tests. The buffer names are still zero as well, and the destructor's
        // GL delete calls ignore zeros.
        program_ = 0;
        return;
    }
    locViewProj_ = glGetUniformLocation(program_, "uViewProj");
    // Stays -1 when instanced, since aModel is then an attribute and not a uniform.
    locModel_ = glGetUniformLocation(program_, "aModel");
    locCam_ = glGetUniformLocation(program_, "uCam");
    locDir_ = glGetUniformLocation(program_, "uSpotDir");
    locColor_ = glGetUniformLocation(program_, "uColor");
    // The light and the fog stay put: set once.
    const Shading sh = shading();
    // glUniform calls write to the program in use, so it has to be current before the values are
    // set.
    glUseProgram(program_);
    glUniform3f(glGetUniformLocation(program_, "uAmbient"), sh.ambient.x, sh.ambient.y, sh.ambient.z);
    glUniform3f(glGetUniformLocation(program_, "uSpotColor"), sh.spot.x, sh.spot.y, sh.spot.z);
    glUniform3f(glGetUniformLocation(program_, "uSpotShape"), sh.spotShape.x, sh.spotShape.y, sh.spotShape.z);
    glUniform3f(glGetUniformLocation(program_, "uFogColor"), sh.fogColor.x, sh.fogColor.y, sh.fogColor.z);
    glUniform2f(glGetUniformLocation(program_, "uFog"), sh.fog.x, sh.fog.y);
    glUseProgram(0);

    // Kept after the upload too: draw() takes the instance count from this list, or walks it to
    // send one matrix a box.
    for (const Box& b : boxes()) boxModels_.push_back(b.model());
    boxIndices_ = upload(*engine::Mesh::box(), boxVao_, boxVbo_, boxIbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxModels_.size() * sizeof(engine::Mat4)), boxModels_.data(),
                 GL_STATIC_DRAW);
    // Has to come before the ground's upload, which binds another vertex array; after it, the
    // matrices would be attached to the ground.
    if (instanced_) bindModelAttribute(instanceVbo_);
    groundIndices_ = upload(*engine::Mesh::plane(engine::Vec2(kGroundSize)), groundVao_, groundVbo_, groundIbo_);
    glBindVertexArray(0);
}

RawLoop::~RawLoop() {
    if (program_) glDeleteProgram(program_);
    GLuint buffers[] = {boxVbo_, boxIbo_, instanceVbo_, groundVbo_, groundIbo_};
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {boxVao_, groundVao_};
    glDeleteVertexArrays(2, arrays);
}

// Three indices make a triangle. A box mesh of 36 indices would count as 12 x 400 = 4800
// triangles, plus the ground's.
int RawLoop::triangles() const { return static_cast<int>(boxIndices_ / 3) * kBoxCount + static_cast<int>(groundIndices_ / 3); }

// Needs a linked program and a view of the kind viewAt() makes, since the winding below assumes
// its mirrored z. The blend, depth and culling state is set on every call, so what other code left
// in those does not matter.
void RawLoop::draw(const engine::Mat4& view) {
    const engine::Mat4 vp = projection() * view;
    const Eye e = eyeOf(view);
    const engine::Vec3 cam = e.position, forward = e.forward;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Has to precede the clear: with depth writes masked off, glClear would leave the old depths
    // in place.
    glDepthMask(GL_TRUE);
    // The view mirrors z, so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Unsquared, because a clear bypasses the square root at the end of the fragment program.
    glClearColor(kFogColor.x, kFogColor.y, kFogColor.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    glUniformMatrix4fv(locViewProj_, 1, GL_FALSE, &vp[0][0]);
    glUniform3f(locCam_, cam.x, cam.y, cam.z);
    glUniform3f(locDir_, forward.x, forward.y, forward.z);
    static const engine::Mat4 identity(1);
    const Shading sh = shading();
    // Ambient, beam and fog were set once in the constructor, but the surface colour changes
    // between the two meshes and so is sent on each draw.
    const engine::Vec3 box = sh.box, ground = sh.ground;
    // Boxes first: they hide part of the ground, which then costs only what shows.
    glUniform3f(locColor_, box.x, box.y, box.z);
    glBindVertexArray(boxVao_);
    if (instanced_) {
        glDrawElementsInstanced(GL_TRIANGLES, boxIndices_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(boxModels_.size()));
    } else {
        for (const engine::Mat4& m : boxModels_) {
            glUniformMatrix4fv(locModel_, 1, GL_FALSE, &m[0][0]);
            glDrawElements(GL_TRIANGLES, boxIndices_, GL_UNSIGNED_INT, nullptr);
        }
        // The uniform still holds the last box's matrix, which would otherwise place the ground.
        glUniformMatrix4fv(locModel_, 1, GL_FALSE, &identity[0][0]);
    }
    glUniform3f(locColor_, ground.x, ground.y, ground.z);
    glBindVertexArray(groundVao_);
    // Instanced, the ground's model matrix (the identity) is the attribute's constant value.
    if (instanced_)
        for (int k = 0; k < 4; ++k) glVertexAttrib4fv(static_cast<GLuint>(3 + k), &identity[k][0]);
    glDrawElements(GL_TRIANGLES, groundIndices_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace peer
