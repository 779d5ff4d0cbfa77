#include "content/prefabs/GravemoorAd.hpp"

#include "content/sounds/SoundBank.hpp"
#include "engine/core/Engine.hpp"
#include "localization/TextTable.hpp"
#include "state/GameState.hpp"

namespace content::gravemoor {

engine::AdCreative creative() {
    engine::AdCreative c;
    c.paintCard = paintCard;
    c.paintBanner = paintBanner;
    c.link = VANTOR_URL_GRAVEMOOR;
    // Made afresh for each card (a few milliseconds) and let go with it: the bank keeps none of it.
    c.sound = [] {
        for (const SoundSpec& spec : SoundBank::table())
            if (spec.name == "adChime") return SoundBank::synthesize(spec);
        return engine::AudioClipPtr{};
    };
    c.texts = [] {
        using loc::TextId;
        // The language chosen now in the game the network draws for.
        const int language = engine::Engine::hasCurrent() ? game::currentState().menu.LanguageManager.currentLanguage : 0;
        auto t = [language](TextId id) { return std::string(loc::text(id, loc::isLanguage(language) ? language : 0)); };
        engine::AdCreative::Texts w;
        w.title = "GRAVEMOOR";  // the game's name, the same in every language
        w.tagline = t(TextId::AdTagline);
        w.play = t(TextId::AdPlayFree);
        w.advertisement = t(TextId::AdLabel);
        w.plainCountdown = t(TextId::AdPlainCountdown);
        w.rewardIn = t(TextId::AdRewardIn);
        w.rewardEarned = t(TextId::AdRewardEarned);
        w.bannerTag = t(TextId::AdBannerTag);
        return w;
    };
    return c;
}

void install() {
    auto* network = engine::tryService<engine::BuiltInAdNetwork>();
    if (network && !network->hasCreative()) network->setCreative(creative());
}

}  // namespace content::gravemoor
