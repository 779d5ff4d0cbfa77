/*
 * Checks that game state belongs to a single engine and that the settings keys give the expected
 * defaults and flag rules. The state test writes through one engine's reference, then reads a
 * second engine's state while the first is still alive. The settings tests read an engine's store
 * through readOr and readFlag, and each builds a harness of its own, so no stored value carries
 * over between them. The last test needs no engine and only checks key names.
 */
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.hpp"
#include "harness/EngineHarness.hpp"
#include "state/SettingsKeys.hpp"
#include "state/GameState.hpp"

namespace {

TEST(GameState, ANewEngineStartsAtEveryStartValueWhateverAnotherEngineWrote) {
    vtest::EngineHarness first;
    game::GameState& old = game::stateOf(first.engine);
    old.match.CharacterMovement.canMove = true;
    old.match.VantorAI.fear = 0.7f;
    old.match.GameMenu.sensitivityValue = 30;
    old.match.Dead.canStaticEffect = true;
    old.match.CharacterCamera.lookInput = {3, 4};
    old.ads.DetectButtonIsClicked.itemButtonName = "revive";
    old.ads.MonetizationManager.adsID = "changed";
    old.menu.LanguageManager.currentLanguage = 2;
    // Made after the writes and while the first engine still lives, so state kept in a shared
    // static would show up below as fear 0.7 or language 2.
    vtest::EngineHarness second;
    const game::GameState& fresh = game::stateOf(second.engine);
    EXPECT_NE(&fresh, &old);
    EXPECT_FALSE(fresh.match.CharacterMovement.canMove);
    EXPECT_EQ(fresh.match.VantorAI.fear, 0.0f);
    EXPECT_EQ(fresh.match.GameMenu.sensitivityValue, 0);
    // Fear effects are off from application start until a match creates its death handling.
    EXPECT_FALSE(fresh.match.Dead.canStaticEffect);
    EXPECT_EQ(fresh.match.CharacterCamera.lookInput, engine::Vec2(0, 0));
    EXPECT_TRUE(fresh.ads.DetectButtonIsClicked.itemButtonName.empty());
    EXPECT_EQ(fresh.menu.LanguageManager.currentLanguage, 0);
    // The start value is seven decimal digits. Which digits they are is left open.
    EXPECT_EQ(fresh.ads.MonetizationManager.adsID.size(), 7u);
    for (char c : fresh.ads.MonetizationManager.adsID) EXPECT_TRUE(c >= '0' && c <= '9');
    // And the first game keeps what it wrote.
    EXPECT_EQ(old.match.VantorAI.fear, 0.7f);
    EXPECT_EQ(old.ads.MonetizationManager.adsID, "changed");
}

TEST(SettingsKeys, AnEmptyStoreGivesTheFirstRunDefaults) {
    vtest::EngineHarness h;
    auto& store = h.engine.settings();
    EXPECT_EQ(keys::readOr(store, keys::graphics), 2);
    EXPECT_EQ(keys::readOr(store, keys::musicVolume), 4);
    EXPECT_EQ(keys::readOr(store, keys::difficulty), 1);
    EXPECT_FALSE(keys::readFlag(store, keys::fpsLimit));
    EXPECT_FALSE(keys::readFlag(store, keys::usingGamepad));
    EXPECT_EQ(keys::readOr(store, keys::sensitivity), 12);
    EXPECT_EQ(keys::readOr(store, keys::skinSelected), 0);
    for (auto k : {keys::desertUnlocked, keys::farmingUnlocked, keys::pumpkinSkin, keys::endermanSkin, keys::removeADS})
        EXPECT_EQ(keys::readOr(store, k), 0) << k.name;
    // Asks whether the key exists at all, because a read with a fallback cannot tell a stored
    // default from an absent key.
    EXPECT_FALSE(store.hasKey(keys::currentLanguage.name));
}

TEST(SettingsKeys, AStoredFlagCountsAsOnOnlyWhenItIsOne) {
    vtest::EngineHarness h;
    auto& store = h.engine.settings();
    // Rows 2 and -1 would pass a plain nonzero check, so they pin the rule to exactly 1. The first
    // element names std::pair so that the list's type can be deduced.
    for (auto [value, on] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
        store.setInt(keys::usingGamepad.name, value);
        store.setInt(keys::fpsLimit.name, value);
        EXPECT_EQ(keys::readFlag(store, keys::usingGamepad), on) << value;
        EXPECT_EQ(keys::readFlag(store, keys::fpsLimit), on) << value;
    }
}

TEST(SettingsKeys, EveryKeyIsAValidStoreKey) {
    for (auto k : keys::all) EXPECT_TRUE(engine::SettingsStore::validKey(k.name)) << k.name;
}

}  // namespace
