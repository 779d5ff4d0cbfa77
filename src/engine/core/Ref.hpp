#pragma once
// A reference that reads as empty once its object is gone: for anything that can die while something
// else still holds it (a page picked up, a battery used, a listener whose scene was unloaded).
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref;

/// @brief Base of everything a Ref can point at. Components, scene objects and advertising listeners
/// are tracked already. The token behind the refs is made only when the first ref is, so objects
/// nobody refers to cost nothing.
class Tracked {
public:
    Tracked() = default;
    // A copy is another object, with a life of its own.
    Tracked(const Tracked&) noexcept {}
    Tracked& operator=(const Tracked&) noexcept { return *this; }

protected:
    ~Tracked() = default;

private:
    template <class>
    friend class Ref;
    std::weak_ptr<const void> lifeToken() const {
        if (!life_) life_ = std::make_shared<char>(0);
        return life_;
    }
    mutable std::shared_ptr<char> life_;
};

/// @brief Points at a T until the T is destroyed, then reads as empty (get() is null). Never dangles,
/// and an object later made at the same address is not mistaken for the old one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        static_assert(std::is_base_of_v<Tracked, std::remove_cv_t<T>>, "Ref<T> needs T to derive from engine::Tracked");
        if (object) life_ = static_cast<const Tracked*>(object)->lifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : object_(other.get()), life_(other.life_) {}

    /// @brief The object, or null once it is destroyed (or when the ref was never set).
    T* get() const { return life_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "the object behind this Ref is gone");
        return t;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    /// @brief Both name the same live object, or both are empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class>
    friend class Ref;
    T* object_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
