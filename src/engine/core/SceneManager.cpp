/*
 * Swaps scenes and drives the per-frame calls of every registered behaviour. A load request only
 * joins a queue; applyPendingLoad later builds the scene, replaces the old one and wakes the new
 * one through goLive. All passes walk one shared list in registration order, where a behaviour
 * that goes away leaves a null slot until a later compaction. Objects marked for destruction stay
 * in their scene until destroyMarked, and kept-alive objects sit in a second scene that loads do
 * not touch.
 */
#include "engine/core/SceneManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// The hasCurrent() test covers a behaviour destroyed while no engine is current, when there is
// nothing to stop its sequences on.
Behaviour::~Behaviour() {
    if (!sequences_.empty() && Engine::hasCurrent()) Engine::current().sequences().stopAll(this);
}

void Behaviour::startSequence(Sequence seq) { Engine::current().sequences().start(this, std::move(seq)); }

void Behaviour::stopAllSequences() {
    if (!sequences_.empty()) Engine::current().sequences().stopAll(this);
}

// Both scenes exist from the start, so activeScene() and persistentScene() have something to refer
// to before any load. They are marked live by hand because goLive never runs on them.
SceneManager::SceneManager(SceneTable table) : table_(std::move(table)) {
    active_ = std::make_unique<Scene>(*this, "", -1);
    active_->live_ = true;
    persistent_ = std::make_unique<Scene>(*this, "KeepAlive", -1);
    persistent_->live_ = true;
}

SceneManager::~SceneManager() { unloadAll(); }

// The list is cleared only after the scenes are gone, since each object's destructor still looks
// up its behaviours in it. Fresh empty scenes then leave the manager usable again.
void SceneManager::unloadAll() {
    pending_.clear();
    staged_.reset();
    active_.reset();
    persistent_.reset();
    behaviours_.clear();
    active_ = std::make_unique<Scene>(*this, "", -1);
    active_->live_ = true;
    persistent_ = std::make_unique<Scene>(*this, "KeepAlive", -1);
    persistent_->live_ = true;
}

std::shared_ptr<LoadOperation> SceneManager::request(const SceneEntry* entry, const std::string& what) {
    auto op = std::make_shared<LoadOperation>();
    if (!entry) {
        // Nothing to load: report it and finish the operation so a waiting loader does not hang forever.
        debugLog("Scene load: no scene " + what + " in the build table");
        op->done_ = true;
        op->superseded_ = true;
        return op;
    }
    pending_.push_back({entry, op});
    return op;
}

std::shared_ptr<LoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    return request(table_.byIndex(buildIndex), "with build index " + std::to_string(buildIndex));
}

std::shared_ptr<LoadOperation> SceneManager::loadSceneAsync(const std::string& name) {
    return request(table_.byName(name), "named \"" + name + "\"");
}

// Passing a child moves its whole tree, because the climb starts from the root. The behaviour list
// is left alone, so call order does not change.
void SceneManager::keepAlive(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene_;
    if (from == persistent_.get()) return;
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [&](const std::unique_ptr<SceneObject>& p) { return p.get() == root; });
    if (it == from->objects_.end()) return;
    // Move the root and every descendant, keeping their relative order.
    std::vector<SceneObject*> subtree{root};
    // The list grows while it is walked, so the loop goes by index and reaches grandchildren too.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* ch : subtree[i]->transform().children()) subtree.push_back(&ch->object());
    std::vector<std::unique_ptr<SceneObject>> moved;
    auto& objs = from->objects_;
    // Walks the scene's own order, not the subtree's: from A, B, A1 with A1 under A, it moves A,
    // A1 and leaves B.
    for (auto& p : objs)
        if (p && std::find(subtree.begin(), subtree.end(), p.get()) != subtree.end()) moved.push_back(std::move(p));
    objs.erase(std::remove(objs.begin(), objs.end(), nullptr), objs.end());
    for (auto& p : moved) {
        p->scene_ = persistent_.get();
        persistent_->objects_.push_back(std::move(p));
    }
}

void SceneManager::registerBehaviour(Behaviour& b) {
    if (b.registered_) return;
    b.registered_ = true;
    behaviours_.push_back(&b);
}

void SceneManager::unregisterBehaviour(Behaviour& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    // Searches from the back, where recently added behaviours are. The slot is nulled, not erased,
    // so a pass walking by index neither skips nor repeats a neighbour.
    auto it = std::find(behaviours_.rbegin(), behaviours_.rend(), &b);
    if (it != behaviours_.rend()) *it = nullptr;
    behavioursDirty_ = true;
}

void SceneManager::compactBehaviours() {
    if (!behavioursDirty_) return;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    behavioursDirty_ = false;
}

bool SceneManager::applyPendingLoad(double budget, const std::function<double()>& clock) {
    if (!staged_) {
        if (pending_.empty()) return false;
        // The oldest request wins: with A, B and C queued, A loads while B and C end at once.
        Request req = pending_.front();
        // Requests made before this load completed came from the scene it replaces; loading again for
        // them would rebuild the same scene a second time, so they end here, done but dropped.
        for (std::size_t i = 1; i < pending_.size(); ++i) {
            pending_[i].op->done_ = true;
            pending_[i].op->superseded_ = true;
        }
        pending_.clear();

        if (!req.entry->steps) {
            // The old scene is destroyed before the new one is built, so the two never coexist on
            // this path. A staged load holds both until its last step.
            active_.reset();
            compactBehaviours();
            if (unloaded_) unloaded_();
            active_ = std::make_unique<Scene>(*this, req.entry->name, req.entry->buildIndex);
            building_ = active_.get();
            req.entry->build(*active_);
            building_ = nullptr;
            goLive(*active_);
            req.op->done_ = true;
            return true;
        }
        staged_ = std::make_unique<Staged>();
        staged_->request = req;
        staged_->scene = std::make_unique<Scene>(*this, req.entry->name, req.entry->buildIndex);
        staged_->steps = req.entry->steps();
        // Negative weights count as zero. Weights 1 and 3 give a progress of 0.25 after the first
        // step and 1 after the second; if all are zero, progress stays 0 until the load is done.
        for (const BuildStep& step : staged_->steps) staged_->total += std::max(step.weight, 0.0f);
    }

    // A step a frame, or as many as the budget takes: the scene being replaced keeps running and
    // drawing in between, and its loading bar moves at every frame.
    Staged& st = *staged_;
    const bool budgeted = budget > 0.0 && clock;
    const double began = budgeted ? clock() : 0.0;
    while (st.next < st.steps.size()) {
        BuildStep& step = st.steps[st.next++];
        building_ = st.scene.get();
        if (step.run) step.run(*st.scene);
        building_ = nullptr;
        st.ran += std::max(step.weight, 0.0f);
        if (st.total > 0.0f) st.request.op->progress_ = std::min(st.ran / st.total, 1.0f);
        // A step is never cut short, so the budget can be overrun: with 10 ms and steps of 4 ms,
        // the checks see 4, 8 and 12, and the third step is the last this frame.
        if (!budgeted || clock() - began >= budget) break;
    }
    if (st.next < st.steps.size()) return false;

    // Requests made while it was built came from the scene it replaces too.
    for (Request& r : pending_) {
        r.op->done_ = true;
        r.op->superseded_ = true;
    }
    pending_.clear();
    // staged_ is emptied before the swap, so a load requested from a create() below queues
    // normally and starts on a later call.
    std::unique_ptr<Staged> finished = std::move(staged_);
    active_.reset();
    compactBehaviours();
    if (unloaded_) unloaded_();
    active_ = std::move(finished->scene);
    goLive(*active_);
    finished->request.op->done_ = true;
    return true;
}

void SceneManager::goLive(Scene& scene) {
    // Must come first: isActiveAndEnabled() is false for everything in a scene that is not live.
    scene.live_ = true;
    // Wake components in the order they were added, then run creation in the builder's order.
    std::vector<Behaviour*> toCreate;
    for (std::size_t i = 0; i < scene.objects_.size(); ++i) {
        SceneObject& o = *scene.objects_[i];
        for (std::size_t c = 0; c < o.components_.size(); ++c) {
            Component& comp = *o.components_[c];
            comp.notifyActive(comp.isActiveAndEnabled());
        }
    }
    // A snapshot: behaviours added by a create() below, or hidden now, get theirs from runUpdates
    // once active.
    for (Behaviour* b : behaviours_)
        if (b && &b->object().scene() == &scene && !b->created_ && b->isActiveAndEnabled()) toCreate.push_back(b);
    for (Behaviour* b : toCreate) {
        // An earlier create() may have disabled or hidden this one, so the conditions are tested
        // again.
        if (!b->registered_ || b->created_ || !b->isActiveAndEnabled()) continue;
        b->created_ = true;
        b->create();
    }
}

void SceneManager::runUpdates() {
    // Index loop: behaviours added during an update join the end of the list and run this frame too.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->object().isDestroyed() || !b->isActiveAndEnabled()) continue;
        if (!b->created_) {
            b->created_ = true;
            b->create();
            // create() may have unregistered or disabled this behaviour. The slot is read first,
            // so b is not touched once it is null.
            if (!behaviours_[i] || !b->isActiveAndEnabled()) continue;
        }
        b->update();
    }
}

void SceneManager::runLateUpdates() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour first shown after the update pass is not created yet and waits for the next
        // runUpdates.
        if (!b || !b->created_ || b->object().isDestroyed() || !b->isActiveAndEnabled()) continue;
        b->lateUpdate();
    }
}

void SceneManager::broadcastApplicationPause(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->created_ && !b->object().isDestroyed() && b->isActiveAndEnabled()) b->onApplicationPause(paused);
    }
}

void SceneManager::destroyMarked() {
    if (!anyDestroyed_) return;
    // Cleared before the walk, so a destroy() called from a destructor raises it again for the
    // next pass.
    anyDestroyed_ = false;
    for (Scene* s : {active_.get(), persistent_.get()}) {
        auto& objs = s->objects_;
        // Destroy children before parents: walk from the back, objects are created parent first.
        for (auto it = objs.rbegin(); it != objs.rend(); ++it)
            if (*it && (*it)->destroyed_) it->reset();
        objs.erase(std::remove(objs.begin(), objs.end(), nullptr), objs.end());
    }
    compactBehaviours();
}

}  // namespace engine
