/*
 * Turns presses by fingers and bound keys into listener calls. Each press sits in presses_ from
 * its down to its up, marked spoiled once it may no longer click. Bound keys go through the same
 * pointerDown and pointerUp as fingers, under the id kKeyPointer. The tint is worked out from this
 * state in prepareDraw.
 */
#include "engine/ui/Button.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Ui.hpp"

namespace engine {

void Button::fire(const std::vector<Listener>& list) {
    // A copy: a listener may add or clear listeners while we call them.
    std::vector<Listener> copy = list;
    for (auto& f : copy)
        if (f) f();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    if (!on)
        for (Press& p : presses_) p.spoiled = true;
}

void Button::click() {
    if (interactable_ && isActiveAndEnabled()) fire(onClick);
}

Image* Button::target() const { return targetImage ? targetImage : object().getComponent<Image>(); }

void Button::pointerDown(const PointerEvent& e) {
    // A press that starts while the button is off is spoiled from the outset, so turning the
    // button on mid-press yields no click.
    presses_.push_back({e.pointerId, !interactable_});
    fire(onPointerDown);
}

void Button::pointerUp(const PointerEvent& e, bool over) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == e.pointerId; });
    if (it == presses_.end()) return;
    bool spoiled = it->spoiled;
    // Erased before any listener runs, so isPressed() no longer counts this press and changes to
    // presses_ cannot upset the iterator.
    presses_.erase(it);
    fire(onPointerUp);
    // interactable_ is read again because an onPointerUp listener may just have turned the button
    // off.
    if (over && !spoiled && interactable_) fire(onClick);
}

void Button::frameUpdate(Ui& ui) {
    Input* in = ui.input();
    if (!in || keys_.empty()) return;
    bool down = false, held = false, up = false;
    for (Key k : keys_) {
        down = down || in->getKeyDown(k);
        held = held || in->getKey(k);
        up = up || in->getKeyUp(k);
    }
    PointerEvent e;
    e.pointerId = kKeyPointer;
    if (!keyHolding_ && down) {
        keyHolding_ = true;
        pointerDown(e);
    }
    // With two keys bound, letting one go while the other is held keeps the single press alive.
    if (keyHolding_ && !held) {
        keyHolding_ = false;
        // Keys dropped by going to the background are let go without a click.
        pointerUp(e, up);
    }
}

void Button::onDisable() {
    Widget::onDisable();
    // The key press must end here with over false, or presses_ would keep it and the button would
    // stay pressed.
    if (keyHolding_) {
        keyHolding_ = false;
        PointerEvent e;
        e.pointerId = kKeyPointer;
        pointerUp(e, false);
    }
}

void Button::prepareDraw() {
    if (Image* img = target())
        img->tint = !interactable_ ? disabledColor : isPressed() ? pressedColor : normalColor;
}

}  // namespace engine
