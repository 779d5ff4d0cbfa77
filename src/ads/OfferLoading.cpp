/*
 * Asks the advertising service for its readiness on each update and lets that one answer choose
 * the caption and move the mark.
 */
#include "ads/OfferLoading.hpp"

#include <cmath>

#include "ads/Offers.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Engine.hpp"

namespace game {

void OfferLoading::create() {
    if (mark) centre_ = mark->anchoredPosition;
    update();
}

void OfferLoading::update() {
    loading_ = !engine::adService().isReady(offers::kPlacement);
    if (readyCaption) readyCaption->setActive(!loading_);
    if (loadingCaption) loadingCaption->setActive(loading_);
    if (!mark) return;
    mark->object().setActive(loading_);
    if (!loading_) return;
    // Keeps the fraction of a turn below 1: 0.9 plus a 0.2 second frame gives 0.1.
    turn_ = std::fmod(turn_ + engine::deltaTime() / turnSeconds, 1.0f);
    const float a = turn_ * 6.2831853f;
    mark->anchoredPosition = centre_ + radius * engine::Vec2(std::cos(a), -std::sin(a));
}

}  // namespace game
