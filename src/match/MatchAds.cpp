#include "match/MatchAds.hpp"

namespace game::matchAds {

// Until the advertising service joins the game, nothing is ever ready and nothing shows.
void showInterstitial() {}
void showBannerUpCenter() {}
void initialize(std::string_view, bool) {}
bool isReady(std::string_view) { return false; }
void show(std::string_view) {}

}  // namespace game::matchAds
