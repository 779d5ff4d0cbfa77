#pragma once
// Our own advertising network: it serves one advertisement at a time, a full-screen card for the
// maker's other game drawn over everything, and a banner. The game runs end to end with no outside
// service, and tests drive every outcome through the driver calls at the bottom.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdService.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/core/UiDrawList.hpp"

namespace engine {

/// @brief The built-in network. Add it to the engine after the audio system; provide it as the engine's AdService.
///
/// Readiness: the first advertisement is loaded kFirstLoadSeconds after initialize, each next one
/// kReloadSeconds after the last one closed. While one shows, it takes every finger, key and pad button
/// (those held when it began are lifted for the game), holds every sound, and draws itself after the
/// interface. The close button appears after kCloseAfterSeconds; closing before kLengthSeconds is a
/// skip; at kLengthSeconds the advertisement closes itself as finished. A show that has still not ended
/// kGiveUpSeconds after it began (frames that measure no time, a clock standing still) is given up:
/// failed, no reward, and the screen is the game's again.
class BuiltInAdNetwork : public AdService, public Subsystem {
public:
    static constexpr float kFirstLoadSeconds = 4.0f;
    static constexpr float kReloadSeconds = 3.0f;
    static constexpr float kCloseAfterSeconds = 5.0f;
    static constexpr float kLengthSeconds = 15.0f;
    static constexpr float kGiveUpSeconds = kLengthSeconds + 10.0f;

    /// @brief What a foreground frame of `deltaTime` counts toward giving a show up: its length, but never
    /// less than a frame of a 240 Hz display, so a show ends even where the clock measures no time (nor
    /// NaN) between frames, and never before its own length where frames are measured.
    static float giveUpStep(float deltaTime) {
        constexpr float kShortestFrame = 1.0f / 240.0f;
        return deltaTime > kShortestFrame ? deltaTime : kShortestFrame;
    }

    BuiltInAdNetwork() = default;
    ~BuiltInAdNetwork() override;

    bool isReady(std::string_view placementId) const override;
    void show(std::string_view placementId) override;
    bool isShowing() const override { return showing_; }
    void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void showBanner(std::string_view placementId) override;

    /// @brief Swallows the input while an advertisement shows (and lifts what the game held).
    void filterEvents(std::vector<PlatformEvent>& events) override;
    /// @brief Counts the advertisement down, loads the next one, and delivers the callbacks.
    void beginFrame(const std::vector<PlatformEvent>& events) override;
    /// @brief Draws the banner and the advertisement into the engine's overlay list.
    void afterLateUpdate() override;

    bool bannerShown() const { return bannerShown_; }
    /// @brief Seconds the advertisement on screen has been shown.
    float elapsed() const { return elapsed_; }
    bool closeButtonShown() const { return showing_ && elapsed_ >= kCloseAfterSeconds; }
    /// @brief The close button's rectangle on screen (window pixels), whether or not it is shown yet.
    PixelRect closeButtonRect() const;
    /// @brief The banner's rectangle on screen (window pixels).
    PixelRect bannerRect() const;
    /// @brief Seconds of the countdown left, rounded up, as the card shows them.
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
    PixelRect screen() const;
    PixelRect safe() const;

    bool ready_ = false;
    bool showing_ = false;
    bool autoLoad_ = true;
    bool bannerShown_ = false;
    bool soundHeld_ = false;
    bool liftHeldInput_ = false;
    float loadWait_ = kFirstLoadSeconds;
    float elapsed_ = 0.0f;
    float shownFor_ = 0.0f;  ///< toward kGiveUpSeconds (giveUpStep of each foreground frame)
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
    long long closePress_ = 0;
    bool closePressed_ = false;
};

}  // namespace engine
