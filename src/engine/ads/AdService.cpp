#include "engine/ads/AdService.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

AdService::~AdService() {
    if (Engine::hasCurrent()) Engine::current().withdraw<AdService>(*this);
}

void AdService::initialize(std::string_view gameId, bool testMode) {
    if (initialized_) {
        // Every screen that uses ads starts the service again at its creation: the same id is expected.
        if (gameId != gameId_)
            debugLog("Ads: already started with game id " + gameId_ + "; " + std::string(gameId) + " ignored");
        return;
    }
    initialized_ = true;
    gameId_ = std::string(gameId);
    testMode_ = testMode;
    // A provider the page brings may personalise: it starts once the player has chosen.
    if (awaitingConsent_) return;
    started_ = true;
    onInitialize();
}

void AdService::setPersonalised(bool personalised) {
    personalised_ = personalised;
    consentKnown_ = true;
    if (!awaitingConsent_) return;
    awaitingConsent_ = false;
    if (initialized_ && !started_) {
        started_ = true;
        onInitialize();
    }
}

void AdService::addListener(AdListener& listener) {
    if (hasListener(listener)) return;
    // Listeners destroyed since the last delivery are only empty refs by now: let them go.
    if (!delivering_) std::erase(listeners_, Ref<AdListener>());
    listeners_.emplace_back(listener);
}

void AdService::removeListener(AdListener& listener) {
    // During a delivery the list is being walked: leave an empty ref, cleared afterwards.
    for (Ref<AdListener>& l : listeners_)
        if (l == &listener) l.reset();
    if (!delivering_) std::erase(listeners_, Ref<AdListener>());
}

bool AdService::hasListener(const AdListener& listener) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Ref<AdListener>& l) { return l.get() == &listener; });
}

std::size_t AdService::listenerCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return bool(l); }));
}

void AdService::postReady(std::string_view placementId) {
    queue_.push_back({Callback::Kind::Ready, std::string(placementId)});
}
void AdService::postStarted(std::string_view placementId) {
    queue_.push_back({Callback::Kind::Started, std::string(placementId)});
}
void AdService::postFinished(std::string_view placementId, ShowResult result) {
    queue_.push_back({Callback::Kind::Finished, std::string(placementId), result});
}
void AdService::postError(std::string_view message) { queue_.push_back({Callback::Kind::Error, std::string(message)}); }

void AdService::deliverCallbacks() {
    if (queue_.empty() || delivering_) return;
    std::vector<Callback> due;
    due.swap(queue_);
    delivering_ = true;
    for (const Callback& c : due) {
        // By index: a listener may register another one, which then hears the next callback.
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            AdListener* l = listeners_[i].get();
            if (!l) continue;
            switch (c.kind) {
                case Callback::Kind::Ready: l->onAdReady(c.text); break;
                case Callback::Kind::Started: l->onAdStarted(c.text); break;
                case Callback::Kind::Finished: l->onAdFinished(c.text, c.result); break;
                case Callback::Kind::Error: l->onAdError(c.text); break;
            }
        }
    }
    delivering_ = false;
    std::erase(listeners_, Ref<AdListener>());
}

namespace {
// Where no engine service exists: nothing is ever ready, so nothing is ever shown.
class NoAdService final : public AdService {
public:
    bool isReady(std::string_view) const override { return false; }
    void show(std::string_view, AdIntent) override {}
    bool isShowing() const override { return false; }
    void setBannerPosition(BannerPosition) override {}
    void showBanner(std::string_view) override {}
};
}  // namespace

AdService& adService() {
    if (AdService* s = tryService<AdService>()) return *s;
    // Listeners may still register with it: it belongs to the engine, so none carry over to the next.
    if (Engine::hasCurrent()) return Engine::current().local<NoAdService>();
    static NoAdService none;
    return none;
}

}  // namespace engine
