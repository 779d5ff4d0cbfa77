#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

using T = PlatformEvent::Type;

float applyDeadZone(float v) {
    float a = std::fabs(v);
    if (a < Input::kAxisDeadZone) return 0.0f;
    // Rescaled so the output starts at 0 at the dead zone's edge and still reaches 1 at full deflection.
    float out = std::min(1.0f, (a - Input::kAxisDeadZone) / (1.0f - Input::kAxisDeadZone));
    return v < 0 ? -out : out;
}

}  // namespace

Input::Finger* Input::findFinger(long long id) {
    // The newest entry: an id may be lifted (end not yet reported) and down again as a new finger.
    for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
        if (it->id == id && !it->endReported) return &*it;
    return nullptr;
}

Input::Pad& Input::pad(long long id) {
    for (auto& p : pads_)
        if (p.id == id) return p;
    // A pad we hear from before its "added" event (or without one) is plugged in all the same.
    pads_.push_back(Pad{id, {}, {}, {}});
    return pads_.back();
}

void Input::fingerDown(long long id, Vec2 p) {
    if (Finger* f = findFinger(id)) {
        if (f->end == FingerEnd::None) {
            f->position = p;  // a repeated down is a move
            return;
        }
        if (f->began) {
            // Down, up and down again before any snapshot saw it: one press.
            f->end = FingerEnd::None;
            f->position = p;
            return;
        }
        // Otherwise the old finger reports its end this frame and the new one begins after it.
    }
    fingers_.push_back(Finger{id, p, p, p});
}

void Input::fingerMove(long long id, Vec2 p) {
    if (Finger* f = findFinger(id); f && f->end == FingerEnd::None) f->position = p;
}

void Input::fingerEnd(long long id, Vec2 p, FingerEnd how, bool usePosition) {
    Finger* f = findFinger(id);
    if (!f || f->end != FingerEnd::None) return;
    if (usePosition) f->position = p;
    f->end = how;
}

void Input::beginFrame(const std::vector<PlatformEvent>& events) {
    // Fingers whose end was reported last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
    keyDown_.fill(false);
    keyUp_.fill(false);
    for (auto& p : pads_) p.pressed.fill(false);

    for (const PlatformEvent& e : events) {
        Vec2 pos(e.x, e.y);
        switch (e.type) {
            case T::TouchDown: fingerDown(e.id, pos); break;
            case T::TouchMove: fingerMove(e.id, pos); break;
            case T::TouchUp: fingerEnd(e.id, pos, FingerEnd::Lifted); break;
            case T::TouchCancel: fingerEnd(e.id, pos, FingerEnd::Canceled); break;
            case T::MouseDown:
                if (mouseAsFinger && e.button == 1 && !mouseHeld_) {
                    mouseHeld_ = true;
                    fingerDown(kMouseFinger, pos);
                }
                break;
            case T::MouseMove:
                if (mouseHeld_) fingerMove(kMouseFinger, pos);
                break;
            case T::MouseUp:
                if (e.button == 1 && mouseHeld_) {
                    mouseHeld_ = false;
                    fingerEnd(kMouseFinger, pos, FingerEnd::Lifted);
                }
                break;
            case T::KeyDown:
            case T::KeyUp: {
                std::size_t k = static_cast<std::size_t>(e.button);
                if (k == 0 || k >= kKeys) break;
                bool down = e.type == T::KeyDown;
                if (down && !keyHeld_[k]) keyDown_[k] = true;
                if (!down && keyHeld_[k]) keyUp_[k] = true;
                keyHeld_[k] = down;
                break;
            }
            case T::GamepadAdded: pad(e.id); break;
            case T::GamepadRemoved:
                // Its buttons count as released and its sticks as centred from this frame on.
                std::erase_if(pads_, [&](const Pad& p) { return p.id == e.id; });
                break;
            case T::GamepadButtonDown:
            case T::GamepadButtonUp: {
                std::size_t b = static_cast<std::size_t>(e.button);
                if (b >= kPadButtons) break;
                Pad& p = pad(e.id);
                bool down = e.type == T::GamepadButtonDown;
                if (down && !p.held[b]) p.pressed[b] = true;
                p.held[b] = down;
                break;
            }
            case T::GamepadAxis: {
                std::size_t a = static_cast<std::size_t>(e.button);
                if (a >= kPadAxes) break;
                pad(e.id).axes[a] = std::clamp(e.value, -1.0f, 1.0f);
                break;
            }
            default: break;
        }
    }

    buttonWasHeld_ = buttonHeldNow_;
    buttonHeldNow_.fill(false);
    for (const auto& row : padMap_.buttons)
        if (validButton(row.gameButton)) buttonHeldNow_[static_cast<std::size_t>(row.gameButton)] = gameButtonHeld(row.gameButton);
    buildTouches();
}

void Input::buildTouches() {
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        if (f.began) {
            // A finger that also lifted this frame still shows Began now and its end next frame.
            f.began = false;
            t.position = f.downPosition;
            t.phase = TouchPhase::Began;
        } else {
            t.position = f.position;
            t.deltaPosition = f.position - f.reported;
            if (f.end == FingerEnd::Lifted) {
                t.phase = TouchPhase::Ended;
                f.endReported = true;
            } else if (f.end == FingerEnd::Canceled) {
                t.phase = TouchPhase::Canceled;
                f.endReported = true;
            } else {
                t.phase = (t.deltaPosition != Vec2(0)) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        f.reported = t.position;
        touches_.push_back(t);
    }
}

void Input::onBackground(bool inBackground) {
    if (!inBackground) return;
    // The OS may swallow the lifts while we are away: end everything now.
    for (Finger& f : fingers_)
        if (f.end == FingerEnd::None) f.end = FingerEnd::Canceled;
    mouseHeld_ = false;
    keyHeld_.fill(false);
    for (Pad& p : pads_) {
        p.held.fill(false);
        p.axes.fill(0.0f);
    }
}

void Input::setPadMap(PadMap map) {
    padMap_ = std::move(map);
    buttonWasHeld_.fill(false);
    buttonHeldNow_.fill(false);
    warned_.clear();
}

bool Input::validButton(int n) { return n >= 0 && n < static_cast<int>(kGameButtonSlots); }

bool Input::knownButton(int n) const {
    if (validButton(n))
        for (const auto& row : padMap_.buttons)
            if (row.gameButton == n) return true;
    std::string key = "button " + std::to_string(n);
    if (warned_.insert(key).second) debugLog("Input: no gamepad button is mapped to game button " + std::to_string(n));
    return false;
}

bool Input::gameButtonHeld(int n) const {
    for (const auto& row : padMap_.buttons)
        if (row.gameButton == n)
            for (const Pad& p : pads_)
                if (p.held[static_cast<std::size_t>(row.pad)]) return true;
    return false;
}

bool Input::gameButtonPressed(int n) const {
    for (const auto& row : padMap_.buttons)
        if (row.gameButton == n)
            for (const Pad& p : pads_)
                if (p.pressed[static_cast<std::size_t>(row.pad)]) return true;
    return false;
}

bool Input::getButton(int n) const {
    if (!knownButton(n)) return false;
    return buttonHeldNow_[static_cast<std::size_t>(n)];
}

bool Input::getButtonDown(int n) const {
    if (!knownButton(n)) return false;
    auto i = static_cast<std::size_t>(n);
    // A tap that went down and up inside one frame still counts as a press.
    return !buttonWasHeld_[i] && (buttonHeldNow_[i] || gameButtonPressed(n));
}

bool Input::getButtonUp(int n) const {
    if (!knownButton(n)) return false;
    auto i = static_cast<std::size_t>(n);
    return !buttonHeldNow_[i] && (buttonWasHeld_[i] || gameButtonPressed(n));
}

float Input::getAxis(std::string_view name) const {
    for (const auto& row : padMap_.axes) {
        if (row.name != name) continue;
        // Several pads: the one pushed furthest wins, so a resting pad never cancels a held one.
        float best = 0.0f;
        for (const Pad& p : pads_) {
            float v = p.axes[static_cast<std::size_t>(row.axis)];
            if (std::fabs(v) > std::fabs(best)) best = v;
        }
        return row.sign * applyDeadZone(best);
    }
    if (warned_.emplace(name).second) debugLog("Input: unknown axis \"" + std::string(name) + "\" reads 0");
    return 0.0f;
}

Vec2 Input::keyboardStick() const {
    Vec2 v(0);
    if (getKey(Key::D) || getKey(Key::Right)) v.x += 1;
    if (getKey(Key::A) || getKey(Key::Left)) v.x -= 1;
    if (getKey(Key::W) || getKey(Key::Up)) v.y += 1;
    if (getKey(Key::S) || getKey(Key::Down)) v.y -= 1;
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace engine
