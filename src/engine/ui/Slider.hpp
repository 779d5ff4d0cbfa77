#pragma once
#include <functional>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

/// @brief A horizontal bar with a value between minValue and maxValue, set by dragging along its track.
class Slider : public Widget {
public:
    float minValue = 0;
    float maxValue = 1;
    /// @brief Values snap to whole numbers.
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<std::function<void(float)>> onValueChanged;

    /// @brief The value, inside the current range.
    float value() const { return constrain(value_); }
    /// @brief Clamps (and rounds when whole), then tells the listeners if it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// @brief The value as a fraction 0..1 of the range.
    float normalizedValue() const;

    // Look: a background over the whole rectangle, a fill up to the value, a handle at the value.
    Vec4 backgroundColor{0.2f, 0.2f, 0.2f, 0.8f};
    Vec4 fillColor{0.85f, 0.85f, 0.85f, 1};
    Vec4 handleColor{1, 1, 1, 1};
    BitmapPtr backgroundSprite, fillSprite, handleSprite;
    /// @brief Handle width in canvas units; its height is the bar's height times handleHeight.
    float handleWidth = 30;
    float handleHeight = 1.6f;

    /// @brief The fill's rectangle in pixels now.
    PixelRect fillRect() const { return fillRectIn(layoutOf(object())); }
    /// @brief The handle's rectangle in pixels now.
    PixelRect handleRect() const { return handleRectIn(layoutOf(object())); }

protected:
    bool handlesPointer() const override { return true; }
    void pointerDown(const PointerEvent& e) override { dragTo(e); }
    void pointerDrag(const PointerEvent& e) override { dragTo(e); }
    void draw(const UiLayout& l, UiDrawList& out) const override;
    PixelRect hitRect(const UiLayout& l) const override;

private:
    float constrain(float v) const;
    void dragTo(const PointerEvent& e);
    PixelRect fillRectIn(const UiLayout& l) const;
    PixelRect handleRectIn(const UiLayout& l) const;

    float value_ = 0;
};

}  // namespace engine
