#pragma once
// The GL side of the renderer: GPU copies of meshes and bitmaps, the world's passes and the interface's,
// over the programs (GlProgram, LitPrograms), the world's targets (WorldTargets), the shadow map
// (ShadowMap), the interface's batch (UiBatch, UiText) and the glyph atlas (GlyphAtlas).
// Internal to engine/render.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/PictureGrade.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/LitPrograms.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ProgramCache.hpp"
#include "engine/render/ShadowMap.hpp"
#include "engine/render/UiBatch.hpp"
#include "engine/render/WorldTargets.hpp"

namespace engine {

class Font;
class Camera;
class Light;
class ParticleSystem;
class RenderSettings;

/// @brief Sky, fog and ambient for this frame.
struct FrameEnvironment {
    Vec3 skyTop, skyHorizon, ambient;
    /// What the land fades into, and the sky below the horizon.
    Vec3 haze;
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
    void setWindowSize(int windowW, int windowH) { targets_.setWindowSize(windowW, windowH); }
    /// @brief Makes the offscreen targets match the window, the render scale and the sample count, and
    /// the world's copy onto the window apply `grade` and `gamma`.
    void prepareTargets(int windowW, int windowH, float renderScale, int samples, int shadowMapSize,
                        const PictureGrade& grade = {}, float gamma = 1.0f);
    int maxSamples() const { return targets_.maxSamples(); }
    int activeSamples() const { return targets_.activeSamples(); }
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
    void clearWindow(Vec4 color) { targets_.clearWindow(color); }
    /// @brief Resolves the multisampled picture and draws it, scaled, onto the window (through the
    /// interface's program, which every frame has linked anyway).
    void presentWorld() { targets_.present(); }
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
    /// @brief deviceOnly meshes and pictures keep their copies in memory after upload (a device that
    /// can be lost needs them again); set before the first draw.
    bool keepCopies = false;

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
    GpuMesh& gpuMesh(const Mesh& mesh, const MeshPtr& ref);
    /// Indices a batch draws: its tile's range, or the whole mesh; never past the uploaded ones.
    static GLsizei drawRange(const DrawBatch& b, const GpuMesh& g);
    GLuint texture(const BitmapPtr& bmp);
    void bindInstances(GpuMesh& m, std::size_t firstInstance);
    void uploadInstances(const std::vector<DrawBatch>& batches);
    void setLightUniforms(GlProgram& p, const FrameLights& l);

    GlProgram ui_;
    DeferredProgram sky_, shadow_, rain_;
    /// The world's copy when it grades the picture (WorldTargets::gradeIndex): with the colours split
    /// (three texel reads a pixel instead of one) and with a gamma other than 1, each paid only while asked for.
    DeferredProgram grades_[4];
    LitPrograms lit_;
    unsigned pass_ = 0;
    WorldTargets targets_;
    ShadowMap shadowMap_;
    UiBatch uiBatch_;
    GlyphAtlas glyphs_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Bitmap*, GpuTexture> textures_;
    GLuint white_ = 0;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<float> instanceData_;
    GLuint emptyVao_ = 0;
    std::string rendererName_;
    std::unique_ptr<ProgramCache> programCache_;
    bool software_ = false;  ///< the driver draws on the processor (llvmpipe, SwiftShader, ...)
    bool softwareThreads_ = false;  ///< ... and shades on threads of its own (see SampleBudget)
    GLsync frameFence_ = nullptr;
};

}  // namespace engine
