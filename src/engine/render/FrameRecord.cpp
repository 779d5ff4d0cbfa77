#include "engine/render/FrameRecord.hpp"

#include "engine/render/GlDevice.hpp"

#include <algorithm>

namespace engine {

void FrameRecord::add(const BitmapPtr& picture) {
    raw(reinterpret_cast<std::uintptr_t>(picture.get()));
    if (picture) pictures_.push_back(picture);
}

void FrameRecord::add(const PictureGrade& g) {
    add(g.vignette), add(g.edge), add(g.grain), add(g.fringe), add(g.shift), add(g.grainFrame);
}

void FrameRecord::add(const FrameEnvironment& env) {
    add(env.skyTop), add(env.skyHorizon), add(env.ambient), add(env.haze);
    add(env.fogDensity), add(env.stars), add(env.fogReach), add(env.fogStart), add(env.fogEnd);
}

void FrameRecord::add(const FrameLights& l) {
    // Only the spots and points in use: the device draws with no others, and the slots past the counts
    // are never set (left as they were made, they may differ from frame to frame).
    add(l.moonDir), add(l.moonColor), add(l.spotCount);
    for (int i = 0; i < std::clamp(l.spotCount, 0, 2); ++i)
        add(l.spotPos[i]), add(l.spotDir[i]), add(l.spotColor[i]), add(l.spotShape[i]);
    add(l.shadowSpot), add(l.shadowMatrix), add(l.shadowViewProj), add(l.pointCount);
    for (int i = 0; i < std::clamp(l.pointCount, 0, 4); ++i) add(l.pointPos[i]), add(l.pointColor[i]), add(l.pointRange[i]);
}

void FrameRecord::add(const DrawBatch& b) {
    // A mesh's serial is never another mesh's, and its version moves with every edit the device sees.
    add(b.mesh ? b.mesh->serial() : ~std::uint64_t{0});
    add(b.mesh ? static_cast<int>(b.mesh->version()) : -1);
    add(static_cast<int>(b.firstIndex)), add(b.indexCount), add(b.outOfBeams), add(b.outOfPoints);
    if (const Material* m = b.material) {
        add(m->color), add(m->texture), add(m->emission), add(m->tiling), add(m->alphaCutoff);
        add(m->doubleSided), add(m->castsShadow), add(m->specular), add(m->beamGain);
    }
    add(static_cast<std::uint64_t>(b.models.size()));
    for (const Mat4& model : b.models) add(model);
}

void FrameRecord::add(const RainDraw& r) {
    add(r.center), add(r.box), add(r.wind), add(r.time), add(r.playTime), add(r.speed), add(r.length), add(r.width);
    add(r.color), add(r.count);
}

void FrameRecord::add(const UiDrawCommand& c) {
    add(static_cast<int>(c.kind)), add(c.rect.x), add(c.rect.y), add(c.rect.width), add(c.rect.height), add(c.color);
    add(c.bitmap), add(c.uv), add(std::string_view(c.text)), add(c.fontSize), add(static_cast<int>(c.align));
}

}  // namespace engine
