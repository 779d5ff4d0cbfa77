/*
 * Ties a widget to the interface found when it is attached: it registers there, lets go of its
 * fingers when disabled, and unregisters on detach or destruction.
 */
#include "engine/ui/Widget.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Ui.hpp"

namespace engine {

Widget::~Widget() {
    if (ui_) ui_->removeWidget(*this);
}

void Widget::onAttach() {
    if (Ui* found = tryService<Ui>()) {
        ui_ = found;
        ui_->addWidget(*this);
        return;
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        debugLog("Ui: widget on \"" + object().name() + "\" made with no interface running; it takes no touches");
    }
}

void Widget::onDetach() {
    if (ui_) ui_->removeWidget(*this);
    // Cleared so that the destructor does not unregister a second time.
    ui_ = nullptr;
}

void Widget::onDisable() {
    if (ui_) ui_->releaseWidget(*this);
}

}  // namespace engine
