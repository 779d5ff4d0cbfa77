/*
 * Follows a skin choice from the menu's buttons through the key "skinSelected" to the material
 * worn in a match. The menu tests press the buttons by direct calls or by touches and compare the
 * menu state, the store and the button colours. The material test needs no menu: it builds a scene
 * with the one component and changes the store under it. Further tests cover the store's preview
 * pictures across a map load, and what locked skins and maps refuse and how their cards look. Keys
 * a menu should start with are stored before open().
 */
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "frontend/MenuFixture.hpp"
#include "frontend/SkinSelected.hpp"
#include "harness/GameStateAccess.hpp"

namespace {

using vtest::MenuTest;

engine::Color32 colorOf(const engine::Image* img) { return img->color32(); }

// currentSkin is also the index of the chosen button in skinsButtons: 0 is the default skin, 1 the
// pumpkin, 2 the enderman.
TEST_F(MenuTest, AnEmptyStoreChoosesTheDefaultSkinAndDrawsItsButtonTranslucent) {
    open();
    EXPECT_EQ(vtest::menu().MenuSkinSelect.currentSkin, 0);
    EXPECT_EQ(colorOf(skins().skinsButtons[0]), game::MenuSkinSelect::kChosen);
    EXPECT_EQ(colorOf(skins().skinsButtons[1]), game::MenuSkinSelect::kOther);
    EXPECT_EQ(colorOf(skins().skinsButtons[2]), game::MenuSkinSelect::kOther);
}

TEST_F(MenuTest, ASkinPressIsWrittenAtOnceAndSavedWithTheNextSave) {
    open();
    skins().selectPumpkin();
    EXPECT_EQ(vtest::menu().MenuSkinSelect.currentSkin, 1);
    EXPECT_EQ(store().getInt("skinSelected"), 1);
    // State and store were checked before any frame ran, so the press itself must have set them.
    // The colours are checked one frame later.
    h.step();
    EXPECT_EQ(colorOf(skins().skinsButtons[1]), game::MenuSkinSelect::kChosen);
    EXPECT_EQ(colorOf(skins().skinsButtons[0]), game::MenuSkinSelect::kOther);
    EXPECT_TRUE(store().hasPendingChanges());  // no save of its own

    skins().selectEnderman();
    main().backButton();  // the options' Back saves the store
    // Reloaded before it is read, so that the 2 is tested as saved and not merely as held in
    // memory.
    store().reload();
    EXPECT_EQ(store().getInt("skinSelected"), 2);
    open();
    EXPECT_EQ(vtest::menu().MenuSkinSelect.currentSkin, 2);
}

TEST_F(MenuTest, AnUnknownChosenSkinChangesNoButtonColour) {
    open();
    // A colour no skin state uses, so that any repainting would show.
    for (auto* img : skins().skinsButtons) img->setColor(engine::Color32{10, 20, 30, 40});
    // 5 is past the three buttons. The frame must neither index the array with it nor fall back to
    // marking another button.
    vtest::menu().MenuSkinSelect.currentSkin = 5;
    h.step();
    for (auto* img : skins().skinsButtons) EXPECT_EQ(colorOf(img), (engine::Color32{10, 20, 30, 40}));
}

// What the store holds before the load, and the index of the texture the material must then carry.
struct Stored {
    int value;  // -1: no key
    int texture;
    friend std::ostream& operator<<(std::ostream& o, const Stored& s) { return o << "skinSelected " << s.value; }
};
class VantorSkin : public ::testing::TestWithParam<Stored> {};

// The component is given the same material the test holds, so what it sets can be read here
// directly. The textures are compared by pointer: three separate bitmaps, though all are one
// pixel.
TEST_P(VantorSkin, TheMaterialFollowsTheStoreEveryFrame) {
    auto material = engine::makeMaterial(engine::Vec4(1));
    std::array<engine::BitmapPtr, 3> textures{std::make_shared<engine::Bitmap>(1, 1), std::make_shared<engine::Bitmap>(1, 1),
                                              std::make_shared<engine::Bitmap>(1, 1)};
    // The builder captures the material and the textures by reference and runs at h.load(0), so
    // both are declared before the harness and outlive it.
    engine::SceneTable table{{0, "Match", [&](engine::Scene& s) {
                                  auto& skin = s.createObject("Vantor").addComponent<game::SkinSelected>();
                                  skin.vantorMaterial = material;
                                  skin.skinsTextures = textures;
                              }}};
    vtest::GameHarness h(table);
    // Written before the load, so the component's first frame already finds it. The row with -1
    // leaves the key out and expects texture 0.
    if (GetParam().value >= 0) h.engine.settings().setInt("skinSelected", GetParam().value);
    h.load(0);
    EXPECT_EQ(material->texture, textures[static_cast<std::size_t>(GetParam().texture)]);
    // Nothing is called on the component: the changed key alone must reach the material within one
    // frame. From the row with 2, for example, the texture goes from the third to the second.
    h.engine.settings().setInt("skinSelected", 1);
    h.step();
    EXPECT_EQ(material->texture, textures[1]);
}
// 7 cannot come from the game (only the skin buttons write the key); a hand-edited store gets the default.
INSTANTIATE_TEST_SUITE_P(Stored, VantorSkin,
                         ::testing::Values(Stored{-1, 0}, Stored{0, 0}, Stored{1, 1}, Stored{2, 2}, Stored{7, 0}));

}  // namespace

namespace {

// The store's previews are not kept through a match: the menu that comes back paints them again, the
// same pictures, while a match holds none of them.
TEST_F(MenuTest, TheStorePreviewsShowAgainAfterAMap) {
    // Returns owning pointers, so a result kept in a variable keeps the bitmaps alive. The first
    // call below therefore stays a temporary of its loop.
    auto previews = [this] {
        std::vector<engine::BitmapPtr> found;
        for (const auto& o : h.engine.scenes().activeScene().objects())
            if (o->name() == "Preview")
                if (auto* img = o->getComponent<engine::Image>()) found.push_back(img->sprite);
        return found;
    };
    open();
    h.step(2);  // painted after the first frame
    // The pixels are copied because the bitmaps should be gone by the time they are compared.
    std::vector<std::vector<std::uint8_t>> pixels;
    // Weak pointers watch the bitmaps without owning them. An owning one here would keep them
    // alive and the expired() check could not pass.
    std::vector<std::weak_ptr<const engine::Bitmap>> held;
    for (const engine::BitmapPtr& b : previews()) {
        ASSERT_TRUE(b && b->width > 0);
        pixels.push_back(b->rgba());
        held.push_back(b);
    }
    ASSERT_EQ(pixels.size(), 3u);
    // load() steps until the map is live, so the menu's scene has been replaced when the pointers
    // are checked.
    h.load(content::kForest);
    for (const auto& w : held) EXPECT_TRUE(w.expired()) << "a map still holds a store preview";
    open();
    h.step(2);
    const std::vector<engine::BitmapPtr> again = previews();
    ASSERT_EQ(again.size(), 3u);
    // The new bitmaps are other objects than the first, so they are compared by their pixels, in
    // the order the scene lists them.
    for (std::size_t i = 0; i < again.size(); ++i) {
        ASSERT_TRUE(again[i]) << "preview " << i << " is blank after the map";
        EXPECT_EQ(again[i]->rgba(), pixels[i]) << "preview " << i;
    }
}

}  // namespace

namespace {

// Goes through touches and not through calls such as selectPumpkin(), which takes the pumpkin even
// on an empty store, where it is still locked.
class LockedItems : public vtest::MenuTest {
protected:
    // A finger on the middle of an object's rectangle, as a player taps it.
    void tap(const char* name) {
        // The rectangle is in screen pixels: one at x = 100 and 50 wide is touched at 125. Down
        // and up share the finger id 7 and the point, with a frame between them, so they make one
        // press; 0.15 s then pass for its effects.
        auto r = object(name).getComponent<engine::Button>()->screenRect();
        h.touchDown(7, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        h.step();
        h.touchUp(7, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        h.stepSeconds(0.15);
    }
};

TEST_F(LockedItems, ALockedSkinCannotBePressedAndAnUnlockedOneCan) {
    open();
    main().storeButton();
    h.stepSeconds(0.15);
    EXPECT_TRUE(shown("Pumpkin Unlock Button"));
    tap("Pumpkin Skin Button");
    EXPECT_EQ(vtest::menu().MenuSkinSelect.currentSkin, 0);
    // The refused tap must leave no key at all, not a key holding 0.
    EXPECT_FALSE(store().hasKey("skinSelected"));

    store().setInt("pumpkinSkin", 1);  // as the watched advertisement leaves it
    // The menu is opened again after the key is written, and the unlock button is then expected to
    // be gone.
    open();
    main().storeButton();
    h.stepSeconds(0.15);
    EXPECT_FALSE(shown("Pumpkin Unlock Button"));
    tap("Pumpkin Skin Button");
    EXPECT_EQ(vtest::menu().MenuSkinSelect.currentSkin, 1);
    EXPECT_EQ(store().getInt("skinSelected"), 1);
    // Each skin has its own lock: the pumpkin's key does not free the wraith, so the choice stays
    // at 1.
    tap("Wraith Skin Button");  // still locked
    EXPECT_EQ(vtest::menu().MenuSkinSelect.currentSkin, 1);
}

TEST_F(LockedItems, ALockedMapOpensNoConfirmCardAndTheForestAlwaysDoes) {
    open();
    main().startGameButton();
    h.stepSeconds(0.15);
    tap("Desert Map Button");
    EXPECT_FALSE(shown("Confirm Map"));
    // 0 means that no map is chosen; the forest is 3. Nothing is stored in this test, so the
    // forest opens without an unlock.
    EXPECT_EQ(vtest::menu().MapsMenu.mapNumber, 0);
    tap("Forest Map Button");
    EXPECT_TRUE(shown("Confirm Map"));
    EXPECT_EQ(vtest::menu().MapsMenu.mapNumber, 3);
}

}  // namespace

namespace {

// Every skin's card names its skin, locked or not; a locked one shows a padlock beside the name.
struct CardNames {
    // Index of the language: 0 English, 1 Portuguese, 2 Spanish. It is stored as "currentLanguage"
    // before the menu opens.
    int language;
    bool unlocked;  // the pumpkin and the wraith, as their advertisements leave them
    const char* names[3];
};

class SkinCardNames : public vtest::MenuTest, public ::testing::WithParamInterface<CardNames> {
protected:
    // Walks up the parents from `o` until the scene's top. The root counts as under itself, so a
    // text on the card object would be found too.
    bool under(const engine::SceneObject* o, const engine::SceneObject* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }
};

TEST_P(SkinCardNames, EachCardShowsItsNameAndOnlyLockedOnesAPadlock) {
    const CardNames& row = GetParam();
    store().setInt("currentLanguage", row.language);
    if (row.unlocked) {
        store().setInt("pumpkinSkin", 1);
        // The wraith's card is freed by this key, whose name differs from the one on the card.
        store().setInt("endermanSkin", 1);
    }
    open();
    main().storeButton();
    h.stepSeconds(0.15);
    const char* cards[3] = {"Default Skin Button", "Pumpkin Skin Button", "Wraith Skin Button"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cards[i]);
        engine::SceneObject& card = object(cards[i]);
        ASSERT_TRUE(card.activeInHierarchy());
        // Counted rather than merely found, so a name drawn twice or a second padlock fails as
        // well.
        int named = 0, padlocks = 0;
        for (const auto& o : h.engine.scenes().activeScene().objects()) {
            // Hidden objects do not count: a padlock that exists but is switched off is the same
            // as none.
            if (!o->activeInHierarchy() || !under(o.get(), &card)) continue;
            if (auto* t = o->getComponent<engine::Text>(); t && t->text == row.names[i]) ++named;
            if (o->name() == "Lock Mark" && o->getComponent<engine::Image>()) ++padlocks;
        }
        EXPECT_EQ(named, 1) << "the card should say \"" << row.names[i] << "\" once";
        // The default skin, card 0, has no lock. With nothing unlocked the cards expect 0, 1 and 1
        // padlocks; with both unlocked, none.
        const bool locked = i > 0 && !row.unlocked;
        EXPECT_EQ(padlocks, locked ? 1 : 0);
    }
}

// The unlocked rows repeat the names of the locked ones, since a lock must not change or hide a
// name.
INSTANTIATE_TEST_SUITE_P(LanguagesAndLocks, SkinCardNames,
                         ::testing::Values(CardNames{0, false, {"DEFAULT", "PUMPKIN", "WRAITH"}},
                                           CardNames{1, false, {"PADRÃO", "ABÓBORA", "ESPECTRO"}},
                                           CardNames{2, false, {"ESTÁNDAR", "CALABAZA", "ESPECTRO"}},
                                           CardNames{0, true, {"DEFAULT", "PUMPKIN", "WRAITH"}},
                                           CardNames{2, true, {"ESTÁNDAR", "CALABAZA", "ESPECTRO"}}));

}  // namespace
