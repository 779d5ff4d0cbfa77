#pragma once
// The loading face of an offer's button (the revive, the unlocks): shown while no advertisement is ready.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace game {
class OfferLoading;
}

namespace content {

struct OfferLoadingRig {
    engine::Text* caption = nullptr;  ///< the loading caption, for the language to write
    engine::Image* mark = nullptr;
    game::OfferLoading* behaviour = nullptr;
};

/// Adds to `button` a caption reading `text` in the colour of `readyCaption`, with a small circling mark
/// on its left, and the behaviour that shows them instead of `readyCaption` while no advertisement is ready.
OfferLoadingRig addOfferLoading(engine::Scene& scene, engine::Button& button, engine::Text& readyCaption,
                                std::string text, float fontSize);

}  // namespace content
