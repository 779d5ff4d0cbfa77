#pragma once
// The advertising service as the game sees it: start it, ask whether an advertisement is loaded, show
// one, hear how it ended. Who serves the advertisements (our built-in network, or a provider the web
// page brings) stays behind this interface.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {

/// @brief How an advertisement ended: only Finished (watched to the end) earns a reward.
enum class ShowResult { Failed, Skipped, Finished };
enum class BannerPosition { TopCenter };
/// @brief What an advertisement is asked for: Rewarded when the player asked for it to earn something
/// (an offer's button), Plain when the game puts one between screens. A network paces the two apart.
enum class AdIntent { Plain, Rewarded };

class AdService;

/// @brief Hears the service's callbacks. Derive from it. The service holds it by Ref, so a destroyed
/// listener (a behaviour of an unloaded scene) drops out of the list by itself and is never called.
class AdListener : public virtual Tracked {
public:
    AdListener() = default;
    AdListener(const AdListener&) = delete;
    AdListener& operator=(const AdListener&) = delete;
    virtual ~AdListener() = default;
    virtual void onAdReady(std::string_view /*placementId*/) {}
    virtual void onAdStarted(std::string_view /*placementId*/) {}
    virtual void onAdError(std::string_view /*message*/) {}
    virtual void onAdFinished(std::string_view /*placementId*/, ShowResult /*result*/) {}
};

/// @brief The advertising service. Callbacks are queued as things happen and delivered to every
/// registered listener on the game thread, at frame step 1 (right after the input snapshot, before a
/// finished scene load is swapped in), in the order they happened.
class AdService {
public:
    AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;
    virtual ~AdService();

    /// @brief Starts the service. Again with the same game id is accepted and changes nothing; another
    /// id after the first is ignored with a log line.
    void initialize(std::string_view gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    /// @brief An advertisement for this placement is loaded and would show now.
    virtual bool isReady(std::string_view placementId) const = 0;
    /// @brief Shows the placement's advertisement for this intent; when none is ready, or the network
    /// declines the request, nothing shows and nothing is reported.
    virtual void show(std::string_view placementId, AdIntent intent) = 0;
    /// @brief An advertisement covers the game now.
    virtual bool isShowing() const = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
    /// @brief Shows the banner; once shown nothing hides it.
    virtual void showBanner(std::string_view placementId) = 0;

    /// @brief The player's choice of personalised advertisements. A network started before the choice is
    /// known (awaitConsent) starts only once it is made; a later change applies from the next start.
    void setPersonalised(bool personalised);
    /// @brief Holds the network's start until setPersonalised: the player has not chosen yet.
    void awaitConsent() { if (!consentKnown_) awaitingConsent_ = true; }
    bool personalised() const { return personalised_; }
    bool consentKnown() const { return consentKnown_; }
    /// @brief Initialised and not waiting for the player's choice: the network itself has started.
    bool started() const { return started_; }

    /// @brief The game says whether a match is being played now; a network may pace plain
    /// advertisements by the time played.
    virtual void setInMatch(bool /*inMatch*/) {}

    /// @brief Registers a listener (again: no effect). It stays until removed or destroyed.
    void addListener(AdListener& listener);
    void removeListener(AdListener& listener);
    bool hasListener(const AdListener& listener) const;
    std::size_t listenerCount() const;

    /// @brief Hands the queued callbacks to the listeners; the engine's frame does this at step 1.
    void deliverCallbacks();

protected:
    /// @brief The network starts: after the first initialize, once the player's choice is known where
    /// the game waits for it (later initializes with the same id do not come here).
    virtual void onInitialize() {}

    void postReady(std::string_view placementId);
    void postStarted(std::string_view placementId);
    void postFinished(std::string_view placementId, ShowResult result);
    void postError(std::string_view message);

private:
    struct Callback {
        enum class Kind { Ready, Started, Finished, Error } kind;
        std::string text;  ///< placement id, or the error message
        ShowResult result = ShowResult::Failed;
    };
    std::vector<Ref<AdListener>> listeners_;  ///< empty where one left (removed, or destroyed)
    std::vector<Callback> queue_;
    bool delivering_ = false;
    bool initialized_ = false;
    bool started_ = false;
    bool awaitingConsent_ = false;
    bool consentKnown_ = false;
    bool personalised_ = false;
    bool testMode_ = false;
    std::string gameId_;
};

/// @brief The current engine's service: the built-in network unless the platform gives one. With no
/// engine service at all (bare core tests), a service that never has an advertisement.
AdService& adService();

}  // namespace engine
