#include "match/StartPagePosition.hpp"

#include <random>


namespace game {

namespace {

// The portable source, so a seed turns into the same spots on every build; unseeded, as a player's
// match is, it is seeded from the device.
std::int32_t coin(engine::Random& dice) { return static_cast<std::int32_t>(1 + (dice.next() & 1u)); }

void place(engine::Transform* page, std::int32_t drawn, engine::Transform* first, engine::Transform* second) {
    // Any other draw, or an unset spot, leaves the page where it was.
    engine::Transform* spot = drawn == 1 ? first : drawn == 2 ? second : nullptr;
    if (!page || !spot) return;
    page->setPosition(spot->position());
    page->setRotation(spot->rotation());
}

}  // namespace

void StartPagePosition::create() {
    if (!draw && !dice) dice = std::make_shared<engine::Random>(std::random_device{}());
    auto next = [this] { return draw ? draw() : coin(*dice); };
    page01Int = next();
    page03Int = next();
    page04Int = next();
    page06Int = next();
    place(page01, page01Int, page01Pos01, page01Pos02);
    place(page03, page03Int, page03Pos01, page03Pos02);
    place(page04, page04Int, page04Pos01, page04Pos02);
    place(page06, page06Int, page06Pos01, page06Pos02);
}

}  // namespace game
