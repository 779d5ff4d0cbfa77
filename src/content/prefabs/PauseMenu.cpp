#include "content/prefabs/PauseMenu.hpp"

#include "content/ui/UiKit.hpp"
#include "localization/TextTable.hpp"
#include "match/GameMenu.hpp"
#include "state/GameState.hpp"

namespace content {

using engine::Vec2;
using engine::Vec4;

PauseMenu makePauseMenu(engine::Scene& scene, engine::Animator* characterAnimator) {
    PauseMenu pm;
    auto& canvas = ui::canvas(scene, "Pause Canvas", 10);
    // Like the match's controls: by the height down to 4:3, by the width in narrower windows.
    canvas.referenceResolution = {1440, 1080};
    canvas.scaleMode = engine::CanvasScale::Expand;
    auto& canvasObject = canvas.object();

    // Two bars, top right, out of the way of the look finger's usual path.
    auto& pauseButton =
        ui::imageButton(scene, "Pause Button", &canvasObject, ui::at({1, 1}, {-110, -100}, {110, 110}), nullptr,
                        Vec4(0, 0, 0, 0.01f));
    auto& pause = pauseButton.object();
    for (float x : {-18.0f, 18.0f}) {
        auto& bar = ui::panel(scene, "Bar", &pause, ui::centred({x, 0}, {18, 62}), Vec4(0.85f, 0.85f, 0.85f, 0.6f));
        bar.raycastTarget = false;
    }
    pm.pauseButton = &pause;

    // The menu on a canvas of its own above every other screen of the match (the intro's hint, the
    // fear pictures, the revive offer, the finish), opaque over the whole window: nothing of the match
    // shows through it. Only an advertisement, drawn after the interface, lies over it.
    auto& menuCanvas = ui::canvas(scene, "Pause Menu Canvas", kPauseMenuSortOrder);
    menuCanvas.referenceResolution = canvas.referenceResolution;
    menuCanvas.scaleMode = canvas.scaleMode;
    menuCanvas.ignoreSafeArea = true;
    auto& shade = ui::fullPanel(scene, "Pause Menu", &menuCanvas.object(), Vec4(0.0f, 0.0f, 0.01f, 1.0f));
    auto& panel = shade.object();  // takes every touch while open
    using loc::TextId;
    auto sens = ui::captionedSlider(scene, "Sensitivity", &panel, {0, 230},
                                    {std::string(loc::text(TextId::Sensitivity)), 1, 30, 12});
    auto draw = ui::captionedSlider(scene, "Draw Distance", &panel, {0, 40},
                                    {std::string(loc::text(TextId::DrawDistance)), 20, 150, 90});
    pm.sensitivityCaption = sens.caption;
    pm.drawDistanceCaption = draw.caption;
    ui::Stack buttons({0.5f, 0.5f}, {0, -130}, 30);
    const Vec2 buttonSize{520, 110};
    auto& cont =
        ui::textButton(scene, "Continue Button", &panel, buttons.next(buttonSize), std::string(loc::text(TextId::Continue)));
    auto& menuButton = ui::textButton(scene, "Main Menu Button", &panel, buttons.next(buttonSize),
                                      std::string(loc::text(TextId::PauseMainMenu)));
    pm.continueCaption = cont.object().getComponentInChildren<engine::Text>();
    pm.mainMenuCaption = menuButton.object().getComponentInChildren<engine::Text>();
    pm.panel = &panel;

    auto& menu = canvasObject.addComponent<game::GameMenu>(game::currentState().match, game::currentState().menu);
    menu.sensitivitySlider = sens.slider;
    menu.drawDistanceSlider = draw.slider;
    menu.sensitivityLabel = sens.value;
    menu.drawDistanceLabel = draw.value;
    menu.characterAnimator = characterAnimator;
    menu.pauseButton = &pause;
    menu.pauseMenu = &panel;
    pauseButton.onClick.push_back([&menu] { menu.onPauseButton(); });
    cont.onClick.push_back([&menu] { menu.continueButton(); });
    menuButton.onClick.push_back([&menu] { menu.mainMenuButton(); });
    pm.menu = &menu;
    return pm;
}

}  // namespace content
