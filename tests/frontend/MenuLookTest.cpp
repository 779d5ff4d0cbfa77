// What the menu shows of its state in its pictures: the maps' pictures and padlocks, the map being
// loaded behind the bar, switches that read on or off by their drawing, the title's lettering.
#include <set>
#include <string_view>

#include "content/menu/MenuArt.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Toggle.hpp"
#include "frontend/MenuFixture.hpp"
#include "harness/GameStateAccess.hpp"

namespace {

using vtest::MenuTest;

// Looks at direct children only and returns the first match, or null. The map cards use the same
// child names, so a search of the whole scene could not tell whose picture or padlock it had
// found.
engine::SceneObject* childNamed(engine::SceneObject& parent, std::string_view name) {
    for (engine::Transform* t : parent.transform().children())
        if (t->object().name() == name) return &t->object();
    return nullptr;
}

struct Unlocks {
    bool desert, farm;
};

class MapCards : public MenuTest, public ::testing::WithParamInterface<Unlocks> {};

TEST_P(MapCards, EachCardShowsItsOwnMapAndAPadlockExactlyWhileTheMapIsLocked) {
    // A key is written only for an unlocked map, so a locked one is tested with its key absent, as
    // in a fresh store. Both writes come before open() so that the menu is created with them.
    if (GetParam().desert) store().setInt("desertUnlocked", 1);
    if (GetParam().farm) store().setInt("farmingUnlocked", 1);
    open();
    main().startGameButton();
    h.stepSeconds(0.15);
    const struct {
        const char* card;
        bool locked;
    } rows[] = {{"Forest Map Button", false}, {"Desert Map Button", !GetParam().desert}, {"Farming Map Button", !GetParam().farm}};
    // Holds bitmap addresses, not contents: three entries at the end mean that each card has a
    // bitmap object of its own.
    std::set<const engine::Bitmap*> pictures;
    for (const auto& row : rows) {
        engine::SceneObject& card = object(row.card);
        engine::SceneObject* picture = childNamed(card, "Picture");
        ASSERT_NE(picture, nullptr) << row.card;
        const auto* image = picture->getComponent<engine::Image>();
        ASSERT_NE(image->sprite, nullptr) << row.card << " has no picture once the menu is up";
        pictures.insert(image->sprite.get());
        EXPECT_GT(image->color.a, 0.0f) << row.card << "'s picture is not drawn";
        EXPECT_EQ(card.getComponent<engine::Button>()->interactable(), !row.locked) << row.card;
        engine::SceneObject* lock = childNamed(card, "Lock Mark");
        // A card may do without a padlock object, but only if its map is open; where the object
        // exists, its visibility must match the lock.
        if (!lock) {
            EXPECT_FALSE(row.locked) << row.card << " is locked and shows no padlock";
            continue;
        }
        EXPECT_EQ(lock->activeInHierarchy(), row.locked) << row.card;
    }
    EXPECT_EQ(pictures.size(), 3u) << "two maps share a picture";
}

INSTANTIATE_TEST_SUITE_P(Unlocked, MapCards,
                         ::testing::Values(Unlocks{false, false}, Unlocks{true, false}, Unlocks{false, true}, Unlocks{true, true}));

struct Chosen {
    // A pointer to the button's handler, so one test body can press a different map in each row;
    // buildIndex is the scene that press should lead to.
    void (game::MapsMenu::*press)();
    int buildIndex;
};

class LoadingPanel : public MenuTest, public ::testing::WithParamInterface<Chosen> {};

TEST_P(LoadingPanel, ShowsTheChosenMapBehindItsBar) {
    store().setInt("desertUnlocked", 1);
    store().setInt("farmingUnlocked", 1);
    // With no interstitial ready, YES goes straight on to the loading panel.
    h.systems.adNetwork.setReady(false);
    open();
    main().startGameButton();
    h.stepSeconds(0.11);
    // The forest first, then the map chosen: the panel shows the last one, as the load does.
    maps().forestMapButton();
    // Lets the forest's confirm card settle before the second choice. In the forest row the same
    // button is simply pressed twice.
    h.stepSeconds(0.11);
    (maps().*GetParam().press)();
    h.stepSeconds(0.11);
    maps().yesButton();
    // One step only: the first run brings up the loading panel, and about a tenth of a second
    // later the map's scene would replace the menu and take the panel with it.
    h.step();
    ASSERT_TRUE(shown("Loading Panel"));
    const auto* picture = object("Loading Picture").getComponent<engine::Image>();
    // Compares the shared bitmap itself, not its pixels. Two null pointers would also be equal,
    // hence the separate null check that follows.
    EXPECT_EQ(picture->sprite, content::menu::mapPictureForScene(GetParam().buildIndex));
    EXPECT_NE(picture->sprite, nullptr);
    EXPECT_GT(picture->color.a, 0.0f) << "the picture is there but not drawn";
}

INSTANTIATE_TEST_SUITE_P(Maps, LoadingPanel,
                         ::testing::Values(Chosen{&game::MapsMenu::forestMapButton, content::kForest},
                                           Chosen{&game::MapsMenu::desertMapButton, content::kDesert},
                                           Chosen{&game::MapsMenu::farmingMapButton, content::kFarming}));

using Switches = MenuTest;

// The share of a picture's pixels, in the middle quarter of its area, that are drawn at all.
float inkInMiddle(const engine::Bitmap& b) {
    // The window runs from 3/8 to 5/8 of each side: in a 64 by 64 picture, columns and rows 24 to
    // 39, or 256 pixels. Sides of 4 pixels or more are needed to be sure it holds a pixel, since
    // the count is the divisor.
    int drawn = 0, all = 0;
    for (int y = b.height * 3 / 8; y < b.height * 5 / 8; ++y)
        for (int x = b.width * 3 / 8; x < b.width * 5 / 8; ++x, ++all) drawn += b.pixel(x, y)[3] > 128 ? 1 : 0;
    return static_cast<float>(drawn) / static_cast<float>(all);
}

TEST_F(Switches, AreHollowWhileOffAndMarkedWhileOn) {
    open();
    main().optionsButton();
    h.stepSeconds(0.15);
    for (const char* name : {"FPS Limit Toggle", "Gamepad Toggle"}) {
        auto* toggle = object(name).getComponent<engine::Toggle>();
        ASSERT_NE(toggle, nullptr);
        // Counts this toggle's quads in the last frame's draw list, matching the top-left corner
        // exactly and then the bitmap. The box and the mark must therefore be drawn from the same
        // corner, and a step is needed after each change before the counts mean anything.
        const auto boxAt = [&] {
            const engine::PixelRect r = toggle->screenRect();
            int boxes = 0, marks = 0;
            for (const auto& c : h.engine.uiDrawList.commands) {
                if (c.kind != engine::UiDrawCommand::Kind::Quad || c.rect.x != r.x || c.rect.y != r.y) continue;
                if (c.bitmap == toggle->boxSprite) ++boxes;
                if (c.bitmap == toggle->markSprite) ++marks;
            }
            return std::pair(boxes, marks);
        };
        ASSERT_NE(toggle->boxSprite, nullptr);
        ASSERT_NE(toggle->markSprite, nullptr);
        // Off: the box alone, and its middle is empty.
        toggle->setIsOn(false);
        h.step();
        EXPECT_EQ(boxAt(), std::pair(1, 0)) << name;
        // On a 64 by 64 box, at most 2 of the 256 sampled pixels may be drawn.
        EXPECT_LT(inkInMiddle(*toggle->boxSprite), 0.01f) << name << "'s box is filled while off";
        // On: the same box with the mark over it, and the mark fills its middle.
        toggle->setIsOn(true);
        h.step();
        EXPECT_EQ(boxAt(), std::pair(1, 1)) << name;
        // On the same size, at least 52 of the 256 must be drawn, so a thin outline or a small dot
        // would not pass as a mark.
        EXPECT_GT(inkInMiddle(*toggle->markSprite), 0.2f) << name << "'s mark leaves the box looking empty";
    }
}

using Title = MenuTest;

TEST_F(Title, IsLetteringFromTheFontsOutlinesInThePlainTitlesPlace) {
    open();
    h.stepSeconds(0.1);
    // The picture must exist, be drawn with some opacity and have the plain title hidden, or the
    // word would appear twice or not at all.
    const auto* lettering = object("Title Lettering").getComponent<engine::Image>();
    ASSERT_NE(lettering->sprite, nullptr) << "no lettering with the font at hand";
    EXPECT_GT(lettering->color.a, 0.0f);
    EXPECT_FALSE(shown("Title")) << "the plain title shows through the lettering";

    // Its ink lies on the word's glyphs: compare with the plain glyphs rasterised the same size.
    const engine::Font* font = h.systems.renderer.font();
    ASSERT_NE(font, nullptr);
    // Paints the word afresh so its pixels can be measured apart from the scene; letteringSize()
    // must predict the painted size exactly, since its baseline is used to divide the rows below.
    const content::menu::Lettering plain = content::menu::paintLettering(font, "VANTOR", content::menu::kTitlePixels);
    ASSERT_NE(plain.picture, nullptr);
    const engine::Bitmap& b = *plain.picture;
    const content::menu::LetteringSize size = content::menu::letteringSize(*font, "VANTOR", content::menu::kTitlePixels);
    EXPECT_EQ(b.width, size.width);
    EXPECT_EQ(b.height, size.height);
    // Above the baseline: ink in the word's band; below the font's descent: only the drips, thin.
    int inkAbove = 0, inkBelow = 0, rowsBelow = 0;
    // Rows count downwards and a descent below the baseline is negative: baseline 100 and descent
    // -20 give 122, so counting starts at row 123. The 2 extra rows keep soft glyph edges out of
    // the count.
    const int descentRow = static_cast<int>(size.baseline - font->descent(content::menu::kTitlePixels)) + 2;
    for (int y = 0; y < b.height; ++y) {
        int row = 0;
        // Only nearly opaque pixels count, so faint edges and soft shading add nothing to either
        // total.
        for (int x = 0; x < b.width; ++x) row += b.pixel(x, y)[3] > 200 ? 1 : 0;
        if (y < static_cast<int>(size.baseline)) inkAbove += row;
        if (y > descentRow) {
            inkBelow += row;
            rowsBelow += row > 0 ? 1 : 0;
        }
    }
    // Asks for more than 20 solid pixels per column on average, which a few stray marks could not
    // reach.
    EXPECT_GT(inkAbove, b.width * 20) << "the word is missing";
    EXPECT_GT(rowsBelow, 4) << "no runs below the letters";
    // Rows between the baseline and descentRow belong to neither total, so this weighs the runs
    // alone against the word: with 10000 pixels above, fewer than 2000 may lie below.
    EXPECT_LT(inkBelow, inkAbove / 5) << "the runs below outweigh the word";
}

}  // namespace
