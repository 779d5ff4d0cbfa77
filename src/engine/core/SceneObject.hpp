#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;
class Behaviour;

/// @brief An object of a loaded scene: a name, a tag, a layer, a transform and components.
///
/// Objects are shown and hidden (active or inactive); a hidden parent hides its children. Destroying
/// marks the object and its children; they are removed at the end of the frame, and a Ref to one reads
/// as empty from then on.
class SceneObject : public Tracked {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// @brief Physics and render layer, 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// @brief The object's own shown flag.
    bool activeSelf() const { return activeSelf_; }
    /// @brief Shown, and every ancestor shown too.
    bool activeInHierarchy() const;
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const;
    /// @brief Re-parents this object (nullptr for a root); keepWorld keeps its world placement.
    void setParent(SceneObject* parent, bool keepWorld = false);

    Scene& scene() const { return *scene_; }

    /// @brief Adds a component; it is attached at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// @brief First T on this object or any descendant (hidden ones too), depth first.
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->object().getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// @brief Marks this object and its children for destruction at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class SceneManager;
    void attach(std::unique_ptr<Component> c);
    void propagateActive(bool wasActive);
    void markDestroyed();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
