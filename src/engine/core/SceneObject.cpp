#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"

namespace engine {

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }

// A scene still being built is not in the world yet: nothing in it is drawn, collides or runs.
bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->scene().isLive() && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && object_->scene().isLive()) notifyActive(isActiveAndEnabled());
}

// The state is stored before the hook runs, so a hook that changes it again is compared with the
// new value.
void Component::notifyActive(bool nowActive) {
    if (nowActive == notifiedActive_) return;
    notifiedActive_ = nowActive;
    if (nowActive)
        onEnable();
    else
        onDisable();
}

// ---- SceneObject ----

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go in reverse order of addition, so later ones may rely on earlier ones to the end.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        (*it)->onDetach();
        // Unregistered while the component is still whole, since the cast needs a living object.
        // Every component is detached before the first one is freed.
        if (auto* b = dynamic_cast<Behaviour*>(it->get())) scene_->manager().unregisterBehaviour(*b);
    }
    while (!components_.empty()) components_.pop_back();
    transform_.setParent(nullptr, false);
    // Children are owned by the scene; they are destroyed with us by the scene manager, but never leave
    // them pointing at a dead parent.
    while (!transform_.children().empty()) transform_.children().back()->setParent(nullptr, false);
}

// Out-of-range layers go to the nearest end: 40 becomes 31, -1 becomes 0.
void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (!o->activeSelf_) return false;
    return true;
}

SceneObject* SceneObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    // Read before the link changes: for a shown object moved under a hidden parent this is true
    // and the later reading false, so its enabled components get onDisable.
    bool was = activeInHierarchy();
    transform_.setParent(parent ? &parent->transform() : nullptr, keepWorld);
    propagateActive(was);
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    propagateActive(was);
}

// wasActive fits the children too: one with its own flag on had the same state as this object
// before the change.
void SceneObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || !scene_->isLive()) return;
    for (auto& c : components_) c->notifyActive(now && c->enabled());
    for (Transform* ch : transform_.children()) {
        SceneObject& o = ch->object();
        // A child with its own flag off was hidden before and stays hidden: nothing changes for it.
        if (o.activeSelf_) o.propagateActive(wasActive);
    }
}

// In a live scene an active component gets onEnable before addComponent returns, but a behaviour's
// create() waits for runUpdates. While the scene is being built, both are left to goLive.
void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) scene_->manager().registerBehaviour(*b);
    raw->onAttach();
    if (scene_->isLive()) raw->notifyActive(raw->isActiveAndEnabled());
}

void SceneObject::destroy() {
    if (destroyed_) return;
    markDestroyed();
    scene_->manager().noteDestroyed();
}

void SceneObject::markDestroyed() {
    destroyed_ = true;
    for (Transform* ch : transform_.children()) ch->object().markDestroyed();
}

// ---- Scene ----

Scene::~Scene() {
    // Children before parents keeps every object's last view of its hierarchy valid.
    while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    // The object itself is on the heap, so this reference stays valid when the list grows.
    SceneObject& o = *objects_.back();
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->isDestroyed() && o->name() == name) return o.get();
    return nullptr;
}

const SceneEntry* SceneTable::byIndex(int buildIndex) const {
    if (buildIndex < 0) return nullptr;
    for (auto& r : rows_)
        if (r.buildIndex == buildIndex && (r.build || r.steps)) return &r;
    return nullptr;
}

const SceneEntry* SceneTable::byName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (auto& r : rows_)
        if (r.name == name && (r.build || r.steps)) return &r;
    return nullptr;
}

}  // namespace engine
