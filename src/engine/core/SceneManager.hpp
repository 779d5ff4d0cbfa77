#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

/// @brief An asynchronous scene load; done once the new scene has replaced the old ones.
class LoadOperation {
public:
    bool isDone() const { return done_; }
    /// @brief 0 while waiting, the share of a staged build's steps run so far, 1 when done.
    float progress() const { return done_ ? 1.0f : progress_; }
    /// @brief True when another load finished first and this request was dropped.
    bool superseded() const { return superseded_; }

private:
    friend class SceneManager;
    bool done_ = false;
    bool superseded_ = false;
    float progress_ = 0.0f;
};

/// @brief Holds the loaded scene, the objects kept alive across loads, and every behaviour in call order.
class SceneManager {
public:
    explicit SceneManager(SceneTable table);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// @brief Asks for a load by build index; it completes at the start of a later frame.
    std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);
    /// @brief Asks for a load by scene name.
    std::shared_ptr<LoadOperation> loadSceneAsync(const std::string& name);

    /// @brief The scene loaded last; before any load, an empty one.
    Scene& activeScene() { return *active_; }
    /// @brief The scene that holds objects kept alive across loads.
    Scene& persistentScene() { return *persistent_; }
    /// @brief Keeps a root object (and its children) alive across scene loads.
    void keepAlive(SceneObject& object);

    /// @brief First live behaviour of type T whose object is shown (or any, with includeHidden).
    template <class T>
    T* findObjectOfType(bool includeHidden = false) const {
        for (Behaviour* b : behaviours_) {
            if (!b || b->object().isDestroyed()) continue;
            // A scene still being built is seen only by its own build.
            if (!b->object().scene().isLive() && &b->object().scene() != building_) continue;
            if (!includeHidden && !b->isActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<T*>(b)) return t;
        }
        return nullptr;
    }

    const SceneTable& table() const { return table_; }
    /// @brief Called during a load right after the scene it replaces is destroyed.
    void setUnloadListener(std::function<void()> listener) { unloaded_ = std::move(listener); }
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    // Frame steps, called by the engine in order.
    /// @brief Step 2: runs the next step of a load in progress; swaps in a finished load and runs its
    /// creations. True if a scene was swapped in. With a `budget` of seconds on `clock`, further steps
    /// run in the same frame while less than the budget has passed since its first step began (a light
    /// step does not cost a frame of its own); without one, one step a frame.
    bool applyPendingLoad(double budget = 0.0, const std::function<double()>& clock = {});
    /// @brief Step 3: creation for behaviours not yet created, then every update.
    void runUpdates();
    /// @brief Step 5.
    void runLateUpdates();
    /// @brief Step 7: destroys objects marked for destruction.
    void destroyMarked();
    /// @brief Tells every live behaviour that the app went to or came back from the background.
    void broadcastApplicationPause(bool paused);
    /// @brief Destroys every scene, kept-alive objects included (shutdown and tests).
    void unloadAll();

    // Bookkeeping called by objects and components.
    void registerBehaviour(Behaviour& b);
    void unregisterBehaviour(Behaviour& b);
    void noteDestroyed() { anyDestroyed_ = true; }

private:
    struct Request {
        const SceneEntry* entry;
        std::shared_ptr<LoadOperation> op;
    };
    std::shared_ptr<LoadOperation> request(const SceneEntry* entry, const std::string& what);
    void goLive(Scene& scene);
    void compactBehaviours();

    // A staged load under way: the scene it builds (not live) and the steps still to run.
    struct Staged {
        Request request;
        std::unique_ptr<Scene> scene;
        std::vector<BuildStep> steps;
        std::size_t next = 0;
        float total = 0.0f;
        float ran = 0.0f;
    };
    std::unique_ptr<Staged> staged_;
    // The scene whose builder is running now, the only one that sees a scene not yet live.
    Scene* building_ = nullptr;

    SceneTable table_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Request> pending_;
    std::vector<Behaviour*> behaviours_;
    std::function<void()> unloaded_;
    bool behavioursDirty_ = false;
    bool anyDestroyed_ = false;
};

}  // namespace engine
