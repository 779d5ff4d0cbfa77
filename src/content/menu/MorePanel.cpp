#include "content/menu/MorePanel.hpp"

#include <string>

#include "content/menu/MenuKit.hpp"
#include "localization/TextTable.hpp"

namespace content::menu {

using loc::TextId;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kTopLeft{0, 1};
constexpr float kButtonHeight = 112;

}  // namespace

engine::SceneObject& morePanel(engine::Scene& scene, engine::SceneObject* root, game::MoreOptions& more,
                               std::vector<game::LanguageManager::Label>& labels, std::function<void()> openBrightness) {
    auto text = [&labels](engine::Text& t, TextId id) -> engine::Text& {
        labels.push_back({id, &t});
        return t;
    };
    auto& p = panel(scene, "More Panel", root, Vec4(0, 0, 0, 0.35f));
    // The options' own card, so going from one to the other changes only what is on it.
    auto& c = card(scene, "More Card", &p, kCentre, {0, 0}, {1640, 1040});
    text(label(scene, "More Title", &c, kTop, {0, -62}, {700, 90}, loc::text(TextId::MoreTitle), 64), TextId::MoreTitle);
    // Back where the title row leaves room, so the columns below keep every row they have.
    auto back = textButton(scene, "More Back Button", &c, kTopLeft, {250, -70}, {420, kButtonHeight},
                           loc::text(TextId::OptionsBack), 48, [&more] { more.backButton(); });
    text(*back.caption, TextId::OptionsBack);

    // The left column: sliders, each with its caption above and its value to its right. Rows 290, 80
    // and -130 are taken; -340 is the next free one.
    constexpr float sliderX = -460, sliderW = 520, captionX = -400, captionW = 640, valueX = -75;
    struct Row {
        engine::Slider* slider;
        engine::Text* value;
    };
    auto sliderRow = [&](const char* name, float y, TextId caption, float lo, float hi, float start) {
        text(label(scene, (std::string(name) + " Caption").c_str(), &c, kCentre, {captionX, y + 72}, {captionW, 60},
                   loc::text(caption), 40, engine::TextAlign::Left),
             caption);
        Row row{&slider(scene, std::string(name) + " Slider", &c, kCentre, {sliderX, y}, sliderW, lo, hi, start), nullptr};
        row.value = &label(scene, std::string(name) + " Value", &c, kCentre, {valueX, y}, {120, 60}, "", 40);
        return row;
    };
    const Row sensitivity = sliderRow("Look Sensitivity", 290, TextId::Sensitivity, 1, 30, 12);
    more.sensitivitySlider = sensitivity.slider;
    more.sensitivityLabel = sensitivity.value;
    const Row pad = sliderRow("Pad Look", 80, TextId::PadLook, 1, game::MoreOptions::kPadSteps, 4);
    more.padLookSlider = pad.slider;
    more.padLookLabel = pad.value;
    const Row dead = sliderRow("Dead Zone", -130, TextId::StickDeadZone, 0, game::MoreOptions::kDeadZoneSteps, 2);
    more.deadZoneSlider = dead.slider;
    more.deadZoneLabel = dead.value;
    // The next free row: the brightness calibration, over this panel until its DONE.
    auto brightness = textButton(scene, "Brightness Button", &c, kCentre, {sliderX + 60, -340}, {sliderW + 120, kButtonHeight},
                                 loc::text(TextId::BrightnessButton), 44, std::move(openBrightness));
    text(*brightness.caption, TextId::BrightnessButton);

    // The right column: switches, each with its caption to the right of its box, 140 apart. Rows 330
    // down to -90 are taken; -230 and -370 are free.
    constexpr float boxX = 110, switchCaptionX = 500, switchCaptionW = 600;
    auto switchRow = [&](const char* name, float y, TextId caption) -> engine::Toggle& {
        auto& t = toggle(scene, std::string(name) + " Toggle", &c, kCentre, {boxX, y});
        text(label(scene, (std::string(name) + " Caption").c_str(), &c, kCentre, {switchCaptionX, y}, {switchCaptionW, 70},
                   loc::text(caption), 40, engine::TextAlign::Left),
             caption);
        return t;
    };
    more.invertToggle = &switchRow("Invert Look", 330, TextId::InvertLook);
    more.floatingToggle = &switchRow("Floating Stick", 190, TextId::FloatingStick);
    more.leftHandedToggle = &switchRow("Left-Handed", 50, TextId::LeftHanded);
    more.vibrationToggle = &switchRow("Vibration", -90, TextId::Vibration);
    more.captionsToggle = &switchRow("Captions", -230, TextId::CaptionsOption);
    more.reducedFlashingToggle = &switchRow("Reduced Flashing", -370, TextId::ReducedFlashingOption);

    more.morePanel = &p;
    return p;
}

}  // namespace content::menu
