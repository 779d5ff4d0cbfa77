/*
 * Switches one panel on and off, starting hidden; without a panel each call does nothing.
 */
#include "frontend/NoticePanel.hpp"

namespace game {

void NoticePanel::create() {
    if (panel) panel->setActive(false);
}

void NoticePanel::ShowNotice() {
    if (panel) panel->setActive(true);
}

void NoticePanel::CloseNoticeButton() {
    if (panel) panel->setActive(false);
}

}  // namespace game
