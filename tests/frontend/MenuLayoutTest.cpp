// The menu laid out on real phone shapes, in every language: every control inside the safe area, big
// enough for a thumb, clear of its neighbours, and every text on one line inside its box.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "content/menu/MenuPanels.hpp"
#include "content/ui/UiKit.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "frontend/AdConsent.hpp"
#include "frontend/MenuFixture.hpp"
#include "frontend/MoreOptions.hpp"
#include "localization/TextTable.hpp"

namespace {

struct Screen {
    const char* name;
    int width, height;
    float notch;   // left inset of the safe area, pixels
    float bottom;  // bottom inset (the home bar), pixels
};
struct Layout {
    Screen screen;
    int language;
    bool banner = false;  // the banner up (once an end screen asked for it, it stays)
    friend std::ostream& operator<<(std::ostream& o, const Layout& l) {
        return o << l.screen.name << " language " << l.language << (l.banner ? " under the banner" : "");
    }
};

std::string layoutName(const ::testing::TestParamInfo<Layout>& row) {
    return std::string(row.param.screen.name) + "_language" + std::to_string(row.param.language) +
           (row.param.banner ? "_banner" : "");
}

// Half a pixel of tolerance on each side keeps rounding in the canvas scaling from failing a
// control that sits exactly on the edge.
bool inside(const engine::PixelRect& r, const engine::PixelRect& area) {
    const float e = 0.5f;
    return r.x >= area.x - e && r.y >= area.y - e && r.x + r.width <= area.x + area.width + e &&
           r.y + r.height <= area.y + area.height + e;
}
// Rectangles count as overlapping only when they share more than one pixel on both axes. With a
// from 0 to 100, a neighbour starting at 99 is still clear of it and one starting at 98 is not.
bool overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
}
engine::PixelRect unite(const engine::PixelRect& a, const engine::PixelRect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
// Walks up the parents, so the root counts as being under itself; a chain that ends without
// meeting the root gives false.
bool under(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

class MenuLayout : public vtest::MenuTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(MenuLayout, EveryPanelFitsTheScreenAndTheThumb) {
    const Screen& screen = GetParam().screen;
    h.platform.width = screen.width;
    h.platform.height = screen.height;
    h.platform.safeLeft = screen.notch;
    h.platform.safeBottom = screen.bottom;
    store().setInt("currentLanguage", GetParam().language);
    open();
    if (GetParam().banner) h.systems.adNetwork.showBanner("1234567");
    h.step();
    // Under the banner the interface's area ends where the banner begins.
    const engine::PixelRect safe = h.engine.interfaceArea();
    const engine::PixelRect banner = GetParam().banner ? h.systems.adNetwork.bannerRect() : engine::PixelRect{};
    if (GetParam().banner) {
        EXPECT_LE(safe.y + safe.height, banner.y + 0.5f);
        EXPECT_GT(safe.height, h.platform.safeArea().height * 0.8f);
    }
    // The interface kit's thumb, 9 mm on a 6-inch phone, on a canvas that scales with the safe area's height
    // (with its width on screens narrower than 16:9, whose pixels are that much larger).
    const float scale = std::min(safe.height / content::ui::kReferenceSize.y, safe.width / 1920.0f);
    const float thumb = content::ui::kMinTouchSize * scale - 1.0f;
    // The face a button shows, which is what a finger aims at: 44 CSS pixels on the page 390 tall.
    const float face = content::ui::kMinFaceHeight * scale - 1.0f;

    struct State {
        const char* panel;
        std::function<void()> reach;
    };
    const State states[] = {
        {"Main Panel", [] {}},
        {"Options Panel", [&] { main().optionsButton(); }},
        {"More Panel", [&] {
             main().optionsButton();
             h.stepSeconds(0.2);
             h.engine.scenes().findObjectOfType<game::MoreOptions>(true)->moreButton();
         }},
        {"Map Panel", [&] { main().startGameButton(); }},
        {"Confirm Map", [&] {
             main().startGameButton();
             maps().desertMapButton();
         }},
        {"Store Panel", [&] { main().storeButton(); }},
        {"Notice Panel", [&] { notice().showNotice(); }},
        {"Consent Panel", [&] { h.engine.scenes().findObjectOfType<game::AdConsent>(true)->open(); }},
        {"Brightness Panel", [&] { content::menu::openPanel(h.engine.scenes(), "brightness"); }},
        // Held: the stand-in maps would load within the tenth of a second.
        {"Loading Panel", [&] { content::menu::openPanel(h.engine.scenes(), "loading", content::menu::LoadShot::Held); }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.panel);
        open();
        state.reach();
        h.stepSeconds(0.2);
        engine::SceneObject& root = object(state.panel);
        ASSERT_TRUE(root.activeInHierarchy());
        EXPECT_FALSE(shown("Turn Sideways Notice")) << "a window held sideways gets the menu itself";
        struct Control {
            std::string name;
            engine::PixelRect rect;
        };
        std::vector<Control> controls;
        for (const auto& o : h.engine.scenes().activeScene().objects()) {
            if (!o->activeInHierarchy() || !under(o.get(), &root)) continue;
            engine::PixelRect r{};
            if (auto* b = o->getComponent<engine::Button>()) {
                r = b->screenRect();
                const engine::SceneObject& shown = b->targetImage ? b->targetImage->object() : *o;
                EXPECT_GE(engine::layoutOf(shown).rect.height, face) << o->name() << " shows too short a face";
            }
            else if (auto* s = o->getComponent<engine::Slider>()) r = unite(s->screenRect(), s->handleRect());
            else if (auto* t = o->getComponent<engine::Toggle>()) r = t->screenRect();
            else continue;
            controls.push_back({o->name(), r});
        }
        ASSERT_FALSE(controls.empty());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& c = controls[i];
            EXPECT_TRUE(inside(c.rect, safe)) << c.name << " leaves the safe area";
            EXPECT_FALSE(overlap(c.rect, banner)) << c.name << " is under the banner";
            EXPECT_GE(std::min(c.rect.width, c.rect.height), thumb) << c.name << " is too small for a thumb";
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(c.rect, controls[j].rect)) << c.name << " overlaps " << controls[j].name;
        }
        for (const auto& o : h.engine.scenes().activeScene().objects()) {
            auto* t = o->getComponent<engine::Text>();
            if (!t || !o->activeInHierarchy() || !under(o.get(), &root) || t->text.empty()) continue;
            const auto layout = engine::layoutOf(*o);
            const float px = t->fontSize * layout.pixelsPerUnit().y;
            EXPECT_LE(h.systems.renderer.measureText(t->text, px), layout.rect.width + 0.5f)
                << "\"" << t->text << "\" does not fit on one line in " << o->name();
            EXPECT_TRUE(inside(layout.rect, safe)) << "\"" << t->text << "\" leaves the safe area";
        }
    }
}

// The last two are the browser's phone pages at one device pixel per CSS pixel: the fewest pixels a
// text must fit in.
const Screen kScreens[] = {{"Wide16x9", 1920, 1080, 0, 0}, {"Tall20x9Notch", 2400, 1080, 96, 40}, {"Small16x9", 1280, 720, 0, 0},
                           {"Page844x390", 844, 390, 0, 0}, {"Page915x412", 915, 412, 0, 0},
                           {"Tablet4x3", 1024, 768, 0, 0}, {"Desktop16x10", 1280, 800, 0, 0}, {"Ultra21x9", 2520, 1080, 0, 0}};
INSTANTIATE_TEST_SUITE_P(Phones, MenuLayout,
                         ::testing::Values(Layout{kScreens[0], 0}, Layout{kScreens[0], 1}, Layout{kScreens[0], 2},
                                           Layout{kScreens[1], 0}, Layout{kScreens[1], 1}, Layout{kScreens[1], 2},
                                           Layout{kScreens[2], 1}, Layout{kScreens[3], 0}, Layout{kScreens[3], 1},
                                           Layout{kScreens[3], 2}, Layout{kScreens[4], 1}, Layout{kScreens[4], 2},
                                           Layout{kScreens[5], 0}, Layout{kScreens[5], 1}, Layout{kScreens[5], 2},
                                           Layout{kScreens[6], 2}, Layout{kScreens[7], 0}, Layout{kScreens[7], 1},
                                           Layout{kScreens[0], 0, true}, Layout{kScreens[1], 1, true},
                                           Layout{kScreens[2], 2, true}, Layout{kScreens[3], 1, true},
                                           Layout{kScreens[3], 2, true}, Layout{kScreens[4], 0, true},
                                           Layout{kScreens[5], 1, true}, Layout{kScreens[6], 2, true},
                                           Layout{kScreens[7], 0, true}),
                         layoutName);

// Windows narrower than 4:3, down to 9:21: the menu is not laid out for them. The notice covers it whole,
// its text inside the window, a tap where a menu button lies reaches nothing, and widening the window
// brings the menu back.
class NarrowWindow : public vtest::MenuTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(NarrowWindow, ShowsTheTurnSidewaysNoticeOverTheWholeMenu) {
    const Screen& screen = GetParam().screen;
    h.platform.width = screen.width;
    h.platform.height = screen.height;
    store().setInt("currentLanguage", GetParam().language);
    open();
    h.step();
    ASSERT_NE(h.engine.scenes().activeScene().find("Turn Sideways Notice"), nullptr) << "no notice for a narrow window";
    ASSERT_TRUE(shown("Turn Sideways Notice"));
    const engine::PixelRect window{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const engine::PixelRect cover = engine::layoutOf(object("Turn Sideways Notice")).rect;
    EXPECT_TRUE(inside(window, cover)) << "the notice leaves part of the menu uncovered";
    engine::SceneObject& text = object("Turn Sideways Text");
    const auto* t = text.getComponent<engine::Text>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, loc::text(loc::TextId::TurnSideways, GetParam().language));
    const auto layout = engine::layoutOf(text);
    EXPECT_TRUE(inside(layout.rect, window)) << "the notice's text leaves the window";
    // Word-wrapped into its box: no single word wider than the box, and no more lines than it holds.
    const float px = t->fontSize * layout.pixelsPerUnit().y;
    EXPECT_GE(px, 12.0f) << "too small to read";
    EXPECT_LE(h.systems.renderer.measureText(t->text, px), layout.rect.width * 3.0f) << "more than three lines";

    const engine::PixelRect start = object("Start Game Button").getComponent<engine::Button>()->screenRect();
    h.touchDown(9, start.x + start.width * 0.5f, start.y + start.height * 0.5f);
    h.step();
    h.touchUp(9, start.x + start.width * 0.5f, start.y + start.height * 0.5f);
    h.stepSeconds(0.3);
    EXPECT_TRUE(shown("Main Panel")) << "a tap through the notice opened a panel";
    EXPECT_FALSE(shown("Map Panel"));

    h.platform.width = screen.height * 16 / 9;
    h.stepSeconds(0.05);
    EXPECT_FALSE(shown("Turn Sideways Notice")) << "the menu stays covered in a window held sideways";
}

const Screen kNarrow[] = {{"Desktop390x700", 390, 700, 0, 0}, {"Upright9x21", 1080, 2520, 0, 0},
                          {"Square", 1000, 1000, 0, 0}, {"JustUnder4x3", 1020, 768, 0, 0}};
INSTANTIATE_TEST_SUITE_P(Upright, NarrowWindow,
                         ::testing::Values(Layout{kNarrow[0], 0}, Layout{kNarrow[0], 1}, Layout{kNarrow[0], 2},
                                           Layout{kNarrow[1], 2}, Layout{kNarrow[2], 1}, Layout{kNarrow[3], 0}),
                         layoutName);

}  // namespace
