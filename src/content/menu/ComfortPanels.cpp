/*
 * Builds two menu screens, the brightness calibration and the accessibility card, and hands their
 * controls to the objects that act on them. The calibration gets its panel, slider and mark, while
 * MainMenu gets the two toggles. The card's brightness button opens the calibration it was given,
 * so both functions need the same calibration object for that button to lead to the panel built
 * here. Both append their texts to the caller's label list.
 */
#include "content/menu/ComfortPanels.hpp"

#include "content/menu/MenuKit.hpp"
#include "content/prefabs/UiSprites.hpp"
#include "frontend/BrightnessCalibration.hpp"
#include "frontend/MainMenu.hpp"
#include "localization/TextTable.hpp"

namespace content::menu {

using loc::TextId;

namespace {

// Anchors are fractions of the parent with y growing upwards, so offsets from kTop are negative to
// come down into the panel.
constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1};
constexpr float kButtonHeight = 112;

}  // namespace

engine::SceneObject& brightnessPanel(engine::Scene& scene, engine::SceneObject* root, game::BrightnessCalibration& calibration,
                                     std::vector<game::LanguageManager::Label>& labels) {
    auto text = [&labels](engine::Text& t, TextId id) -> engine::Text& {
        labels.push_back({id, &t});
        return t;
    };
    // Pure black, as the night's darkest is: the mark is judged against it, not against the menu.
    auto& p = panel(scene, "Brightness Panel", root, Vec4(0, 0, 0, 1));
    text(label(scene, "Brightness Title", &p, kTop, {0, -100}, {900, 90}, loc::text(TextId::BrightnessTitle), 64),
         TextId::BrightnessTitle);
    auto& mark = rect(scene, "Brightness Mark", &p, kCentre, {0, 110}, {300, 300});
    auto& markImage = mark.addComponent<engine::Image>();
    markImage.sprite = sprites::calibrationMark();
    // The mark is only there to be looked at, so it takes no touches.
    markImage.raycastTarget = false;
    text(label(scene, "Brightness Hint", &p, kCentre, {0, -130}, {1600, 70}, loc::text(TextId::BrightnessHint), 44),
         TextId::BrightnessHint);
    auto& s = slider(scene, "Brightness Slider", &p, kCentre, {0, -250}, 900, static_cast<float>(game::BrightnessCalibration::kLowest),
                     static_cast<float>(game::BrightnessCalibration::kHighest),
                     static_cast<float>(game::BrightnessCalibration::kAsDrawn));
    auto done = textButton(scene, "Brightness Done Button", &p, kCentre, {0, -410}, {420, kButtonHeight},
                           loc::text(TextId::BrightnessDone), 48, [&calibration] { calibration.DoneButton(); });
    text(*done.caption, TextId::BrightnessDone);
    // The calibration does not own these: they belong to the scene, and the pointers are good only
    // while its objects stand.
    calibration.panel = &p;
    calibration.slider = &s;
    calibration.symbol = &markImage;
    return p;
}

engine::SceneObject& accessibilityPanel(engine::Scene& scene, engine::SceneObject* root, game::MainMenu& main,
                                        game::BrightnessCalibration& calibration,
                                        std::vector<game::LanguageManager::Label>& labels) {
    auto text = [&labels](engine::Text& t, TextId id) -> engine::Text& {
        labels.push_back({id, &t});
        return t;
    };
    // Three quarters opaque, so the screen behind still shows faintly, unlike the calibration's
    // solid black.
    auto& p = panel(scene, "Accessibility Panel", root, Vec4(0, 0, 0, 0.75f));
    auto& c = card(scene, "Accessibility Card", &p, kCentre, {0, 0}, {1100, 900});
    text(label(scene, "Accessibility Title", &c, kTop, {0, -70}, {900, 90}, loc::text(TextId::AccessibilityTitle), 60),
         TextId::AccessibilityTitle);
    auto brightness = textButton(scene, "Brightness Button", &c, kCentre, {0, 170}, {620, kButtonHeight},
                                 loc::text(TextId::BrightnessButton), 44, [&calibration] { calibration.Open(); });
    text(*brightness.caption, TextId::BrightnessButton);
    // Each switch with its caption to the right of the box, as in the options.
    auto switchRow = [&](const char* name, float y, TextId caption) -> engine::Toggle& {
        auto& t = toggle(scene, std::string(name) + " Toggle", &c, kCentre, {-300, y});
        // The caption is centred at 90 and 620 wide, so its left edge falls at 90 - 310 = -220, 80
        // units right of the toggle's centre at -300; left alignment starts the words there
        // whatever their length.
        text(label(scene, std::string(name) + " Caption", &c, kCentre, {90, y}, {620, 70}, loc::text(caption), 40,
                   engine::TextAlign::Left),
             caption);
        return t;
    };
    // Only the pointers are handed over here; no on or off state is set while building.
    main.captionsToggle = &switchRow("Captions", 10, TextId::CaptionsOption);
    main.reducedFlashingToggle = &switchRow("Reduced Flashing", -140, TextId::ReducedFlashingOption);
    // Back just hides this card: it saves nothing and leaves whatever is beneath it as it was.
    auto back = textButton(scene, "Accessibility Back Button", &c, kCentre, {0, -290}, {420, kButtonHeight},
                           loc::text(TextId::OptionsBack), 48, [&p] { p.setActive(false); });
    text(*back.caption, TextId::OptionsBack);
    // The card starts hidden, while brightnessPanel returns its panel without hiding it.
    p.setActive(false);
    return p;
}

}  // namespace content::menu
