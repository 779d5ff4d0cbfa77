#pragma once
#include "ads/RewardedUnlock.hpp"

namespace game {

/// Guards the pumpkin skin's button on the store panel until one advertisement is watched for it.
class UnlockPumpkinSkin : public RewardedUnlock {
public:
    UnlockPumpkinSkin();
    engine::SceneObject* pumpkinText = nullptr;  ///< caption shown only while unlocked
    engine::Button* pumpkinButton = nullptr;
    engine::Button* adsButton = nullptr;

protected:
    engine::Button* unlockButton() const override { return adsButton; }
    engine::Button* guardedButton() const override { return pumpkinButton; }
    engine::SceneObject* caption() const override { return pumpkinText; }
};

}  // namespace game
