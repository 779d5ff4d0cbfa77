#include "ads/Offers.hpp"

#include "state/GameState.hpp"

namespace game::offers {

void ask(game::AdsState& ads, std::string_view offerName) {
    // Never cleared afterwards: a later plain interstitial watched to the end still pays this offer.
    ads.DetectButtonIsClicked.itemButtonName = std::string(offerName);
    engine::adService().show(kPlacement, engine::AdIntent::Rewarded);
}

bool earns(const game::AdsState& ads, std::string_view offerName, std::string_view placementId, engine::ShowResult result) {
    return ads.DetectButtonIsClicked.itemButtonName == offerName && placementId == kPlacement &&
           result == engine::ShowResult::Finished;
}

}  // namespace game::offers
