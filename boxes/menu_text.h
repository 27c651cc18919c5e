// Menu and window helpers: an item's text set for the owner-drawn menu, the
// translation of a whole menu, and the removal of a window's thin border.
// Menus are the Qt menus of wnd/menu_build.h (command ids on the
// actions). GUI thread.
#ifndef PENNARO_BOXES_MENU_TEXT_H_
#define PENNARO_BOXES_MENU_TEXT_H_

#include <cstdint>
#include <string>

class QMenu;
class QWidget;

namespace boxes {

// The item value an owner-drawn item carries in its action's data(): the
// command's icon index (-1: none) in the upper 16 bits, 0 in the lower.
uint32_t OwnerDrawItemValue(uint32_t command_id);

}  // namespace boxes

// Makes the item of the command (also in a sub-menu) owner-drawn with the
// text (Windows-1252, at most 199 characters kept). False without menu, for
// id 0, an empty text, or a command the menu does not hold; the menu is then
// unchanged.
bool SetOwnerDrawMenuText(QMenu* menu, uint32_t command_id, const std::string& text);
// The same with string string_id through the translating loader.
bool SetOwnerDrawMenuTextId(QMenu* menu, uint32_t command_id, uint32_t string_id);

// While translating, replaces the text of each command item and pop-up (not
// separators) by its translation, pop-ups' items too; otherwise nothing. True.
bool TranslateMenu(QMenu* menu);

// Takes the thin border (WS_BORDER) off the window; nothing without one.
void RemoveWindowBorder(QWidget* window);

#endif  // PENNARO_BOXES_MENU_TEXT_H_
