#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"

namespace game {

/// Varies the match: pages 01, 03, 04 and 06 each go to one of their two spots by a coin draw at the
/// start; pages 02 and 05 stay where the map puts them.
class StartPagePosition : public engine::Behaviour {
public:
    engine::Transform* page01 = nullptr;  // scene
    engine::Transform* page01Pos01 = nullptr;
    engine::Transform* page01Pos02 = nullptr;
    engine::Transform* page03 = nullptr;
    engine::Transform* page03Pos01 = nullptr;
    engine::Transform* page03Pos02 = nullptr;
    engine::Transform* page04 = nullptr;
    engine::Transform* page04Pos01 = nullptr;
    engine::Transform* page04Pos02 = nullptr;
    engine::Transform* page06 = nullptr;
    engine::Transform* page06Pos01 = nullptr;
    engine::Transform* page06Pos02 = nullptr;

    std::int32_t page01Int = 0;
    std::int32_t page03Int = 0;
    std::int32_t page04Int = 0;
    std::int32_t page06Int = 0;

    /// The match's dice, shared with the Vantor when a seed sets them (MatchDice); a match with none
    /// makes its own from the device.
    std::shared_ptr<engine::Random> dice;
    /// Draws of 1 or 2 in place of the dice; tests put their own here.
    std::function<std::int32_t()> draw;

    void create() override;
};

}  // namespace game
