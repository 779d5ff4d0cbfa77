#pragma once
// The match's uses of advertising, in one place: the advertising manager's interstitial and banner,
// and the service's readiness and show for the revive offer. With no advertising alive (a scene
// started on its own, a test without it) each is a quiet no-op and `isReady` answers false.
#include <string_view>

namespace game {

/// How a shown advertisement ended.
enum class AdResult { Failed, Skipped, Finished };

namespace matchAds {
inline constexpr std::string_view kPlacement = "interstitial";
void showInterstitial();
void showBannerUpCenter();
void initialize(std::string_view gameId, bool testMode);
bool isReady(std::string_view placement);
void show(std::string_view placement);
}  // namespace matchAds

}  // namespace game
