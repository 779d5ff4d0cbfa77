/*
 * Builds the brightness screen and ties it to a BrightnessCalibration. Each text is created with
 * its words and then listed with its id in the caller's labels, so it can be rewritten in another
 * language. Once the widgets exist, the calibration receives pointers to the panel, slider and
 * mark, and the button calls back into it.
 */
#include "content/menu/BrightnessPanel.hpp"

#include "content/menu/MenuKit.hpp"
#include "content/prefabs/UiSprites.hpp"
#include "frontend/BrightnessCalibration.hpp"
#include "localization/TextTable.hpp"

namespace content::menu {

using loc::TextId;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1};
constexpr float kButtonHeight = 112;

}  // namespace

engine::SceneObject& brightnessPanel(engine::Scene& scene, engine::SceneObject* root, game::BrightnessCalibration& calibration,
                                     std::vector<game::LanguageManager::Label>& labels) {
    // The list keeps the text's address, not a copy, so the Text has to outlive the list's use;
    // the same text is returned to the caller.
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
    markImage.raycastTarget = false;
    text(label(scene, "Brightness Hint", &p, kCentre, {0, -130}, {1600, 70}, loc::text(TextId::BrightnessHint), 44),
         TextId::BrightnessHint);
    // The range and starting value come from the calibration's own constants, so changing them
    // there changes the slider too.
    auto& s = slider(scene, "Brightness Slider", &p, kCentre, {0, -250}, 900, static_cast<float>(game::BrightnessCalibration::kLowest),
                     static_cast<float>(game::BrightnessCalibration::kHighest),
                     static_cast<float>(game::BrightnessCalibration::kAsDrawn));
    // The callback holds a reference, so the calibration has to live as long as this button can be
    // pressed.
    auto done = textButton(scene, "Brightness Done Button", &p, kCentre, {0, -410}, {420, kButtonHeight},
                           loc::text(TextId::BrightnessDone), 48, [&calibration] { calibration.doneButton(); });
    text(*done.caption, TextId::BrightnessDone);
    calibration.panel = &p;
    calibration.slider = &s;
    calibration.symbol = &markImage;
    return p;
}


}  // namespace content::menu
