#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Platform.hpp"

namespace engine {

class SceneObject;
class Ui;

/// @brief Where one interface object stands on screen, as the layout pass hands it to widgets.
///
/// `rect` is the final rectangle in window pixels; children are laid out against `local` in a space
/// that maps to the window by `origin + scale * p`, which carries the ancestors' local scales.
struct UiLayout {
    PixelRect rect;
    PixelRect local;
    Vec2 origin{0};
    Vec2 scale{1};
    float unitsToPixels = 1;  ///< the canvas scale factor
    bool inCanvas = false;

    /// @brief Canvas units to pixels along x and y, scales included.
    Vec2 pixelsPerUnit() const { return glm::abs(scale) * unitsToPixels; }
};

/// @brief The rectangle of an interface object, in canvas units, placed against its parent's rectangle.
///
/// The anchors pick a part of the parent (0..1 each way, bottom-left origin); sizeDelta adds to the
/// span between them; anchoredPosition moves the pivot from the anchors' pivot point. The object's local
/// scale shrinks or grows it about its pivot (its children with it).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};

    /// @brief A fixed-size rectangle at one anchor point, `position` from it.
    void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = Vec2(0.5f));
    /// @brief Fills the parent, inset by `inset` canvas units on every side.
    void stretch(float inset = 0);

    /// @brief This object's rectangle in window pixels now.
    PixelRect screenRect() const;
    /// @brief Centre of that rectangle in pixels from the bottom-left (the crosshair's aim point).
    Vec2 screenCenter() const;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class Ui;
    Ui* ui_ = nullptr;
};

/// @brief Lays out one child against its parent's layout (rt may be null: the child fills the parent).
UiLayout layoutChild(const UiLayout& parent, const RectTransform* rt, const SceneObject& object);
/// @brief Layout of any object, walking up to its canvas; outside a canvas it fills the window.
UiLayout layoutOf(const SceneObject& object);
/// @brief The point is inside the rectangle (edges included).
bool contains(const PixelRect& r, Vec2 p);

}  // namespace engine
