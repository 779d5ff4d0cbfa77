#pragma once
// The main menu on the headless game, with small stand-in map scenes so a confirmed map loads in a
// frame instead of building a whole forest.
#include <gtest/gtest.h>

#include "content/Scenes.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/MapsMenu.hpp"
#include "frontend/MenuSkinSelect.hpp"
#include "frontend/NoticePanel.hpp"
#include "harness/GameHarness.hpp"
#include "localization/LanguageManager.hpp"

namespace vtest {

inline engine::SceneTable menuAndStandInMaps() {
    auto stand = [](const char* name) { return [name](engine::Scene& s) { s.createObject(name); }; };
    return engine::SceneTable{
        {content::kMainMenu, content::kMainMenuName, content::buildMainMenu},
        {content::kForest, "", stand("Forest Stand-in")},
        {content::kDesert, "", stand("Desert Stand-in")},
        {content::kFarming, "", stand("Farming Stand-in")},
    };
}

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : h(menuAndStandInMaps()) {
        // The game's own calls, served as soon as one is ready: how the network paces plain requests
        // is tested on its own (AdPolicyTest).
        h.systems.adNetwork.setPolicy(engine::AdPolicy::everyRequest());
    }

    /// Loads the menu: its creation runs with whatever the store holds now (and, unless `firstStart`,
    /// the advertising question answered and the brightness calibrated at an earlier start).
    void open() {
        if (!firstStart && !store().hasKey("adsPersonalised")) {
            store().setInt("adsPersonalised", 0);
            store().save();
        }
        if (!firstStart && !store().hasKey("brightness")) {
            store().setInt("brightness", 5);
            store().save();
        }
        h.load(content::kMainMenu);
    }
    bool firstStart = false;

    engine::SettingsStore& store() { return h.engine.settings(); }
    game::MainMenu& main() { return *h.engine.scenes().findObjectOfType<game::MainMenu>(true); }
    game::MapsMenu& maps() { return *h.engine.scenes().findObjectOfType<game::MapsMenu>(true); }
    game::MenuSkinSelect& skins() { return *h.engine.scenes().findObjectOfType<game::MenuSkinSelect>(true); }
    game::LanguageManager& language() { return *h.engine.scenes().findObjectOfType<game::LanguageManager>(true); }
    game::NoticePanel& notice() { return *h.engine.scenes().findObjectOfType<game::NoticePanel>(true); }
    engine::SceneObject& object(const char* name) {
        auto* o = h.engine.scenes().activeScene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const char* name) { return object(name).activeInHierarchy(); }
    int sceneIndex() { return h.engine.scenes().activeScene().buildIndex(); }

    GameHarness h;
};

}  // namespace vtest
