#pragma once
// The lit shader's variants: which features a draw needs, and each combination's program, compiled the
// first time a draw asks for it. Internal to engine/render.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/Material.hpp"

namespace engine {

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
/// software GL pays for every instruction of a branch it does not take (a branch on a uniform too).
/// What costs a pixel next to nothing is left to every variant rather than splitting them: a face seen
/// from behind (only a two-sided surface is drawn without culling) turns its normal round. A picture's
/// lookup is not next to nothing on a software device: there the sample and its interpolated
/// coordinates were a tenth of a plain scene's frame, so a plain colour has programs without them.
/// A linked program holds about a megabyte of the driver's memory.
struct LitVariant {
    bool alphaTest = false;
    bool specular = false;
    bool shadows = false;
    bool pointLights = false;
    int spotCount = 0;
    bool linearFog = false;
    bool moon = false;
    /// The material has a picture of its own; without one the program uses its colour alone.
    bool textured = false;
    unsigned key() const;
    std::string defines() const;
    /// @brief What a draw of `m` under `lights` needs; `shadowMap` says whether one was drawn this frame,
    /// `outOfBeams` that no spot reaches what is drawn, `outOfPoints` that no point light does.
    static LitVariant forDraw(const Material& m, const FrameLights& lights, bool shadowMap, bool outOfBeams = false,
                              bool outOfPoints = false);
};

/// @brief One lit variant's program.
struct LitProgram {
    GlProgram program;
    bool ok = false;
    unsigned pass = ~0u;  ///< the camera pass whose frame uniforms it holds
};

/// @brief Every lit variant this device has been asked for, built from one pair of sources.
class LitPrograms {
public:
    /// @brief Reads `<assetDir>/shaders/lit.vert` and `.frag`; false with `error` naming the file.
    bool read(const std::string& assetDir, std::string& error);
    /// @brief What every variant on this device is built with, and where linked programs are kept.
    void setDevice(std::string deviceDefines, ProgramCache* cache) {
        deviceDefines_ = std::move(deviceDefines);
        programCache_ = cache;
    }
    /// @brief The program for `v`, compiled on first use; the full-featured one if that fails (itself
    /// compiled only then); null when neither compiles.
    LitProgram* get(const LitVariant& v);

private:
    std::string litVs_, litFs_, litVsPath_, litFsPath_;
    std::string deviceDefines_;
    ProgramCache* programCache_ = nullptr;
    std::unordered_map<unsigned, std::unique_ptr<LitProgram>> lit_;
};

}  // namespace engine
