#pragma once
#include <functional>
#include <vector>

#include "engine/core/Keys.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

class Image;

/// @brief A pressable widget: pointer down/up for every finger, a click when a finger lifts over it.
///
/// Pointer events arrive whether or not the button is interactable; the click and the pressed tint
/// need it interactable for the whole press. A button with an image takes fingers through that
/// image only, so disabling the image turns the button off for touch too.
class Button : public Widget {
public:
    using Listener = std::function<void()>;
    std::vector<Listener> onClick;
    std::vector<Listener> onPointerDown;
    std::vector<Listener> onPointerUp;

    /// @brief The image tinted by state; null takes the Image on the same object.
    Image* targetImage = nullptr;
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    /// @brief Turning it off spoils the click of every press under way.
    void setInteractable(bool on);
    /// @brief A finger or bound key holds it down.
    bool isPressed() const { return !presses_.empty(); }
    /// @brief Holding this key acts as a finger held on the button (Shift on the run button).
    void bindKey(Key k) { keys_.push_back(k); }
    /// @brief Runs the click listeners as if tapped (keyboard and pad menus).
    void click();

    /// @brief Pointer id used by bound keys.
    static constexpr long long kKeyPointer = -1000;

protected:
    bool handlesPointer() const override { return true; }
    bool takesRaycast() const override { return raycastTarget && !target(); }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void frameUpdate(Ui& ui) override;
    void prepareDraw() override;
    void onDisable() override;

private:
    struct Press {
        long long pointer;
        bool spoiled;
    };
    Image* target() const;
    static void fire(const std::vector<Listener>& list);

    bool interactable_ = true;
    std::vector<Press> presses_;
    std::vector<Key> keys_;
    bool keyHolding_ = false;
};

}  // namespace engine
