// What a frame record takes in of the lights: the slots in use, never the ones past the counts, which
// nothing sets (on the browser's stack they differ from frame to frame, and a still menu was drawn
// again at every frame for them).
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/FrameRecord.hpp"

namespace {

using engine::Vec3;

engine::FrameLights twoLights() {
    engine::FrameLights l;
    l.moonDir = Vec3(0, -1, 0.2f);
    l.moonColor = Vec3(0.5f);
    l.spotCount = 1;
    l.spotPos[0] = Vec3(1, 2, 3);
    l.spotDir[0] = Vec3(0, 0, 1);
    l.spotColor[0] = Vec3(4);
    l.spotShape[0] = Vec3(10, 0.9f, 0.95f);
    l.pointCount = 1;
    l.pointPos[0] = Vec3(-1, 1, 0);
    l.pointColor[0] = Vec3(2);
    l.pointRange[0] = 6;
    return l;
}

bool sameRecord(const engine::FrameLights& a, const engine::FrameLights& b) {
    engine::FrameRecord ra, rb;
    ra.add(a);
    rb.add(b);
    return ra == rb;
}

struct Edit {
    const char* what;
    std::function<void(engine::FrameLights&)> apply;
    bool drawsTheSame;
};

TEST(FrameRecord, LightsCountTheSlotsInUseOnly) {
    const Edit edits[] = {
        {"an unused spot slot", [](engine::FrameLights& l) { l.spotPos[1] = Vec3(1e9f), l.spotShape[1] = Vec3(-3); }, true},
        {"unused point slots", [](engine::FrameLights& l) { l.pointPos[2] = Vec3(7), l.pointRange[3] = 1e30f; }, true},
        {"the spot in use", [](engine::FrameLights& l) { l.spotPos[0].x += 0.01f; }, false},
        {"the point in use", [](engine::FrameLights& l) { l.pointRange[0] = 7; }, false},
        {"a second spot switched on", [](engine::FrameLights& l) { l.spotCount = 2; }, false},
        {"the moon", [](engine::FrameLights& l) { l.moonColor = Vec3(0.4f); }, false},
    };
    for (const Edit& e : edits) {
        engine::FrameLights edited = twoLights();
        e.apply(edited);
        EXPECT_EQ(sameRecord(twoLights(), edited), e.drawsTheSame) << e.what;
    }
}

}  // namespace
