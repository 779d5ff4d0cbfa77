#pragma once
#include "ads/RewardedUnlock.hpp"

namespace game {

/// Guards the desert map's button on the map panel until one advertisement is watched for it.
class UnlockDesert : public RewardedUnlock {
public:
    UnlockDesert();
    engine::Button* desertADSButton = nullptr;  ///< offers an advertisement for the map
    engine::Button* desertMapButton = nullptr;  ///< the map's own button, pressable once unlocked

protected:
    engine::Button* unlockButton() const override { return desertADSButton; }
    engine::Button* guardedButton() const override { return desertMapButton; }
};

}  // namespace game
