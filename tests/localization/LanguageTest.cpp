/*
 * Checks which language the menu and the match speak and where the choice comes from. In the menu
 * the stored key "currentLanguage" goes before the device's language, and a button changes the
 * texts at once while Back does the saving. The match tests set the language in the menu state,
 * then load a scene whose builder and behaviours read it from there. Expected texts mostly come
 * from loc::text, so those tests check that a label shows its row; a few titles and one word are
 * spelled out.
 */
#include <ostream>
#include "content/match/MatchComposer.hpp"
#include "content/prefabs/MatchHud.hpp"
#include "content/prefabs/MatchLanguage.hpp"
#include "content/prefabs/PageSprites.hpp"
#include "content/prefabs/PauseMenu.hpp"
#include "content/render/PagePictures.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "frontend/MenuFixture.hpp"
#include "localization/GameLanguage.hpp"
#include "localization/PagesTranslate.hpp"
#include "harness/GameStateAccess.hpp"

namespace {

using vtest::MenuTest;

constexpr engine::Color32 kWhite{255, 255, 255, 255};

// Turns a colour of floats into bytes for comparison, rounding to the nearest: 0.5 gives 127.5 +
// 0.5 = 128. The parts must lie between 0 and 1, as nothing is clamped.
engine::Color32 bytes(engine::Vec4 c) {
    auto b = [](float v) { return static_cast<unsigned char>(v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Shared check of a whole menu. The order of its button array matters: the position of a button is
// the number of its language.
class Languages : public MenuTest {
protected:
    // Every menu text is its row in `lang`; the chosen language button is coloured, the others white.
    void expectMenuIn(int lang) {
        for (const auto& l : language().labels)
            EXPECT_EQ(l.text->text, loc::text(l.id, lang)) << "text " << static_cast<int>(l.id);
        engine::Text* buttons[] = {language().englishLabel, language().portugueseLabel, language().spanishLabel};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bytes(buttons[i]->color),
                      i == lang ? game::LanguageManager::kChosenColor : kWhite)
                << "button " << i;
    }
};

// The tag a device reports, and the number of the language a first start should take from it.
struct Device {
    const char* tag;
    int language;
    friend std::ostream& operator<<(std::ostream& o, const Device& d) { return o << "device \"" << d.tag << "\""; }
};
class DeviceLanguage : public Languages, public ::testing::WithParamInterface<Device> {};

TEST_P(DeviceLanguage, AFirstStartFollowsTheDeviceAndStoresNothing) {
    // Set before open(), as the first start asks the device while the menu comes up.
    h.platform.language = GetParam().tag;
    open();
    EXPECT_EQ(vtest::menu().LanguageManager.currentLanguage, GetParam().language);
    EXPECT_EQ(vtest::menu().LanguageManager.mainLanguage, GetParam().tag);
    expectMenuIn(GetParam().language);
    // Following the device is not a choice of the player's: with no key stored, a later change of
    // the device's language can still be followed.
    EXPECT_FALSE(store().hasKey("currentLanguage"));
}
// The tags carry a region besides the language. French is not among the game's languages and the
// empty tag names none, so both give English, 0.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceLanguage,
                         ::testing::Values(Device{"pt-BR", 1}, Device{"es-ES", 2}, Device{"fr-FR", 0},
                                           Device{"en-GB", 0}, Device{"", 0}));

TEST_F(Languages, AStoredChoiceBeatsTheDevice) {
    h.platform.language = "pt-BR";
    // The device says Portuguese, 1, and the store Spanish, 2, so the result shows which of the
    // two was used.
    store().setInt("currentLanguage", 2);
    open();
    EXPECT_EQ(vtest::menu().LanguageManager.currentLanguage, 2);
    EXPECT_TRUE(vtest::menu().LanguageManager.mainLanguage.empty());  // the device was not asked
    expectMenuIn(2);
}

TEST_F(Languages, TheSpanishButtonSwitchesEveryTextAtOnceButStoresOnlyThroughBack) {
    open();
    expectMenuIn(0);
    language().selectSpanish();
    expectMenuIn(2);  // in the same call, not a frame later
    EXPECT_FALSE(store().hasKey("currentLanguage"));
    main().backButton();
    // Reloaded so that the value is tested as saved by Back and not as held in memory.
    store().reload();
    EXPECT_EQ(store().getInt("currentLanguage"), 2);
}

// A language, a map number and the exact title the confirm card must then show.
struct Title {
    int language;
    int map;
    const char* text;
    friend std::ostream& operator<<(std::ostream& o, const Title& t) { return o << t.text; }
};
class ConfirmTitle : public Languages, public ::testing::WithParamInterface<Title> {};

TEST_P(ConfirmTitle, NamesTheChosenMapOrKeepsItsSceneText) {
    store().setInt("currentLanguage", GetParam().language);
    open();
    // Set directly in the state, without tapping a map; the frame after it lets the title follow.
    vtest::menu().MapsMenu.mapNumber = GetParam().map;
    h.step();
    EXPECT_EQ(language().confirmTitle->text, GetParam().text);
}
// 3 is the forest, 4 the desert and 5 the farm. 0 is no map and 7 is unknown: both keep the
// scene's own "START", even when Spanish is chosen.
INSTANTIATE_TEST_SUITE_P(Maps, ConfirmTitle,
                         ::testing::Values(Title{0, 4, "START DESERT MAP"}, Title{0, 3, "START FOREST MAP"},
                                           Title{1, 5, "INICIAR MAPA FAZENDA"}, Title{2, 4, "EMPEZAR MAPA DESIERTO"},
                                           Title{0, 0, "START"}, Title{2, 7, "START"}));

// The languages are 0 to 2, so 3 has no row of texts. The menu must then leave its labels alone
// and not read past the table.
TEST_F(Languages, AStoredIndexOfThreeKeepsEverySceneText) {
    store().setInt("currentLanguage", 3);
    open();
    // Taken after open() and compared three frames later, so the test shows that no frame rewrites
    // a text.
    std::vector<std::pair<std::string, engine::Vec4>> before;
    for (const auto& l : language().labels) before.push_back({l.text->text, l.text->color});
    const engine::Vec4 buttonColour = language().spanishLabel->color;
    h.step(3);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(language().labels[i].text->text, before[i].first);
    EXPECT_EQ(language().spanishLabel->color, buttonColour);
    // No language is in force, so the Spanish button must not be marked as the chosen one.
    EXPECT_NE(bytes(buttonColour), game::LanguageManager::kChosenColor);
}

// A match's screens on a small scene: the HUD, the pause menu, six pages and the two language behaviours.
struct MatchScreens {
    content::MatchHud hud;
    content::PauseMenu pause;
    std::array<engine::SceneObject*, 6> pages{};
};

class MatchLanguage : public ::testing::TestWithParam<int> {};

TEST_P(MatchLanguage, TextsAndPagePicturesFollowTheMenuChoice) {
    const int lang = GetParam();
    MatchScreens m;
    // Stands on all six pages at first. Pictures are compared by pointer, so a page that still has
    // this very bitmap was not given another.
    auto blank = std::make_shared<engine::Bitmap>(4, 4);
    engine::SceneTable table{{0, "Match", [&](engine::Scene& s) {
                                  m.hud = content::makeMatchHud(s);
                                  m.pause = content::makePauseMenu(s, nullptr);
                                  auto& translate = s.createObject("Pages").addComponent<game::PagesTranslate>(vtest::menu());
                                  for (std::size_t i = 0; i < 6; ++i) {
                                      m.pages[i] = &s.createObject("Page");
                                      m.pages[i]->addComponent<engine::SpriteRenderer>(blank, engine::Vec2(0.4f, 0.5f));
                                      translate.pages[i] = m.pages[i];
                                  }
                                  // Runs inside the builder, so the language must already be set
                                  // when the load begins.
                                  content::givePagePictures(translate, vtest::menu().LanguageManager.currentLanguage);
                                  // Carries just the HUD and the pause menu; its other members
                                  // keep their start values, and addMatchLanguage has to manage
                                  // with those.
                                  content::MatchRig rig;
                                  rig.player.hud = m.hud;
                                  rig.player.pause = m.pause;
                                  content::addMatchLanguage(s, rig);
                              }}};
    vtest::GameHarness h(table);
    // After the harness, since this state belongs to the engine it creates, and before the load,
    // since the builder reads it.
    vtest::menu().LanguageManager.currentLanguage = lang;
    h.load(0);
    // For 3 the expected texts are the English ones the scene was built with, so leaving them
    // untouched is the right result.
    const int shownIn = loc::isLanguage(lang) ? lang : loc::kEnglish;  // the scene's texts are English
    using enum loc::TextId;
    EXPECT_EQ(m.pause.continueCaption->text, loc::text(Continue, shownIn));
    EXPECT_EQ(m.pause.mainMenuCaption->text, loc::text(PauseMainMenu, shownIn));
    EXPECT_EQ(m.pause.sensitivityCaption->text, loc::text(Sensitivity, shownIn));
    EXPECT_EQ(m.pause.drawDistanceCaption->text, loc::text(DrawDistance, shownIn));
    EXPECT_EQ(m.hud.collectPagesHint->text, loc::text(CollectPagesHint, shownIn));
    for (int i = 0; i < 6; ++i) {
        const auto& shownPicture = m.pages[static_cast<std::size_t>(i)]->getComponent<engine::SpriteRenderer>()->bitmap();
        // With a real language each page shows its own picture for that language; with 3 it keeps
        // the blank one.
        if (loc::isLanguage(lang))
            EXPECT_EQ(shownPicture, content::pagePicture(lang, i)) << "page " << i;
        else
            EXPECT_EQ(shownPicture, blank) << "page " << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Languages, MatchLanguage, ::testing::Values(0, 1, 2, 3));

// The match as the composer builds it for every map: each text of its screens, the revive offer and
// the all-pages notice among them (hidden until their moment), reads the menu's language, and no label
// is left in English.
class ComposedMatchLanguage : public ::testing::TestWithParam<int> {};

TEST_P(ComposedMatchLanguage, EveryTextOfItsScreensSpeaksTheMenuLanguage) {
    const int lang = GetParam();
    content::MatchRig rig;
    vtest::GameHarness h(engine::SceneTable{{3, "Match", [&rig](engine::Scene& s) {
                                                 // Static, so the layout outlives the builder call;
                                                 // it is default-made, as the texts do not depend on
                                                 // a map's contents.
                                                 static const content::MapLayout layout;
                                                 rig = content::makeMatch(s, layout);
                                             }}});
    // The order is the same as above: harness, language, load.
    vtest::menu().LanguageManager.currentLanguage = lang;
    h.load(3);
    using enum loc::TextId;
    // Listed after the load because the builder fills the rig then; before it these pointers would
    // not yet lead to the match's labels.
    const std::pair<engine::Text*, loc::TextId> shown[] = {
        {rig.player.hud.collectPagesHint, CollectPagesHint},
        {rig.allPagesNotice, AllPagesCollected},
        {rig.player.pause.sensitivityCaption, Sensitivity},
        {rig.player.pause.drawDistanceCaption, DrawDistance},
        {rig.player.pause.mainMenuCaption, PauseMainMenu},
        {rig.player.pause.continueCaption, Continue},
        {rig.reviveTitle, YouAreDead},
        {rig.reviveMainMenuCaption, ReviveMainMenu},
        {rig.reviveButtonCaption, Revive},
        {rig.reviveLoadingCaption, AdLoading},
    };
    for (auto [label, id] : shown) {
        // Stops the test before a label that was not built is dereferenced in the next line.
        ASSERT_NE(label, nullptr) << "text " << static_cast<int>(id);
        EXPECT_EQ(label->text, loc::text(id, lang)) << "text " << static_cast<int>(id);
    }
    // In English the search below would find the correct texts themselves and fail. For the other
    // languages it relies on each listed text differing from its English row; a word spelled alike
    // in both would be reported.
    if (lang == loc::kEnglish) return;
    // Whatever else the match shows: no label still reads one of these texts in English.
    for (const auto& object : h.engine.scenes().activeScene().objects())
        for (const auto* label : object->getComponents<engine::Text>())
            for (auto [unused, id] : shown)
                EXPECT_NE(label->text, loc::text(id, loc::kEnglish)) << "\"" << object->name() << "\" is English";
}
INSTANTIATE_TEST_SUITE_P(Languages, ComposedMatchLanguage, ::testing::Values(0, 1, 2));

// Spells the word out, because the tests above compare labels with the table and would accept any
// word that stood in it.
TEST(MatchLanguage, ASpanishMatchSaysSeguir) {
    EXPECT_EQ(loc::text(loc::TextId::Continue, loc::kSpanish), "SEGUIR");
}

}  // namespace
