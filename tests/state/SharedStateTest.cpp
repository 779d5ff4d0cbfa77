/*
 * Checks the values that the game's state falls back to: the shared globals after a reset, and the
 * settings read from a store that holds nothing. The settings tests go through an engine harness,
 * and its store is empty at the start of each. Defaults come from the key definitions, not from
 * the store.
 */
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.hpp"
#include "harness/EngineHarness.hpp"
#include "state/SettingsKeys.hpp"
#include "state/SharedState.hpp"

namespace {

TEST(SharedState, ResetAllRestoresEveryStartValue) {
    // Each value is first moved away from its start value, otherwise the checks after the reset
    // would pass even if it did nothing.
    shared::CharacterMovement.canMove = true;
    shared::VantorAI.fear = 0.7f;
    shared::GameMenu.sensitivityValue = 30;
    shared::Dead.canStaticEffect = true;
    shared::CharacterCamera.lookInput = {3, 4};
    shared::DetectButtonIsClicked.itemButtonName = "revive";
    shared::MonetizationManager.adsID = "changed";
    shared::resetAll();
    EXPECT_FALSE(shared::CharacterMovement.canMove);
    EXPECT_EQ(shared::VantorAI.fear, 0.0f);
    EXPECT_EQ(shared::GameMenu.sensitivityValue, 0);
    // Fear effects are off from application start until a match creates its death handling.
    EXPECT_FALSE(shared::Dead.canStaticEffect);
    EXPECT_EQ(shared::CharacterCamera.lookInput, engine::Vec2(0, 0));
    EXPECT_TRUE(shared::DetectButtonIsClicked.itemButtonName.empty());
    EXPECT_EQ(shared::MonetizationManager.adsID.size(), 7u);
    for (char c : shared::MonetizationManager.adsID) EXPECT_TRUE(c >= '0' && c <= '9');
}

TEST(SettingsKeys, AnEmptyStoreGivesTheFirstRunDefaults) {
    vtest::EngineHarness h;
    auto& store = h.engine.settings();
    // The store itself gives 0 for a missing key, so 2 can only come from the key's own default.
    EXPECT_EQ(keys::readOr(store, keys::graphics), 2);
    EXPECT_EQ(keys::readOr(store, keys::musicVolume), 4);
    EXPECT_EQ(keys::readOr(store, keys::difficulty), 1);
    EXPECT_FALSE(keys::readFlag(store, keys::fpsLimit));
    EXPECT_FALSE(keys::readFlag(store, keys::usingGamepad));
    EXPECT_EQ(keys::readOr(store, keys::sensitivity), 12);
    EXPECT_EQ(keys::readOr(store, keys::skinSelected), 0);
    for (auto k : {keys::desertUnlocked, keys::farmingUnlocked, keys::pumpkinSkin, keys::endermanSkin, keys::removeADS})
        EXPECT_EQ(keys::readOr(store, k), 0) << k.name;
    EXPECT_FALSE(store.hasKey(keys::currentLanguage.name));
}

TEST(SettingsKeys, AStoredFlagCountsAsOnOnlyWhenItIsOne) {
    vtest::EngineHarness h;
    auto& store = h.engine.settings();
    // Only exactly 1 means on: 2 and -1 are not zero but still read as off.
    for (auto [value, on] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
        store.setInt(keys::usingGamepad.name, value);
        store.setInt(keys::fpsLimit.name, value);
        EXPECT_EQ(keys::readFlag(store, keys::usingGamepad), on) << value;
        EXPECT_EQ(keys::readFlag(store, keys::fpsLimit), on) << value;
    }
}

TEST(SettingsKeys, EveryKeyIsAValidStoreKey) {
    // The store refuses to set an invalid key, so a bad name here would mean a setting that is not
    // saved.
    for (auto k : keys::all) EXPECT_TRUE(engine::SettingsStore::validKey(k.name)) << k.name;
}

}  // namespace
