/*
 * Steers a stick from one finger or, while none holds it, from the keyboard. Both sources write
 * the same offset and value, measured in base radii, and the stored finger id decides which of
 * them may write. Drawing turns the offset back into pixels, or into canvas units when an image
 * serves as the handle.
 */
#include "engine/ui/Joystick.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Ui.hpp"

namespace engine {
namespace {

Vec2 centerOf(const PixelRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
float radiusOf(const PixelRect& r) { return std::min(r.width, r.height) * 0.5f; }

}  // namespace

Vec2 Joystick::baseCenterIn(const UiLayout& l) const {
    if (!floating) return centerOf(l.rect);
    if (finger_) return landing_;
    return {l.rect.x + l.rect.width * restCenter.x, l.rect.y + l.rect.height * restCenter.y};
}

float Joystick::radiusIn(const UiLayout& l) const {
    return floating ? floatingRadius * l.pixelsPerUnit().y : radiusOf(l.rect);
}

void Joystick::follow(const PointerEvent& e) {
    float radius = radiusIn(e.layout);
    if (radius <= 0) return;
    // With a radius of 100, a finger 150 pixels to the right gives (1.5, 0), which is cut to (1,
    // 0): the direction stays and the length stops at the rim.
    Vec2 d = (e.position - baseCenterIn(e.layout)) / radius;
    float len = glm::length(d);
    if (len > 1.0f) d /= len;
    offset_ = d;
    // The value is not rescaled past the dead zone: at 0.1, a length of 0.09 reads 0 and 0.11
    // reads 0.11. The offset skips this test, so the handle still shows small moves.
    value_ = std::min(len, 1.0f) < deadZone ? Vec2(0) : d;
}

void Joystick::pointerDown(const PointerEvent& e) {
    // One finger steers; a second one landing on the stick is swallowed.
    if (finger_) return;
    // The finger and its landing point must be set before follow, which reads both through
    // baseCenterIn. A floating stick therefore starts at offset zero.
    finger_ = e.pointerId;
    landing_ = e.position;
    follow(e);
}

void Joystick::pointerDrag(const PointerEvent& e) {
    // An empty finger_ equals no id, so drags from a swallowed finger change nothing.
    if (finger_ == e.pointerId) follow(e);
}

void Joystick::pointerUp(const PointerEvent& e, bool) {
    if (finger_ != e.pointerId) return;
    finger_.reset();
    offset_ = value_ = Vec2(0);
}

void Joystick::frameUpdate(Ui& ui) {
    // A held stick keeps its last offset through frames in which the finger does not move.
    if (finger_) return;
    Input* in = ui.input();
    Vec2 k = (useKeyboard && in) ? in->keyboardStick() : Vec2(0);
    offset_ = k;
    value_ = glm::length(k) < deadZone ? Vec2(0) : k;
}

void Joystick::onDisable() {
    Widget::onDisable();
    finger_.reset();
    offset_ = value_ = Vec2(0);
}

Vec2 Joystick::handleCenter() const {
    const UiLayout l = layoutOf(object());
    return baseCenterIn(l) + offset_ * radiusIn(l);
}

Vec2 Joystick::baseCenter() const { return baseCenterIn(layoutOf(object())); }

bool Joystick::takesRaycast() const {
    return raycastTarget && (!baseImage || baseImage->isActiveAndEnabled());
}

void Joystick::prepareDraw() {
    if (!handleImage) return;
    auto* rt = handleImage->object().getComponent<RectTransform>();
    if (!rt) return;
    UiLayout l = layoutOf(object());
    // The handle's offset in canvas units: the base radius, unscaled, over the canvas scale.
    float radiusUnits = std::min(l.local.width, l.local.height) * 0.5f / l.unitsToPixels;
    // A local side of 200 pixels at 2 pixels per unit gives a radius of 50 units, so a full push
    // right moves the handle by 50.
    rt->anchoredPosition = offset_ * radiusUnits;
}

void Joystick::draw(const UiLayout& l, UiDrawList& out) const {
    float radius = radiusIn(l);
    if (radius <= 0) return;
    Vec2 c = baseCenterIn(l);
    if (!baseImage) {
        UiDrawCommand base;
        base.rect = {c.x - radius, c.y - radius, 2 * radius, 2 * radius};
        base.color = baseColor;
        base.bitmap = baseSprite ? baseSprite : Ui::discSprite();
        out.commands.push_back(base);
    }
    // The base may already be queued by now; the two images are independent, and the handle is
    // queued last to lie on top.
    if (handleImage) return;
    float hr = radius * handleSize;
    Vec2 h = c + offset_ * radius;
    UiDrawCommand handle;
    handle.rect = {h.x - hr, h.y - hr, 2 * hr, 2 * hr};
    handle.color = handleColor;
    handle.bitmap = handleSprite ? handleSprite : Ui::discSprite();
    out.commands.push_back(handle);
}

}  // namespace engine
