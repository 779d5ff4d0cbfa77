#include "ads/Offers.hpp"

#include "state/SharedState.hpp"

namespace game::offers {

void ask(std::string_view offerName) {
    // Never cleared afterwards: a later plain interstitial watched to the end still pays this offer.
    shared::DetectButtonIsClicked.itemButtonName = std::string(offerName);
    engine::adService().show(kPlacement);
}

bool earns(std::string_view offerName, std::string_view placementId, engine::ShowResult result) {
    return shared::DetectButtonIsClicked.itemButtonName == offerName && placementId == kPlacement &&
           result == engine::ShowResult::Finished;
}

}  // namespace game::offers
