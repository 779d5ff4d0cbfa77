#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

/// A small notice over the menu for buttons with nothing behind them yet (remove ads, multiplayer):
/// it opens on the press and one tap anywhere closes it.
class NoticePanel : public engine::Behaviour {
public:
    engine::SceneObject* panel = nullptr;  // scene: covers the screen, so any tap lands on it

    void create() override;
    void showNotice();
    void closeNoticeButton();
};

}  // namespace game
