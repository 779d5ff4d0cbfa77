#pragma once
// The words of advertising the game's behaviours share: the one placement and the offer names.
#include <string_view>

#include "engine/ads/AdService.hpp"
#include "state/GameState.hpp"

namespace game::offers {

/// Every advertisement the game shows, plain or rewarded, is this placement.
inline constexpr std::string_view kPlacement = "interstitial";

inline constexpr std::string_view kRevive = "revive";
inline constexpr std::string_view kDesert = "desert";
inline constexpr std::string_view kFarming = "farming";
inline constexpr std::string_view kPumpkin = "pumpkin";
inline constexpr std::string_view kEnderman = "enderman";

/// Asks for a rewarded offer: names it as the offer asked for last, then shows the placement.
void ask(game::AdsState& ads, std::string_view offerName);
/// The reward rule: the offer asked for last is `offerName`, the placement is ours, and the
/// advertisement was watched to the end.
bool earns(const game::AdsState& ads, std::string_view offerName, std::string_view placementId, engine::ShowResult result);

}  // namespace game::offers
