/*
 * Flips a stored on/off state when a finger lifts over the box, and shows it through a checkmark
 * image or a mark drawn here. Listeners run only on a real change.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/ui/Image.hpp"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // Iterating over a copy lets a listener add or remove entries in onValueChanged without
    // invalidating this loop.
    std::vector<std::function<void(bool)>> copy = onValueChanged;
    for (auto& f : copy)
        if (f) f(isOn_);
}

void Toggle::pointerUp(const PointerEvent&, bool over) {
    if (over && interactable) setIsOn(!isOn_);
}

void Toggle::prepareDraw() {
    if (checkmark && checkmark->enabled() != isOn_) checkmark->setEnabled(isOn_);
}

void Toggle::draw(const UiLayout& l, UiDrawList& out) const {
    Vec4 fade = interactable ? Vec4(1) : Vec4(1, 1, 1, 0.5f);
    UiDrawCommand box;
    box.rect = l.rect;
    box.color = boxColor * fade;
    box.bitmap = boxSprite;
    out.commands.push_back(box);
    if (isOn_ && !checkmark) {
        UiDrawCommand mark;
        if (markSprite) {
            mark.rect = l.rect;
            mark.bitmap = markSprite;
        } else {
            // A box 100 pixels wide gets an inset of 20 and a mark 60 wide.
            float ix = l.rect.width * 0.2f, iy = l.rect.height * 0.2f;
            mark.rect = {l.rect.x + ix, l.rect.y + iy, l.rect.width - 2 * ix, l.rect.height - 2 * iy};
        }
        mark.color = markColor * fade;
        out.commands.push_back(mark);
    }
}

}  // namespace engine
