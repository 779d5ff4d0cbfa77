#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Bitmap.hpp"
#include "engine/ui/Image.hpp"

namespace game {

/// Gives the jumpscare picture (shown at death) the face of the skin chosen in the menu.
class VantorJumpscareUI : public engine::Behaviour {
public:
    engine::Image* vantorJumpscareUI = nullptr;       // scene
    std::vector<engine::BitmapPtr> vantorSpritesUI;   // scene: one per skin index, 0 the default

    void update() override;
};

}  // namespace game
