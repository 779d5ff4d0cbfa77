// The main menu: a moonlit clearing behind the title and the menu's panels, laid out for a phone held
// sideways (1920 x 1080 canvas units that scale with the screen's height; wider screens get more room
// at the sides).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ads/RewardedUnlock.hpp"
#include "content/Scenes.hpp"
#include "content/menu/BrightnessPanel.hpp"
#include "content/menu/MenuArt.hpp"
#include "content/menu/MenuBackdrop.hpp"
#include "content/menu/MenuKit.hpp"
#include "content/menu/MorePanel.hpp"
#include "content/menu/SkinPreviews.hpp"
#include "content/prefabs/Advertising.hpp"
#include "content/prefabs/OfferLoading.hpp"
#include "content/prefabs/UiSprites.hpp"
#include "content/ui/UiKit.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "frontend/ForestMenu.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/MapsMenu.hpp"
#include "frontend/MenuSkinSelect.hpp"
#include "frontend/MoreOptions.hpp"
#include "frontend/AdConsent.hpp"
#include "frontend/BrightnessCalibration.hpp"
#include "frontend/NoticePanel.hpp"
#include "localization/LanguageManager.hpp"
#include "state/GameState.hpp"


#ifndef VANTOR_URL_RATE_GAME
#error "the three outside pages are settings of the build"
#endif

namespace content {

using namespace content::menu;
using loc::TextId;

namespace {

// The menu's music is a minute and more of synthesis, and the store's previews are painted pixel by
// pixel: both are made once the first frame is on screen, so the menu appears without waiting for them
// (the store panel is hidden then). The main menu starts a track in the frame after.
// The title's lettering is painted in that frame too (it comes up with the clearing), and the maps'
// pictures in the frames after it (the map panel is hidden until a tap).
class MenuMusicLoader : public engine::Behaviour {
public:
    game::MainMenu* menu = nullptr;
    std::array<engine::Image*, 3> previews{};
    std::array<engine::Image*, kMapPictures> mapPictures{};
    engine::Image* title = nullptr;
    engine::Text* plainTitle = nullptr;  // shown instead when no lettering could be drawn
    void create() override { startSequence(load()); }

private:
    // The lettering over the plain title's line: same centre, the height of its 150-unit font.
    void placeTitle() {
        const Lettering& l = titleLettering();
        auto* place = title->object().getComponent<engine::RectTransform>();
        auto* plain = plainTitle ? plainTitle->object().getComponent<engine::RectTransform>() : nullptr;
        if (l.picture && place && plain) {
            const float scale = plainTitle->fontSize / kTitlePixels;
            const auto w = static_cast<float>(l.picture->width), h = static_cast<float>(l.picture->height);
            place->sizeDelta = Vec2(w, h) * scale;
            place->anchoredPosition = plain->anchoredPosition - Vec2(0, (h * 0.5f - l.lineCentre) * scale);
            title->sprite = l.picture;
            title->setAlpha(1.0f);
        }
        if (plainTitle) plainTitle->object().setActive(!title->sprite);
    }

    engine::Sequence load() {
        co_await engine::nextFrame();
        if (title) placeTitle();
        for (std::size_t i = 0; i < previews.size(); ++i)
            if (previews[i]) previews[i]->sprite = skinPreview(static_cast<int>(i));
        if (menu) menu->musicClips = SoundBank::shared().menuMusic();
        // A map picture a frame, so no one frame holds them all (the map panel is a tap and more away).
        for (std::size_t i = 0; i < mapPictures.size(); ++i) {
            co_await engine::nextFrame();
            if (!mapPictures[i]) continue;
            mapPictures[i]->sprite = mapPicture(static_cast<int>(i));
            mapPictures[i]->setAlpha(1.0f);
        }
    }
};

// A locked map's card carries a padlock exactly while it cannot be pressed (the unlocks free it).
class LockMarks : public engine::Behaviour {
public:
    struct Pair {
        engine::Button* card = nullptr;
        engine::SceneObject* lock = nullptr;
    };
    std::vector<Pair> pairs;
    void lateUpdate() override {
        for (const Pair& p : pairs) {
            if (!p.card || !p.lock) continue;
            const bool locked = !p.card->interactable();
            if (p.lock->activeSelf() != locked) p.lock->setActive(locked);
        }
    }
};

// The loading panel shows the map being loaded behind its bar, dimmed so its words stay readable.
class LoadingPicture : public engine::Behaviour {
public:
    explicit LoadingPicture(const game::MenuState& menu) : menu_(menu) {}
    engine::Image* picture = nullptr;
    void lateUpdate() override {
        if (!picture || !picture->object().activeInHierarchy()) return;
        if (shown_ == menu_.MapsMenu.mapNumber) return;
        shown_ = menu_.MapsMenu.mapNumber;
        picture->sprite = mapPictureForScene(shown_);
        picture->setAlpha(picture->sprite ? 1.0f : 0.0f);
    }

private:
    const game::MenuState& menu_;
    int shown_ = -1;
};

// The moon is bright enough to shine through any panel's shade and card, a grey disc over their
// captions: it is up only while the main panel stands alone.
class MoonOverMainPanel : public engine::Behaviour {
public:
    engine::SceneObject* moon = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    std::vector<engine::SceneObject*> overlays;
    void lateUpdate() override {
        if (!moon || !mainPanel) return;
        bool alone = mainPanel->activeSelf();
        for (engine::SceneObject* o : overlays) alone = alone && !(o && o->activeSelf());
        if (moon->activeSelf() != alone) moon->setActive(alone);
    }
};

// A locked skin's card still says which skin it is: its name beside a padlock, shown exactly while the
// unlocked caption is hidden (the unlocks show that one once the skin is theirs).
class LockedCaptions : public engine::Behaviour {
public:
    struct Pair {
        engine::SceneObject* unlocked = nullptr;
        engine::SceneObject* locked = nullptr;
    };
    std::vector<Pair> pairs;
    void lateUpdate() override {
        for (const Pair& p : pairs) {
            if (!p.unlocked || !p.locked) continue;
            const bool locked = !p.unlocked->activeSelf();
            if (p.locked->activeSelf() != locked) p.locked->setActive(locked);
        }
    }
};

// The panels are laid out for a screen held sideways, from 4:3 to 21:9. A narrower window (a desktop
// window pulled upright, a tablet held upright) gets the phone page's notice over the whole menu
// instead of a menu whose buttons run into each other; it goes as soon as the window is wide again.
class NarrowWindowNotice : public engine::Behaviour {
public:
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;
    engine::Canvas* menuCanvas = nullptr;
    engine::SceneObject* notice = nullptr;
    void create() override { follow(); }
    void lateUpdate() override { follow(); }

private:
    void follow() {
        if (!menuCanvas || !notice) return;
        const engine::PixelRect r = menuCanvas->pixelRect();
        const bool narrow = r.height > 0 && r.width < r.height * kNarrowestAspect;
        if (notice->activeSelf() != narrow) notice->setActive(narrow);
    }
};

// The menu's first frame is its panels alone over black: drawing the clearing would make the software
// driver build its world, sky and copy pipelines before the player sees anything. From the second frame
// the clearing is drawn and comes up out of the black over a short fade, as a night scene may.
class BackdropFadeIn : public engine::Behaviour {
public:
    static constexpr float kSeconds = 0.4f;
    engine::Camera* camera = nullptr;
    engine::Image* veil = nullptr;
    /// The clearing's pictures, given just before it is first drawn.
    menu::Backdrop backdrop;
    void create() override {
        if (camera) camera->setEnabled(false);
        // Without a camera the frame is cleared to black already: the veil would only cost the first
        // frame a full-screen blend of black over black.
        if (veil) veil->object().setActive(!camera);
    }
    void update() override {
        if (!camera || !veil) return;
        if (!camera->enabled()) {
            // The first frame shows the panels alone; the next draws the clearing under the veil.
            if (++frames_ < 2) return;
            menu::paintBackdrop(backdrop);
            camera->setEnabled(true);
            veil->object().setActive(true);
            veil->setAlpha(1.0f);
            return;
        }
        shown_ += engine::deltaTime();
        const float a = 1.0f - std::min(shown_ / kSeconds, 1.0f);
        veil->setAlpha(a * a);
        if (a <= 0.0f) {
            veil->object().setActive(false);
            setEnabled(false);
        }
    }

private:
    int frames_ = 0;
    float shown_ = 0.0f;
};

// Build state shared by the panel makers below.
struct Menu {
    engine::Scene& scene;
    engine::SceneObject* root = nullptr;
    game::MainMenu* main = nullptr;
    game::MapsMenu* maps = nullptr;
    game::MenuSkinSelect* skins = nullptr;
    game::LanguageManager* language = nullptr;
    game::NoticePanel* notice = nullptr;
    game::AdConsent* consent = nullptr;
    game::MoreOptions* more = nullptr;
    std::vector<game::LanguageManager::Label> labels;
    // What the unlocks guard and the buttons that unlock them: desert, farming, pumpkin, wraith.
    std::array<engine::Button*, 4> guarded{};
    std::array<engine::Button*, 4> unlockButtons{};
    std::array<engine::SceneObject*, 2> skinCaptions{};
    std::array<engine::SceneObject*, 2> lockedCaptions{};
    std::array<engine::Image*, 3> previews{};
    std::array<engine::Image*, kMapPictures> mapPictures{};
    std::vector<LockMarks::Pair> mapLocks{};
    engine::Image* title = nullptr;
    engine::Text* plainTitle = nullptr;
    engine::Image* loadingPicture = nullptr;

    // Only registers the widget under its id; the caller has already given it its first words. It
    // returns the same widget, so the call can be wrapped around a label that is still to be
    // coloured.
    engine::Text& text(engine::Text& t, TextId id) {
        labels.push_back({id, &t});
        return t;
    }
    TextButton button(const char* name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, TextId id,
                      float fontSize, std::function<void()> onClick) {
        // The caption is created with the current language's words and registered under the same
        // id, so the two cannot drift apart when the language changes.
        auto b = textButton(scene, name, parent, anchor, pos, size, loc::text(id), fontSize, std::move(onClick));
        text(*b.caption, id);
        return b;
    }
};

// Anchors are fractions of the parent with y pointing up, so an offset from the top or right edge
// has to be negative to lead into the panel.
constexpr Vec2 kCentre{0.5f, 0.5f}, kLeft{0, 0.5f}, kTop{0.5f, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kTopRight{1, 1}, kTopLeft{0, 1};
// Every control is at least this tall: a thumb is about 9 mm, some 110 units on a 6-inch phone.
constexpr float kButtonHeight = 112;

engine::SceneObject& mainPanel(Menu& m) {
    auto& p = panel(m.scene, "Main Panel", m.root);
    auto& title = label(m.scene, "Title", &p, kTopLeft, {470, -150}, {800, 200}, "VANTOR", 150);
    title.color = Vec4(0.78f, 0.74f, 0.72f, 1);
    // The lettering is painted after the first frame over the plain title's place; the plain line
    // stays for a device whose font could not be read.
    m.plainTitle = &title;
    title.object().setActive(false);
    m.title = &ui::panel(m.scene, "Title Lettering", &p, ui::at(kTopLeft, {470, -150}, {800, 200}), Vec4(1, 1, 1, 0));
    m.title->raycastTarget = false;
    constexpr float x = 330, w = 520;
    m.button("Start Game Button", &p, kLeft, {x, 150}, {w, kButtonHeight}, TextId::StartGame, 50, [b = m.main] { b->startGameButton(); });
    m.button("Options Button", &p, kLeft, {x, 18}, {w, kButtonHeight}, TextId::Options, 50, [b = m.main] { b->optionsButton(); });
    auto store = textButton(m.scene, "Store Button", &p, kLeft, {x, -114}, {w, kButtonHeight}, loc::text(TextId::StoreTitle),
                            50, [b = m.main] { b->storeButton(); });
    m.text(*store.caption, TextId::StoreTitle);
    // Nothing stands behind these two yet: they say so instead of doing nothing.
    m.button("Multiplayer Button", &p, kLeft, {x, -246}, {w, kButtonHeight}, TextId::Multiplayer, 50, [b = m.notice] { b->showNotice(); });
    auto quit = m.button("Quit Button", &p, kLeft, {x, -378}, {w, kButtonHeight}, TextId::Quit, 50, [b = m.main] { b->quitButton(); });
#ifdef __EMSCRIPTEN__
    // A web page cannot close its own tab: a quit button there would do nothing at all.
    quit.object->setActive(false);
#else
    (void)quit;
#endif

    m.button("Rate Game Button", &p, kTopRight, {-320, -110}, {520, kButtonHeight}, TextId::RateGame, 44,
             [b = m.main] { b->rateGameButton(); });
    auto removeAds = m.button("Remove Ads Button", &p, kTopRight, {-320, -250}, {520, kButtonHeight}, TextId::RemoveAds, 44,
                              [b = m.notice] { b->showNotice(); });
    m.main->removeAdsButton = removeAds.object;

    auto follow = m.button("Follow New Game Button", &p, kBottomRight, {-560, 110}, {700, kButtonHeight},
                           TextId::FollowNewGame, 36, [b = m.main] { b->openGravemoor(); });
    follow.image->color = Vec4(0.26f, 0.09f, 0.11f, 0.92f);
    // The video channel: a round red button with a white play mark.
    auto& channel = rect(m.scene, "Video Channel Button", &p, kBottomRight, {-100, 110}, {ui::kMinTouchSize, ui::kMinTouchSize});
    auto& disc = channel.addComponent<engine::Image>();
    disc.sprite = sprites::disc();
    disc.color = Vec4(0.75f, 0.1f, 0.12f, 1);
    auto& channelButton = channel.addComponent<engine::Button>();
    channelButton.targetImage = &disc;
    channelButton.onClick.push_back([b = m.main] { b->openYoutube(); });
    auto& play = rect(m.scene, "Play Mark", &channel, kCentre, {6, 0}, {46, 46});
    auto& mark = play.addComponent<engine::Text>();
    mark.text = "\u25B6";
    mark.fontSize = 48;
    return p;
}

engine::SceneObject& optionsPanel(Menu& m) {
    auto& p = panel(m.scene, "Options Panel", m.root, Vec4(0, 0, 0, 0.35f));
    auto& c = card(m.scene, "Options Card", &p, kCentre, {0, 0}, {1640, 1040});
    m.text(label(m.scene, "Options Title", &c, kTop, {0, -62}, {900, 90}, loc::text(TextId::OptionsTitle), 64), TextId::OptionsTitle);

    // Two columns: the four sliders on the left, the switches, the languages and Back on the right.
    constexpr float leftX = -400, sliderW = 640, captionW = 640;
    auto caption = [&](const char* name, float rowY, TextId id) {
        m.text(label(m.scene, name, &c, kCentre, {leftX, rowY + 72}, {captionW, 60}, loc::text(id), 40, engine::TextAlign::Left), id);
    };
    // A slider over three whole positions, with the name of each position under it.
    struct ThreeWay {
        engine::Slider* slider;
        std::array<engine::Text*, 3> ticks;
    };
    auto threeWay = [&](const char* name, float rowY, float start, std::array<TextId, 3> ticks) {
        ThreeWay out{&slider(m.scene, name, &c, kCentre, {leftX, rowY}, sliderW, 0, 2, start), {}};
        for (std::size_t i = 0; i < 3; ++i) {
            float tx = leftX - sliderW * 0.5f + sliderW * 0.5f * static_cast<float>(i);
            auto& t = label(m.scene, "Position", &c, kCentre, {tx, rowY - 88}, {230, 40}, loc::text(ticks[i]), 28);
            t.color = Vec4(0.7f, 0.68f, 0.66f, 1);
            out.ticks[i] = &t;
        }
        return out;
    };
    auto translated = [&](ThreeWay w, std::array<TextId, 3> ticks) {
        for (std::size_t i = 0; i < 3; ++i) m.text(*w.ticks[i], ticks[i]);
        return w.slider;
    };
    constexpr float rows[4] = {290, 80, -130, -340};
    caption("Graphics Caption", rows[0], TextId::Graphics);
    constexpr std::array<TextId, 3> levels{TextId::GraphicsLow, TextId::GraphicsMedium, TextId::GraphicsHigh};
    m.main->graphicsSlider = translated(threeWay("Graphics Slider", rows[0], 2, levels), levels);
    caption("Anti-aliasing Caption", rows[1], TextId::AntiAliasing);
    auto aliasing = threeWay("Anti-aliasing Slider", rows[1], 2, {TextId::AntiAliasingOff, TextId::AntiAliasingOff, TextId::AntiAliasingOff});
    m.main->aliasingSlider = aliasing.slider;
    m.text(*aliasing.ticks[0], TextId::AntiAliasingOff);
    // The positions past "off" are sample counts, the same in every language.
    aliasing.ticks[1]->text = "2X";
    aliasing.ticks[2]->text = "8X";
    caption("Volume Caption", rows[2], TextId::Volume);
    m.main->musicSlider = &slider(m.scene, "Music Slider", &c, kCentre, {leftX, rows[2]}, sliderW, 0, 10, 4);
    m.main->musicVolumeLabel = &label(m.scene, "Music Volume Value", &c, kCentre, {leftX + sliderW * 0.5f - 40, rows[2] + 72},
                                      {100, 60}, "4", 44, engine::TextAlign::Right);
    caption("Difficulty Caption", rows[3], TextId::Difficulty);
    constexpr std::array<TextId, 3> difficulties{TextId::DifficultyEasy, TextId::DifficultyNormal, TextId::DifficultyHard};
    m.main->difficultySlider = translated(threeWay("Difficulty Slider", rows[3], 1, difficulties), difficulties);

    // Each switch with its caption to the right of the box.
    constexpr float rightX = 150;
    m.main->fpsLimitToggle = &toggle(m.scene, "FPS Limit Toggle", &c, kCentre, {rightX + 10, 325});
    m.text(label(m.scene, "FPS Limit Caption", &c, kCentre, {rightX + 370, 325}, {560, 70}, loc::text(TextId::FpsLimit), 40,
                 engine::TextAlign::Left), TextId::FpsLimit);
    m.main->gamepadToggle = &toggle(m.scene, "Gamepad Toggle", &c, kCentre, {rightX + 10, 175});
    m.text(label(m.scene, "Gamepad Caption", &c, kCentre, {rightX + 370, 175}, {560, 70}, loc::text(TextId::Gamepad), 40,
                 engine::TextAlign::Left), TextId::Gamepad);

    m.text(label(m.scene, "Language Caption", &c, kCentre, {rightX + 230, 66}, {560, 60}, loc::text(TextId::LanguageCaption), 40,
                 engine::TextAlign::Left), TextId::LanguageCaption);
    const char* names[3] = {"ENGLISH", "PORTUGUÊS", "ESPAÑOL"};
    engine::Text* languageLabels[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto b = textButton(m.scene, names[i], &c, kCentre, {rightX + 290, -35 - 137.0f * static_cast<float>(i)}, {580, kButtonHeight},
                            names[i], 40, [b = m.language, i] {
                                if (i == 0) b->selectEnglish();
                                if (i == 1) b->selectPortuguese();
                                if (i == 2) b->selectSpanish();
                            });
        languageLabels[i] = b.caption;
    }
    m.language->englishLabel = languageLabels[0];
    m.language->portugueseLabel = languageLabels[1];
    m.language->spanishLabel = languageLabels[2];

    m.button("Options Back Button", &c, kCentre, {rightX + 290, -450}, {580, kButtonHeight}, TextId::OptionsBack, 48,
             [b = m.main] { b->backButton(); });
    // The advertising question again, in the title's row, clear of the title.
    m.button("Ad Choice Button", &c, kTopRight, {-250, -70}, {420, kButtonHeight}, TextId::AdChoice, 36,
             [b = m.consent] { b->open(); });
    // Look, stick, hands and vibration, on a second card: in the title row's other corner.
    m.button("More Button", &c, kTopLeft, {250, -70}, {420, kButtonHeight}, TextId::More, 44,
             [b = m.more] { b->moreButton(); });
    return p;
}

engine::SceneObject& consentPanel(Menu& m) {
    // Over everything on the menu until answered: one tap on either answer, nothing else to read.
    auto& p = panel(m.scene, "Consent Panel", m.root, Vec4(0, 0, 0, 0.7f));
    auto& c = card(m.scene, "Consent Card", &p, kCentre, {0, 0}, {1400, 620}, Vec4(0.05f, 0.05f, 0.06f, 1.0f));
    m.text(label(m.scene, "Consent Title", &c, kTop, {0, -80}, {1000, 90}, loc::text(TextId::ConsentTitle), 60), TextId::ConsentTitle);
    m.text(label(m.scene, "Consent Line 1", &c, kTop, {0, -190}, {1300, 70}, loc::text(TextId::ConsentLine1), 42), TextId::ConsentLine1);
    m.text(label(m.scene, "Consent Line 2", &c, kTop, {0, -270}, {1300, 70}, loc::text(TextId::ConsentLine2), 42), TextId::ConsentLine2);
    m.button("Consent Personalised Button", &c, kCentre, {-330, -170}, {600, kButtonHeight + 8}, TextId::ConsentPersonalised, 40,
             [b = m.consent] { b->personalisedButton(); });
    m.button("Consent Not Personalised Button", &c, kCentre, {330, -170}, {600, kButtonHeight + 8},
             TextId::ConsentNotPersonalised, 40, [b = m.consent] { b->notPersonalisedButton(); });
    return p;
}

// An unlock button says that its advertisement is still loading until one is ready.
void addLoadingFace(Menu& m, const TextButton& unlock) {
    auto loading = addOfferLoading(m.scene, *unlock.button, *unlock.caption, std::string(loc::text(TextId::AdLoading)), 30);
    m.text(*loading.caption, TextId::AdLoading);
}

void mapPanels(Menu& m, engine::SceneObject*& mapPanelOut, engine::SceneObject*& confirmOut, engine::SceneObject*& loadingOut) {
    auto& p = panel(m.scene, "Map Panel", m.root, Vec4(0, 0, 0, 0.35f));
    mapPanelOut = &p;
    // Three map cards and a fourth, still closed, with the "soon" label.
    const struct {
        const char* name;
        TextId id;
        Vec4 tint;
        void (game::MapsMenu::*press)();
    } maps[] = {
        {"Forest Map Button", TextId::ForestMap, {0.12f, 0.2f, 0.14f, 0.95f}, &game::MapsMenu::forestMapButton},
        {"Desert Map Button", TextId::DesertMap, {0.32f, 0.26f, 0.16f, 0.95f}, &game::MapsMenu::desertMapButton},
        {"Farming Map Button", TextId::FarmingMap, {0.26f, 0.2f, 0.12f, 0.95f}, &game::MapsMenu::farmingMapButton},
    };
    constexpr float cardW = 400, cardH = 300, gap = 30, y = 90;
    const float x0 = -1.5f * (cardW + gap);
    for (int i = 0; i < 3; ++i) {
        auto press = maps[i].press;
        const float x = x0 + static_cast<float>(i) * (cardW + gap);
        auto b = m.button(maps[i].name, &p, kCentre, {x, y}, {cardW, cardH}, maps[i].id, 44,
                          [b = m.maps, press] { (b->*press)(); });
        b.image->color = maps[i].tint;
        // The map itself inside the card's worn frame, its name along the foot of the picture.
        auto& picture = ui::panel(m.scene, "Picture", b.object, ui::centred({0, 0}, {cardW - 30, cardH - 30}),
                                  Vec4(1, 1, 1, 0));  // unseen until painted
        picture.raycastTarget = false;
        m.mapPictures[static_cast<std::size_t>(i)] = &picture;  // painted after the first frame
        auto& shade = ui::panel(m.scene, "Caption Shade", b.object, ui::at({0.5f, 0}, {0, 55}, {cardW - 30, 80}), Vec4(0, 0, 0, 0.55f));
        shade.raycastTarget = false;
        // The caption was made with the button, under the picture: it moves to the end of the card's
        // children so it is drawn last, at the picture's foot.
        engine::SceneObject& caption = b.caption->object();
        caption.setParent(nullptr);
        caption.setParent(b.object);
        caption.getComponent<engine::RectTransform>()->place({0.5f, 0}, {0, 55}, {cardW - 40, 70});
        if (i == 0) continue;  // the forest is always open
        auto& lock = ui::panel(m.scene, "Lock Mark", b.object, ui::at(kTopRight, {-52, -52}, {64, 64}), Vec4(0.85f, 0.8f, 0.74f, 1),
                               sprites::lockIcon());
        lock.raycastTarget = false;
        m.mapLocks.push_back({b.button, &lock.object()});
        auto unlock = m.button(std::string(game::unlockRows()[static_cast<std::size_t>(i - 1)].button).c_str(), &p, kCentre,
                               {x, y - cardH * 0.5f - 90}, {cardW, kButtonHeight}, TextId::UnlockWithAd, 38, {});
        unlock.image->color = Vec4(0.4f, 0.16f, 0.2f, 0.95f);
        addLoadingFace(m, unlock);
        m.guarded[static_cast<std::size_t>(i - 1)] = b.button;
        m.unlockButtons[static_cast<std::size_t>(i - 1)] = unlock.button;
    }
    auto& soon = card(m.scene, "Soon Card", &p, kCentre, {x0 + 3 * (cardW + gap), y}, {cardW, cardH}, Vec4(0.1f, 0.1f, 0.11f, 0.8f));
    auto& soonLabel = m.text(label(m.scene, "Soon Label", &soon, kCentre, {0, 0}, {cardW - 20, 120}, loc::text(TextId::Soon), 56), TextId::Soon);
    soonLabel.color = Vec4(0.6f, 0.58f, 0.56f, 1);
    m.button("Map Back Button", &p, kBottomLeft, {260, 110}, {420, kButtonHeight}, TextId::MapBack, 48, [b = m.maps] { b->backButton(); });

    // The confirm card over the map panel's cards (its own object, so it stays when the map panel hides).
    auto& confirm = panel(m.scene, "Confirm Map", m.root, Vec4(0, 0, 0, 0.55f));
    confirmOut = &confirm;
    // Tall enough to cover the map cards and their unlock buttons, whose edges would show above and below.
    auto& cc = card(m.scene, "Confirm Card", &confirm, kCentre, {0, 40}, {1000, 540}, Vec4(0.05f, 0.05f, 0.06f, 1.0f));
    auto& title = label(m.scene, "Confirm Title", &cc, kTop, {0, -130}, {940, 140}, "START", 54);
    m.language->confirmTitle = &title;
    m.button("No Button", &cc, kCentre, {-230, -130}, {380, kButtonHeight}, TextId::No, 50, [b = m.maps] { b->noButton(); });
    auto yes = m.button("Yes Button", &cc, kCentre, {230, -130}, {380, kButtonHeight}, TextId::Yes, 50, [b = m.maps] { b->yesButton(); });
    yes.image->color = Vec4(0.4f, 0.16f, 0.2f, 0.95f);

    // Loading: the goal of the match, the notice and a bar that follows the map's load.
    // Opaque: the confirm card and the backdrop stay up behind it while the map loads.
    auto& loading = panel(m.scene, "Loading Panel", m.root, Vec4(0.0f, 0.0f, 0.01f, 1.0f));
    loadingOut = &loading;
    // Behind the words and the bar: the chosen map, dimmed, wide enough for a 21:9 phone (its 4:3
    // picture cut to that shape about its middle, where the map's own scene stands).
    auto& mapBehind = ui::panel(m.scene, "Loading Picture", &loading, ui::centred({0, 0}, {2520, 1080}), Vec4(0.45f, 0.45f, 0.45f, 0));
    mapBehind.uv = {0, 0.214f, 1, 0.786f};
    mapBehind.raycastTarget = false;
    m.loadingPicture = &mapBehind;
    m.text(label(m.scene, "Collect Pages Hint", &loading, kCentre, {0, 120}, {1500, 160}, loc::text(TextId::CollectPagesHint), 56),
           TextId::CollectPagesHint);
    m.text(label(m.scene, "Loading Label", &loading, kCentre, {0, -60}, {800, 80}, loc::text(TextId::Loading), 44), TextId::Loading);
    auto& bar = slider(m.scene, "Loading Bar", &loading, kCentre, {0, -160}, 900, 0, 1, 0);
    bar.wholeNumbers = false;
    bar.interactable = false;
    // A bar a finger cannot move is drawn at half strength: twice the options' colours give their look.
    bar.fillColor = Vec4(1.1f, 0.18f, 0.16f, 1);
    bar.backgroundColor = Vec4(0.32f, 0.3f, 0.3f, 1);
    bar.raycastTarget = false;
    bar.handleWidth = 0;
    bar.setValue(0);
    m.maps->loadingBar = &bar;
    loading.setActive(false);
}

engine::SceneObject& storePanel(Menu& m) {
    auto& p = panel(m.scene, "Store Panel", m.root, Vec4(0, 0, 0, 0.35f));
    m.text(label(m.scene, "Store Title", &p, kTop, {0, -90}, {900, 100}, loc::text(TextId::StoreTitle), 70), TextId::StoreTitle);
    const struct {
        const char* name;
        TextId caption;
        void (game::MenuSkinSelect::*press)();
    } skins[] = {
        {"Default Skin Button", TextId::SkinDefault, &game::MenuSkinSelect::selectDefault},
        {"Pumpkin Skin Button", TextId::SkinPumpkin, &game::MenuSkinSelect::selectPumpkin},
        {"Wraith Skin Button", TextId::SkinWraith, &game::MenuSkinSelect::selectEnderman},
    };
    constexpr float cardW = 420, cardH = 600, gap = 50, cardY = 60;
    for (int i = 0; i < 3; ++i) {
        float x = (static_cast<float>(i) - 1) * (cardW + gap);
        auto& c = rect(m.scene, skins[i].name, &p, kCentre, {x, cardY}, {cardW, cardH});
        auto& img = c.addComponent<engine::Image>();
        // A pale, worn card: its dark face inset below reads as a picture in a frame.
        img.color = Vec4(1.0f, 0.96f, 0.92f, 1);
        ui::wornFace(img);
        auto& button = c.addComponent<engine::Button>();
        button.targetImage = &img;
        auto press = skins[i].press;
        button.onClick.push_back([b = m.skins, press] { (b->*press)(); });
        m.skins->skinsButtons[static_cast<std::size_t>(i)] = &img;
        // The card's face: a dark inset with the preview, so the white card reads as its frame.
        auto& face = card(m.scene, "Face", &c, kCentre, {0, 40}, {cardW - 28, cardH - 110}, Vec4(0.05f, 0.05f, 0.07f, 1));
        face.getComponent<engine::Image>()->raycastTarget = false;
        auto& preview = rect(m.scene, "Preview", &face, kCentre, {0, 0}, {280, 448});
        auto& pimg = preview.addComponent<engine::Image>();
        m.previews[static_cast<std::size_t>(i)] = &pimg;  // painted after the first frame
        pimg.raycastTarget = false;
        auto& cap = m.text(label(m.scene, "Caption", &c, kBottomLeft, {cardW * 0.5f, 46}, {cardW - 20, 70}, loc::text(skins[i].caption), 42),
                           skins[i].caption);
        cap.color = Vec4(0.08f, 0.07f, 0.08f, 1);
        if (i == 0) continue;  // the default skin is always there
        // A locked skin shows its unlock button under its card, and its caption once unlocked.
        auto unlock = m.button(std::string(game::unlockRows()[static_cast<std::size_t>(i + 1)].button).c_str(), &p, kCentre,
                               {x, cardY - cardH * 0.5f - 76}, {cardW, kButtonHeight}, TextId::UnlockWithAd, 38, {});
        unlock.image->color = Vec4(0.4f, 0.16f, 0.2f, 1);
        addLoadingFace(m, unlock);
        m.guarded[static_cast<std::size_t>(i + 1)] = &button;
        m.unlockButtons[static_cast<std::size_t>(i + 1)] = unlock.button;
        m.skinCaptions[static_cast<std::size_t>(i - 1)] = &cap.object();
        auto& locked = rect(m.scene, "Locked Caption", &c, kBottomLeft, {cardW * 0.5f, 46}, {cardW - 20, 70});
        auto& name = m.text(label(m.scene, "Locked Name", &locked, kCentre, {22, 0}, {cardW - 120, 70}, loc::text(skins[i].caption), 42),
                            skins[i].caption);
        name.color = Vec4(0.16f, 0.15f, 0.16f, 1);
        auto& padlock = rect(m.scene, "Lock Mark", &locked, kLeft, {40, 2}, {48, 48});
        auto& lockImage = padlock.addComponent<engine::Image>();
        lockImage.sprite = sprites::lockIcon();
        lockImage.color = Vec4(0.16f, 0.15f, 0.16f, 1);
        lockImage.raycastTarget = false;
        m.lockedCaptions[static_cast<std::size_t>(i - 1)] = &locked;
    }
    m.button("Store Back Button", &p, kBottomLeft, {260, 110}, {420, kButtonHeight}, TextId::StoreBack, 48, [b = m.main] { b->backButton(); });
    return p;
}

engine::SceneObject& noticePanel(Menu& m) {
    // Covers the screen: one tap anywhere closes it.
    auto& p = panel(m.scene, "Notice Panel", m.root, Vec4(0, 0, 0, 0.6f));
    auto& close = p.addComponent<engine::Button>();
    close.onClick.push_back([b = m.notice] { b->closeNoticeButton(); });
    auto& c = card(m.scene, "Notice Card", &p, kCentre, {0, 0}, {980, 340}, Vec4(0.05f, 0.05f, 0.06f, 1.0f));
    c.getComponent<engine::Image>()->raycastTarget = false;
    m.text(label(m.scene, "Notice Text", &c, kCentre, {0, 40}, {920, 120}, loc::text(TextId::NotAvailable), 56), TextId::NotAvailable);
    auto& hint = m.text(label(m.scene, "Notice Hint", &c, kCentre, {0, -90}, {920, 60}, loc::text(TextId::TapToClose), 34), TextId::TapToClose);
    hint.color = Vec4(0.65f, 0.63f, 0.6f, 1);
    return p;
}

// The locked maps and skins, each unlocked for good by one advertisement watched to the end.
void addUnlocks(engine::Scene& scene, Menu& m) {
    auto& holder = scene.createObject("Unlocks");
    game::AdsState& ads = game::currentState().ads;
    const auto rows = game::unlockRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& unlock = holder.addComponent<game::RewardedUnlock>(ads, rows[i]);
        unlock.guardedButton = m.guarded[i];
        unlock.adsButton = m.unlockButtons[i];
        if (i >= 2) unlock.caption = m.skinCaptions[i - 2];
        m.unlockButtons[i]->onClick.push_back([u = &unlock] { u->aDSButton(); });
    }
}

}  // namespace

void buildMainMenu(engine::Scene& scene) {
    menu::Backdrop backdrop = makeBackdrop(scene);

    auto& canvasObject = scene.createObject("Menu Canvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.referenceResolution = {1920, 1080};
    // By the height on screens wider than 16:9 (they get more room at the sides), by the width on
    // narrower ones down to 4:3 (more room above and below), so every panel fits whole.
    canvas.scaleMode = engine::CanvasScale::Expand;

    auto& music = canvasObject.addComponent<engine::AudioSource>();
    Menu m{scene, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {}, {}, {}, {}, {}, {}};
    m.root = &canvasObject;
    // Under every panel: the black the clearing fades in from. It takes no touches.
    engine::Image& veil = ui::fullPanel(scene, "Backdrop Veil", &canvasObject, Vec4(0, 0, 0, 1));
    veil.raycastTarget = false;

    // The behaviours first, on the canvas, so the panel makers can bind their buttons to them. Creation
    // order: options and panels, then the language (its first texts), the skins, the notice, the maps.
    // The advertising manager first: the map panel looks it up at its creation.
    content::makeAdvertising(scene);
    auto& logic = scene.createObject("Menu Logic");
    m.main = &logic.addComponent<game::MainMenu>(game::currentState().menu);
    m.language = &logic.addComponent<game::LanguageManager>(game::currentState().menu);
    m.skins = &logic.addComponent<game::MenuSkinSelect>(game::currentState().menu);
    m.notice = &logic.addComponent<game::NoticePanel>();
    m.consent = &logic.addComponent<game::AdConsent>();
    m.more = &logic.addComponent<game::MoreOptions>();
    auto& calibration = logic.addComponent<game::BrightnessCalibration>();
    m.maps = &logic.addComponent<game::MapsMenu>(game::currentState().menu, game::currentState().ads);
    auto& forest = logic.addComponent<game::ForestMenu>(game::currentState().menu);
    forest.trees = backdrop.treeGroups;
    forest.grass = backdrop.grass;

    m.main->musicsSource = &music;
    auto& artLoader = logic.addComponent<MenuMusicLoader>();
    artLoader.menu = m.main;
    m.main->rateGameUrl = VANTOR_URL_RATE_GAME;
    m.main->gravemoorUrl = VANTOR_URL_GRAVEMOOR;
    m.main->youtubeUrl = VANTOR_URL_VIDEO_CHANNEL;

    auto& main = mainPanel(m);
    auto& options = optionsPanel(m);
    menu::morePanel(scene, m.root, *m.more, m.labels, [c = &calibration] { c->open(); });
    m.more->optionsPanel = &options;
    engine::SceneObject *maps = nullptr, *confirm = nullptr, *loading = nullptr;
    mapPanels(m, maps, confirm, loading);
    auto& store = storePanel(m);
    auto& notice = noticePanel(m);
    // Over the options and their second panel, whose button opens it; at the first start under the
    // advertising question.
    auto& brightness = menu::brightnessPanel(scene, m.root, calibration, m.labels);
    auto& consent = consentPanel(m);

    m.main->menus = {&main, &options, maps, &store};
    m.maps->musicSource = &music;
    m.maps->menus = {&main, maps};
    m.maps->confirmMap = confirm;
    m.maps->startGamePanel = loading;
    m.notice->panel = &notice;
    m.consent->panel = &consent;
    auto& fade = logic.addComponent<BackdropFadeIn>();
    fade.camera = backdrop.camera->getComponent<engine::Camera>();
    fade.backdrop = backdrop;
    fade.veil = &veil;
    // Over everything of the menu, and taking every finger while shown.
    auto& narrowCanvasObject = scene.createObject("Turn Sideways Canvas");
    auto& narrowCanvas = narrowCanvasObject.addComponent<engine::Canvas>();
    narrowCanvas.referenceResolution = {1080, 1080};
    narrowCanvas.scaleMode = engine::CanvasScale::Expand;
    narrowCanvas.sortOrder = 100;
    engine::Image& narrowPanel = ui::fullPanel(scene, "Turn Sideways Notice", &narrowCanvasObject, Vec4(0, 0, 0, 1));
    m.text(label(scene, "Turn Sideways Text", &narrowPanel.object(), kCentre, {0, 0}, {960, 300}, loc::text(TextId::TurnSideways), 56),
           TextId::TurnSideways);
    auto& narrow = logic.addComponent<NarrowWindowNotice>();
    narrow.menuCanvas = &canvas;
    narrow.notice = &narrowPanel.object();
    auto& moon = logic.addComponent<MoonOverMainPanel>();
    moon.moon = backdrop.moon;
    moon.mainPanel = &main;
    moon.overlays = {&notice, &consent, &brightness};
    m.language->labels = std::move(m.labels);
    artLoader.previews = m.previews;
    artLoader.mapPictures = m.mapPictures;
    artLoader.title = m.title;
    artLoader.plainTitle = m.plainTitle;
    logic.addComponent<LockMarks>().pairs = m.mapLocks;
    logic.addComponent<LoadingPicture>(game::currentState().menu).picture = m.loadingPicture;
    addUnlocks(scene, m);
    auto& locks = logic.addComponent<LockedCaptions>();
    for (std::size_t i = 0; i < 2; ++i) locks.pairs.push_back({m.skinCaptions[i], m.lockedCaptions[i]});
}

}  // namespace content
