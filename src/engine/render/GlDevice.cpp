#include "engine/render/GlDevice.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/GlLoader.hpp"
#include "engine/render/Mipmaps.hpp"
#include "engine/render/SampleBudget.hpp"

namespace engine {
namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

GLuint compile(GLenum type, const std::string& src, const std::string& path, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = "shader " + path + " does not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

constexpr GLuint kInstanceAttrib = 3;

// On a software device the view's draws are handed to the driver's drawing threads in parts of about this
// many triangles (see drawCamera): small enough that they start early, large enough that the parts' own
// cost stays small. The first part is smaller, so the threads start sooner.
constexpr int kSoftwareFirstFlushTriangles = 800;
constexpr int kSoftwareFlushTriangles = 2500;

const void* indexOffset(const DrawBatch& b) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t));
}

}  // namespace

// ---- programs ----

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::load(const std::string& dir, const std::string& name, std::string& error, const std::string& defines,
                     ProgramCache* cache) {
    std::string vsPath = dir + "/shaders/" + name + ".vert", fsPath = dir + "/shaders/" + name + ".frag";
    std::string vs, fs;
    if (!readFile(vsPath, vs)) {
        error = "shader file not found: " + vsPath;
        return false;
    }
    if (!readFile(fsPath, fs)) {
        error = "shader file not found: " + fsPath;
        return false;
    }
    return build(vs, fs, vsPath, fsPath, error, defines, cache);
}

bool GlProgram::build(const std::string& vsSource, const std::string& fsSource, const std::string& vsPath,
                      const std::string& fsPath, std::string& error, const std::string& defines, ProgramCache* cache) {
    std::string vs = vsSource, fs = fsSource;
    if (!defines.empty()) {
        // Variants: the defines go right after the #version line, which must stay first.
        for (std::string* src : {&vs, &fs}) {
            std::size_t eol = src->find('\n');
            src->insert(eol == std::string::npos ? src->size() : eol + 1, defines);
        }
    }
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    locs_.clear();
    if (cache && cache->enabled()) {
        GLuint kept = glCreateProgram();
        if (cache->load(kept, vs, fs)) {
            id_ = kept;
            return true;
        }
        glDeleteProgram(kept);
    }
    GLuint v = compile(GL_VERTEX_SHADER, vs, vsPath, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, fsPath, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
#ifndef __EMSCRIPTEN__
    if (cache && cache->enabled()) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(id_);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = "shaders " + vsPath + " and " + fsPath + " do not link: " + log;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (cache) cache->save(id_, vs, fs);
    return true;
}

bool DeferredProgram::read(const std::string& dir, const std::string& name, std::string& error) {
    vsPath = dir + "/shaders/" + name + ".vert";
    fsPath = dir + "/shaders/" + name + ".frag";
    for (auto [path, text] : {std::pair{&vsPath, &vs}, std::pair{&fsPath, &fs}})
        if (!readFile(*path, *text)) {
            error = "shader file not found: " + *path;
            return false;
        }
    return true;
}

bool DeferredProgram::ready() {
    if (state == 0) {
        std::string error;
        state = program.build(vs, fs, vsPath, fsPath, error, {}, cache) ? 1 : -1;
        if (state < 0) debugLog("Renderer: " + error + "; what it draws is left out");
    }
    return state > 0;
}

GLint GlProgram::loc(const char* name) {
    auto it = locs_.find(name);
    if (it != locs_.end()) return it->second;
    GLint l = glGetUniformLocation(id_, name);
    locs_.emplace(name, l);
    return l;
}

// ---- lit variants ----

unsigned LitVariant::key() const {
    return (alphaTest ? 2u : 0u) | (specular ? 4u : 0u) | (shadows ? 8u : 0u) | (pointLights ? 16u : 0u) |
           (static_cast<unsigned>(std::clamp(spotCount, 0, 2)) << 5) | (linearFog ? 128u : 0u) |
           (moon ? 256u : 0u);
}

std::string LitVariant::defines() const {
    std::string d = "#define SPOT_COUNT " + std::to_string(std::clamp(spotCount, 0, 2)) + "\n";
    if (alphaTest) d += "#define ALPHA_TEST 1\n";
    if (specular) d += "#define SPECULAR 1\n";
    if (shadows) d += "#define SHADOWS 1\n";
    if (pointLights) d += "#define POINT_LIGHTS 1\n";
    if (linearFog) d += "#define LINEAR_FOG 1\n";
    if (moon) d += "#define MOON 1\n";
    return d;
}

LitVariant LitVariant::forDraw(const Material& m, const FrameLights& lights, bool shadowMap, bool outOfBeams,
                                bool outOfPoints) {
    LitVariant v;
    v.alphaTest = m.alphaCutoff > 0;
    v.spotCount = outOfBeams ? 0 : std::clamp(lights.spotCount, 0, 2);
    // Highlights come from the spots alone.
    v.specular = m.specular > 0 && v.spotCount > 0;
    v.shadows = shadowMap && lights.shadowSpot >= 0 && lights.shadowSpot < v.spotCount;
    v.pointLights = lights.pointCount > 0 && !outOfPoints;
    v.moon = lights.moonColor != Vec3(0);
    return v;
}

GlDevice::LitProgram* GlDevice::litProgram(const LitVariant& v) {
    auto build = [this](const LitVariant& variant) {
        auto it = lit_.find(variant.key());
        if (it == lit_.end()) {
            auto p = std::make_unique<LitProgram>();
            std::string error;
            p->ok = p->program.build(litVs_, litFs_, litVsPath_, litFsPath_, error, variant.defines() + deviceDefines_, programCache_.get());
            if (!p->ok) debugLog("Renderer: lit shader variant " + std::to_string(variant.key()) + " failed (" + error + ")");
            it = lit_.emplace(variant.key(), std::move(p)).first;
        }
        return it->second.get();
    };
    LitProgram* p = build(v);
    if (p->ok) return p;
    // The variant with every feature stands in for one that fails; it is built only when one does.
    LitProgram* full = build(LitVariant{true, true, false, true, 2, false, true});
    return full->ok ? full : nullptr;
}

// ---- device ----

GlDevice::~GlDevice() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    releaseTargets();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowDepth_) glDeleteTextures(1, &shadowDepth_);
    if (shadowColor_) glDeleteRenderbuffers(1, &shadowColor_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &glyphTex_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &copyVbo_);
    glDeleteVertexArrays(1, &copyVao_);
    if (frameFence_) glDeleteSync(frameFence_);
}

bool GlDevice::init(const std::string& assetDir, std::string& error, const std::string& programCacheDir) {
    if (!glFunctionsLoaded()) {
        error = "the GL functions were not looked up (the platform loads them once its context is current)";
        return false;
    }
    litVsPath_ = assetDir + "/shaders/lit.vert";
    litFsPath_ = assetDir + "/shaders/lit.frag";
    if (!readFile(litVsPath_, litVs_)) {
        error = "shader file not found: " + litVsPath_;
        return false;
    }
    if (!readFile(litFsPath_, litFs_)) {
        error = "shader file not found: " + litFsPath_;
        return false;
    }
    // Every source is read now, so a missing file shows at start-up. The interface draws in every frame
    // and is built here; the sky, the lit variants, the shadow map and the rain when a frame first needs
    // them (the menu's first frame has no camera).
    if (!sky_.read(assetDir, "sky", error) || !shadow_.read(assetDir, "shadow", error) ||
        !rain_.read(assetDir, "rain", error))
        return false;
    if (const GLubyte* name = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(name);
    // A software device works every texel lookup out on the processor: one shadow lookup a pixel instead of
    // two (the driver's 2x2 filtered compare still softens the edge), and the texture's nearer mip level
    // instead of a blend of two.
    software_ = SampleBudget::isSoftwareRenderer(rendererName_);
    deviceDefines_ = software_ ? "#define ONE_SHADOW_TAP 1\n" : "";
    std::string driver = rendererName_;
    for (GLenum e : {GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
        if (const GLubyte* text = glGetString(e)) driver += std::string("|") + reinterpret_cast<const char*>(text);
    programCache_ = std::make_unique<ProgramCache>(programCacheDir, driver);
    sky_.cache = shadow_.cache = rain_.cache = programCache_.get();
    if (!ui_.load(assetDir, "ui", error, {}, programCache_.get())) return false;

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &glyphTex_);
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    // Storage only: each glyph goes in with the ring of empty texels its filtered edge reads, so nothing
    // else of the atlas is ever sampled (a megabyte of zeros cost the start over a millisecond).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // An interface vertex: position, texel, colour.
    auto uiVertexLayout = [] {
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    };
    uiVertexLayout();
    glBindVertexArray(0);
    // The world's copy onto the window goes through the interface's program rather than one of its own
    // (a linked program holds about a megabyte of a software driver's memory): drawn with uScreen (1, 1)
    // this is the triangle (-1, -1), (3, -1), (-1, 3), each pixel centre reading its own place in the
    // picture, and a white vertex colour leaves the texel as it is.
    const float copyTriangle[3 * 8] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 0, 2, 0, 1, 1, 1, 1, 0, 2, 0, 2, 1, 1, 1, 1};
    glGenVertexArrays(1, &copyVao_);
    glGenBuffers(1, &copyVbo_);
    glBindVertexArray(copyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, copyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(copyTriangle), copyTriangle, GL_STATIC_DRAW);
    uiVertexLayout();
    glBindVertexArray(0);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    return true;
}

void GlDevice::releaseTargets() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (pictureTex_) glDeleteTextures(1, &pictureTex_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = pictureTex_ = 0;
}

bool GlDevice::makeTargets(std::string& why) {
    auto complete = [&](const char* what) {
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) return true;
        why = std::string("the ") + what + " framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    };
    // The texture the window's copy reads: scaled by its filter, or texel for pixel at the window's size.
    glGenTextures(1, &pictureTex_);
    glBindTexture(GL_TEXTURE_2D, pictureTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, targetW_, targetH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = targetW_ == windowW_ && targetH_ == windowH_ ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (samples_ > 0) {
        glGenRenderbuffers(1, &sceneColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, targetW_, targetH_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTex_, 0);
    }
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, targetW_, targetH_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    bool ok = complete("scene");
    if (ok && samples_ > 0) {
        // GLES and WebGL2 resolve multisampled pixels only into a buffer of the same size and format,
        // and the window's format is not ours to choose (a browser page has no alpha): resolve into our
        // own copy, which the window's copy then scales.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTex_, 0);
        ok = complete("resolve");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlDevice::targetsReachWindow(std::string& why) {
    // Errors left by earlier calls are not this check's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // The whole path to the window once, as a frame takes it; the frame about to be drawn covers it.
    // A device that refuses a step says so here. (No read-back: a browser reports the stall it
    // costs as a warning.)
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, targetW_, targetH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    presentWorld();
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        why = "the copy to the window fails (GL error " + std::to_string(err) + ")";
        return false;
    }
    return true;
}

void GlDevice::makeCheckedTargets() {
    const int asked = samples_;
    std::string firstWhy;
    for (;;) {
        std::string why;
        if (makeTargets(why) && targetsReachWindow(why)) break;
        releaseTargets();
        if (firstWhy.empty()) firstWhy = why;
        if (samples_ > 0) {
            // Fewer samples, then none; later requests stay at what worked.
            samples_ = samples_ > 2 ? samples_ / 2 : 0;
            sampleCeiling_ = samples_;
            continue;
        }
        if (windowHasDepthBuffer_) {
            // The last way that keeps the world on screen: draw it straight into the window, at its size,
            // from now on.
            onlyDirect_ = true;
            direct_ = true;
            targetW_ = windowW_;
            targetH_ = windowH_;
            debugLog("Renderer: at " + std::to_string(asked) + " samples " + firstWhy +
                     "; drawing the world straight into the window");
            return;
        }
        debugLog("Renderer: at " + std::to_string(asked) + " samples " + firstWhy +
                 ", and no way around it was found");
        std::string ignored;
        makeTargets(ignored);
        return;
    }
    if (samples_ != asked)
        debugLog("Renderer: at " + std::to_string(asked) + " samples " + firstWhy + "; drawing with " +
                 std::to_string(samples_));
}

void GlDevice::queryWindowDepth() {
    // Asked when a camera first draws, not at start-up: the question makes a software driver set up the
    // window's buffers (over a millisecond), which the menu's first frame, with no camera, does not need.
    windowDepthKnown_ = true;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthBits = 0, windowSamples = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    bool queried = glGetError() == GL_NO_ERROR;
    windowHasDepthBuffer_ = queried && depthBits >= 16;
    windowHasDepth_ = windowHasDepthBuffer_ && windowSamples == 0;
}

void GlDevice::prepareTargets(int windowW, int windowH, float renderScale, int samples, int shadowMapSize) {
    // The window's own depth buffer lets a frame with no resolve and no scaling skip the copy.
    if (!windowDepthKnown_) queryWindowDepth();
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * renderScale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * renderScale)));
    // The device may allow fewer samples than asked for: take the highest it has, and never more than
    // a check on this device has found to work.
    int s = std::clamp(samples, 0, std::min(maxSamples_, sampleCeiling_));
    if (s == 1) s = 0;
    windowW_ = windowW;
    windowH_ = windowH;
    bool direct = onlyDirect_ || (windowHasDepth_ && s == 0 && w == windowW && h == windowH);
    if (onlyDirect_) {
        w = windowW;
        h = windowH;
        s = 0;
    }
    if (w != askedW_ || h != askedH_ || s != askedSamples_ || direct != askedDirect_) {
        releaseTargets();
        askedW_ = targetW_ = w;
        askedH_ = targetH_ = h;
        askedSamples_ = samples_ = s;
        askedDirect_ = direct_ = direct;
        if (!direct_) makeCheckedTargets();
    }
    if (shadowMapSize > 0 && shadowMapSize != shadowSize_) {
        shadowSize_ = shadowMapSize;
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        if (!shadowDepth_) glGenTextures(1, &shadowDepth_);
        glBindTexture(GL_TEXTURE_2D, shadowDepth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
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
    if (mesh.deviceOnly) mesh.releaseVertices();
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
    if (bmp->deviceOnly) bmp->releasePixels();
    return t.id;
}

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

void GlDevice::bindInstances(GpuMesh& m, std::size_t firstInstance) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(kInstanceAttrib + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(firstInstance * sizeof(Mat4) + k * sizeof(Vec4)));
}

GLsizei GlDevice::drawRange(const DrawBatch& b, const GpuMesh& g) {
    if (b.indexCount < 0) return g.count;
    auto end = std::min<std::int64_t>(static_cast<std::int64_t>(b.firstIndex) + b.indexCount, g.count);
    return static_cast<GLsizei>(std::max<std::int64_t>(0, end - static_cast<std::int64_t>(b.firstIndex)));
}

void GlDevice::drawShadows(const std::vector<DrawBatch>& casters, const Mat4& lightViewProj) {
    if (!shadowFbo_ || !shadow_.ready()) return;
    uploadInstances(casters);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces only: the lit front faces then never shadow themselves.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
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
    const bool flatSky = first && drawSky && env.skyTop == env.skyHorizon && env.stars <= 0;
    if (flatSky) clearColor = Vec4(env.skyHorizon, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, targetW_, targetH_);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(first ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The world is left-handed and the view mirrors z, so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    ++pass_;
    const bool shadowMap = shadowDepth_ && lights.shadowSpot >= 0;
    const Vec3 fogLinear = env.skyHorizon * env.skyHorizon;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap ? shadowDepth_ : 0);
    glActiveTexture(GL_TEXTURE0);
    GlProgram* current = nullptr;
    int cull = -1;
    std::size_t firstInstance = 0;
    int unflushed = 0;  // triangles sent since the last flush
    int flushAt = kSoftwareFirstFlushTriangles;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        LitVariant variant = LitVariant::forDraw(m, lights, shadowMap, b.outOfBeams, b.outOfPoints);
        variant.linearFog = env.fogEnd > env.fogStart;
        LitProgram* found = litProgram(variant);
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
            lit.set("uShadowTexel", shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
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
        // A material without a picture of its own draws through the same program with the white texel.
        glBindTexture(GL_TEXTURE_2D, texture(m.texture));
        lit.set("uColor", Vec4(Vec3(m.color) * Vec3(m.color), m.color.a));
        lit.set("uEmission", m.emission);
        lit.set("uTiling", m.tiling);
        lit.set("uAlphaCutoff", m.alphaCutoff);
        lit.set("uSpecular", m.specular);
        bindInstances(g, firstInstance);
        GLsizei count = drawRange(b, g);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, indexOffset(b),
                                static_cast<GLsizei>(b.models.size()));
        firstInstance += b.models.size();
        ++drawCalls;
        instances += static_cast<int>(b.models.size());
        triangles += static_cast<int>(count / 3) * static_cast<int>(b.models.size());
        unflushed += static_cast<int>(count / 3) * static_cast<int>(b.models.size());
        if (software_ && unflushed >= flushAt) {
            // A software driver sets up triangles on this thread and shades their pixels on its own
            // threads only once the commands are flushed: handed over in parts, the pixels of the first
            // batches are shaded while the later ones are still being set up.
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
        rainProgram.set("uFogColor", env.skyHorizon);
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

void GlDevice::clearWindow(Vec4 color) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void GlDevice::presentWorld() {
    if (direct_) return;
    if (samples_ > 0 && resolveFbo_) {
        // The resolve: same size, same format, no scaling (the only kind GLES and WebGL2 accept).
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    ui_.use();
    ui_.set("uScreen", Vec2(1.0f));
    ui_.set("uTex", 0);
    ui_.set("uGlyphs", static_cast<int>(UiTexels::Colour));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pictureTex_);
    glBindVertexArray(copyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

const GlDevice::Glyph* GlDevice::glyph(Font& font, int glyphIndex, int px) {
    auto key = std::make_pair(glyphIndex, px);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    Font::GlyphImage img = font.rasterize(glyphIndex, static_cast<float>(px));
    Glyph g{0, 0, 0, 0, img.width, img.height, img.xOffset, img.yOffset};
    if (img.width > 0 && img.height > 0) {
        constexpr int pad = 1;
        if (shelfX_ + img.width + pad > atlasSize_) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + pad;
            shelfH_ = 0;
        }
        if (shelfY_ + img.height + pad > atlasSize_) {
            // Full: start over; glyphs still wanted are packed again as they come. What is queued is drawn
            // first, while the atlas still holds its glyphs.
            flushUi(glyphTex_, UiTexels::Glyphs);
            submitUi();
            glyphs_.clear();
            shelfX_ = shelfY_ = shelfH_ = 0;
            debugLog("Renderer: glyph atlas full, repacking");
        }
        // The glyph with a ring of empty texels, cut where the atlas ends (clamping repeats the edge there):
        // the linear filter at its edges reads the ring, and the ring lies in the gaps between glyphs, so
        // it only ever overwrites gap texels with zeros (or what an earlier packing left there).
        const int x0 = std::max(shelfX_ - pad, 0), y0 = std::max(shelfY_ - pad, 0);
        const int x1 = std::min(shelfX_ + img.width + pad, atlasSize_), y1 = std::min(shelfY_ + img.height + pad, atlasSize_);
        const int rw = x1 - x0, rh = y1 - y0;
        glyphUpload_.assign(static_cast<std::size_t>(rw) * static_cast<std::size_t>(rh), 0);
        for (int y = 0; y < img.height; ++y)
            std::copy_n(img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width, img.width,
                        glyphUpload_.begin() + static_cast<std::ptrdiff_t>(shelfY_ - y0 + y) * rw + (shelfX_ - x0));
        glBindTexture(GL_TEXTURE_2D, glyphTex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, rw, rh, GL_RED, GL_UNSIGNED_BYTE, glyphUpload_.data());
        float a = static_cast<float>(atlasSize_);
        g.u0 = static_cast<float>(shelfX_) / a;
        g.v0 = static_cast<float>(shelfY_) / a;
        g.u1 = static_cast<float>(shelfX_ + img.width) / a;
        g.v1 = static_cast<float>(shelfY_ + img.height) / a;
        shelfX_ += img.width + pad;
        shelfH_ = std::max(shelfH_, img.height);
    }
    return &glyphs_.emplace(key, g).first->second;
}

void GlDevice::uiQuad(PixelRect r, Vec4 uv, Vec4 c) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // v runs down the picture: the top edge of the rectangle takes v0.
    const float v[6][4] = {{x0, y0, uv.x, uv.w}, {x1, y0, uv.z, uv.w}, {x1, y1, uv.z, uv.y},
                           {x0, y0, uv.x, uv.w}, {x1, y1, uv.z, uv.y}, {x0, y1, uv.x, uv.y}};
    for (const auto& p : v) uiVerts_.insert(uiVerts_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
}

void GlDevice::flushUi(GLuint tex, UiTexels texels) {
    const std::size_t end = uiVerts_.size() / 8;
    if (end > uiRunStart_) uiRuns_.push_back({tex, texels, uiRunStart_, end - uiRunStart_});
    uiRunStart_ = end;
}

void GlDevice::submitUi() {
    if (uiRuns_.empty()) {
        uiVerts_.clear();
        uiRunStart_ = 0;
        return;
    }
    // One upload for the whole list, then a draw per texture: a buffer orphaned for every texture
    // change made a software driver keep dozens of copies a frame.
    ui_.use();
    ui_.set("uScreen", Vec2(static_cast<float>(windowW_), static_cast<float>(windowH_)));
    ui_.set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)), uiVerts_.data(),
                 GL_STREAM_DRAW);
    int texels = -1;
    for (const UiRun& r : uiRuns_) {
        if (static_cast<int>(r.texels) != texels) {
            texels = static_cast<int>(r.texels);
            ui_.set("uGlyphs", texels);
        }
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    }
    glBindVertexArray(0);
    uiVerts_.clear();
    uiRuns_.clear();
    uiRunStart_ = 0;
}

void GlDevice::drawText(const UiDrawCommand& c, Font& font) {
    int px = std::max(1, static_cast<int>(std::lround(c.fontSize)));
    float size = static_cast<float>(px);
    // Lay out lines: explicit breaks, then words wrapped to the rectangle's width.
    std::vector<std::string> lines;
    std::string para;
    std::stringstream in(c.text);
    while (std::getline(in, para)) {
        std::string line, word;
        std::stringstream words(para);
        bool any = false;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && c.rect.width > 0 && font.measure(candidate, size) > c.rect.width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            any = true;
        }
        lines.push_back(any ? line : std::string());
    }
    float lineH = (font.ascent(size) - font.descent(size)) * 1.15f;
    float blockH = lineH * static_cast<float>(lines.size());
    // Vertically centred in the rectangle; the first baseline sits one ascent below the block's top.
    float top = c.rect.y + c.rect.height * 0.5f + blockH * 0.5f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float width = font.measure(lines[li], size);
        float x = c.align == TextAlign::Left     ? c.rect.x
                  : c.align == TextAlign::Right  ? c.rect.x + c.rect.width - width
                                                 : c.rect.x + (c.rect.width - width) * 0.5f;
        float baseline = top - static_cast<float>(li) * lineH - (lineH - (font.ascent(size) - font.descent(size))) * 0.5f -
                         font.ascent(size);
        x = std::round(x);
        baseline = std::round(baseline);
        int prev = -1;
        for (char32_t cp : decodeUtf8(lines[li])) {
            int gi = font.glyphIndex(cp);
            if (prev >= 0) x += font.kerning(prev, gi, size);
            const Glyph* g = glyph(font, gi, px);
            if (g->w > 0) {
                PixelRect r{x + static_cast<float>(g->xOff), baseline - static_cast<float>(g->yOff + g->h),
                            static_cast<float>(g->w), static_cast<float>(g->h)};
                uiQuad(r, {g->u0, g->v0, g->u1, g->v1}, c.color);
            }
            x += font.advance(gi, size);
            prev = gi;
        }
    }
}

void GlDevice::drawUi(const UiDrawList& list, Font* font) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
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
                flushUi(current, currentTexels);
                current = t;
                currentTexels = texels;
            }
            uiQuad(c.rect, c.uv, c.color);
        } else if (font && font->loaded() && !c.text.empty()) {
            if (current != glyphTex_ || currentTexels != UiTexels::Glyphs) {
                flushUi(current, currentTexels);
                current = glyphTex_;
                currentTexels = UiTexels::Glyphs;
            }
            drawText(c, *font);
        }
    }
    flushUi(current, currentTexels);
    submitUi();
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
    out = Bitmap(windowW_, windowH_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowW_, windowH_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba().data());
    // GL reads bottom row first; bitmaps keep the top row first. Turned over in place: a second
    // window-sized copy is 3.7 MB at 720p.
    auto stride = static_cast<std::size_t>(windowW_) * 4;
    for (int y = 0, z = windowH_ - 1; y < z; ++y, --z)
        std::swap_ranges(out.rgba().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride),
                         out.rgba().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * stride),
                         out.rgba().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(z) * stride));
}

}  // namespace engine
