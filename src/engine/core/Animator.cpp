/*
 * Picks one clip per frame from conditions over named booleans, advances its normalised time,
 * fires the events passed and then poses the rig. Time and blend weight belong to the current
 * state and restart when the pick changes, while picking the same state again lets its clip run
 * on.
 */
#include "engine/core/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"

namespace engine {

void Animator::addState(std::string name, Clip clip, Condition when) {
    states_.push_back({std::move(name), std::move(clip), std::move(when)});
}

void Animator::setBool(std::string_view name, bool value) {
    for (auto& [n, v] : bools_)
        if (n == name) {
            v = value;
            return;
        }
    bools_.emplace_back(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    for (auto& [n, v] : bools_)
        if (n == name) return v;
    return false;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : none;
}

void Animator::update() {
    if (states_.empty()) return;
    // The last state is the fallback even when its own condition fails.
    int next = static_cast<int>(states_.size()) - 1;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (!states_[i].when || states_[i].when(*this)) {
            next = static_cast<int>(i);
            break;
        }
    if (next != current_) {
        current_ = next;
        time_ = 0.0f;
        // The weight climbs by dt / 0.2, so four frames of 0.05 s reach 1; at speed 0 it goes to 1
        // at once, since dt would never raise it.
        blend_ = 0.0f;
    }
    State& s = states_[static_cast<std::size_t>(current_)];
    const float dt = deltaTime() * std::max(speed, 0.0f);
    const float before = time_;
    float after = before + (s.clip.length > 0 ? dt / s.clip.length : 1.0f);
    // Events in (from, to] fire once each; a looping clip wraps, so a long frame may pass several.
    auto fire = [&](float from, float to) {
        for (auto& [at, name] : s.clip.events)
            if (at > from && at <= to && onEvent) onEvent(name);
    };
    if (s.clip.loop) {
        float from = before;
        // From 0.9, a step of 0.3 reaches 1.2: (0.9, 1] fires, then (0, 0.2].
        while (after >= 1.0f) {
            fire(from, 1.0f);
            from = 0.0f;
            after -= 1.0f;
        }
        fire(from, after);
    } else {
        // Time rests at 1, so later frames cover the empty range (1, 1] and repeat no event.
        after = std::min(after, 1.0f);
        fire(before, after);
    }
    time_ = after;
    // Blend into a new state over a fifth of a second, so the rig never jumps.
    blend_ = std::min(1.0f, blend_ + dt / 0.2f + (speed <= 0 ? 1.0f : 0.0f));
    if (s.clip.pose) s.clip.pose(time_, blend_);
}

}  // namespace engine
