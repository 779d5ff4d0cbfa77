#pragma once
// The phone build's bridge to an advertising provider the web page brings (window.vantorAds); see the
// README. Without one the built-in network serves.
#include <string>
#include <string_view>

#include "engine/ads/AdService.hpp"
#include "engine/core/Subsystem.hpp"

namespace engine {

/// @brief Speaks to the page's advertising object. Its answers come back through vantor_ads_event and
/// are delivered like every service's callbacks, at frame step 1. While the provider shows an
/// advertisement (from an accepted show until its finished callback) every sound is held.
class WebAdBridge : public AdService, public Subsystem {
public:
    WebAdBridge();
    ~WebAdBridge() override;

    /// @brief The page defines window.vantorAds with the calls the bridge needs.
    static bool pageHasProvider();

    bool isReady(std::string_view placementId) const override;
    void show(std::string_view placementId, AdIntent intent) override;
    bool isShowing() const override { return showing_; }
    void setBannerPosition(BannerPosition position) override { position_ = position; }
    void showBanner(std::string_view placementId) override;

    void beginFrame(const std::vector<PlatformEvent>& events) override;

    /// @brief One answer of the page: 0 ready, 1 started, 2 finished (result 0 failed, 1 skipped,
    /// 2 finished; anything else counts as failed), 3 error. Text is cut to a sane length.
    void receive(int kind, std::string_view text, int result);

protected:
    void onInitialize() override;

private:
    void holdSound(bool on);

    bool showing_ = false;
    bool soundHeld_ = false;
    BannerPosition position_ = BannerPosition::TopCenter;
};

}  // namespace engine
