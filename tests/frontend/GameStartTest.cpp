// The way a player goes from starting the app to a match, through the real scenes and the menu's own
// buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/Scenes.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "harness/GameHarness.hpp"
#include "harness/GameStateAccess.hpp"

namespace {

void press(vtest::GameHarness& h, const char* name) {
    auto* o = h.engine.scenes().activeScene().find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name << " is not on screen";
    o->getComponent<engine::Button>()->click();
    h.stepSeconds(0.15);
}

std::string textOf(vtest::GameHarness& h, const char* object) {
    auto* o = h.engine.scenes().activeScene().find(object);
    if (!o) return "(no " + std::string(object) + ")";
    auto* t = o->getComponentInChildren<engine::Text>();
    return t ? t->text : "(no text)";
}

TEST(GameStart, TheAppOpensOnTheMenuAndASpanishPlayerReachesTheForestInSpanish) {
    vtest::GameHarness h;
    h.platform.language = "es-AR";  // a first start: the device decides
    h.load(content::kStartScene);
    ASSERT_EQ(h.engine.scenes().activeScene().name(), content::kMainMenuName);
    EXPECT_EQ(textOf(h, "Start Game Button"), "EMPEZAR JUEGO");

    press(h, "Start Game Button");
    press(h, "Forest Map Button");
    EXPECT_EQ(textOf(h, "Confirm Title"), "EMPEZAR MAPA BOSQUE");
    press(h, "Yes Button");
    // The forest is built a step a frame while the menu goes on drawing: its bar climbs with the load.
    auto* bar = h.engine.scenes().activeScene().find("Loading Bar")->getComponent<engine::Slider>();
    std::vector<float> seen;
    while (h.engine.scenes().activeScene().buildIndex() == content::kMainMenu && seen.size() < 200) {
        ASSERT_TRUE(h.engine.scenes().activeScene().find("Loading Panel")->activeInHierarchy());
        seen.push_back(bar->value());
        h.step();
    }
    ASSERT_EQ(h.engine.scenes().activeScene().buildIndex(), content::kForest);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << ::testing::PrintToString(seen);
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](float v) { return v > 0.0f && v < 1.0f; }), 3)
        << ::testing::PrintToString(seen);
    EXPECT_EQ(textOf(h, "Continue Button"), "SEGUIR");
    EXPECT_EQ(textOf(h, "Main Menu Button"), "MENÚ PRINCIPAL");
    EXPECT_EQ(textOf(h, "Collect Pages Hint"), "RECOGER SEIS PÁGINAS PARA GANAR EL JUEGO");
    // Nothing was stored: the choice is the device's until the options' Back keeps it.
    EXPECT_FALSE(h.engine.settings().hasKey("currentLanguage"));
}

}  // namespace
