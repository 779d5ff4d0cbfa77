#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/render/LevelFit.hpp"
#include "engine/render/PictureGrade.hpp"
#include "engine/render/SampleBudget.hpp"

namespace engine {

class Camera;
class Drawable;
class Light;
class ParticleSystem;
class GlDevice;
class Font;
struct DrawBatch;
struct Frustum;
struct MeshTileCache;
struct RainDraw;
class FrameRecord;

/// @brief What one quality level turns on. Level 0 suits old phones, 2 a desktop.
struct QualityLevel {
    float renderScale;   ///< world drawn at this share of the window's pixels, then scaled up
    /// The share on a software renderer, where every pixel is the processor's work: level 2 then
    /// costs at most about twice level 0.
    float softwareRenderScale;
    bool spotShadows;    ///< the flashlight throws shadows
    float rainShare;     ///< share of each rain system's streaks that are drawn
    int antiAliasing;    ///< samples the level asks for (0, 2 or 8)
    int shadowMapSize;
    /// The picture's grain, edge, fringes and shake as the world is copied onto the window; without
    /// them a grade keeps only its vignette.
    bool pictureTexture;
};

/// @brief Draws the world and the interface; without a GL device it still works out, every frame, which
/// renderers each camera sees, so game logic reads the same isVisible() with or without a window.
///
/// Set as Engine::renderer and added as a subsystem before scenes load; components register with it
/// when attached.
class Renderer : public Subsystem {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// @brief The level table: index 0 low, 1 medium, 2 high.
    static const QualityLevel kQualityLevels[3];

    /// @brief Opens the GL device on the current context; shaders and the font come from `assetDir`.
    /// False (with lastError() naming the file or call that failed) leaves the renderer headless.
    /// Linked programs are kept in `programCacheDir` between runs, so a later start skips their compiles
    /// (empty: compiled at every start).
    bool initDevice(const std::string& assetDir, const std::string& programCacheDir = {});
    /// @brief Programs this device linked from binaries an earlier run kept, and programs it kept.
    int programsFromCache() const;
    int programsKept() const;
    bool hasDevice() const { return gl_ != nullptr; }

    /// @brief For a device that can be lost (a browser's WebGL context, which a phone takes back under
    /// memory pressure or a GPU reset): deviceOnly meshes and pictures keep their copies in memory, so
    /// a device made again can be given them. Set before the first frame.
    void setKeepDeviceCopies(bool on);
    /// @brief The device's context is gone with every object in it: the device is let go (its deletes
    /// touch nothing on a lost context) and frames draw nothing until restoreDevice().
    void loseDevice();
    /// @brief The context is back, empty: makes every program, buffer and target again; meshes and
    /// pictures go up again as they are drawn. False (lastError() says why) leaves the renderer headless.
    bool restoreDevice();
    /// @brief Devices lost and made again so far.
    int deviceRestores() const { return restores_; }
    const std::string& lastError() const { return lastError_; }
    /// @brief The asset folder the build copies shaders and the font into.
    static std::string defaultAssetDirectory();

    /// @brief Step 8: visibility for every camera, then (with a device) world, rain and interface; a
    /// frame that would draw the picture already on screen is held instead (see holdStillPictures).
    void render() override;
    /// @brief Step 1: a window uncovered, resized or brought back has lost the picture it showed.
    void beginFrame(const std::vector<PlatformEvent>& events) override;

    /// @brief On: a frame whose drawing would hand the device exactly what the frame on screen did
    /// (the same views, batches, lights, grade and interface) draws nothing and is not presented
    /// (Engine::holdPicture), so a screen where nothing moves, such as the main menu waiting for a
    /// tap, costs its logic alone. Frames the level, sample or scale fitting times, and frames with
    /// a shadow map, are always drawn, and so is a frame asked to be captured. Off (the default) every frame is drawn:
    /// benchmarks and tools time and read what they draw.
    void setHoldStillPictures(bool on);
    bool holdsStillPictures() const { return holdStill_; }
    /// @brief Frames held so far instead of drawn.
    long long heldFrames() const { return heldFrames_; }
    /// @brief The meshes and pictures of the scene just unloaded leave the device with it, before the
    /// next scene draws its first frame (and not some hundred frames later).
    void afterSceneUnload() override;

    /// @brief Sets the quality level 0..2 with all it brings, including its own anti-aliasing; other
    /// values are ignored. The level's samples are a ceiling: the device takes what it can afford
    /// (see SampleBudget) until setAntiAliasing() asks for a count outright.
    void setQualityLevel(int level);
    /// @brief For a device whose player has not chosen a level: the next frames (the menu's first
    /// seconds) are timed and their median, with `gpuName` (the GPU's own name, empty when unknown)
    /// as a hint, picks the level, which is then set (see LevelFit). setQualityLevel() before then
    /// wins: the timing stops and nothing is picked.
    void fitLevelToDevice(std::string_view gpuName);
    /// @brief Still timing frames to pick the level.
    bool fittingLevel() const { return levelFit_.timing(); }
    /// @brief The level picked for this device (-1 while timing or when none was asked for).
    int fittedLevel() const { return levelFit_.picked() ? levelFit_.level() : -1; }
    /// @brief The median frame length the pick was made from, in milliseconds.
    float fittedFrameMs() const { return levelFit_.medianMs(); }
    /// @brief On: once the level's anti-aliasing has stepped down as far as it goes, frames still slow
    /// draw the world at fewer pixels (see ScaleBudget), down to a floor.
    void setScaleFitting(bool on);
    int qualityLevel() const { return quality_; }
    const QualityLevel& quality() const { return kQualityLevels[quality_]; }
    /// @brief The share of the window's pixels the world is drawn at: the level's own, or its software
    /// share on a software renderer, unless setRenderScale() asked for one.
    float renderScale() const;
    /// @brief Draws the world at `share` (0.25..1) of the window's pixels whatever the level and the
    /// device, until a level is chosen (a benchmark's or a test's like-for-like picture).
    void setRenderScale(float share);
    /// @brief Multisampling: 0 (off), 2 or 8 samples, clamped to what the device can do (4 on Mesa).
    void setAntiAliasing(int samples);
    /// @brief Samples asked for: the level's own, or the last setAntiAliasing().
    int antiAliasing() const { return antiAliasing_; }
    /// @brief True while the samples are the level's own, fitted to the device.
    bool levelAntiAliasing() const { return levelSamples_; }
    /// @brief Samples actually in use (0 without a device).
    int activeSamples() const;
    /// @brief The picture's gamma: as the world is copied onto the window each colour channel c becomes
    /// c^(1/gamma), so a dark picture can be lifted on a dim screen without lighting the world itself;
    /// the interface is drawn after and keeps its own colours. 1 (the default) leaves the picture exactly
    /// as drawn; other values are held within kMinPictureGamma..kMaxPictureGamma, and none above 0 is
    /// ignored.
    void setPictureGamma(float gamma);
    float pictureGamma() const { return pictureGamma_; }
    static constexpr float kMinPictureGamma = 0.25f;
    static constexpr float kMaxPictureGamma = 4.0f;
    /// @brief The player asked for fewer flashes: the picture's shake and colour fringes stay off, and
    /// an effect that shakes the view or flashes the picture reads this and holds back.
    void setReducedFlashing(bool on) { reducedFlashing_ = on; }
    bool reducedFlashing() const { return reducedFlashing_; }
    /// @brief The grade of the next frame drawn only: an effect sets it every frame it wants it, so a
    /// scene that is left (and its effect with it) leaves the picture plain.
    void setPictureGrade(const PictureGrade& grade) { pictureGrade_ = grade; }
    /// @brief The grade the next frame applies: the one asked for, less what the quality level
    /// (pictureTexture) and reduced flashing take away.
    PictureGrade appliedPictureGrade() const;
    /// @brief The grade the last frame applied (drawn or not).
    const PictureGrade& lastPictureGrade() const { return lastPictureGrade_; }
    /// @brief Vertical sync through the hook the platform gave; a refusal is logged, not an error.
    void setVSync(bool on);
    bool vSync() const { return vsync_; }
    std::function<bool(bool)> vsyncHook;

    /// @brief Width in pixels of a line of UTF-8 text at `fontSize` pixels.
    float measureText(std::string_view utf8, float fontSize);
    /// @brief The interface's font (read on first use), for pictures drawn from its outlines; null when
    /// it could not be read.
    const Font* font();

    /// @brief Copies the next drawn frame (window pixels, rows from the top) into lastCapture().
    void captureNextFrame() { captureRequested_ = true; }
    /// @brief Off: frames keep their visibility but reach no device (a program that shoots a few frames
    /// of a long run on a slow device).
    void setDrawing(bool on) { drawing_ = on; }
    const Bitmap& lastCapture() const { return capture_; }
    /// @brief Hands the last capture over, leaving none.
    Bitmap takeCapture() { return std::exchange(capture_, Bitmap{}); }

    /// @brief The counts of drawing (draw calls, instances, triangles, casters, streaks) are those of
    /// the picture on screen: a held frame keeps the ones of the frame it holds.
    struct Stats {
        int drawables = 0;   ///< registered
        int visible = 0;     ///< inside some camera's view
        int drawCalls = 0;   ///< world batches drawn (0 headless)
        int instances = 0;
        int triangles = 0;   ///< world triangles sent to the GPU (0 headless)
        int shadowCasters = 0;  ///< instances drawn into the flashlight's shadow map
        int rainStreaks = 0;
    };
    const Stats& stats() const { return stats_; }

    // Registration, called by the components themselves.
    void add(Drawable& d);
    void remove(Drawable& d);
    void add(Light& l);
    void remove(Light& l);
    void add(ParticleSystem& p);
    void remove(ParticleSystem& p);

    const std::vector<Drawable*>& drawables() const { return drawables_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

private:
    void updateVisibility(const std::vector<Camera*>& cameras);
    // One camera's frame, in the order render() takes them.
    struct CameraLights;
    struct CameraView;
    /// The moon and the nearest spots and points that light what `view` holds; the first shadowing spot's map.
    CameraLights chooseLights(Vec3 camPos, const Frustum& view) const;
    /// Depth from the shadowing spot of what stands inside its beam.
    void drawShadowMap(const CameraLights& chosen, Vec3 camPos);
    /// No level, sample or scale fitting is timing frames, so a frame may be held.
    bool fittingSettled(bool hasCameras) const;
    /// Every 300 frames, drawn or held: tiled copies and device copies nothing uses any more go.
    void collectEveryFewFrames();
    /// What the view holds nearer than the fog's reach, batched and ordered front to back.
    std::vector<DrawBatch> seenBatches(const Frustum& view, Vec3 camPos, float fogReach, const CameraLights& chosen);
    /// The playing rain systems, at the level's share of their streaks.
    std::vector<RainDraw> rainDraws(float time);
    /// Samples to draw with this frame.
    int samplesToUse();
    /// The world's share of the window's pixels this frame, stepped down while frames stay slow.
    float scaleToUse();
    void onBackground(bool away) override;

    std::unique_ptr<GlDevice> gl_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<MeshTileCache> tiles_;
    bool fontTried_ = false;
    std::string assetDir_;
    std::string programCacheDir_;
    std::string lastError_;
    bool keepDeviceCopies_ = false;
    int restores_ = 0;
    std::vector<Drawable*> drawables_;
    /// Per drawable (parallel to drawables_), this frame: active, enabled and with a shape to draw.
    std::vector<char> live_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    int quality_ = 2;
    int antiAliasing_ = 8;
    bool levelSamples_ = true;
    bool budgetStarted_ = false;
    bool softwareDevice_ = false;
    bool softwareSaid_ = false;
    float renderScale_ = 0;  ///< asked by setRenderScale(); 0 = the level's
    SampleBudget budget_;
    LevelFit levelFit_;
    bool scaleFitting_ = false;
    bool scaleStarted_ = false;
    ScaleBudget scaleBudget_;
    bool vsync_ = true;
    float pictureGamma_ = 1.0f;
    bool reducedFlashing_ = false;
    PictureGrade pictureGrade_;
    PictureGrade lastPictureGrade_;
    bool captureRequested_ = false;
    bool drawing_ = true;
    bool holdStill_ = false;
    /// What the frame on screen handed the device; empty when the window may not show it (nothing
    /// drawn yet, a new device, a window uncovered or resized, a frame drawn without a record).
    std::unique_ptr<FrameRecord> shown_;
    std::unique_ptr<FrameRecord> next_;
    long long heldFrames_ = 0;
    Stats shownStats_;
    Bitmap capture_;
    Stats stats_;
};

/// @brief What the world's copy makes of one colour channel (0..1) at a picture gamma: a screen that
/// shows something of the world as it will look (a calibration mark) draws it in this colour.
float gammaApplied(float value, float gamma);

}  // namespace engine
