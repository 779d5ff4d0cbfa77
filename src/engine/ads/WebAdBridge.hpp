#pragma once
// The phone build's bridge to an advertising provider the web page brings (window.vantorAds); see the
// README. Without one the built-in network serves.
#include <string>
#include <string_view>

#include "engine/ads/AdService.hpp"
#include "engine/core/Subsystem.hpp"

namespace engine {

class BuiltInAdNetwork;

/// @brief Speaks to the page's advertising object. Its answers come back through vantor_ads_event and
/// are delivered like every service's callbacks, at frame step 1. While the provider shows an
/// advertisement (from an accepted show until its result) every sound is held.
///
/// The page is not trusted: its strings are cut before they reach the game, a result counts only for a
/// show the game asked for (once; one the provider never started counts as failed), a show with no
/// result within kShowLimitSeconds is given up as failed, and a provider that throws on any call is
/// dropped for the rest of the run, the built-in network serving in its place.
class WebAdBridge : public AdService, public Subsystem {
public:
    static constexpr float kShowLimitSeconds = 60.0f;
    /// @brief Longest placement id or message taken from the page; longer ones are cut.
    static constexpr int kMaxText = 256;

    /// @brief `fallback` serves once the page's provider has failed.
    explicit WebAdBridge(BuiltInAdNetwork& fallback);
    ~WebAdBridge() override;

    /// @brief The page defines window.vantorAds with the calls the bridge needs. A page whose object
    /// throws when read has none (one console line says so).
    static bool pageHasProvider();

    bool isReady(std::string_view placementId) const override;
    void show(std::string_view placementId, AdIntent intent) override;
    bool isShowing() const override;
    void setBannerPosition(BannerPosition position) override;
    void showBanner(std::string_view placementId) override;

    void beginFrame(const std::vector<PlatformEvent>& events) override;

    /// @brief One answer of the page: 0 ready, 1 started, 2 finished (result 0 failed, 1 skipped,
    /// 2 finished; anything else counts as failed), 3 error.
    void receive(int kind, std::string_view text, int result);

    /// @brief The page's provider failed and the built-in network serves.
    bool providerDropped() const { return dropped_; }

protected:
    void onInitialize() override;

private:
    enum class Show { None, Asked, Started };
    /// Hears the built-in network once it serves, and passes its callbacks on to this service's listeners.
    struct Relay : AdListener {
        WebAdBridge* bridge = nullptr;
        void onAdReady(std::string_view p) override { bridge->postReady(p); }
        void onAdStarted(std::string_view p) override { bridge->postStarted(p); }
        void onAdError(std::string_view m) override { bridge->postError(m); }
        void onAdFinished(std::string_view p, ShowResult r) override { bridge->postFinished(p, r); }
    };

    void holdSound(bool on);
    void endShow(std::string_view placementId, ShowResult result);
    /// The page's provider threw: end what it showed, and let the built-in network serve from now on.
    void dropProvider();

    BuiltInAdNetwork* fallback_;
    Relay relay_;
    Show show_ = Show::None;
    float showSeconds_ = 0.0f;
    std::string placement_;
    bool soundHeld_ = false;
    bool dropped_ = false;
    mutable bool dropDue_ = false;  // a const call saw the provider throw; dropped at the next frame
    bool strayResultSaid_ = false;
    bool bannerShown_ = false;
    std::string bannerPlacement_;
    BannerPosition position_ = BannerPosition::TopCenter;
};

}  // namespace engine
