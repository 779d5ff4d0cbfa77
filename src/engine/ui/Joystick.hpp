#pragma once
#include <optional>
#include "engine/core/Bitmap.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

class Image;

/// @brief An on-screen stick: a fixed round base and a handle that follows its finger.
///
/// The base's radius is half the smaller side of its rectangle. Values are the handle's offset over
/// that radius, length at most 1, zero inside the dead zone. When no finger holds it, the keyboard
/// stick (W/A/S/D, arrows) drives it. Its look is either drawn by itself or given as two Images (a base,
/// and a handle on a centred child that the stick moves); a disabled base image turns it off for touch.
class Joystick : public Widget {
public:
    /// @brief Offsets shorter than this (as a fraction of the radius) read 0.
    float deadZone = 0.1f;
    /// @brief The handle's diameter as a fraction of the base's.
    float handleSize = 0.45f;
    Vec4 baseColor{1, 1, 1, 0.35f};
    Vec4 handleColor{1, 1, 1, 0.8f};
    /// @brief Null draws a plain disc.
    BitmapPtr baseSprite, handleSprite;
    /// @brief Images that show the stick instead of its own discs (either may be null).
    Image* baseImage = nullptr;
    Image* handleImage = nullptr;
    /// @brief Let the keyboard stick drive it while no finger does.
    bool useKeyboard = true;
    /// @brief Floating: a finger landing anywhere on the rectangle puts the base's centre under it.
    /// The base then has a radius of `floatingRadius` canvas units and rests at `restCenter` (a
    /// fraction of the rectangle each way) while no finger holds it. Drawn by itself only.
    bool floating = false;
    float floatingRadius = 160;
    Vec2 restCenter{0.5f, 0.5f};

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 value() const { return value_; }
    /// @brief A finger holds it.
    bool isHeld() const { return finger_.has_value(); }
    /// @brief The handle's centre in pixels now.
    Vec2 handleCenter() const;
    /// @brief The base's centre in pixels now (where the finger landed, for a floating stick held).
    Vec2 baseCenter() const;

protected:
    bool handlesPointer() const override { return true; }
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void frameUpdate(Ui& ui) override;
    void prepareDraw() override;
    void draw(const UiLayout& l, UiDrawList& out) const override;
    bool takesRaycast() const override;
    void onDisable() override;

private:
    void follow(const PointerEvent& e);
    Vec2 baseCenterIn(const UiLayout& l) const;
    float radiusIn(const UiLayout& l) const;

    std::optional<long long> finger_;
    Vec2 landing_{0};  ///< where the holding finger came down, pixels
    Vec2 offset_{0};  ///< handle offset over the radius, length <= 1
    Vec2 value_{0};
};

}  // namespace engine
