/*
 * Keeps the notice hidden until a button asks for it; without a panel each call does nothing.
 */
#include "frontend/NoticePanel.hpp"

namespace game {

void NoticePanel::create() {
    if (panel) panel->setActive(false);
}

void NoticePanel::showNotice() {
    if (panel) panel->setActive(true);
}

void NoticePanel::closeNoticeButton() {
    if (panel) panel->setActive(false);
}

}  // namespace game
