#include "engine/render/GlDevice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/GlLoader.hpp"
#include "engine/render/Mipmaps.hpp"
#include "engine/render/SampleBudget.hpp"
#include "engine/render/UiText.hpp"

namespace engine {
namespace {

// A mat4 attribute takes four consecutive vec4 slots, so the instance matrix fills locations 3 to
// 6, after position, normal and uv at 0 to 2.
constexpr GLuint kInstanceAttrib = 3;

// On a software device the view's draws are handed to the driver's drawing threads in parts of about this
// many triangles (see drawCamera): small enough that they start early, large enough that the parts' own
// cost stays small. The first part is smaller, so the threads start sooner.
constexpr int kSoftwareFirstFlushTriangles = 800;
constexpr int kSoftwareFlushTriangles = 2500;

// With an element buffer bound, GL reads this pointer argument as a byte offset: firstIndex 300
// becomes 1200, at four bytes per index.
const void* indexOffset(const DrawBatch& b) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t));
}

}  // namespace

GlDevice::~GlDevice() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    if (frameFence_) glDeleteSync(frameFence_);
}

bool GlDevice::init(const std::string& assetDir, std::string& error, const std::string& programCacheDir) {
    if (!glFunctionsLoaded()) {
        error = "the GL functions were not looked up (the platform loads them once its context is current)";
        return false;
    }
    if (!lit_.read(assetDir, error)) return false;
    // Every source is read now, so a missing file shows at start-up. The interface draws in every frame
    // and is built here; the sky, the lit variants, the shadow map and the rain when a frame first needs
    // them (the menu's first frame has no camera).
    if (!sky_.read(assetDir, "sky", error) || !shadow_.read(assetDir, "shadow", error) ||
        !rain_.read(assetDir, "rain", error))
        return false;
    for (DeferredProgram& g : grades_)
        if (!g.read(assetDir, "grade", error)) return false;
    if (const GLubyte* name = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(name);
    // A software device works every texel lookup out on the processor: one shadow lookup a pixel instead of
    // two (the driver's 2x2 filtered compare still softens the edge), and the texture's nearer mip level
    // instead of a blend of two.
    software_ = SampleBudget::isSoftwareRenderer(rendererName_);
    softwareThreads_ = software_ && SampleBudget::shadesOnItsOwnThreads(rendererName_, std::getenv("LP_NUM_THREADS"),
                                                                         SampleBudget::processorsForThisProcess());
    std::string driver = rendererName_;
    for (GLenum e : {GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
        if (const GLubyte* text = glGetString(e)) driver += std::string("|") + reinterpret_cast<const char*>(text);
    programCache_ = std::make_unique<ProgramCache>(programCacheDir, driver);
    sky_.cache = shadow_.cache = rain_.cache = programCache_.get();
    for (int i = 0; i < 4; ++i) {
        grades_[i].cache = programCache_.get();
        grades_[i].defines = std::string(i & WorldTargets::kFringed ? "#define FRINGE 1\n" : "") +
                             (i & WorldTargets::kGamma ? "#define GAMMA 1\n" : "");
    }
    lit_.setDevice(software_ ? "#define ONE_SHADOW_TAP 1\n" : "", programCache_.get());
    if (!ui_.load(assetDir, "ui", error, {}, programCache_.get())) return false;

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glyphs_.init();

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    uiBatch_.init(ui_);
    targets_.init(ui_, grades_);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    return true;
}

void GlDevice::prepareTargets(int windowW, int windowH, float renderScale, int samples, int shadowMapSize,
                              const PictureGrade& grade, float gamma) {
    targets_.prepare(windowW, windowH, renderScale, samples, grade, gamma);
    shadowMap_.resize(shadowMapSize);
}

GlDevice::GpuMesh& GlDevice::gpuMesh(const Mesh& mesh, const MeshPtr& ref) {
    GpuMesh& g = meshes_[&mesh];
    if (g.owner.expired() && g.vao) g.version = ~0u;  // a new mesh at a reused address
    if (g.version == mesh.version() && g.vao) return g;
    g.owner = ref;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const std::vector<Vec3>& positions = mesh.positions();
    const std::vector<Vec3>& normals = mesh.normals();
    const std::vector<Vec2>& uvs = mesh.uvs();
    const std::vector<std::uint32_t>& indices = mesh.indices();
    std::size_t n = positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p = positions[i];
        Vec3 nr = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0);
        data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(kInstanceAttrib + k);
        glVertexAttribDivisor(kInstanceAttrib + k, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(indices.size());
    g.version = mesh.version();
    // Only the device draws it from now on: the copy in memory goes (see Mesh).
    if (mesh.deviceOnly && !keepCopies) mesh.releaseVertices();
    return g;
}

GLuint GlDevice::texture(const BitmapPtr& bmp) {
    if (!bmp) return white_;
    if (auto held = textures_.find(bmp.get()); held != textures_.end() && held->second.id && !held->second.owner.expired())
        return held->second.id;
    // A deviceOnly picture whose pixels went to another device (or outlived this one's copy) cannot be
    // uploaded: reading its pixels stops the program with a line saying so.
    if (bmp->released()) (void)bmp->rgba();
    if (!bmp->complete()) return white_;
    GpuTexture& t = textures_[bmp.get()];
    if (!t.id) glGenTextures(1, &t.id);
    t.owner = bmp;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A grey bitmap goes up as one red byte a texel; the interface shader spreads it to grey.
    const GLint inner = bmp->grey() ? GL_R8 : GL_RGBA8;
    const GLenum format = bmp->grey() ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, inner, bmp->width, bmp->height, 0, format, GL_UNSIGNED_BYTE, bmp->rgba().data());
    // The levels below are made here, not by glGenerateMipmap: see Mipmaps.hpp.
    Bitmap level;
    const Bitmap* above = bmp.get();
    for (GLint i = 1; above->width > 1 || above->height > 1; ++i) {
        level = halveBitmap(*above);
        glTexImage2D(GL_TEXTURE_2D, i, inner, level.width, level.height, 0, format, GL_UNSIGNED_BYTE, level.rgba().data());
        above = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Only the device draws it from now on: the copy in memory goes (see Bitmap).
    if (bmp->deviceOnly && !keepCopies) bmp->releasePixels();
    return t.id;
}

// Frees GPU copies whose mesh or bitmap is gone. erase() returns the next entry, so the loops step
// forward only when nothing was removed.
void GlDevice::collectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlDevice::uploadInstances(const std::vector<DrawBatch>& batches) {
    std::size_t total = 0;
    for (const DrawBatch& b : batches) total += b.models.size();
    instanceData_.resize(total * 16);
    std::size_t at = 0;
    for (const DrawBatch& b : batches)
        for (const Mat4& m : b.models) {
            std::memcpy(&instanceData_[at], &m[0][0], 16 * sizeof(float));
            at += 16;
        }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    auto bytes = static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float));
    if (static_cast<std::size_t>(bytes) > instanceCapacity_) instanceCapacity_ = static_cast<std::size_t>(bytes) * 2;
    // Fresh storage for every pass: the draws of the pass before (this frame's shadow map, or the last
    // frame still being drawn) keep theirs. Writing into storage they still read makes the driver wait
    // until they are done, and a software driver is then idle on one side or the other.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData_.data());
}

// Points the mesh's matrix slots at its batch in the shared buffer. The offset goes into the
// pointers because GLES 3.0 and WebGL2 have no draw call with a base instance. For firstInstance
// 10 and k 1 it is 640 + 16 bytes.
void GlDevice::bindInstances(GpuMesh& m, std::size_t firstInstance) {
    glBindVertexArray(m.vao);
    // Attribute pointers capture the array buffer bound at that moment, and gpuMesh() may just
    // have left the mesh's vertex buffer there.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(kInstanceAttrib + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(firstInstance * sizeof(Mat4) + k * sizeof(Vec4)));
}

// Indices to draw for a batch: all of them for a negative indexCount, otherwise its range cut to
// what was uploaded. With 1000 indices, 300 from 900 become 100, and a start past the end gives 0.
// The 64-bit sums keep large ranges from wrapping.
GLsizei GlDevice::drawRange(const DrawBatch& b, const GpuMesh& g) {
    if (b.indexCount < 0) return g.count;
    auto end = std::min<std::int64_t>(static_cast<std::int64_t>(b.firstIndex) + b.indexCount, g.count);
    return static_cast<GLsizei>(std::max<std::int64_t>(0, end - static_cast<std::int64_t>(b.firstIndex)));
}

void GlDevice::drawShadows(const std::vector<DrawBatch>& casters, const Mat4& lightViewProj) {
    if (!shadowMap_.made() || !shadow_.ready()) return;
    uploadInstances(casters);
    shadowMap_.beginPass();
    GlProgram& shadow = shadow_.program;
    shadow.use();
    shadow.set("uViewProj", lightViewProj);
    std::size_t first = 0;
    for (const DrawBatch& b : casters) {
        GpuMesh& g = gpuMesh(*b.mesh, b.meshRef);
        bindInstances(g, first);
        glDrawElementsInstanced(GL_TRIANGLES, drawRange(b, g), GL_UNSIGNED_INT, indexOffset(b),
                                static_cast<GLsizei>(b.models.size()));
        first += b.models.size();
    }
    glCullFace(GL_BACK);
    glBindVertexArray(0);
    // Handed to a software driver's drawing threads now, not when the view first samples the map: they
    // draw it while the view's batches are being worked out.
    if (software_) glFlush();
}

void GlDevice::setLightUniforms(GlProgram& p, const FrameLights& l) {
    p.set("uSpotCount", l.spotCount);
    glUniform3fv(p.loc("uSpotPos"), 2, &l.spotPos[0].x);
    glUniform3fv(p.loc("uSpotDir"), 2, &l.spotDir[0].x);
    glUniform3fv(p.loc("uSpotColor"), 2, &l.spotColor[0].x);
    glUniform3fv(p.loc("uSpotShape"), 2, &l.spotShape[0].x);
    // The lit shader's cone edges and range, divided out once here rather than at every pixel.
    Vec4 cone[2];
    float invRange[2];
    for (int i = 0; i < 2; ++i) {
        const Vec3 s = l.spotShape[i];
        cone[i] = Vec4(s.y, 1.0f / std::max(s.z - s.y, 1e-6f), s.z, 1.0f / std::max(1.0f - s.z, 1e-6f));
        invRange[i] = 1.0f / std::max(s.x, 1e-4f);
    }
    glUniform4fv(p.loc("uSpotCone"), 2, &cone[0].x);
    glUniform1fv(p.loc("uSpotInvRange"), 2, invRange);
    p.set("uPointCount", l.pointCount);
    glUniform3fv(p.loc("uPointPos"), 4, &l.pointPos[0].x);
    glUniform3fv(p.loc("uPointColor"), 4, &l.pointColor[0].x);
    glUniform1fv(p.loc("uPointRange"), 4, l.pointRange);
}

void GlDevice::drawCamera(const Mat4& view, const Mat4& proj, Vec3 camPos, bool first, Vec4 clearColor, bool drawSky,
                          const FrameEnvironment& env, const FrameLights& lights,
                          const std::vector<DrawBatch>& batches, const std::vector<RainDraw>& rain, int& drawCalls,
                          int& instances, int& triangles) {
    Mat4 vp = proj * view;
    uploadInstances(batches);
    // A sky of one colour without stars is that colour: clearing to it is free, drawing it is a pass over
    // every open pixel.
    const bool flatSky = first && drawSky && env.skyTop == env.skyHorizon && env.haze == env.skyHorizon && env.stars <= 0;
    if (flatSky) clearColor = Vec4(env.skyHorizon, 1);
    targets_.bindWorld();
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(first ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The world is left-handed and the view mirrors z, so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    ++pass_;
    const bool shadowMap = shadowMap_.depth() && lights.shadowSpot >= 0;
    const Vec3 fogLinear = env.haze * env.haze;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap ? shadowMap_.depth() : 0);
    glActiveTexture(GL_TEXTURE0);
    GlProgram* current = nullptr;
    int cull = -1;
    std::size_t firstInstance = 0;
    int unflushed = 0;  // triangles sent since the last flush
    int flushAt = kSoftwareFirstFlushTriangles;
    // Parts pay only when the later ones take a while to set up: a frame of less than the first part and
    // one more goes in one piece (split, a scene of 400 boxes took a fifth longer on every core, as the
    // driver's threads met at the end of each part with little to do in between).
    bool parts = softwareThreads_;
    if (parts) {
        std::size_t frameTriangles = 0;
        for (const DrawBatch& b : batches)
            frameTriangles += (b.indexCount >= 0 ? static_cast<std::size_t>(b.indexCount) : b.mesh->indexCount()) / 3 *
                              b.models.size();
        parts = frameTriangles > static_cast<std::size_t>(kSoftwareFirstFlushTriangles + kSoftwareFlushTriangles);
    }
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        LitVariant variant = LitVariant::forDraw(m, lights, shadowMap, b.outOfBeams, b.outOfPoints);
        variant.linearFog = env.fogEnd > env.fogStart;
        LitProgram* found = lit_.get(variant);
        if (!found) {
            firstInstance += b.models.size();
            continue;
        }
        LitProgram& lp = *found;
        GlProgram& lit = lp.program;
        if (&lit != current) {
            lit.use();
            current = &lit;
        }
        if (lp.pass != pass_) {
            // Frame uniforms once per program and camera, however many batches share it.
            lp.pass = pass_;
            lit.set("uViewProj", vp);
            lit.set("uCamPos", camPos);
            lit.set("uAmbient", env.ambient);
            lit.set("uFogColor", fogLinear);
            lit.set("uFogDensity", env.fogDensity);
            lit.set("uFogFade", Vec2(env.fogReach * 0.85f, 1.0f / std::max(env.fogReach * 0.15f, 1e-4f)));
            lit.set("uFogLinear", Vec2(env.fogEnd, 1.0f / std::max(env.fogEnd - env.fogStart, 1e-4f)));
            lit.set("uMoonDir", lights.moonDir);
            lit.set("uMoonColor", lights.moonColor);
            setLightUniforms(lit, lights);
            lit.set("uShadowSpot", shadowMap ? lights.shadowSpot : -1);
            lit.set("uShadowMatrix", lights.shadowMatrix);
            lit.set("uShadowTexel", shadowMap_.size() > 0 ? 1.0f / static_cast<float>(shadowMap_.size()) : 0.0f);
            lit.set("uTex", 0);
            lit.set("uShadowMap", 1);
        }
        GpuMesh& g = gpuMesh(*b.mesh, b.meshRef);
        int wantCull = m.doubleSided ? 0 : 1;
        if (wantCull != cull) {
            if (wantCull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            cull = wantCull;
        }
        // A plain colour's program samples nothing; a picture not uploaded yet is the white texel.
        if (variant.textured) glBindTexture(GL_TEXTURE_2D, texture(m.texture));
        lit.set("uColor", Vec4(Vec3(m.color) * Vec3(m.color), m.color.a));
        lit.set("uEmission", m.emission);
        lit.set("uTiling", m.tiling);
        lit.set("uAlphaCutoff", m.alphaCutoff);
        lit.set("uSpecular", m.specular);
        lit.set("uBeamGain", m.beamGain);
        bindInstances(g, firstInstance);
        GLsizei count = drawRange(b, g);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, indexOffset(b),
                                static_cast<GLsizei>(b.models.size()));
        firstInstance += b.models.size();
        ++drawCalls;
        instances += static_cast<int>(b.models.size());
        triangles += static_cast<int>(count / 3) * static_cast<int>(b.models.size());
        unflushed += static_cast<int>(count / 3) * static_cast<int>(b.models.size());
        if (parts && unflushed >= flushAt) {
            // A software driver sets up triangles on this thread and shades their pixels on its own
            // threads only once the commands are flushed: handed over in parts, the pixels of the first
            // batches are shaded while the later ones are still being set up. A driver without threads
            // would shade each part here and now, and pay another pass over its tiles for each.
            glFlush();
            unflushed = 0;
            flushAt = kSoftwareFlushTriangles;
        }
    }
    glBindVertexArray(0);

    if (first && drawSky && !flatSky && sky_.ready()) {
        // After the world, at the far plane: the depth test leaves only the open sky to shade.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        GlProgram& sky = sky_.program;
        sky.use();
        sky.set("uInvViewProj", glm::inverse(vp));
        sky.set("uCamPos", camPos);
        sky.set("uTop", env.skyTop);
        sky.set("uHorizon", env.skyHorizon);
        sky.set("uHaze", env.haze);
        sky.set("uStars", env.stars);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);

    if (!rain.empty() && rain_.ready()) {
        GlProgram& rainProgram = rain_.program;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        rainProgram.use();
        rainProgram.set("uViewProj", vp);
        rainProgram.set("uCamPos", camPos);
        rainProgram.set("uAmbient", env.ambient);
        rainProgram.set("uFogColor", env.haze);
        rainProgram.set("uFogDensity", env.fogDensity);
        setLightUniforms(rainProgram, lights);
        glBindVertexArray(emptyVao_);
        for (const RainDraw& r : rain) {
            rainProgram.set("uCenter", r.center);
            rainProgram.set("uBox", r.box);
            rainProgram.set("uTime", r.time);
            rainProgram.set("uPlayTime", r.playTime);
            rainProgram.set("uSpeed", r.speed);
            rainProgram.set("uWind", r.wind);
            rainProgram.set("uLength", r.length);
            rainProgram.set("uWidth", r.width);
            rainProgram.set("uColor", r.color);
            glDrawArrays(GL_TRIANGLES, 0, r.count * 6);
            ++drawCalls;
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void GlDevice::drawUi(const UiDrawList& list, Font* font) {
    const int windowW = targets_.windowW(), windowH = targets_.windowH();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    uiBatch_.setScreen(windowW, windowH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLuint current = white_;
    UiTexels currentTexels = UiTexels::Colour;
    for (const UiDrawCommand& c : list.commands) {
        if (c.kind == UiDrawCommand::Kind::Quad) {
            GLuint t = texture(c.bitmap);
            UiTexels texels = t != white_ && c.bitmap->grey() ? UiTexels::Grey : UiTexels::Colour;
            if (t != current || texels != currentTexels) {
                uiBatch_.flush(current, currentTexels);
                current = t;
                currentTexels = texels;
            }
            uiBatch_.quad(c.rect, c.uv, c.color);
        } else if (font && font->loaded() && !c.text.empty()) {
            if (current != glyphs_.texture() || currentTexels != UiTexels::Glyphs) {
                uiBatch_.flush(current, currentTexels);
                current = glyphs_.texture();
                currentTexels = UiTexels::Glyphs;
            }
            batchText(c, *font, glyphs_, uiBatch_);
        }
    }
    uiBatch_.flush(current, currentTexels);
    uiBatch_.submit();
    glDisable(GL_BLEND);
}

void GlDevice::endFrame() {
#ifndef __EMSCRIPTEN__
    // (A browser paces its frames itself, and WebGL allows no waiting on a fence.)
    if (frameFence_) {
        constexpr GLuint64 kSecond = 1000000000ull;  // a driver that never signals does not hang the game
        glClientWaitSync(frameFence_, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
        glDeleteSync(frameFence_);
    }
    frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
    glFlush();
}

void GlDevice::readWindow(Bitmap& out) {
    const int windowW = targets_.windowW(), windowH = targets_.windowH();
    out = Bitmap(windowW, windowH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowW, windowH, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba().data());
    // GL reads bottom row first; bitmaps keep the top row first. Turned over in place: a second
    // window-sized copy is 3.7 MB at 720p.
    auto stride = static_cast<std::size_t>(windowW) * 4;
    for (int y = 0, z = windowH - 1; y < z; ++y, --z)
        std::swap_ranges(out.rgba().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride),
                         out.rgba().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * stride),
                         out.rgba().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(z) * stride));
}

}  // namespace engine
