#pragma once
// The main menu's advertising as the front end will build it: the manager, the offer-name holder, and
// the four unlocks with their buttons and captions, in a scene of their own.
#include "ads/AdFixture.hpp"
#include "ads/MonetizationManager.hpp"
#include "ads/UnlockDesert.hpp"
#include "ads/UnlockEndermanSkin.hpp"
#include "ads/UnlockFarming.hpp"
#include "ads/UnlockPumpkinSkin.hpp"
#include "content/prefabs/Advertising.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "state/SharedState.hpp"

namespace vtest {

struct UnlockRig {
    game::MonetizationManager* manager = nullptr;
    game::UnlockDesert* desert = nullptr;
    game::UnlockFarming* farming = nullptr;
    game::UnlockPumpkinSkin* pumpkin = nullptr;
    game::UnlockEndermanSkin* enderman = nullptr;

    static engine::Button* button(engine::Scene& s, const char* name) {
        return &s.createObject(name).addComponent<engine::Button>();
    }
    void build(engine::Scene& s) {
        manager = &content::makeAdvertising(s);
        auto& maps = s.createObject("Maps");
        desert = &maps.addComponent<game::UnlockDesert>();
        desert->desertADSButton = button(s, "Desert ADS");
        desert->desertMapButton = button(s, "Desert Map");
        farming = &maps.addComponent<game::UnlockFarming>();
        farming->farmingADSButton = button(s, "Farming ADS");
        farming->farmingMapButton = button(s, "Farming Map");
        auto& store = s.createObject("Store");
        pumpkin = &store.addComponent<game::UnlockPumpkinSkin>();
        pumpkin->pumpkinText = &s.createObject("Pumpkin Text");
        pumpkin->pumpkinButton = button(s, "Pumpkin");
        pumpkin->adsButton = button(s, "Pumpkin ADS");
        enderman = &store.addComponent<game::UnlockEndermanSkin>();
        enderman->endermanText = &s.createObject("Enderman Text");
        enderman->endermanButton = button(s, "Enderman");
        enderman->adsButton = button(s, "Enderman ADS");
        // Bound as the front end binds them.
        for (auto [b, u] : {std::pair<engine::Button*, game::RewardedUnlock*>{desert->desertADSButton, desert},
                            {farming->farmingADSButton, farming},
                            {pumpkin->adsButton, pumpkin},
                            {enderman->adsButton, enderman}})
            b->onClick.push_back([u] { u->ADSButton(); });
    }
};

/// One row per unlock: what tells it apart.
struct UnlockCase {
    const char* offer;
    const char* key;
    std::int32_t* flag;
    std::function<game::RewardedUnlock*(UnlockRig&)> unlock;
    std::function<engine::Button*(UnlockRig&)> adsButton;
    std::function<engine::Button*(UnlockRig&)> guarded;
    std::function<engine::SceneObject*(UnlockRig&)> caption;  ///< null for the maps
};

inline std::vector<UnlockCase> unlockCases() {
    return {
        {"desert", "desertUnlocked", &shared::UnlockDesert.desertButtonEnable, [](UnlockRig& r) { return r.desert; },
         [](UnlockRig& r) { return r.desert->desertADSButton; }, [](UnlockRig& r) { return r.desert->desertMapButton; },
         [](UnlockRig&) { return nullptr; }},
        {"farming", "farmingUnlocked", &shared::UnlockFarming.farmingButtonEnable,
         [](UnlockRig& r) { return r.farming; }, [](UnlockRig& r) { return r.farming->farmingADSButton; },
         [](UnlockRig& r) { return r.farming->farmingMapButton; }, [](UnlockRig&) { return nullptr; }},
        {"pumpkin", "pumpkinSkin", &shared::UnlockPumpkinSkin.pumpkinSkinButtonEnable,
         [](UnlockRig& r) { return r.pumpkin; }, [](UnlockRig& r) { return r.pumpkin->adsButton; },
         [](UnlockRig& r) { return r.pumpkin->pumpkinButton; }, [](UnlockRig& r) { return r.pumpkin->pumpkinText; }},
        {"enderman", "endermanSkin", &shared::UnlockEndermanSkin.endermanSkinButtonEnable,
         [](UnlockRig& r) { return r.enderman; }, [](UnlockRig& r) { return r.enderman->adsButton; },
         [](UnlockRig& r) { return r.enderman->endermanButton; }, [](UnlockRig& r) { return r.enderman->endermanText; }},
    };
}

/// Scene 0 is the rig; scene 1 an empty screen to leave it for.
class UnlockTest : public AdTest {
protected:
    void SetUp() override {
        build0 = [this](engine::Scene& s) { rig.build(s); };
        h.load(0);
    }
    /// Which of the four flags are set, as "desert farming pumpkin enderman" bits.
    std::string granted() const {
        std::string out;
        for (auto& c : unlockCases())
            if (*c.flag) out += std::string(out.empty() ? "" : " ") + c.offer;
        return out.empty() ? "none" : out;
    }
    /// Asks for `offer` the way its button does (the revive offer has no button here: it names itself
    /// and shows, as the revive offer's own button will).
    void ask(const std::string& offer) {
        for (auto& c : unlockCases())
            if (offer == c.offer) return c.unlock(rig)->ADSButton();
        shared::DetectButtonIsClicked.itemButtonName = offer;
        engine::adService().show("interstitial");
    }
    void end(engine::ShowResult r) {
        if (r == engine::ShowResult::Finished) net().finishShow();
        if (r == engine::ShowResult::Skipped) net().skipShow();
        if (r == engine::ShowResult::Failed) net().failShow();
        h.step();
    }

    UnlockRig rig;
};

}  // namespace vtest
