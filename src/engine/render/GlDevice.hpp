#pragma once
// The GL side of the renderer: programs, GPU copies of meshes and bitmaps, framebuffers, batches.
// Internal to engine/render.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ProgramCache.hpp"

namespace engine {

class Font;
class Camera;
class Light;
class ParticleSystem;
class RenderSettings;

/// @brief A linked GLSL ES 3.00 program with cached uniform locations.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    /// @brief Reads `<dir>/<name>.vert` and `.frag`; false with a message naming the file.
    bool load(const std::string& dir, const std::string& name, std::string& error, const std::string& defines = {},
              ProgramCache* cache = nullptr);
    /// @brief Compiles sources already read; `defines` go into both stages right after `#version`.
    /// With a `cache`, a binary kept from an earlier run stands in for the compile, and a fresh compile
    /// is kept for the next.
    bool build(const std::string& vs, const std::string& fs, const std::string& vsPath, const std::string& fsPath,
               std::string& error, const std::string& defines = {}, ProgramCache* cache = nullptr);
    GLuint id() const { return id_; }
    GLint loc(const char* name);
    void use() const { glUseProgram(id_); }
    void set(const char* n, float v) { glUniform1f(loc(n), v); }
    void set(const char* n, int v) { glUniform1i(loc(n), v); }
    void set(const char* n, Vec2 v) { glUniform2f(loc(n), v.x, v.y); }
    void set(const char* n, Vec3 v) { glUniform3f(loc(n), v.x, v.y, v.z); }
    void set(const char* n, Vec4 v) { glUniform4f(loc(n), v.x, v.y, v.z, v.w); }
    void set(const char* n, const Mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locs_;
};

/// @brief A program whose sources are read at start-up and compiled the first time a frame needs it:
/// a software driver spends milliseconds on every compile, and the first frame needs only a few.
struct DeferredProgram {
    GlProgram program;
    std::string vs, fs, vsPath, fsPath;
    ProgramCache* cache = nullptr;
    int state = 0;  ///< 0 not built yet, 1 built, -1 failed (said once in the log)
    /// @brief Reads `<dir>/shaders/<name>.vert` and `.frag`; false with a message naming the file.
    bool read(const std::string& dir, const std::string& name, std::string& error);
    /// @brief Built and ready to draw with (compiling it now if this is the first ask).
    bool ready();
};


/// @brief The lights chosen for this frame, in the shape the shaders take them.
struct FrameLights {
    Vec3 moonDir{0, -1, 0};
    Vec3 moonColor{0};
    int spotCount = 0;
    Vec3 spotPos[2], spotDir[2], spotColor[2], spotShape[2];
    int shadowSpot = -1;
    Mat4 shadowMatrix{1};
    Mat4 shadowViewProj{1};
    int pointCount = 0;
    Vec3 pointPos[4], pointColor[4];
    float pointRange[4]{};
};

/// @brief The features of the lit shader one draw needs; each combination is its own program, since
/// software GL pays for every instruction of a branch it does not take. What costs a pixel next to
/// nothing is left to every variant rather than splitting them: a plain colour samples the device's
/// white texel, and a face seen from behind (only a two-sided surface is drawn without culling) turns
/// its normal round. A linked program holds about a megabyte of the driver's memory.
struct LitVariant {
    bool alphaTest = false;
    bool specular = false;
    bool shadows = false;
    bool pointLights = false;
    int spotCount = 0;
    bool linearFog = false;
    bool moon = false;
    unsigned key() const;
    std::string defines() const;
    /// @brief What a draw of `m` under `lights` needs; `shadowMap` says whether one was drawn this frame,
    /// `outOfBeams` that no spot reaches what is drawn, `outOfPoints` that no point light does.
    static LitVariant forDraw(const Material& m, const FrameLights& lights, bool shadowMap, bool outOfBeams = false,
                              bool outOfPoints = false);
};

/// @brief Sky, fog and ambient for this frame.
struct FrameEnvironment {
    Vec3 skyTop, skyHorizon, ambient;
    float fogDensity, stars;
    /// Nothing is drawn past this distance; the fog closes fully over the last stretch before it.
    float fogReach;
    /// Linear fog from start to end where end > start (then fogReach is end); exponential otherwise.
    float fogStart, fogEnd;
};

/// @brief One rain system to draw this frame.
struct RainDraw {
    Vec3 center, box, wind;
    float time, playTime, speed, length, width;
    Vec4 color;
    int count;
};

class GlDevice {
public:
    GlDevice() = default;
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// @brief Reads the shaders, compiles those every frame uses and makes the fixed resources; false with
    /// `error` naming what failed. Linked programs are kept in `programCacheDir` between runs (empty: not kept).
    bool init(const std::string& assetDir, std::string& error, const std::string& programCacheDir = {});
    /// @brief Programs linked from binaries kept by an earlier run, and programs kept for the next.
    int programsLoaded() const { return programCache_ ? programCache_->loaded() : 0; }
    int programsKept() const { return programCache_ ? programCache_->saved() : 0; }

    /// @brief The window's size in pixels, which the interface and a camera-less frame's clear draw to
    /// (prepareTargets() sets it too).
    void setWindowSize(int windowW, int windowH) {
        windowW_ = windowW;
        windowH_ = windowH;
    }
    /// @brief Makes the offscreen targets match the window, the render scale and the sample count.
    void prepareTargets(int windowW, int windowH, float renderScale, int samples, int shadowMapSize);
    int maxSamples() const { return maxSamples_; }
    int activeSamples() const { return samples_; }
    /// @brief The name the driver gives itself (GL_RENDERER).
    const std::string& rendererName() const { return rendererName_; }

    /// @brief Depth from the flashlight for every shadow-casting batch.
    void drawShadows(const std::vector<DrawBatch>& casters, const Mat4& lightViewProj);
    /// @brief Clears (the first camera), draws the sky, the batches and the rain for one camera.
    void drawCamera(const Mat4& view, const Mat4& proj, Vec3 camPos, bool first, Vec4 clearColor, bool drawSky,
                    const FrameEnvironment& env, const FrameLights& lights, const std::vector<DrawBatch>& batches,
                    const std::vector<RainDraw>& rain, int& drawCalls, int& instances, int& triangles);
    /// @brief Clears the window itself to one colour: a frame with no camera, which has no world picture
    /// to copy (no program is needed for it).
    void clearWindow(Vec4 color);
    /// @brief Resolves the multisampled picture and draws it, scaled, onto the window (through the
    /// interface's program, which every frame has linked anyway).
    void presentWorld();
    /// @brief Draws the interface list on the window at full resolution.
    void drawUi(const UiDrawList& list, Font* font);
    /// @brief Ends the frame: waits until the frame before this one is drawn, then hands this one's
    /// commands to the driver. At most one finished frame is queued behind the one being drawn: a
    /// software driver fed faster than it draws (no swap to hold it back, as on an offscreen surface)
    /// otherwise holds every queued frame's commands, 90 MB and more.
    void endFrame();
    /// @brief The window's pixels, rows from the top.
    void readWindow(Bitmap& out);
    /// @brief Forgets GPU copies of meshes and bitmaps no longer used.
    void collectGarbage();

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        unsigned version = ~0u;
    };
    struct GpuTexture {
        std::weak_ptr<const Bitmap> owner;
        GLuint id = 0;
    };
    struct Glyph {
        float u0, v0, u1, v1;
        int w, h, xOff, yOff;
    };

    GpuMesh& gpuMesh(const Mesh& mesh, const MeshPtr& ref);
    /// Indices a batch draws: its tile's range, or the whole mesh; never past the uploaded ones.
    static GLsizei drawRange(const DrawBatch& b, const GpuMesh& g);
    GLuint texture(const BitmapPtr& bmp);
    void bindInstances(GpuMesh& m, std::size_t firstInstance);
    void uploadInstances(const std::vector<DrawBatch>& batches);
    void setLightUniforms(GlProgram& p, const FrameLights& l);
    struct LitProgram {
        GlProgram program;
        bool ok = false;
        unsigned pass = ~0u;  ///< the camera pass whose frame uniforms it holds
    };
    /// The program for `v`, compiled on first use; the full-featured one if that fails (itself compiled
    /// only then); null when neither compiles.
    LitProgram* litProgram(const LitVariant& v);
    const Glyph* glyph(Font& font, int glyphIndex, int pixelSize);
    /// Closes the run of interface vertices since the last one: drawn with `tex` at the next submitUi().
    /// What an interface texture holds (the ui shader's uGlyphs): colour, glyph coverage or grey, both in red.
    enum class UiTexels { Colour = 0, Glyphs = 1, Grey = 2 };
    void flushUi(GLuint tex, UiTexels texels);
    void submitUi();
    void uiQuad(PixelRect r, Vec4 uv, Vec4 color);
    void drawText(const UiDrawCommand& c, Font& font);
    void releaseTargets();
    /// The scene framebuffer at targetW_ x targetH_ with samples_, and its resolve copy; false with `why`
    /// when the device leaves one incomplete.
    bool makeTargets(std::string& why);
    /// Runs the resolve and the copy to the window once; false with `why` when the device refuses one.
    bool targetsReachWindow(std::string& why);
    /// Makes the targets and checks them; on failure tries fewer samples, then none, then the window
    /// itself, with one log line.
    void makeCheckedTargets();
    /// Asks the driver whether the window has a depth buffer, and a multisampled one.
    void queryWindowDepth();

    GlProgram ui_;
    DeferredProgram sky_, shadow_, rain_;
    std::string litVs_, litFs_, litVsPath_, litFsPath_;
    std::unordered_map<unsigned, std::unique_ptr<LitProgram>> lit_;
    unsigned pass_ = 0;
    // Drawing straight into the window when nothing needs a resolve or a scale.
    bool windowHasDepth_ = false;
    bool windowHasDepthBuffer_ = false;  ///< even a multisampled one: the last fallback draws into it
    bool windowDepthKnown_ = false;      ///< the two above asked of the driver (at the first camera's targets)
    bool direct_ = false;
    bool onlyDirect_ = false;  ///< no copy reaches this window: the world is always drawn into it
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Bitmap*, GpuTexture> textures_;
    GLuint white_ = 0;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;
    /// One triangle over the whole window in the interface's vertex layout, for the world's copy.
    GLuint copyVao_ = 0, copyVbo_ = 0;
    // Offscreen targets.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0;
    /// The world's finished picture as a texture (the scene's colour, or its resolve when multisampled),
    /// drawn onto the window by presentWorld(): a driver's scaling blit can cost a software renderer far more.
    GLuint pictureTex_ = 0;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0, shadowColor_ = 0;
    int shadowSize_ = 0;
    int windowW_ = 0, windowH_ = 0, targetW_ = 0, targetH_ = 0, samples_ = -1, maxSamples_ = 0;
    // What the last prepareTargets() asked for; the targets in use may be a fallback from it.
    int askedW_ = 0, askedH_ = 0, askedSamples_ = -1;
    bool askedDirect_ = false;
    int sampleCeiling_ = 64;
    std::string rendererName_;
    std::unique_ptr<ProgramCache> programCache_;
    bool software_ = false;       ///< the driver draws on the processor (llvmpipe, SwiftShader, ...)
    std::string deviceDefines_;  ///< what every lit variant on this device is built with
    // Interface batching.
    GLuint uiVao_ = 0, uiVbo_ = 0;
    std::vector<float> uiVerts_;
    struct UiRun {
        GLuint texture;
        UiTexels texels;
        std::size_t first, count;  ///< in vertices
    };
    std::vector<UiRun> uiRuns_;
    std::size_t uiRunStart_ = 0;
    GLuint glyphTex_ = 0;
    int atlasSize_ = 1024, shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::vector<std::uint8_t> glyphUpload_;  ///< one glyph and its empty ring, on its way to the atlas
    std::map<std::pair<int, int>, Glyph> glyphs_;
    std::vector<float> instanceData_;
    GLsync frameFence_ = nullptr;
};

}  // namespace engine
