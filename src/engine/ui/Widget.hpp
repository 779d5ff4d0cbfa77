#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Ui;

/// @brief One finger (or bound key) as a widget sees it.
struct PointerEvent {
    long long pointerId = 0;
    Vec2 position{0};  ///< window pixels from the bottom-left
    Vec2 delta{0};
    UiLayout layout;   ///< the receiving widget's layout this frame
};

/// @brief Anything on a canvas that draws or takes pointers: the base of Image, Text, Button and the rest.
///
/// Only widgets that are enabled and whose object is shown take part. A finger that begins on the
/// topmost raycast target belongs to the nearest pointer-handling widget on that object or above it,
/// until it lifts.
class Widget : public Component {
public:
    ~Widget() override;
    /// @brief Receives fingers (and blocks them from widgets below).
    bool raycastTarget = true;
    /// @brief The widget's rectangle in window pixels now.
    PixelRect screenRect() const { return layoutOf(object()).rect; }

protected:
    friend class Ui;
    void onAttach() override;
    void onDetach() override;
    void onDisable() override;

    /// @brief True for widgets that act on pointers (buttons, sliders, toggles, joysticks).
    virtual bool handlesPointer() const { return false; }
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    /// @brief `over`: the finger lifted over this widget (false when it slid off or was cancelled).
    virtual void pointerUp(const PointerEvent&, bool /*over*/) {}
    /// @brief Once a frame after pointer routing (bound keys, the keyboard stick).
    virtual void frameUpdate(Ui&) {}
    /// @brief Before drawing: push state onto other widgets (tints, checkmarks).
    virtual void prepareDraw() {}
    virtual void draw(const UiLayout&, UiDrawList&) const {}
    /// @brief The area that takes fingers.
    virtual PixelRect hitRect(const UiLayout& l) const { return l.rect; }
    /// @brief Takes fingers itself (widgets drawn through an Image let that image decide).
    virtual bool takesRaycast() const { return raycastTarget; }

    Ui* ui_ = nullptr;
};

}  // namespace engine
