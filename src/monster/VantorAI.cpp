#include "monster/VantorAI.hpp"

#include <cmath>
#include <random>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "state/GameState.hpp"
#include "state/Vocabulary.hpp"

namespace game {

using engine::Vec3;

namespace {
// Standing still, the Vantor keeps its turn untouched: a transform written, even with its own value,
// makes the next physics query bring every collider of the map up to date.
void turnTo(engine::Transform& t, engine::Quat q) {
    if (std::abs(glm::dot(t.rotation(), q)) < 1.0f - 1e-7f) t.setRotation(q);
}
}  // namespace

void VantorAI::create() {
    teleportCount = 0;
    match_.VantorAI.fear = 0.0f;
    minTeleportDistance = 18.0f;
    maxTeleportDistance = 28.0f;
    timeToTeleport = 8.0f;
    fearDistance = 21.0f;
    match_.VantorAI.canTeleport = false;
    const std::int32_t difficulty = menu_.MainMenu.currentDifficulty;
    if (difficulty >= 0 && difficulty < static_cast<std::int32_t>(kFearAmountByDifficulty.size()))
        fearAmount = kFearAmountByDifficulty[static_cast<std::size_t>(difficulty)];
}

void VantorAI::update() {
    if (!character) return;
    vantorDistance = glm::distance(character->position(), transform().position());

    if (match_.VantorAI.canTeleport && !match_.GameMenu.isPaused) {
        amountTime += engine::deltaTime();
        // A meter above the line or an open revive offer holds the teleport back; the timer keeps
        // counting, so it happens on the first frame that allows it.
        if (amountTime > timeToTeleport && match_.VantorAI.fear <= kHeldBackAbove && !match_.Dead.reviveMenuEnabled)
            teleport();
    }

    const std::int32_t pages = match_.PagesSystem.pagesCount;
    if (pages >= 1 && pages <= static_cast<std::int32_t>(kLadder.size())) {
        const Rung& r = kLadder[static_cast<std::size_t>(pages - 1)];
        minTeleportDistance = r.minTeleportDistance;
        maxTeleportDistance = r.maxTeleportDistance;
        timeToTeleport = r.timeToTeleport;
        fearDistance = r.fearDistance;
    }

    if (teleported) characterLookAtVantor();
    fear();
    castVantorRay();
    vantorLookAt();
}

float VantorAI::draw() {
    if (random) return random();
    // The portable source, seeded or not, so a seed turns into the same landings on every build.
    if (!dice) dice = std::make_shared<engine::Random>(std::random_device{}());
    return dice->unit();
}

void VantorAI::teleport() {
    const Vec3 p = character ? character->position() : Vec3(0);
    // The direction is drawn over a square; its centre (both draws 0.5) has no direction at all, so
    // that pair is drawn again rather than normalised into a position of no number.
    Vec3 d(0, 0, 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const float u = draw();
        const float w = draw();
        const Vec3 v(u - 0.5f, 0.0f, w - 0.5f);
        const float length = glm::length(v);
        if (length > 1e-6f) {
            d = v / length;
            break;
        }
    }
    const float r = minTeleportDistance + (maxTeleportDistance - minTeleportDistance) * draw();
    transform().setPosition({p.x + r * d.x, 0.0f, p.z + r * d.z});
    amountTime = 0.0f;
    ++teleportCount;
    startSequence(jumpscareTime());
}

engine::Sequence VantorAI::jumpscareTime() {
    co_await engine::wait(0.02);
    if (vantorDistance <= kJumpscareDistance && vantorRenderer && vantorRenderer->isVisible()) {
        if (jumpscareAudio) jumpscareAudio->play();
        teleported = true;
    }
    co_await engine::wait(0.5);
    teleported = false;
}

void VantorAI::fear() {
    float& fear = match_.VantorAI.fear;
    const bool active = match_.VantorAI.canTeleport && !match_.GameMenu.isPaused && match_.Dead.canStaticEffect;
    const bool inRange = vantorDistance <= static_cast<float>(match_.GameMenu.drawDistanceValue);
    if (vantorDistance < fearDistance && active && canFear && inRange)
        fear += fearAmount / std::max(vantorDistance, kMinFearDistance);
    // The sight term waits for the first teleport: before it the Vantor stands where the map put it.
    const bool onScreen = vantorRenderer && vantorRenderer->isVisible();
    if (onScreen && active && inRange && canFear && teleportCount >= 1) fear += kSightFear;
    // Recovery has no condition: it runs paused, dormant and through death and revive alike.
    if (fear > 0.0f) {
        fear -= recoverFear;
        if (fear <= 0.0f) fear = 0.0f;
    }
    if (fear >= 1.0f) fear = 1.0f;
}

void VantorAI::castVantorRay() {
    if (!vantorRaycast) return;
    engine::RaycastHit hit;
    const bool seen = engine::physics::raycast(vantorRaycast->position(), vantorRaycast->forward(), hit) &&
                      hit.tag() == vocab::tags::kPlayer;
    canFear = seen;
    // This frame's cast used last frame's aim.
    if (characterRayPoint) {
        const Vec3 to = characterRayPoint->position() - vantorRaycast->position();
        if (glm::length(to) > 1e-6f) turnTo(*vantorRaycast, engine::lookRotation(to));
    }
}

void VantorAI::characterLookAtVantor() {
    const Vec3 me = transform().position(), player = character->position();
    const Vec3 target(me.x - player.x, 0.0f, me.z - player.z);
    if (glm::length(target) < 1e-5f) return;
    const Vec3 current = character->forward();
    const float step = kTurnSpeed * engine::deltaTime();
    // Facing exactly away, any axis would do for the turn; only the vertical one keeps the body upright.
    const bool opposite = glm::dot(glm::normalize(current), glm::normalize(target)) < -0.9999f;
    const Vec3 f = opposite ? engine::angleAxis(step * engine::kRadToDeg, Vec3(0, 1, 0)) * current
                            : engine::rotateTowards(current, target, step, 0.0f);
    if (glm::length(f) < 1e-5f) return;
    character->setRotation(engine::lookRotation(f, Vec3(0, 1, 0)));
}

void VantorAI::vantorLookAt() {
    const Vec3 me = transform().position(), player = character->position();
    // Straight above or below the player there is no way to face: keep the last facing.
    if (std::abs(player.x - me.x) + std::abs(player.z - me.z) < 1e-5f) return;
    turnTo(transform(), engine::lookRotation(Vec3(player.x - me.x, 0.0f, player.z - me.z)));
}

}  // namespace game
