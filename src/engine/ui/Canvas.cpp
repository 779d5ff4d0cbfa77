/*
 * Derives a canvas's pixel rectangle and its pixels-per-unit factor from the window, and builds
 * the root layout and the size in units from those two. Nothing is cached, so each call follows
 * the current window and settings. Attaching registers the canvas with the running interface, and
 * detaching takes it out again.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Ui.hpp"

namespace engine {

PixelRect Canvas::pixelRect() const {
    if (!Engine::hasCurrent()) return {0, 0, referenceResolution.x, referenceResolution.y};
    Platform& pf = Engine::current().platform();
    if (ignoreSafeArea) return {0, 0, static_cast<float>(pf.screenWidth()), static_cast<float>(pf.screenHeight())};
    // Clear of the banner too, once one is up: nothing hides it, so nothing may stand under it.
    return Engine::current().interfaceArea();
}

float Canvas::scaleFactor() const {
    PixelRect r = pixelRect();
    if (scaleMode == CanvasScale::ConstantPixelSize) return 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || r.width <= 0 || r.height <= 0) return 1.0f;
    float sw = r.width / referenceResolution.x;
    float sh = r.height / referenceResolution.y;
    if (scaleMode == CanvasScale::Expand) return std::min(sw, sh);
    // Blending in log space keeps a half-way match symmetric between wide and tall screens.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 with m = 0.5 give exp2(0.5 - 0.5) = 1, where a plain average would give
    // 1.25. The guard above keeps both ratios over zero, so the logarithms are finite.
    return std::exp2(std::log2(sw) * (1 - m) + std::log2(sh) * m);
}

Vec2 Canvas::sizeInUnits() const {
    PixelRect r = pixelRect();
    float s = scaleFactor();
    return {r.width / s, r.height / s};
}

UiLayout Canvas::rootLayout() const {
    UiLayout l;
    // Both rectangles start equal because origin and scale keep their defaults, 0 and 1.
    l.rect = l.local = pixelRect();
    l.unitsToPixels = scaleFactor();
    l.inCanvas = true;
    return l;
}

void Canvas::onAttach() {
    if (Ui* found = tryService<Ui>()) {
        ui_ = found;
        ui_->addCanvas(*this);
    } else {
        debugLog("Ui: canvas \"" + object().name() + "\" made with no interface running; it will not be drawn");
    }
}

void Canvas::onDetach() {
    if (ui_) ui_->removeCanvas(*this);
    ui_ = nullptr;
}

}  // namespace engine
