#pragma once
#include <functional>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

class Image;

/// @brief An on/off box: a click flips it; its checkmark shows while it is on.
class Toggle : public Widget {
public:
    bool interactable = true;
    std::vector<std::function<void(bool)>> onValueChanged;
    /// @brief The image shown while on; null draws a built-in mark inside the box.
    Image* checkmark = nullptr;
    Vec4 boxColor{1, 1, 1, 1};
    Vec4 markColor{0.1f, 0.1f, 0.1f, 1};
    /// @brief Optional pictures for the box (drawn on and off) and the built-in mark (drawn while on,
    /// over the whole box); null draws plain squares.
    BitmapPtr boxSprite;
    BitmapPtr markSprite;

    bool isOn() const { return isOn_; }
    /// @brief Tells the listeners if it changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

protected:
    bool handlesPointer() const override { return true; }
    void pointerUp(const PointerEvent& e, bool over) override;
    void prepareDraw() override;
    void draw(const UiLayout& l, UiDrawList& out) const override;

private:
    bool isOn_ = false;
};

}  // namespace engine
