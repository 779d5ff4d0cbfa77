/*
 * A draw's material and the frame's lights are reduced to a set of shader features, and each set
 * gets its own program, built on first request and kept. forDraw picks the features, key names the
 * set in the cache, and defines turns it into the preprocessor lines put before the shared
 * sources. read and setDevice have to come before the first get, since a cached program is not
 * rebuilt when the sources or device defines change.
 */
#include "engine/render/LitPrograms.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

// Each feature has its own bits, and the spot count takes bits 5 and 6. One spot with moon and
// texture gives 32 + 256 + 512 = 800. A new feature needs a free bit here and a line in defines,
// or two different variants would share one program.
unsigned LitVariant::key() const {
    return (alphaTest ? 2u : 0u) | (specular ? 4u : 0u) | (shadows ? 8u : 0u) | (pointLights ? 16u : 0u) |
           (static_cast<unsigned>(std::clamp(spotCount, 0, 2)) << 5) | (linearFog ? 128u : 0u) |
           (moon ? 256u : 0u) | (textured ? 512u : 0u);
}

std::string LitVariant::defines() const {
    std::string d = "#define SPOT_COUNT " + std::to_string(std::clamp(spotCount, 0, 2)) + "\n";
    if (alphaTest) d += "#define ALPHA_TEST 1\n";
    if (specular) d += "#define SPECULAR 1\n";
    if (shadows) d += "#define SHADOWS 1\n";
    if (pointLights) d += "#define POINT_LIGHTS 1\n";
    if (linearFog) d += "#define LINEAR_FOG 1\n";
    if (moon) d += "#define MOON 1\n";
    if (textured) d += "#define TEXTURED 1\n";
    return d;
}

LitVariant LitVariant::forDraw(const Material& m, const FrameLights& lights, bool shadowMap, bool outOfBeams,
                                bool outOfPoints) {
    LitVariant v;
    v.alphaTest = m.alphaCutoff > 0;
    v.spotCount = outOfBeams ? 0 : std::clamp(lights.spotCount, 0, 2);
    // Highlights come from the spots alone.
    v.specular = m.specular > 0 && v.spotCount > 0;
    // Counted against the variant's own spots: when the draw is out of the beams that count is 0,
    // and the shadow lookup goes too.
    v.shadows = shadowMap && lights.shadowSpot >= 0 && lights.shadowSpot < v.spotCount;
    v.pointLights = lights.pointCount > 0 && !outOfPoints;
    v.moon = lights.moonColor != Vec3(0);
    v.textured = m.texture != nullptr;
    return v;
}

LitProgram* LitPrograms::get(const LitVariant& v) {
    auto build = [this](const LitVariant& variant) {
        auto it = lit_.find(variant.key());
        if (it == lit_.end()) {
            auto p = std::make_unique<LitProgram>();
            std::string error;
            p->ok = p->program.build(litVs_, litFs_, litVsPath_, litFsPath_, error, variant.defines() + deviceDefines_, programCache_);
            if (!p->ok) debugLog("Renderer: lit shader variant " + std::to_string(variant.key()) + " failed (" + error + ")");
            // A failed build is stored as well, so it is logged once and not compiled again at
            // every draw.
            it = lit_.emplace(variant.key(), std::move(p)).first;
        }
        return it->second.get();
    };
    LitProgram* p = build(v);
    if (p->ok) return p;
    // The variant with every feature stands in for one that fails; it is built only when one does.
    LitProgram* full = build(LitVariant{true, true, false, true, 2, false, true, true});
    return full->ok ? full : nullptr;
}

bool LitPrograms::read(const std::string& assetDir, std::string& error) {
    litVsPath_ = assetDir + "/shaders/lit.vert";
    litFsPath_ = assetDir + "/shaders/lit.frag";
    if (!readShaderFile(litVsPath_, litVs_)) {
        error = "shader file not found: " + litVsPath_;
        return false;
    }
    if (!readShaderFile(litFsPath_, litFs_)) {
        error = "shader file not found: " + litFsPath_;
        return false;
    }
    return true;
}

}  // namespace engine
