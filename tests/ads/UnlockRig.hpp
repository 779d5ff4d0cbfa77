#pragma once
// The main menu's advertising as the front end will build it: the manager, the offer-name holder, and
// the four unlocks with their buttons and captions, in a scene of their own.
#include "ads/AdFixture.hpp"
#include "ads/MonetizationManager.hpp"
#include "ads/RewardedUnlock.hpp"
#include "content/prefabs/Advertising.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "harness/GameStateAccess.hpp"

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
        game::AdsState& state = game::currentState().ads;
        desert = &maps.addComponent<game::UnlockDesert>(state);
        desert->adsButton = button(s, "Desert ADS");
        desert->guardedButton = button(s, "Desert Map");
        farming = &maps.addComponent<game::UnlockFarming>(state);
        farming->adsButton = button(s, "Farming ADS");
        farming->guardedButton = button(s, "Farming Map");
        auto& store = s.createObject("Store");
        pumpkin = &store.addComponent<game::UnlockPumpkinSkin>(state);
        pumpkin->caption = &s.createObject("Pumpkin Text");
        pumpkin->guardedButton = button(s, "Pumpkin");
        pumpkin->adsButton = button(s, "Pumpkin ADS");
        enderman = &store.addComponent<game::UnlockEndermanSkin>(state);
        enderman->caption = &s.createObject("Enderman Text");
        enderman->guardedButton = button(s, "Enderman");
        enderman->adsButton = button(s, "Enderman ADS");
        // Bound as the front end binds them.
        for (game::RewardedUnlock* u : {static_cast<game::RewardedUnlock*>(desert), static_cast<game::RewardedUnlock*>(farming),
                                        static_cast<game::RewardedUnlock*>(pumpkin), static_cast<game::RewardedUnlock*>(enderman)})
            u->adsButton->onClick.push_back([u] { u->aDSButton(); });
    }
};

/// One row per unlock: what tells it apart.
struct UnlockCase {
    const char* offer;
    const char* key;
    std::int32_t& (*flag)();
    std::function<game::RewardedUnlock*(UnlockRig&)> unlock;
    std::function<engine::Button*(UnlockRig&)> adsButton;
    std::function<engine::Button*(UnlockRig&)> guarded;
    std::function<engine::SceneObject*(UnlockRig&)> caption;  ///< null for the maps
};

inline std::vector<UnlockCase> unlockCases() {
    return {
        {"desert", "desertUnlocked", []() -> std::int32_t& { return vtest::ads().UnlockDesert.desertButtonEnable; }, [](UnlockRig& r) { return r.desert; },
         [](UnlockRig& r) { return r.desert->adsButton; }, [](UnlockRig& r) { return r.desert->guardedButton; },
         [](UnlockRig&) { return nullptr; }},
        {"farming", "farmingUnlocked", []() -> std::int32_t& { return vtest::ads().UnlockFarming.farmingButtonEnable; },
         [](UnlockRig& r) { return r.farming; }, [](UnlockRig& r) { return r.farming->adsButton; },
         [](UnlockRig& r) { return r.farming->guardedButton; }, [](UnlockRig&) { return nullptr; }},
        {"pumpkin", "pumpkinSkin", []() -> std::int32_t& { return vtest::ads().UnlockPumpkinSkin.pumpkinSkinButtonEnable; },
         [](UnlockRig& r) { return r.pumpkin; }, [](UnlockRig& r) { return r.pumpkin->adsButton; },
         [](UnlockRig& r) { return r.pumpkin->guardedButton; }, [](UnlockRig& r) { return r.pumpkin->caption; }},
        {"enderman", "endermanSkin", []() -> std::int32_t& { return vtest::ads().UnlockEndermanSkin.endermanSkinButtonEnable; },
         [](UnlockRig& r) { return r.enderman; }, [](UnlockRig& r) { return r.enderman->adsButton; },
         [](UnlockRig& r) { return r.enderman->guardedButton; }, [](UnlockRig& r) { return r.enderman->caption; }},
    };
}

/// Scene 0 is the rig; scene 1 an empty screen to leave it for.
class UnlockTest : public AdTest {
protected:
    void SetUp() override {
        build0 = [this](engine::Scene& s) { rig.build(s); };
        // The game's own calls, served as soon as one is ready: how the network paces plain requests
        // is tested on its own (AdPolicyTest).
        net().setPolicy(engine::AdPolicy::everyRequest());
        h.load(0);
    }
    /// Which of the four flags are set, as "desert farming pumpkin enderman" bits.
    std::string granted() const {
        std::string out;
        for (auto& c : unlockCases())
            if (c.flag()) out += std::string(out.empty() ? "" : " ") + c.offer;
        return out.empty() ? "none" : out;
    }
    /// Asks for `offer` the way its button does (the revive offer has no button here: it names itself
    /// and shows, as the revive offer's own button will).
    void ask(const std::string& offer) {
        for (auto& c : unlockCases())
            if (offer == c.offer) return c.unlock(rig)->aDSButton();
        vtest::ads().DetectButtonIsClicked.itemButtonName = offer;
        engine::adService().show("interstitial", engine::AdIntent::Rewarded);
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
