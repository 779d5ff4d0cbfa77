#pragma once
// Our own advertising network: it serves one advertisement at a time, a full-screen card for the
// maker's other game drawn over everything, and a banner. The game runs end to end with no outside
// service, and tests drive every outcome through the driver calls at the bottom.
#include <functional>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Bitmap.hpp"
#include "engine/core/Ref.hpp"

#include "engine/ads/AdService.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/core/UiDrawList.hpp"

namespace engine {

/// @brief How the network serves requests, as a network's dashboard sets it: one row per setting.
struct AdPolicy {
    float rewardedLength = 15.0f;      ///< a rewarded advertisement ends by itself (finished) after this
    float rewardedCloseAfter = 5.0f;   ///< its close button shows from here; closing before the end is a skip
    float plainLength = 10.0f;         ///< a plain one ends by itself (finished) after this
    float plainCloseAfter = 5.0f;      ///< its close button shows from here
    float plainEvery = 180.0f;         ///< seconds of play between two plain advertisements, at least
    float plainAfterMatch = 60.0f;     ///< seconds of match play before the first plain one
    bool plainOncePerScreen = true;    ///< never two plain ones between two scene changes
    /// @brief Every request served while an advertisement is ready (tests and pictures of the card).
    static AdPolicy everyRequest() { return {15.0f, 5.0f, 10.0f, 5.0f, 0.0f, 0.0f, false}; }
    /// @brief Sets the setting of this name (a field's name above; booleans 0 or 1). False, and nothing
    /// changed, for an unknown name or a negative value.
    bool set(std::string_view name, float value);
    /// @brief "name=value,name=value" as set() takes them; false at the first it refuses.
    bool parse(std::string_view list);
};

/// @brief What the network shows: the game hands it in (pictures, texts, link, sound).
struct AdCreative {
    /// @brief The texts in the player's language now; {n} stands for the seconds left.
    struct Texts {
        std::string title, tagline, play;   ///< the card's own words; the banner shows title and play
        std::string advertisement = "Advertisement";
        std::string plainCountdown = "Advertisement \u00B7 {n}";
        std::string rewardIn = "Reward in {n}";
        std::string rewardEarned = "Reward earned";
        std::string bannerTag = "Ad";
    };
    /// Painted when first drawn, so a start that never shows one pays nothing for them.
    std::function<BitmapPtr()> paintCard;    ///< 16:9, the full-screen card
    std::function<BitmapPtr()> paintBanner;  ///< 8:1
    std::string link;  ///< opened by a tap on the card's play button
    /// Asked at every frame the card or banner shows, so the texts follow a change of language.
    std::function<Texts()> texts;
    /// The card's own short, quiet sound, played once as it comes up, through the hold on the game's
    /// sound. Made each time a card shows and let go when it closes.
    std::function<AudioClipPtr()> sound;
    float soundVolume = 0.25f;
};

/// @brief The built-in network. Add it to the engine after the audio system; provide it as the engine's AdService.
///
/// Readiness: the first advertisement is loaded kFirstLoadSeconds after the network starts, each next one
/// kReloadSeconds after the last one closed. Requests are served by the policy (AdPolicy): a rewarded
/// one whenever one is ready; a plain one declined (nothing shown, nothing said, as when none is
/// ready) outside its pacing. While one shows, it takes every finger, key and pad button (those held
/// when it began are lifted for the game), holds every sound, and draws itself after the interface.
/// A finger or click that began while it was on screen stays its own until it ends, and so does one
/// that begins before the first picture without it has been presented. A show that has still not ended
/// kGiveUpMargin seconds after its length (frames that measure no time, a clock standing still) is given
/// up: failed, no reward, and the screen is the game's again.
class BuiltInAdNetwork : public AdService, public Subsystem {
public:
    static constexpr float kFirstLoadSeconds = 4.0f;
    static constexpr float kReloadSeconds = 3.0f;
    static constexpr float kGiveUpMargin = 10.0f;

    /// @brief What a foreground frame of `deltaTime` counts toward giving a show up: its length, but never
    /// less than a frame of a 240 Hz display, so a show ends even where the clock measures no time (nor
    /// NaN) between frames, and never before its own length where frames are measured.
    static float giveUpStep(float deltaTime) {
        constexpr float kShortestFrame = 1.0f / 240.0f;
        return deltaTime > kShortestFrame ? deltaTime : kShortestFrame;
    }
    /// @brief Seconds of showing after which the show now on screen is given up.
    float giveUpSeconds() const { return length() + kGiveUpMargin; }

    BuiltInAdNetwork() = default;
    ~BuiltInAdNetwork() override;

    bool isReady(std::string_view placementId) const override;
    void show(std::string_view placementId, AdIntent intent) override;
    void setInMatch(bool inMatch) override { inMatch_ = inMatch; }

    void setPolicy(const AdPolicy& policy) { policy_ = policy; }
    const AdPolicy& policy() const { return policy_; }
    /// @brief Whether a plain request now would be served (an advertisement ready aside).
    bool plainAllowed() const;
    void setCreative(AdCreative creative) {
        creative_ = std::move(creative);
        card_ = banner_ = nullptr;
        hasCreative_ = true;
    }
    bool hasCreative() const { return hasCreative_; }
    /// @brief The intent of the advertisement showing (or shown last).
    AdIntent showingIntent() const { return intent_; }
    /// @brief Seconds of play (the app in front, no advertisement up) and of match play since the start.
    double playSeconds() const { return playSeconds_; }
    double matchSeconds() const { return matchSeconds_; }
    /// @brief The texts on screen now, for tests: the corner's label, the countdown, the card's words.
    std::vector<std::string> shownTexts() const;
    bool isShowing() const override { return showing_; }
    void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void showBanner(std::string_view placementId) override;

    /// @brief Swallows the input while an advertisement shows (and lifts what the game held).
    void filterEvents(std::vector<PlatformEvent>& events) override;
    /// @brief Counts the advertisement down, loads the next one, and delivers the callbacks.
    void beginFrame(const std::vector<PlatformEvent>& events) override;
    /// @brief Draws the banner and the advertisement into the engine's overlay list.
    void afterLateUpdate() override;
    /// @brief A scene change: the next plain request is the new screen's.
    void afterSceneUnload() override { plainThisScreen_ = false; }

    bool bannerShown() const { return bannerShown_; }
    /// @brief Seconds the advertisement on screen has been shown.
    float elapsed() const { return elapsed_; }
    bool closeButtonShown() const { return showing_ && elapsed_ >= closeAfter(); }
    /// @brief How long the advertisement showing lasts, and when its close button shows.
    float length() const { return intent_ == AdIntent::Rewarded ? policy_.rewardedLength : policy_.plainLength; }
    float closeAfter() const {
        return intent_ == AdIntent::Rewarded ? policy_.rewardedCloseAfter : policy_.plainCloseAfter;
    }
    /// @brief The close button's rectangle on screen (window pixels), whether or not it is shown yet.
    PixelRect closeButtonRect() const;
    /// @brief The banner's rectangle on screen (window pixels).
    PixelRect bannerRect() const;
    /// @brief The card, and its play button (a tap there opens the creative's link), on screen.
    PixelRect cardRect() const;
    PixelRect playRect() const;
    /// @brief Seconds of the countdown left, rounded up, as the card shows them: to the reward for a
    /// rewarded advertisement, to the close button for a plain one.
    int secondsLeft() const;

    // Test driver: every outcome of a real network, on demand.
    /// @brief Loads an advertisement now (true) or drops the loaded one (false). Either way the network
    /// stops loading by itself: from now on only setReady makes one ready.
    void setReady(bool ready);
    /// @brief The advertisement on screen ends watched to the end.
    void finishShow() { end(ShowResult::Finished); }
    /// @brief The advertisement on screen ends skipped.
    void skipShow() { end(ShowResult::Skipped); }
    /// @brief The advertisement on screen ends failed.
    void failShow() { end(ShowResult::Failed); }
    /// @brief Sends every listener an error callback with this message.
    void raiseError(std::string_view message) { postError(message); }
    /// @brief Presses the close button (as a tap on it would).
    void pressClose();

protected:
    void onInitialize() override;

private:
    void end(ShowResult result);
    void holdSound(bool on);
    void draw(UiDrawList& list) const;
    AdCreative::Texts texts() const;
    void updateCover();
    PixelRect screen() const;
    PixelRect safe() const;

    AdPolicy policy_;
    AdCreative creative_;
    mutable BitmapPtr card_, banner_;  ///< the creative's pictures, once painted
    bool hasCreative_ = false;
    AdIntent intent_ = AdIntent::Plain;
    bool inMatch_ = false;
    double playSeconds_ = 0.0;
    double matchSeconds_ = 0.0;
    double lastPlainAt_ = -1.0;  ///< play seconds at the last plain advertisement; negative: none yet
    bool plainThisScreen_ = false;
    bool ready_ = false;
    bool showing_ = false;
    bool autoLoad_ = true;
    bool bannerShown_ = false;
    bool soundHeld_ = false;
    /// Plays the card's sound: on an object of the scene that lasts across loads, heard through the hold.
    Ref<AudioSource> cardSound_;
    void playCardSound(bool on);
    bool liftHeldInput_ = false;
    float loadWait_ = kFirstLoadSeconds;
    float elapsed_ = 0.0f;
    float shownFor_ = 0.0f;  ///< toward giveUpSeconds() (giveUpStep of each foreground frame)
    std::string placement_;
    std::string bannerPlacement_;
    BannerPosition bannerPosition_ = BannerPosition::TopCenter;

    // What the game holds now, so it can be let go when an advertisement takes the screen.
    struct HeldFinger {
        long long id;
        float x, y;
        bool mouse;
    };
    std::vector<HeldFinger> gameFingers_;
    std::vector<int> gameKeys_;
    std::vector<std::pair<long long, int>> gamePadButtons_;
    std::vector<std::pair<long long, int>> gamePadAxes_;
    // Fingers (and the mouse, id -1) that began on or were taken by the advertisement: theirs until lifted.
    std::vector<long long> adFingers_;
    // Batches of events taken, and the batch in which the last advertisement closed: the batch after
    // that one still holds touches made while the player saw it (its last picture is taken down only
    // when the next frame is presented), so fingers that begin in either are the advertisement's too.
    unsigned long long batches_ = 0;
    unsigned long long closedInBatch_ = 0;
    bool everClosed_ = false;
    long long closePress_ = 0;
    bool closePressed_ = false;
};

}  // namespace engine
