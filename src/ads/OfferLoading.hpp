#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

/// The face of an offer's button (revive, unlock) while no advertisement is ready: its own caption
/// gives way to a "loading" caption and a small mark that circles beside it, so a button that cannot
/// be pressed yet says why. The frame an advertisement is ready the button's caption is back; the
/// offer's own behaviour makes the button pressable in that same frame.
class OfferLoading : public engine::Behaviour {
public:
    engine::SceneObject* readyCaption = nullptr;    // scene: the button's own words
    engine::SceneObject* loadingCaption = nullptr;  // scene
    engine::RectTransform* mark = nullptr;          // scene: circles round where it was placed

    /// One turn of the mark, seconds, and the radius of its circle in canvas units.
    static constexpr float turnSeconds = 1.0f;
    static constexpr float radius = 10.0f;

    void create() override;
    void update() override;

    bool showsLoading() const { return loading_; }

private:
    engine::Vec2 centre_{0};
    float turn_ = 0;
    bool loading_ = false;
};

}  // namespace game
