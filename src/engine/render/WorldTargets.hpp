#pragma once
// The world's offscreen picture: its framebuffer at the render scale and sample count, the resolve of a
// multisampled one, the copy onto the window, and the fallbacks when a device refuses one of them.
// Internal to engine/render.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/PictureGrade.hpp"

namespace engine {

class GlProgram;
struct DeferredProgram;

class WorldTargets {
public:
    WorldTargets() = default;
    ~WorldTargets();
    WorldTargets(const WorldTargets&) = delete;
    WorldTargets& operator=(const WorldTargets&) = delete;

    /// Which of the grade's programs a graded copy takes: the sum of these bits.
    static constexpr int kFringed = 1, kGamma = 2;
    /// @brief Asks the device how many samples it allows and makes the copy's triangle; the copy is drawn
    /// with `copyProgram`, the interface's, or with `gradePrograms[kFringed | kGamma bits]` when it grades
    /// the picture (each built the first time it is asked for).
    void init(GlProgram& copyProgram, DeferredProgram (&gradePrograms)[4]);
    void setWindowSize(int windowW, int windowH) {
        windowW_ = windowW;
        windowH_ = windowH;
    }
    int windowW() const { return windowW_; }
    int windowH() const { return windowH_; }
    /// @brief Makes the targets match the window, the render scale and the sample count. A grade that is
    /// not neutral, or a picture gamma other than 1, keeps the world from being drawn straight into the
    /// window: only the copy applies them.
    void prepare(int windowW, int windowH, float renderScale, int samples, const PictureGrade& grade = {},
                 float gamma = 1.0f);
    int maxSamples() const { return maxSamples_; }
    int activeSamples() const { return samples_; }
    /// @brief Binds what the world is drawn into (the window itself when drawn there directly), at its size.
    void bindWorld();
    /// @brief Clears the window itself to one colour: a frame with no camera, which has no world picture
    /// to copy (no program is needed for it).
    void clearWindow(Vec4 color);
    /// @brief Resolves the multisampled picture and draws it, scaled and graded, onto the window, each colour
    /// channel c as c^(1/gamma) (exactly as drawn at 1).
    void present();

private:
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

    GlProgram* copyProgram_ = nullptr;
    DeferredProgram* gradePrograms_ = nullptr;  ///< four, by kFringed and kGamma
    // Drawing straight into the window when nothing needs a resolve or a scale.
    bool windowHasDepth_ = false;
    bool windowHasDepthBuffer_ = false;  ///< even a multisampled one: the last fallback draws into it
    bool windowDepthKnown_ = false;      ///< the two above asked of the driver (at the first camera's targets)
    bool direct_ = false;
    bool onlyDirect_ = false;  ///< no copy reaches this window: the world is always drawn into it
    PictureGrade grade_;
    float gamma_ = 1.0f;
    bool gammaRefusedSaid_ = false;
    /// One triangle over the whole window in the interface's vertex layout, for the world's copy.
    GLuint copyVao_ = 0, copyVbo_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0;
    /// The world's finished picture as a texture (the scene's colour, or its resolve when multisampled),
    /// drawn onto the window by present(): a driver's scaling blit can cost a software renderer far more.
    GLuint pictureTex_ = 0;
    int windowW_ = 0, windowH_ = 0, targetW_ = 0, targetH_ = 0, samples_ = -1, maxSamples_ = 0;
    // What the last prepare() asked for; the targets in use may be a fallback from it.
    int askedW_ = 0, askedH_ = 0, askedSamples_ = -1;
    bool askedDirect_ = false;
    int sampleCeiling_ = 64;
};

}  // namespace engine
