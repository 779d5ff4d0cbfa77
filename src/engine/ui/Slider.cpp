/*
 * Keeps a number within a range and converts it to and from positions along a horizontal bar.
 * Pointer downs and drags go through dragTo to setValue, which notifies listeners only on a
 * change. The fill, handle and hit area are all derived from normalizedValue, so they follow the
 * value without stored geometry.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::constrain(float v) const {
    // The limits may be given in either order; clamp itself needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = constrain(v); }

void Slider::setValue(float v) {
    // Compared through value(), so the old value is first fitted to the current range and
    // rounding.
    float before = value();
    value_ = constrain(v);
    if (value_ == before) return;
    // Copied so that a listener can add or remove listeners during the loop.
    std::vector<std::function<void(float)>> copy = onValueChanged;
    for (auto& f : copy)
        if (f) f(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; the slider shows it as the start of the bar.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::dragTo(const PointerEvent& e) {
    if (!interactable) return;
    const PixelRect& r = e.layout.rect;
    if (r.width <= 0) return;
    float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
    // A reversed range works as well: from 10 to 0, a finger a quarter of the way along gives 7.5.
    setValue(minValue + t * (maxValue - minValue));
}

PixelRect Slider::fillRectIn(const UiLayout& l) const {
    return {l.rect.x, l.rect.y, l.rect.width * normalizedValue(), l.rect.height};
}

PixelRect Slider::handleRectIn(const UiLayout& l) const {
    float w = handleWidth * l.pixelsPerUnit().x;
    float h = l.rect.height * handleHeight;
    // The handle is centred on the fill's end: on a bar 200 pixels wide at 0.25, that is 50 pixels
    // from the left. At either end half of it overhangs.
    float cx = l.rect.x + l.rect.width * normalizedValue();
    float cy = l.rect.y + l.rect.height * 0.5f;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

PixelRect Slider::hitRect(const UiLayout& l) const {
    // The handle overhangs the bar; a finger on its overhang still grabs the slider.
    PixelRect a = l.rect, b = handleRectIn(l);
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Slider::draw(const UiLayout& l, UiDrawList& out) const {
    auto quad = [&](PixelRect r, Vec4 c, const BitmapPtr& bmp) {
        if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
        UiDrawCommand cmd;
        cmd.rect = r;
        // Only alpha is halved when the slider is off; the colours stay as set.
        cmd.color = interactable ? c : c * Vec4(1, 1, 1, 0.5f);
        cmd.bitmap = bmp;
        out.commands.push_back(std::move(cmd));
    };
    quad(l.rect, backgroundColor, backgroundSprite);
    quad(fillRectIn(l), fillColor, fillSprite);
    quad(handleRectIn(l), handleColor, handleSprite);
}

}  // namespace engine
