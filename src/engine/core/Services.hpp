#pragma once
// Typed slots for the engine's services (input, interface, physics, renderer, audio, advertising) and
// the engine-owned state of libraries the core does not know (camera lists, content caches). Keyed by
// type, so the core names none of them.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// @brief One address per type, the same in every translation unit.
template <class T>
const void* typeKey() {
    static const char key = 0;
    return &key;
}
/// @brief The type's name as the compiler spells it, for the message when a service is missing.
template <class T>
std::string_view typeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    std::size_t at = f.find("T = ");
    if (at == std::string_view::npos) return f;
    f.remove_prefix(at + 4);
    return f.substr(0, f.find_first_of(";]"));
}
}  // namespace detail

/// @brief Services by type: each slot is empty or holds one object that someone else owns. The type is
/// always named (provide<AdService>(network)), so a derived object fills its interface's slot.
class Services {
public:
    /// @brief Puts `service` in T's slot (replacing what was there).
    template <class T>
    void provide(std::type_identity_t<T>& service) {
        for (Slot& s : slots_)
            if (s.key == detail::typeKey<T>()) {
                s.object = &service;
                return;
            }
        slots_.push_back({detail::typeKey<T>(), &service});
    }
    /// @brief Empties T's slot if it still holds `service` (a subsystem leaving says so in its destructor).
    template <class T>
    void withdraw(const std::type_identity_t<T>& service) {
        for (Slot& s : slots_)
            if (s.key == detail::typeKey<T>() && s.object == &service) s.object = nullptr;
    }
    /// @brief T's service, or null where none is provided.
    template <class T>
    T* find() const {
        for (const Slot& s : slots_)
            if (s.key == detail::typeKey<T>()) return static_cast<T*>(s.object);
        return nullptr;
    }
    /// @brief T's service; stops the program with a clear line when there is none, since every caller
    /// of this form cannot go on without it.
    template <class T>
    T& get() const {
        if (T* t = find<T>()) return *t;
        std::string_view name = detail::typeName<T>();
        std::fprintf(stderr, "engine: no %.*s service on this engine\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }

private:
    struct Slot {
        const void* key;
        void* object;
    };
    std::vector<Slot> slots_;
};

/// @brief Objects the engine owns, one per type, made on first use and destroyed with the engine (after
/// its scenes), so nothing of one engine is seen by the next.
class EngineLocals {
public:
    EngineLocals() = default;
    EngineLocals(const EngineLocals&) = delete;
    EngineLocals& operator=(const EngineLocals&) = delete;
    ~EngineLocals() {
        // Newest first: a later one may have been made from an earlier one.
        while (!items_.empty()) items_.pop_back();
    }

    template <class T>
    T& get() {
        for (Item& i : items_)
            if (i.key == detail::typeKey<T>()) return *static_cast<T*>(i.object.get());
        auto owned = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* t = static_cast<T*>(owned.get());
        items_.push_back({detail::typeKey<T>(), std::move(owned)});
        return *t;
    }

private:
    struct Item {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<Item> items_;
};

}  // namespace engine
