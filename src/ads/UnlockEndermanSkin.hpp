#pragma once
#include "ads/RewardedUnlock.hpp"

namespace game {

/// Guards the enderman skin's button on the store panel until one advertisement is watched for it.
class UnlockEndermanSkin : public RewardedUnlock {
public:
    UnlockEndermanSkin();
    engine::SceneObject* endermanText = nullptr;  ///< caption shown only while unlocked
    engine::Button* endermanButton = nullptr;
    engine::Button* adsButton = nullptr;

protected:
    engine::Button* unlockButton() const override { return adsButton; }
    engine::Button* guardedButton() const override { return endermanButton; }
    engine::SceneObject* caption() const override { return endermanText; }
};

}  // namespace game
