#pragma once
#include "ads/RewardedUnlock.hpp"

namespace game {

/// Guards the farming map's button on the map panel until one advertisement is watched for it.
class UnlockFarming : public RewardedUnlock {
public:
    UnlockFarming();
    engine::Button* farmingADSButton = nullptr;
    engine::Button* farmingMapButton = nullptr;

protected:
    engine::Button* unlockButton() const override { return farmingADSButton; }
    engine::Button* guardedButton() const override { return farmingMapButton; }
};

}  // namespace game
