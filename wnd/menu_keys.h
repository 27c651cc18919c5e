// The letters of an open pop-up menu as Windows has them. A letter (alone, with
// Shift or with Alt) reaches the items whose mnemonic it is, passing over
// separators and hidden and disabled items: when one item has it, that item
// runs (a sub-menu opens); when several share it, each press moves the mark to
// the next of them after the marked one, round from the last to the first, and
// runs nothing, so Return runs the one marked. A letter that only disabled
// items bear does nothing. The application-wide key filter (dialog_keys.h)
// hands every key of an open menu here, so each menu of the program, the menu
// bar's pop-ups and the context and drop-down menus alike, behaves so.
// GUI thread only.
#ifndef PENNARO_WND_MENU_KEYS_H_
#define PENNARO_WND_MENU_KEYS_H_

#include <QChar>

class QMenu;

namespace wnd {

// Acts on the items of menu whose mnemonic is key (upper case); false when no
// item, enabled or not, bears it, so the key goes on to the menu.
bool PressMenuLetter(QMenu* menu, QChar key);

}  // namespace wnd

#endif  // PENNARO_WND_MENU_KEYS_H_
