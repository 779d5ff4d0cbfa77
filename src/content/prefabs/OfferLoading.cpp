/*
 * Builds the loading face under the button's own object: a caption and a mark as children, then a
 * behaviour on the button that is given both and the ready caption. The returned rig points at the
 * new parts.
 */
#include "content/prefabs/OfferLoading.hpp"

#include "ads/OfferLoading.hpp"
#include "content/prefabs/UiSprites.hpp"
#include "engine/ui/RectTransform.hpp"

namespace content {

OfferLoadingRig addOfferLoading(engine::Scene& scene, engine::Button& button, engine::Text& readyCaption,
                                std::string text, float fontSize) {
    OfferLoadingRig rig;
    engine::SceneObject& face = button.object();
    // The mark's room on the left, the caption centred in what is left.
    constexpr float markRoom = 56, edge = 14;
    auto& captionObject = scene.createObject("Loading Caption", &face);
    auto& captionRect = captionObject.addComponent<engine::RectTransform>();
    captionRect.stretch();
    // Narrowed by 84 and moved right by 28, the caption leaves 70 free on the left (edge, mark,
    // edge) and 14 on the right.
    captionRect.sizeDelta = {-(markRoom + 2 * edge), -10};
    captionRect.anchoredPosition = {markRoom * 0.5f, 0};
    auto& caption = captionObject.addComponent<engine::Text>();
    caption.text = std::move(text);
    caption.fontSize = fontSize;
    caption.color = readyCaption.color;
    rig.caption = &caption;

    auto& markObject = scene.createObject("Loading Mark", &face);
    // Centred at 42, the 16-wide disc can move 20 units either way before it leaves the mark's
    // room, which runs from 14 to 70.
    markObject.addComponent<engine::RectTransform>().place({0, 0.5f}, {edge + markRoom * 0.5f, 0}, {16, 16});
    auto& mark = markObject.addComponent<engine::Image>();
    mark.sprite = sprites::disc();
    mark.color = readyCaption.color;
    mark.raycastTarget = false;
    rig.mark = &mark;

    auto& loading = face.addComponent<game::OfferLoading>();
    loading.readyCaption = &readyCaption.object();
    loading.loadingCaption = &captionObject;
    loading.mark = markObject.getComponent<engine::RectTransform>();
    rig.behaviour = &loading;
    return rig;
}

}  // namespace content
