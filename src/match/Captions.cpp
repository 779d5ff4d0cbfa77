/*
 * Notices sounds by polling and shows their captions one at a time. update() compares each watched
 * source or light with its state in heard_, which create() sizes index for index with sounds, and
 * passes changes to offer(); captions reported through hear() are collected in toldNow_ and
 * offered after those. offer() shows a caption at once, renews the one on screen or queues it in
 * waiting_, and say() writes the plate. The list of sounds must be complete before create() runs.
 */
#include "match/Captions.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void Captions::create() {
    on_ = keys::readFlag(engine::Engine::current().settings(), keys::captions);
    if (plate) {
        // Kept before say() changes the width, as the upper limit for every later caption.
        widest_ = plate->sizeDelta.x;
        plate->object().setActive(false);
    }
    heard_.assign(sounds.size(), Heard{});
    // What already plays or shines when the match starts (the loops) is not news.
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        if (s.source) {
            heard_[i].playing = s.source->isPlaying();
            heard_[i].time = s.source->time();
        }
        if (s.light) heard_[i].lit = s.light->isActiveAndEnabled();
    }
}

void Captions::update() {
    clock_ += engine::deltaTime();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        Heard& h = heard_[i];
        bool now = false;
        switch (s.cue) {
            case Cue::Starts: {
                if (!s.source) break;
                const bool playing = s.source->isPlaying();
                const float t = s.source->time();
                // A position that went back, say from 2.4 to 0.1, shows a sound begun again
                // between two frames, which isPlaying() alone would miss.
                const bool started = playing && (!h.playing || t < h.time);
                now = started && (!s.clip || s.source->clip == s.clip);
                h.playing = playing;
                h.time = t;
                break;
            }
            case Cue::RisesPast: {
                if (!s.source) break;
                const float v = s.source->volume();
                now = h.armed && v >= s.level;
                if (now) h.armed = false;
                // With a level of 0.8 the caption comes at 0.8 and is rearmed only below 0.4, so a
                // volume wavering between the two is captioned once.
                if (v < s.level * 0.5f) h.armed = true;
                break;
            }
            case Cue::LightsUp: {
                if (!s.light) break;
                const bool lit = s.light->isActiveAndEnabled();
                now = lit && !h.lit;
                h.lit = lit;
                break;
            }
        }
        if (now && on_) offer(s.caption);
    }
    // What the hunt's sounds told this frame comes after the sounds watched here: the static's own
    // caption, rising with the same meter as the heart, keeps the plate first.
    for (loc::TextId caption : toldNow_) offer(caption);
    toldNow_.clear();
    if (left_ > 0.0f) {
        left_ -= std::min(engine::deltaTime(), kLongestCountedFrame);
        // A caption put up at 0 s, with another offered at 0.3 s, keeps the plate until left_ has
        // dropped from 3.0 to 2.0; then the first in line takes over.
        if (!waiting_.empty() && kShownSeconds - left_ >= kLeastShownSeconds) {
            const loc::TextId next = waiting_.front();
            waiting_.erase(waiting_.begin());
            say(next);
        } else if (left_ <= 0.0f && plate) {
            plate->object().setActive(false);
        }
    }
}

void Captions::hear(loc::TextId caption) {
    if (!on_) return;
    auto told = std::find_if(told_.begin(), told_.end(), [&](const Told& t) { return t.caption == caption; });
    if (told != told_.end()) {
        // The stored time moves only when a telling passes: told at 5 s, a repeat at 12 s is
        // dropped and one at 15 s goes through.
        if (clock_ - told->at < kRetellSeconds) return;
        told->at = clock_;
    } else {
        told_.push_back({caption, clock_});
    }
    toldNow_.push_back(caption);
}

void Captions::offer(loc::TextId caption) {
    if (left_ > 0.0f && caption == shown_) {
        left_ = kShownSeconds;  // heard again while it is read: it stays
        return;
    }
    if (left_ <= 0.0f || kShownSeconds - left_ >= kLeastShownSeconds) {
        say(caption);
        return;
    }
    if (std::find(waiting_.begin(), waiting_.end(), caption) != waiting_.end()) return;
    // The newest news matters most: past kMostWaiting waiting, the oldest of them is dropped.
    if (waiting_.size() >= kMostWaiting) waiting_.erase(waiting_.begin());
    waiting_.push_back(caption);
}

std::string_view Captions::shownText() const {
    if (!plate || !label || !plate->object().activeInHierarchy()) return {};
    return label->text;
}

void Captions::say(loc::TextId caption) {
    if (!plate || !label) return;
    label->text = std::string(loc::text(caption, menu_.LanguageManager.currentLanguage));
    // The plate fits its words, within the room it was built with.
    if (auto* r = engine::tryService<engine::Renderer>()) {
        const float words = r->measureText(label->text, label->fontSize);
        // Words 200 wide make a plate of 272, or widest_ if that is less; a text measured as 0
        // leaves the width as it was.
        if (words > 0.0f) plate->sizeDelta.x = std::min(widest_, words + 2.0f * kPadding);
    }
    plate->object().setActive(true);
    shown_ = caption;
    left_ = kShownSeconds;
}

}  // namespace game
