/*
 * Runs the built-in advertisement from loading to closing: load timer, pacing, countdown, sound,
 * input and drawing. show() only changes state, and the frame calls work from it: filterEvents
 * takes the input, beginFrame moves the clocks and ends or loads an advertisement, afterLateUpdate
 * draws. Every close goes through end(), which starts the reload wait and queues the result;
 * listeners hear it when beginFrame delivers the queue. filterEvents is meant to run once a frame,
 * because it numbers the batches by which late touches are still kept from the game. Drawing and
 * hit tests share the same rectangle functions, in window pixels with y growing upward.
 */
#include "engine/ads/BuiltInAdNetwork.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ads/AdArt.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Keys.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {
namespace {

// Edges count as inside. The point must be in the same window pixels as the rectangle, y upward.
bool inside(const PixelRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

void quad(UiDrawList& list, PixelRect r, Vec4 color, BitmapPtr bitmap = nullptr) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Quad;
    c.rect = r;
    c.color = color;
    c.bitmap = std::move(bitmap);
    list.commands.push_back(std::move(c));
}

void text(UiDrawList& list, PixelRect r, std::string s, float size, Vec4 color, TextAlign align = TextAlign::Center) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.rect = r;
    c.color = color;
    c.text = std::move(s);
    c.fontSize = size;
    c.align = align;
    list.commands.push_back(std::move(c));
}

/// A pill: a bar with round ends.
void pill(UiDrawList& list, PixelRect r, Vec4 color) {
    float d = r.height;
    // The disc's edge sits a 64th inside its square: the bar matches it so the ends join without a step.
    quad(list, {r.x + d * 0.5f, r.y + d / 64.0f, std::max(0.0f, r.width - d), d * 62.0f / 64.0f}, color);
    quad(list, {r.x, r.y, d, d}, color, adart::softDisc());
    quad(list, {r.x + r.width - d, r.y, d, d}, color, adart::softDisc());
}

/// A font size at most `size` at which `s` fits `width`, by an average glyph of 0.6 of the size (a
/// translation may be longer than the words the button was drawn for).
float fitted(const std::string& s, float size, float width) {
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so an accented letter
    // counts once. With 10 glyphs and a width of 120 the size is at most 120 / (0.6 * 10) = 20.
    std::size_t glyphs = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++glyphs;
    return glyphs == 0 ? size : std::min(size, width / (0.6f * static_cast<float>(glyphs)));
}

bool isPointer(PlatformEvent::Type t) {
    using T = PlatformEvent::Type;
    return t == T::TouchDown || t == T::TouchMove || t == T::TouchUp || t == T::TouchCancel || t == T::MouseDown ||
           t == T::MouseMove || t == T::MouseUp;
}

// Mouse buttons share the list of fingers the advertisement owns, below any finger id a platform uses.
long long mouseId(int button) { return -1000000 - button; }

}  // namespace

// Finds the row by name and writes through its member pointer. A row fills exactly one of the two
// pointers, seconds or flag, and the assignment below relies on it. A new setting needs a row here
// before parse() can reach it.
bool AdPolicy::set(std::string_view name, float value) {
    struct Row {
        std::string_view name;
        float AdPolicy::*seconds;
        bool AdPolicy::*flag;
    };
    static constexpr Row kRows[] = {
        {"rewardedLength", &AdPolicy::rewardedLength, nullptr},
        {"rewardedCloseAfter", &AdPolicy::rewardedCloseAfter, nullptr},
        {"plainLength", &AdPolicy::plainLength, nullptr},
        {"plainCloseAfter", &AdPolicy::plainCloseAfter, nullptr},
        {"plainEvery", &AdPolicy::plainEvery, nullptr},
        {"plainAfterMatch", &AdPolicy::plainAfterMatch, nullptr},
        {"plainOncePerScreen", nullptr, &AdPolicy::plainOncePerScreen},
    };
    // Written as a negated comparison so that NaN is refused too, as it compares false with
    // everything. strtof in parse() accepts words such as "nan" and "inf", so they can get this
    // far.
    if (!(value >= 0.0f) || !std::isfinite(value)) return false;
    for (const Row& r : kRows) {
        if (r.name != name) continue;
        if (r.seconds) this->*r.seconds = value;
        else this->*r.flag = value != 0.0f;
        return true;
    }
    return false;
}

// All or nothing: the items are applied to a copy, which replaces the policy only when the whole
// list was accepted. An empty list succeeds and changes nothing; of two items with the same name
// the later one wins.
bool AdPolicy::parse(std::string_view list) {
    AdPolicy next = *this;
    while (!list.empty()) {
        std::string_view item = list.substr(0, list.find(','));
        // Drops the item and its comma. From "a=1,b=2" it removes 4 characters and leaves "b=2";
        // the last item has no comma, so min() keeps the count within the list. One comma at the
        // end is therefore accepted, while an empty item before another is refused for having no
        // '='.
        list.remove_prefix(std::min(list.size(), item.size() + 1));
        std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return false;
        // strtof needs a terminated string, which a string_view into the list is not.
        std::string value(item.substr(eq + 1));
        char* end = nullptr;
        float v = std::strtof(value.c_str(), &end);
        // The number must use up the whole value: "5s" stops at the 's' and is refused. An empty
        // value needs its own test, because there strtof stops at the terminator as if all had
        // been read.
        if (value.empty() || *end != '\0' || !next.set(item.substr(0, eq), v)) return false;
    }
    *this = next;
    return true;
}

// Gives the game its sound back if the network goes away in the middle of a show.
BuiltInAdNetwork::~BuiltInAdNetwork() { holdSound(false); }

// The wait counts from the real start, which may come long after construction when the player's
// choice is awaited. beginFrame does not count it down before started().
void BuiltInAdNetwork::onInitialize() { loadWait_ = kFirstLoadSeconds; }

// The pacing is not part of the answer: a plain request can still be declined by plainAllowed()
// while this says true.
bool BuiltInAdNetwork::isReady(std::string_view placementId) const {
    return isInitialized() && ready_ && !showing_ && !placementId.empty();
}

// The spacing is measured in seconds of play, not real time. With plainEvery at 180 and the last
// plain one at 100 s of play, the next is allowed from 280 s. A negative lastPlainAt_ means none
// has shown yet, so the spacing does not apply.
bool BuiltInAdNetwork::plainAllowed() const {
    if (matchSeconds_ < policy_.plainAfterMatch) return false;
    if (lastPlainAt_ >= 0.0 && playSeconds_ - lastPlainAt_ < policy_.plainEvery) return false;
    return !(policy_.plainOncePerScreen && plainThisScreen_);
}

void BuiltInAdNetwork::show(std::string_view placementId, AdIntent intent) {
    // A real network shows nothing and says nothing when asked before anything loaded, and a plain
    // request outside its pacing is the same to the game: the caller goes on at once.
    if (!isReady(placementId)) return;
    // Rewarded requests neither obey the pacing nor count toward it, so one shown just before does
    // not delay the next plain one.
    if (intent == AdIntent::Plain) {
        if (!plainAllowed()) return;
        lastPlainAt_ = playSeconds_;
        plainThisScreen_ = true;
    }
    intent_ = intent;
    ready_ = false;
    showing_ = true;
    elapsed_ = 0.0f;
    shownFor_ = 0.0f;
    closePressed_ = false;
    placement_ = std::string(placementId);
    // The held input cannot be released here, as there is no event list to write to; the next
    // filterEvents does it.
    liftHeldInput_ = true;
    holdSound(true);
    postStarted(placement_);
}

void BuiltInAdNetwork::showBanner(std::string_view placementId) {
    bannerShown_ = true;
    bannerPlacement_ = std::string(placementId);
    updateCover();
}

// Tells the engine which part of the window the banner covers; an empty rectangle means nothing is
// covered. beginFrame repeats this each frame while the banner is up, since the rectangle depends
// on the safe area.
void BuiltInAdNetwork::updateCover() {
    if (!Engine::hasCurrent()) return;
    Engine::current().overlayCover = bannerShown_ ? bannerRect() : PixelRect{};
}

// Ready is announced only on a change from not ready to ready. Asking for true while an
// advertisement shows loads nothing, and as loading by itself is now off, it has to be asked again
// after the close.
void BuiltInAdNetwork::setReady(bool ready) {
    autoLoad_ = false;
    if (ready && !ready_ && !showing_) {
        ready_ = true;
        postReady("interstitial");
    } else if (!ready) {
        ready_ = false;
    }
}

// Does nothing until the close button is shown, so Escape and the pad's Back cannot close an
// advertisement early either.
void BuiltInAdNetwork::pressClose() {
    // Closed before its end, plain or rewarded, it was skipped, as any network reports it.
    if (closeButtonShown()) end(elapsed_ >= length() ? ShowResult::Finished : ShowResult::Skipped);
}

// The one way out of a show. The check on showing_ makes a second call harmless, so one show
// reports one result even if a close and a timeout come together.
void BuiltInAdNetwork::end(ShowResult result) {
    if (!showing_) return;
    showing_ = false;
    // With a close in batch 7, pointers that go down in batches 7 and 8 still belong to the
    // advertisement, and from batch 9 they go to the game.
    closedInBatch_ = batches_;
    everClosed_ = true;
    loadWait_ = kReloadSeconds;
    holdSound(false);
    // Only queued here, so a listener never runs inside filterEvents or the driver call that ended
    // the show.
    postFinished(placement_, result);
}

// soundHeld_ changes only when an audio system was there to take the call, so a hold and its
// release stay paired. The early return on an unchanged state keeps the card's sound from starting
// twice.
void BuiltInAdNetwork::holdSound(bool on) {
    if (on == soundHeld_) return;
    AudioSystem* audio = tryService<AudioSystem>();
    if (!audio) return;
    soundHeld_ = on;
    audio->setHeld(on);
    playCardSound(on);
}

void BuiltInAdNetwork::playCardSound(bool on) {
    if (!on) {
        // The reference is empty when no source was ever made, or when its object has been
        // destroyed.
        if (AudioSource* s = cardSound_.get()) {
            s->stop();
            s->clip = nullptr;  // made again for the next card: nothing kept between cards
        }
        return;
    }
    // A creative without a sound is fine: the game is still held silent and the card shows without
    // one.
    if (!creative_.sound || !Engine::hasCurrent()) return;
    AudioClipPtr clip = creative_.sound();
    if (!clip) return;
    // The source is made once and reused by later cards. It lives in the persistent scene so that
    // a scene change under the advertisement does not cut it off.
    if (!cardSound_) {
        auto& o = Engine::current().scenes().persistentScene().createObject("Advertisement Sound");
        auto& source = o.addComponent<AudioSource>();
        // Without this the card's sound would be silenced by the very hold that holdSound has just
        // placed.
        source.heardWhileHeld = true;
        cardSound_ = source;
    }
    cardSound_->clip = std::move(clip);
    cardSound_->setVolume(creative_.soundVolume);
    cardSound_->play();
}

// A rewarded advertisement counts to its end, a plain one to its close button. With a length of 15
// and 12.3 s elapsed, 2.7 rounds up to 3. The small subtraction absorbs float error: 5.00001 s
// left shows 5, not 6. Past the target it stays at 0.
int BuiltInAdNetwork::secondsLeft() const {
    float until = intent_ == AdIntent::Rewarded ? length() : closeAfter();
    return std::max(0, static_cast<int>(std::ceil(until - elapsed_ - 1e-4f)));
}

// Rewrites the batch in place: first the releases for what the game held, then the events that are
// not the advertisement's, in their old order. While nothing shows it also records what the game
// holds, which is what those releases are made from.
void BuiltInAdNetwork::filterEvents(std::vector<PlatformEvent>& events) {
    using T = PlatformEvent::Type;
    std::vector<PlatformEvent> out;
    out.reserve(events.size() + 4);
    ++batches_;
    if (showing_ && liftHeldInput_) {
        // Whatever the game held when the advertisement came up is let go, so nothing comes back stuck;
        // those fingers stay with the advertisement until they lift.
        liftHeldInput_ = false;
        for (const HeldFinger& f : gameFingers_) {
            // A touch is cancelled rather than lifted, so the game does not take it for a finished
            // tap. The event carries the last position the game saw.
            PlatformEvent e{f.mouse ? T::MouseUp : T::TouchCancel};
            e.id = f.mouse ? 0 : f.id;
            e.button = f.mouse ? static_cast<int>(f.id) : 0;
            e.x = f.x;
            e.y = f.y;
            out.push_back(e);
            // The finger is still down in reality. Owning it swallows its later moves and its real
            // lift, which the game would otherwise get after the cancel.
            adFingers_.push_back(f.mouse ? mouseId(static_cast<int>(f.id)) : f.id);
        }
        for (int k : gameKeys_) out.push_back({T::KeyUp, 0, 0, 0, k});
        for (auto [pad, b] : gamePadButtons_) out.push_back({T::GamepadButtonUp, pad, 0, 0, b});
        // A stick has no release event, so it is sent back to its rest value of 0.
        for (auto [pad, a] : gamePadAxes_) out.push_back({T::GamepadAxis, pad, 0, 0, a, 0.0f});
        gameFingers_.clear();
        gameKeys_.clear();
        gamePadButtons_.clear();
        gamePadAxes_.clear();
    }
    for (const PlatformEvent& e : events) {
        bool mouse = e.type == T::MouseDown || e.type == T::MouseMove || e.type == T::MouseUp;
        // Touch ids and mouse buttons share adFingers_, so buttons are moved to their own range:
        // button 0 becomes -1000000.
        long long id = mouse ? mouseId(e.button) : e.id;
        bool owned = std::find(adFingers_.begin(), adFingers_.end(), id) != adFingers_.end();
        bool ends = e.type == T::TouchUp || e.type == T::TouchCancel || e.type == T::MouseUp;
        // Closed in this batch or the one before: the player may still have been looking at it.
        const bool seen = showing_ || (everClosed_ && batches_ <= closedInBatch_ + 1);
        // An owned pointer stays swallowed however long after the close it is lifted. Pointers the
        // game already held are owned too, since the releases above took them over.
        if (isPointer(e.type) && (seen || owned)) {
            if ((e.type == T::TouchDown || e.type == T::MouseDown) && !owned) {
                adFingers_.push_back(id);
                // Only remembers the press; the close happens on the lift, so sliding off the
                // button before lifting cancels it. The link below opens on the press itself, and
                // the advertisement stays up.
                if (closeButtonShown() && inside(closeButtonRect(), e.x, e.y)) {
                    closePress_ = id;
                    closePressed_ = true;
                } else if (showing_ && !creative_.link.empty() && inside(playRect(), e.x, e.y) && Engine::hasCurrent()) {
                    Engine::current().platform().openUrl(creative_.link);
                }
            }
            if (ends) {
                // The same pointer must go down and come up on the button. pressClose() has to run
                // before closePressed_ is cleared on the next line.
                if (showing_ && closePressed_ && closePress_ == id && inside(closeButtonRect(), e.x, e.y)) pressClose();
                if (closePress_ == id) closePressed_ = false;
                std::erase(adFingers_, id);
            }
            continue;  // the advertisement's, not the game's
        }
        bool input = e.type == T::KeyDown || e.type == T::KeyUp || e.type == T::GamepadButtonDown ||
                     e.type == T::GamepadButtonUp || e.type == T::GamepadAxis;
        // Tested for each event, not once per batch: after a close in the middle of a batch, later
        // keys in it reach the game, while new pointers are still held back by `seen`.
        if (showing_ && input) {
            // Escape or the pad's Back closes like the close button, once it is shown.
            if ((e.type == T::KeyDown && e.button == static_cast<int>(Key::Escape)) ||
                (e.type == T::GamepadButtonDown && e.button == static_cast<int>(PadButton::Back)))
                pressClose();
            continue;
        }
        // What passes to the game: remember what it holds.
        switch (e.type) {
            case T::TouchDown: gameFingers_.push_back({e.id, e.x, e.y, false}); break;
            case T::MouseDown: gameFingers_.push_back({e.button, e.x, e.y, true}); break;
            case T::TouchMove:
            case T::MouseMove:
                // There is one mouse pointer, so a move updates every held mouse button, but only
                // the touch with the matching id.
                for (HeldFinger& f : gameFingers_)
                    if (f.mouse == mouse && (mouse || f.id == e.id)) {
                        f.x = e.x;
                        f.y = e.y;
                    }
                break;
            case T::TouchUp:
            case T::TouchCancel: std::erase_if(gameFingers_, [&](auto& f) { return !f.mouse && f.id == e.id; }); break;
            case T::MouseUp: std::erase_if(gameFingers_, [&](auto& f) { return f.mouse && f.id == e.button; }); break;
            case T::KeyDown:
                // A held key may send KeyDown again; it is listed once so that it is released
                // once.
                if (std::find(gameKeys_.begin(), gameKeys_.end(), e.button) == gameKeys_.end()) gameKeys_.push_back(e.button);
                break;
            case T::KeyUp: std::erase(gameKeys_, e.button); break;
            case T::GamepadButtonDown: gamePadButtons_.emplace_back(e.id, e.button); break;
            case T::GamepadButtonUp: std::erase(gamePadButtons_, std::pair{e.id, e.button}); break;
            case T::GamepadAxis:
                // Removing before adding keeps one entry per axis however many values arrive. An
                // axis back at 0 is not listed, as it needs no release.
                std::erase(gamePadAxes_, std::pair{e.id, e.button});
                if (e.value != 0.0f) gamePadAxes_.emplace_back(e.id, e.button);
                break;
            case T::GamepadRemoved:
                // A pad that is gone holds nothing, so no release is later sent for it.
                std::erase_if(gamePadButtons_, [&](auto& p) { return p.first == e.id; });
                std::erase_if(gamePadAxes_, [&](auto& p) { return p.first == e.id; });
                break;
            case T::Background:
            case T::FocusLost:
                // The input system lets go of everything itself.
                gameFingers_.clear();
                gameKeys_.clear();
                gamePadButtons_.clear();
                gamePadAxes_.clear();
                break;
            default: break;
        }
        out.push_back(e);
    }
    // The caller's vector now holds only what the game may see.
    events.swap(out);
}

void BuiltInAdNetwork::beginFrame(const std::vector<PlatformEvent>& /*events*/) {
    Engine* eng = Engine::hasCurrent() ? &Engine::current() : nullptr;
    // The banner follows the window's shape, and the interface keeps clear of it, before anything lays out.
    if (bannerShown_) updateCover();
    // An advertisement does not play on while the app is away.
    bool away = eng && eng->inBackground();
    // Without an engine the step is 0, and so it is in the background: countdown, pacing and
    // loading all stand still.
    float dt = eng && !away ? eng->time().deltaTime : 0.0f;
    if (showing_) {
        elapsed_ += dt;
        // Kept apart from elapsed_ because it grows even when dt is 0 or NaN. With a length of 15
        // the limit is 25, which at the least step of 1/240 takes about 6000 foreground frames.
        if (!away) shownFor_ += giveUpStep(dt);
        if (elapsed_ >= length()) {
            // Tested before the limit, so a show that reached its length counts as finished even
            // if both are due in the same frame.
            end(ShowResult::Finished);
        } else if (shownFor_ >= giveUpSeconds()) {
            debugLog("Ads: the advertisement did not end within " + std::to_string(static_cast<int>(giveUpSeconds())) +
                     " s; it counts as failed and the game takes the screen back");
            end(ShowResult::Failed);
        }
    } else {
        // The pacing counts play only: time under an advertisement or away is not play.
        playSeconds_ += dt;
        if (inMatch_) matchSeconds_ += dt;
    }
    // Not an else of the branch above, so the reload wait starts counting in the frame the
    // advertisement ends.
    if (!showing_ && started() && autoLoad_ && !ready_) {
        loadWait_ -= dt;
        if (loadWait_ <= 0.0f) {
            ready_ = true;
            postReady("interstitial");
        }
    }
    // Last, so that an end or a load from this very frame is heard in it, and also results queued
    // by filterEvents just before.
    deliverCallbacks();
}

// The list is rebuilt from nothing each frame, so a closed advertisement disappears by simply not
// being drawn again.
void BuiltInAdNetwork::afterLateUpdate() {
    if (!Engine::hasCurrent()) return;
    UiDrawList& list = Engine::current().overlayDrawList;
    list.clear();
    draw(list);
}

// Without an engine a fixed 1280 by 720 stands in, so the layout still gives usable rectangles.
PixelRect BuiltInAdNetwork::screen() const {
    if (!Engine::hasCurrent()) return {0, 0, 1280, 720};
    Platform& p = Engine::current().platform();
    return {0, 0, static_cast<float>(p.screenWidth()), static_cast<float>(p.screenHeight())};
}

PixelRect BuiltInAdNetwork::safe() const {
    if (!Engine::hasCurrent()) return screen();
    return Engine::current().platform().safeArea();
}

// A safe area of 1280 by 720 gives h = 72 and w = 576, placed at x = 352, y = 648, against the top
// edge. On 360 by 800 the width limit wins: w = 324, and h is worked out again as 40.5 to keep the
// shape, which may take it below the 40 to 110 range.
PixelRect BuiltInAdNetwork::bannerRect() const {
    PixelRect a = safe();
    // 8:1 like the strip, about a tenth of the screen's height, never wider than the safe area.
    float h = std::clamp(a.height * 0.1f, 40.0f, 110.0f);
    float w = std::min(h * 8.0f, a.width * 0.9f);
    h = w / 8.0f;
    return {a.x + (a.width - w) * 0.5f, a.y + a.height - h, w, h};
}

// In the top right corner, sized by the shorter side so it stays easy to hit in either
// orientation. 1280 by 720 gives s = 72 and a margin of 21.6, so x = 1186.4 and y = 626.4.
PixelRect BuiltInAdNetwork::closeButtonRect() const {
    PixelRect a = safe();
    float s = std::clamp(std::min(a.width, a.height) * 0.1f, 44.0f, 120.0f);
    float margin = s * 0.3f;
    return {a.x + a.width - s - margin, a.y + a.height - s - margin, s, s};
}

// Without a callback the default labels are used and title, tagline and play stay empty; draw()
// leaves out those that are empty.
AdCreative::Texts BuiltInAdNetwork::texts() const {
    return creative_.texts ? creative_.texts() : AdCreative::Texts{};
}

// The largest 16:9 card that leaves room for the row of the close button. At 1280 by 720 the bar
// is 72, so cardW = min(1100.8, 947.2) = 947.2 and cardH = 532.8. Centring it in the height less
// 1.3 bars gives y = 46.8 and a top at 579.6, below the button's 626.4.
PixelRect BuiltInAdNetwork::cardRect() const {
    PixelRect a = safe();
    float bar = closeButtonRect().height;
    float cardW = std::min(a.width * 0.86f, (a.height - bar * 2.6f) * 16.0f / 9.0f);
    float cardH = cardW * 9.0f / 16.0f;
    return {a.x + (a.width - cardW) * 0.5f, a.y + (a.height - bar * 1.3f - cardH) * 0.5f, cardW, cardH};
}

// Used both to draw the button and to test a tap on it, so a change here moves the two together.
PixelRect BuiltInAdNetwork::playRect() const {
    PixelRect card = cardRect();
    return {card.x + card.width * 0.64f, card.y + card.height * 0.06f, card.width * 0.32f, card.height * 0.13f};
}

// Draws into a list of its own, so the answer follows the same conditions as the real picture and
// the engine's overlay is untouched.
std::vector<std::string> BuiltInAdNetwork::shownTexts() const {
    UiDrawList list;
    draw(list);
    std::vector<std::string> out;
    for (const UiDrawCommand& c : list.commands)
        if (c.kind == UiDrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}

// Adds the commands from back to front. It is const but may paint a picture at first use, which is
// why card_ and banner_ are mutable; setCreative clears them so that a new creative is painted
// afresh.
void BuiltInAdNetwork::draw(UiDrawList& list) const {
    const Vec4 white{1, 1, 1, 1};
    const AdCreative::Texts words = texts();
    // The full-screen advertisement covers the banner too.
    if (bannerShown_ && bannerPosition_ == BannerPosition::TopCenter && !showing_) {
        PixelRect b = bannerRect();
        if (!banner_ && creative_.paintBanner) banner_ = creative_.paintBanner();
        quad(list, b, banner_ ? white : Vec4{0.08f, 0.06f, 0.12f, 1}, banner_);
        if (!words.title.empty())
            text(list, {b.x + b.width * 0.24f, b.y, b.width * 0.44f, b.height}, words.title, b.height * 0.48f,
                 {0.93f, 0.89f, 0.98f, 1}, TextAlign::Left);
        if (!words.play.empty()) {
            PixelRect play{b.x + b.width * 0.72f, b.y + b.height * 0.24f, b.width * 0.24f, b.height * 0.52f};
            pill(list, play, {0.95f, 0.56f, 0.2f, 1});
            text(list, play, words.play, fitted(words.play, b.height * 0.3f, play.width * 0.82f), {0.1f, 0.06f, 0.04f, 1});
        }
        text(list, {b.x + b.width - b.height * 1.6f, b.y + b.height * 0.74f, b.height * 1.52f, b.height * 0.24f},
             words.bannerTag, b.height * 0.18f, {1, 1, 1, 0.7f}, TextAlign::Right);
    }
    if (!showing_) return;
    PixelRect s = screen();
    PixelRect a = safe();
    // Opaque enough that the advertisement owns the screen, thin enough to see the game waits beneath.
    quad(list, s, {0.02f, 0.015f, 0.04f, 0.9f});
    PixelRect close = closeButtonRect();
    float bar = close.height;
    PixelRect card = cardRect();
    // Three pixels larger on each side and drawn before the card, so only its rim is left to see
    // as a frame.
    quad(list, {card.x - 3, card.y - 3, card.width + 6, card.height + 6}, {0.55f, 0.45f, 0.65f, 1});
    if (!card_ && creative_.paintCard) card_ = creative_.paintCard();
    quad(list, card, card_ ? white : Vec4{0.08f, 0.06f, 0.12f, 1}, card_);
    // The title stands in the open sky between the dead tree and the moon.
    if (!words.title.empty())
        text(list, {card.x + card.width * 0.25f, card.y + card.height * 0.76f, card.width * 0.5f, card.height * 0.18f},
             words.title, card.height * 0.13f, {0.95f, 0.92f, 1, 1});
    if (!words.tagline.empty())
        text(list, {card.x + card.width * 0.1f, card.y + card.height * 0.67f, card.width * 0.8f, card.height * 0.09f},
             words.tagline, card.height * 0.05f, {0.85f, 0.8f, 0.92f, 1});
    if (!words.play.empty()) {
        PixelRect play = playRect();
        pill(list, play, {0.95f, 0.56f, 0.2f, 1});
        text(list, play, words.play, fitted(words.play, play.height * 0.5f, play.width * 0.85f), {0.1f, 0.06f, 0.04f, 1});
    }

    float textSize = bar * 0.42f;
    int left = secondsLeft();
    // Puts the seconds in place of the first {n}. A translation without the mark is shown as it
    // stands.
    auto count = [left](std::string pattern) {
        if (auto at = pattern.find("{n}"); at != std::string::npos) pattern.replace(at, 3, std::to_string(left));
        return pattern;
    };
    PixelRect corner{a.x + bar * 0.3f, close.y, a.width * 0.45f, bar};
    if (intent_ == AdIntent::Rewarded) {
        // Only a rewarded advertisement speaks of a reward: the player asked for one.
        text(list, corner, words.advertisement, textSize, {1, 1, 1, 0.75f}, TextAlign::Left);
        std::string countdown = left > 0 ? count(words.rewardIn) : words.rewardEarned;
        text(list, {close.x - a.width * 0.4f - bar * 0.3f, close.y, a.width * 0.4f, bar}, countdown, textSize, white,
             TextAlign::Right);
    } else {
        text(list, corner, left > 0 ? count(words.plainCountdown) : words.advertisement, textSize, {1, 1, 1, 0.75f},
             TextAlign::Left);
    }
    if (closeButtonShown()) {
        quad(list, close, {0.15f, 0.13f, 0.18f, 0.95f}, adart::softDisc());
        // Six percent smaller on each side than the dark disc under it, which leaves a dark ring
        // around the light button.
        PixelRect inner{close.x + bar * 0.06f, close.y + bar * 0.06f, bar * 0.88f, bar * 0.88f};
        quad(list, inner, {0.85f, 0.85f, 0.88f, 1}, adart::softDisc());
        text(list, close, "X", bar * 0.55f, {0.1f, 0.08f, 0.12f, 1});
    }
}

}  // namespace engine
