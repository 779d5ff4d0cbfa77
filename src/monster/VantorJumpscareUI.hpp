#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Bitmap.hpp"
#include "engine/ui/Image.hpp"

namespace game {

/// Gives the jumpscare picture (shown at death) the face of the skin chosen in the menu.
class VantorJumpscareUI : public engine::Behaviour {
public:
    engine::Image* vantorJumpscareUI = nullptr;       // scene
    std::size_t skinCount = 0;                        // scene
    /// scene: a skin's face by index, 0 the default; asked for only when that skin is chosen
    std::function<engine::BitmapPtr(std::size_t)> faceOf;

    void update() override;

private:
    std::size_t applied_ = ~std::size_t{0};
    engine::BitmapPtr face_;
};

}  // namespace game
