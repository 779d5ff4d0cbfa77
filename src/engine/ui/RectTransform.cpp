/*
 * Computes where interface objects stand in window pixels. layoutOf climbs the parents until it
 * meets a canvas or runs out of parents, then layoutChild is applied on the way back down, one
 * level at a time. Each level places its rectangle in unscaled local space and passes on an origin
 * and scale that map that space to the window. Nothing is cached here, so a query sees the current
 * anchors and scales but walks the whole parent chain.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Ui.hpp"

namespace engine {

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
}

void RectTransform::stretch(float inset) {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    pivot = Vec2(0.5f);
    anchoredPosition = Vec2(0);
    // With a centred pivot the change splits evenly: an inset of 10 gives -20, which takes 10
    // units off each side.
    sizeDelta = Vec2(-2 * inset);
}

void RectTransform::onAttach() {
    if (Ui* found = tryService<Ui>()) {
        ui_ = found;
        ui_->addRect(*this);
    }
}

void RectTransform::onDetach() {
    if (ui_) ui_->removeRect(*this);
    ui_ = nullptr;
}

PixelRect RectTransform::screenRect() const { return layoutOf(object()).rect; }

Vec2 RectTransform::screenCenter() const {
    PixelRect r = screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool contains(const PixelRect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

UiLayout layoutChild(const UiLayout& parent, const RectTransform* rt, const SceneObject& object) {
    // An object without a rect transform fills its parent, like a plain container.
    Vec2 aMin = rt ? rt->anchorMin : Vec2(0);
    Vec2 aMax = rt ? rt->anchorMax : Vec2(1);
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    Vec2 pos = rt ? rt->anchoredPosition : Vec2(0);
    Vec2 delta = rt ? rt->sizeDelta : Vec2(0);

    const float u = parent.unitsToPixels;
    const PixelRect& pr = parent.local;
    Vec2 pMin(pr.x, pr.y), pSize(pr.width, pr.height);
    Vec2 a0 = pMin + pSize * aMin;
    Vec2 a1 = pMin + pSize * aMax;
    // In a parent 1000 pixels wide starting at 0, with u 2, anchors and pivot 0.5, width 100 and
    // position 50, size is 200, pivotPoint 600 and lo 500.
    Vec2 size = (a1 - a0) + delta * u;
    Vec2 pivotPoint = a0 + (a1 - a0) * pivot + pos * u;
    Vec2 lo = pivotPoint - size * pivot;

    UiLayout out;
    out.unitsToPixels = u;
    out.inCanvas = parent.inCanvas;
    out.local = {lo.x, lo.y, size.x, size.y};
    Vec3 s3 = object.transform().localScale();
    Vec2 s(s3.x, s3.y);
    // Scaling about the pivot: children are laid out unscaled and carried along by the same map.
    out.origin = parent.origin + parent.scale * pivotPoint * (Vec2(1) - s);
    out.scale = parent.scale * s;
    Vec2 c0 = out.origin + out.scale * lo;
    Vec2 c1 = out.origin + out.scale * (lo + size);
    // A negative scale swaps the corners; sorting them keeps the width and height from turning
    // negative.
    Vec2 mn = glm::min(c0, c1), mx = glm::max(c0, c1);
    out.rect = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    return out;
}

UiLayout layoutOf(const SceneObject& object) {
    // The canvas ends the climb, so its own rect transform and its parents have no effect on the
    // layout.
    if (const Canvas* c = object.getComponent<Canvas>()) return c->rootLayout();
    const auto* rt = object.getComponent<RectTransform>();
    if (const SceneObject* p = object.parent()) return layoutChild(layoutOf(*p), rt, object);
    // Outside any canvas: one unit is one pixel of the whole window.
    UiLayout window;
    if (Engine::hasCurrent()) {
        Platform& pf = Engine::current().platform();
        window.local = window.rect = {0, 0, static_cast<float>(pf.screenWidth()), static_cast<float>(pf.screenHeight())};
    }
    return layoutChild(window, rt, object);
}

}  // namespace engine
