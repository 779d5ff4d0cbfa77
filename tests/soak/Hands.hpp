#pragma once
// A player's two thumbs on a match's touch controls: one on the joystick, one dragging on the look side.
// Each call places the fingers for the next frame; the caller steps.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Widget.hpp"
#include "harness/GameHarness.hpp"
#include "player/CharacterCamera.hpp"
#include "harness/GameStateAccess.hpp"

namespace vsoak {

class Hands {
public:
    static constexpr long long kStickFinger = 9001;
    static constexpr long long kLookFinger = 9002;

    explicit Hands(vtest::GameHarness& h) : h_(h) {}

    engine::SceneObject* body() const { return h_.engine.scenes().activeScene().find("Player"); }

    /// Pushes the stick by (x, y), each in -1..1 (y forward); (0, 0) lifts the thumb.
    void stick(float x, float y) {
        engine::SceneObject* o = h_.engine.scenes().activeScene().find("Joystick");
        if (!o || !o->activeInHierarchy()) return;
        const engine::PixelRect r = o->getComponent<engine::Widget>()->screenRect();
        const engine::Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        if (x == 0 && y == 0) {
            if (stickDown_) h_.touchUp(kStickFinger, c.x, c.y);
            stickDown_ = false;
            return;
        }
        if (!stickDown_) {
            h_.touchDown(kStickFinger, c.x, c.y);
            stickDown_ = true;
            return;
        }
        const float radius = r.width * 0.5f * 0.95f;
        h_.touchMove(kStickFinger, c.x + x * radius, c.y + y * radius);
    }

    /// Yaw of the body's facing, in degrees (0 faces +z, 90 faces +x).
    float yaw() const {
        const engine::Vec3 f = body()->transform().forward();
        return std::atan2(f.x, f.z) * engine::kRadToDeg;
    }
    /// Signed turn in degrees from the body's facing to `target` on the ground plane.
    float yawTo(engine::Vec3 target) const {
        const engine::Vec3 d = target - body()->transform().position();
        return wrap(std::atan2(d.x, d.z) * engine::kRadToDeg - yaw());
    }

    /// Drags the look finger so the body turns toward `target` and the head tilts to it, for a next
    /// frame of `dt` seconds; returns the turn still to go, in degrees. A finger that reaches the screen's edge is lifted and set down again.
    float lookAt(engine::Vec3 target, float dt = vtest::EngineHarness::kFrame) {
        auto* look = body()->getComponent<game::CharacterCamera>();
        const float w = static_cast<float>(h_.platform.width), hgt = static_cast<float>(h_.platform.height);
        const float turn = yawTo(target);
        if (!lookDown_) {
            lookX_ = w * 0.75f;
            lookY_ = hgt * 0.5f;
            h_.touchDown(kLookFinger, lookX_, lookY_);
            lookDown_ = true;
            return turn;
        }
        const engine::Vec3 eye = look->characterCamera ? look->characterCamera->position()
                                                       : body()->transform().position() + engine::Vec3(0, 1.6f, 0);
        const engine::Vec3 d = target - eye;
        const float pitch = std::atan2(-d.y, std::hypot(d.x, d.z)) * engine::kRadToDeg;
        // Degrees per pixel for the frame to come, as the look side reads a drag.
        const float perPixel = std::max(1.0f, static_cast<float>(vtest::match().GameMenu.sensitivityValue)) * dt;
        const float dx = std::clamp(0.5f * turn / perPixel, -120.0f, 120.0f);
        const float dy = std::clamp(-0.5f * (pitch - look->rotationY) / perPixel, -120.0f, 120.0f);
        const float nx = lookX_ + dx, ny = lookY_ + dy;
        if (nx < w * 0.55f || nx > w * 0.98f || ny < hgt * 0.05f || ny > hgt * 0.95f) {
            h_.touchUp(kLookFinger, lookX_, lookY_);  // re-grip next frame
            lookDown_ = false;
            return turn;
        }
        if (std::abs(dx) >= 0.5f || std::abs(dy) >= 0.5f) {
            lookX_ = nx;
            lookY_ = ny;
            h_.touchMove(kLookFinger, lookX_, lookY_);
        }
        return turn;
    }

    void releaseLook() {
        if (lookDown_) h_.touchUp(kLookFinger, lookX_, lookY_);
        lookDown_ = false;
    }
    void releaseAll() {
        stick(0, 0);
        releaseLook();
    }

    static float wrap(float deg) {
        while (deg > 180) deg -= 360;
        while (deg < -180) deg += 360;
        return deg;
    }

private:
    vtest::GameHarness& h_;
    bool stickDown_ = false;
    bool lookDown_ = false;
    float lookX_ = 0, lookY_ = 0;
};

}  // namespace vsoak
