/*
 * Turns what the browser reports into engine terms: key codes into keys, pad snapshots into
 * events, and an address into a yes or no. The pad part remembers the last reported state of each
 * known pad in pads_, and update() appends events only where a new sample differs from it. After
 * the updates of a frame, forgetMissing() takes the indices still listed and drops the pads that
 * vanished without a disconnected sample. Both ways of losing a pad go through release(), which
 * lets go of held input before the removal is announced.
 */
#include "engine/platform/web/WebInput.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace engine::web {
namespace {

struct CodeKey {
    std::string_view code;
    Key key;
};
// DOM codes name key positions, not letters: KeyW is the same spot on a French keyboard, where it
// types Z. Two codes may share one engine key, as Enter and NumpadEnter do.
constexpr CodeKey kCodes[] = {
    {"KeyW", Key::W},           {"KeyA", Key::A},           {"KeyS", Key::S},
    {"KeyD", Key::D},           {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right}, {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift}, {"Space", Key::Space}, {"Enter", Key::Enter},
    {"NumpadEnter", Key::Enter}, {"Escape", Key::Escape},   {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},          {"F1", Key::F1},            {"F2", Key::F2},
    {"F3", Key::F3},            {"F4", Key::F4},            {"F5", Key::F5},
    {"F6", Key::F6},            {"F7", Key::F7},            {"F8", Key::F8},
    {"F9", Key::F9},            {"F10", Key::F10},          {"F11", Key::F11},
    {"F12", Key::F12},          {"KeyP", Key::P},
};

// Standard-mapping button index -> engine button; triggers (6, 7) are axes in the engine.
constexpr int kNoButton = -1;
// The order of the entries is the mapping: button 9 gives Start and 16 gives Guide. The length 17
// matches the PadSample arrays and the cap in update().
constexpr int kButtonOf[17] = {
    static_cast<int>(PadButton::South),      static_cast<int>(PadButton::East),
    static_cast<int>(PadButton::West),       static_cast<int>(PadButton::North),
    static_cast<int>(PadButton::LeftShoulder), static_cast<int>(PadButton::RightShoulder),
    kNoButton,                               kNoButton,
    static_cast<int>(PadButton::Back),       static_cast<int>(PadButton::Start),
    static_cast<int>(PadButton::LeftStick),  static_cast<int>(PadButton::RightStick),
    static_cast<int>(PadButton::DpadUp),     static_cast<int>(PadButton::DpadDown),
    static_cast<int>(PadButton::DpadLeft),   static_cast<int>(PadButton::DpadRight),
    static_cast<int>(PadButton::Guide),
};

// Changes smaller than this are sensor noise, not the player.
constexpr float kAxisEpsilon = 1.0f / 512.0f;

}  // namespace

// Exact, case-sensitive scan of the table, so "keyw" gives Unknown.
Key keyFromCode(std::string_view code) {
    for (const CodeKey& c : kCodes)
        if (c.code == code) return c.key;
    return Key::Unknown;
}

bool isWebUrl(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    // Control characters and spaces have no place in an address we hand to the browser.
    return std::none_of(url.begin(), url.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f; });
}

void GamepadTracker::update(int index, const PadSample& sample, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    auto found = pads_.find(index);
    if (!sample.connected) {
        // release() reads the state that erase() destroys, so it runs first. A disconnected pad
        // that was never known produces nothing.
        if (found != pads_.end()) {
            release(index, found->second, out);
            pads_.erase(found);
        }
        return;
    }
    if (found == pads_.end()) {
        // A new pad starts with its buttons up and its axes at 0, so a button already held in this
        // first sample comes out as a press right after GamepadAdded.
        found = pads_.emplace(index, PadState{}).first;
        out.push_back({T::GamepadAdded, index});
    }
    PadState& state = found->second;

    int buttons = std::min(sample.numButtons, 17);
    for (int i = 0; i < buttons; ++i) {
        int engineButton = kButtonOf[i];
        if (engineButton == kNoButton) continue;
        bool down = sample.pressed[static_cast<std::size_t>(i)];
        // A reference into the stored state: assigning it below is what makes the next frame
        // compare with this one.
        bool& was = state.buttons[static_cast<std::size_t>(engineButton)];
        if (down == was) continue;
        was = down;
        PlatformEvent e{down ? T::GamepadButtonDown : T::GamepadButtonUp, index};
        e.button = engineButton;
        out.push_back(e);
    }

    // Starting from the old values lets a trigger missing from the sample keep its last value,
    // while a missing stick axis reads as 0 through axis().
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> now = state.axes;
    auto axis = [&](int i) {
        return i < sample.numAxes ? std::clamp(sample.axes[static_cast<std::size_t>(i)], -1.0f, 1.0f) : 0.0f;
    };
    now[static_cast<std::size_t>(PadAxis::LeftX)] = axis(0);
    // The browser's stick y grows downwards; the engine's grows up.
    now[static_cast<std::size_t>(PadAxis::LeftY)] = -axis(1);
    now[static_cast<std::size_t>(PadAxis::RightX)] = axis(2);
    now[static_cast<std::size_t>(PadAxis::RightY)] = -axis(3);
    // The button loop skips 6 and 7; their analog values become the trigger axes here.
    if (buttons > 6) now[static_cast<std::size_t>(PadAxis::LeftTrigger)] = std::clamp(sample.buttons[6], 0.0f, 1.0f);
    if (buttons > 7) now[static_cast<std::size_t>(PadAxis::RightTrigger)] = std::clamp(sample.buttons[7], 0.0f, 1.0f);
    for (std::size_t a = 0; a < now.size(); ++a) {
        // The comparison is with the last value sent, not the last one seen, so slow drift adds
        // up. From 0.500, a move to 0.501 is held back (0.001 is under 1/512, about 0.00195), but
        // 0.502 is sent. A return to exactly 0 is sent however small the step, so a released stick
        // really rests.
        if (std::fabs(now[a] - state.axes[a]) < kAxisEpsilon && !(now[a] == 0.0f && state.axes[a] != 0.0f)) continue;
        state.axes[a] = now[a];
        PlatformEvent e{T::GamepadAxis, index};
        e.button = static_cast<int>(a);
        e.value = now[a];
        out.push_back(e);
    }
}

void GamepadTracker::forgetMissing(const std::vector<int>& present, std::vector<PlatformEvent>& out) {
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (std::find(present.begin(), present.end(), it->first) == present.end()) {
            release(it->first, it->second, out);
            // erase() returns the next entry, which keeps the loop valid while pads are removed.
            it = pads_.erase(it);
        } else {
            ++it;
        }
    }
}

// Only appends events and leaves the state as it is; both callers erase the pad straight
// afterwards.
void GamepadTracker::release(int index, PadState& state, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    // A pad pulled out mid-press must not leave the button held or the stick pushed.
    for (std::size_t b = 0; b < state.buttons.size(); ++b) {
        if (!state.buttons[b]) continue;
        PlatformEvent e{T::GamepadButtonUp, index};
        e.button = static_cast<int>(b);
        out.push_back(e);
    }
    for (std::size_t a = 0; a < state.axes.size(); ++a) {
        if (state.axes[a] == 0.0f) continue;
        PlatformEvent e{T::GamepadAxis, index};
        e.button = static_cast<int>(a);
        out.push_back(e);
    }
    // Last, so the releases above still refer to a pad the reader knows.
    out.push_back({T::GamepadRemoved, index});
}

}  // namespace engine::web
