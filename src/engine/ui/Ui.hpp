#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Canvas;
class Input;
class RectTransform;
class SceneObject;
class Widget;

/// @brief The interface: routes each finger to the widget it began on, and fills the engine's
/// uiDrawList with every shown widget, back to front.
///
/// Add it to the engine after Input (it reads this frame's touches) and provide it to the engine
/// (engine.provide<Ui>(ui)) before any canvas is built. Canvases and widgets find it in that slot.
class Ui : public Subsystem {
public:
    Ui() = default;
    ~Ui() override;
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    /// @brief Routes this frame's touches: down at Began, drag at Moved, up at Ended or Canceled.
    void beginFrame(const std::vector<PlatformEvent>& events) override;
    /// @brief Rebuilds Engine::current().uiDrawList from the shown widgets.
    void afterLateUpdate() override;

    /// @brief The pointer-handling widget that owns this finger, or null.
    Widget* pointerOwner(long long fingerId) const;
    /// @brief The finger began on the interface (any raycast target, not only controls).
    bool isPointerOverUi(long long fingerId) const;
    /// @brief The control a finger beginning at `p` (pixels) would go to, or null.
    Widget* widgetAt(Vec2 p) const;
    /// @brief The Input this interface reads (the engine's), or null.
    Input* input() const;
    /// @brief A white anti-aliased disc, made once, for round widgets without a sprite.
    static BitmapPtr discSprite();

private:
    friend class Canvas;
    friend class RectTransform;
    friend class Widget;
    /// The interface components of one object, in the order they were added.
    struct Node {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        std::vector<Widget*> widgets;
        bool empty() const { return !rect && !canvas && widgets.empty(); }
    };
    struct Entry {
        Widget* widget;
        UiLayout layout;
    };
    struct Capture {
        long long finger;
        Widget* receiver;  ///< null: the finger landed on a plain image and goes nowhere
        UiLayout layout;
    };

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addRect(RectTransform& r);
    void removeRect(RectTransform& r);
    void addWidget(Widget& w);
    void removeWidget(Widget& w);
    /// @brief A widget going away or hidden lets go of its fingers (pointer up, no click).
    void releaseWidget(Widget& w);

    void collect(std::vector<Entry>& out) const;
    void collectObject(const SceneObject& o, const UiLayout& layout, std::vector<Entry>& out) const;
    /// @brief Topmost raycast target at p, and the control that takes it (both null when none).
    const Entry* hit(Vec2 p, Widget** receiver) const;
    Capture* capture(long long finger);
    const Node* node(const SceneObject& o) const;
    void dropIfEmpty(const SceneObject& o);

    std::vector<Canvas*> canvases_;
    std::vector<Widget*> widgets_;
    std::vector<Capture> captures_;
    std::vector<Entry> entries_;
    // Looked up per object each frame instead of casting every component.
    std::unordered_map<const SceneObject*, Node> nodes_;
    std::vector<RectTransform*> rects_;
    mutable bool warnedNoInput_ = false;
};

}  // namespace engine
