#include "content/prefabs/Captions.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "content/ui/UiKit.hpp"
#include "engine/core/SceneObject.hpp"
#include "match/Captions.hpp"
#include "monster/DreadSound.hpp"
#include "monster/StaticEffect.hpp"
#include "monster/VantorAI.hpp"
#include "state/GameState.hpp"
#include "world/DoorInteraction.hpp"
#include "world/RainManager.hpp"

namespace content {

using engine::Vec4;
using loc::TextId;

namespace {

template <class T>
T* findInScene(engine::Scene& scene) {
    for (const auto& o : scene.objects())
        if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
}

}  // namespace

game::Captions& addCaptions(engine::Scene& scene, MatchRig& match) {
    // Over the static, the face and the death static (so a caption reads at the worst moment), under the
    // revive offer and the pause menu. Laid out as the HUD is, so its place is the HUD's.
    auto& canvas = ui::canvas(scene, "Captions Canvas", 25);
    canvas.referenceResolution = {1440, 1080};
    canvas.scaleMode = engine::CanvasScale::Expand;
    // Along the bottom edge, below the stick, the reload button and everything else the HUD holds, and
    // no wider than the room between the stick and the reload button on the narrowest screen.
    constexpr float kWidest = 1120, kHeight = 72, kFromBottom = 48;
    engine::Image& plate = ui::panel(scene, "Captions Plate", &canvas.object(), ui::at({0.5f, 0}, {0, kFromBottom}, {kWidest, kHeight}),
                                     Vec4(0.0f, 0.0f, 0.0f, 0.72f), sprites::roundedPanel());
    plate.raycastTarget = false;
    engine::Text& words = ui::label(scene, "Caption", &plate.object(), ui::centred({0, 0}, {kWidest, kHeight}), "", 52);
    words.color = Vec4(0.96f, 0.95f, 0.92f, 1);

    auto& captions = canvas.object().addComponent<game::Captions>(game::currentState().menu);
    captions.plate = plate.object().getComponent<engine::RectTransform>();
    captions.label = &words;
    using Cue = game::Captions::Cue;
    if (auto* effect = findInScene<game::StaticEffect>(scene)) {
        captions.sounds.push_back({TextId::CaptionStaticRising, Cue::RisesPast, effect->static01Audio, nullptr, 0.3f, nullptr});
        captions.sounds.push_back({TextId::CaptionSecondStatic, Cue::RisesPast, effect->static02Audio, nullptr, 0.15f, nullptr});
    }
    if (auto* ai = findInScene<game::VantorAI>(scene))
        captions.sounds.push_back({TextId::CaptionJumpscare, Cue::Starts, ai->jumpscareAudio, nullptr, 0.0f, nullptr});
    if (auto* doors = findInScene<game::DoorInteraction>(scene); doors && doors->doorClips.size() >= 2) {
        for (engine::SceneObject* door : match.doors) {
            auto* source = door ? door->getComponent<engine::AudioSource>() : nullptr;
            if (!source) continue;
            captions.sounds.push_back({TextId::CaptionDoorCloses, Cue::Starts, source, doors->doorClips[0], 0.0f, nullptr});
            captions.sounds.push_back({TextId::CaptionDoorOpens, Cue::Starts, source, doors->doorClips[1], 0.0f, nullptr});
        }
    }
    if (auto* rain = findInScene<game::RainManager>(scene); rain && rain->thunderStormLight)
        captions.sounds.push_back({TextId::CaptionThunder, Cue::LightsUp, nullptr, nullptr, 0.0f, rain->thunderStormLight});
    // The hunt's sounds are told by their own part as they start: the player's own breath is left out.
    if (auto* dread = findInScene<game::DreadSound>(scene)) {
        dread->heard = [said = engine::Ref<game::Captions>(captions)](game::DreadSound::Cue cue) {
            using Dread = game::DreadSound::Cue;
            game::Captions* c = said.get();
            if (!c) return;
            switch (cue) {
                case Dread::Heartbeat: c->hear(TextId::CaptionHeartbeat); break;
                case Dread::Sting: c->hear(TextId::CaptionSting); break;
                case Dread::Presence: c->hear(TextId::CaptionPresence); break;
                case Dread::Near: c->hear(TextId::CaptionVantorNear); break;
                case Dread::Breath: break;
            }
        };
    }
    return captions;
}

}  // namespace content
