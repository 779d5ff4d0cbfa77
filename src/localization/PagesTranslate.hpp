#pragma once
#include <array>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Bitmap.hpp"
#include "engine/core/SceneObject.hpp"
#include "state/GameState.hpp"

namespace game {

/// Gives each of the six pages the picture drawn for the current language, once, at the match's
/// creation (before any page can be taken). For an unknown language the pages keep their pictures.
class PagesTranslate : public engine::Behaviour {
public:
    explicit PagesTranslate(const MenuState& menu) : menu_(menu) {}
    static constexpr int kPages = 6;
    std::array<engine::SceneObject*, kPages> pages{};    // scene: each with a sprite renderer
    std::array<engine::BitmapPtr, kPages> ENGSprites{};  // scene
    std::array<engine::BitmapPtr, kPages> PTSprites{};   // scene
    std::array<engine::BitmapPtr, kPages> ESSprites{};   // scene

    void create() override;

private:
    const MenuState& menu_;
};

}  // namespace game
