/*
 * At creation, draws a 1 or 2 for each of four pages and copies the chosen spot's position and
 * rotation onto it.
 */
#include "match/StartPagePosition.hpp"

#include <random>

namespace game {

namespace {

std::int32_t coin() {
    // Static, so it is seeded once and later calls continue the same sequence.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::int32_t>(1, 2)(generator);
}

void place(engine::Transform* page, std::int32_t drawn, engine::Transform* first, engine::Transform* second) {
    // Any other draw, or an unset spot, leaves the page where it was.
    engine::Transform* spot = drawn == 1 ? first : drawn == 2 ? second : nullptr;
    if (!page || !spot) return;
    page->setPosition(spot->position());
    page->setRotation(spot->rotation());
}

}  // namespace

void StartPagePosition::create() {
    auto next = [this] { return draw ? draw() : coin(); };
    // Draw order matters to a supplied source: 1, 2, 2, 1 sends page 03 to its second spot.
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
