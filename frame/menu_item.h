// The owner-drawn menu items apart from the widgets: the 32-bit item value each
// prepared item carries (kept in QAction::data()), an item's size, and the
// painting of one item through the drawing wrapper.
//
// Item value:
//   bits 0-7   1 when the item stands in the menu bar itself, 0 in a pop-up
//   bits 8-15  kind: 0 command, 1 separator (command id 0), 2 pop-up (id -1)
//   bits 16-31 icon index of the command; 0xFFFF when it has none
#ifndef PENNARO_FRAME_MENU_ITEM_H_
#define PENNARO_FRAME_MENU_ITEM_H_

#include <cstdint>
#include <string>

#include "wnd/win.h"

namespace wnd {
class Dc;
class ImageList;
}  // namespace wnd

namespace frame {

enum MenuItemKind { kMenuCommand = 0, kMenuSeparator = 1, kMenuPopup = 2 };
inline constexpr uint32_t kNoMenuIcon = 0xFFFF;

// Kind by command id: 0 a separator, negative a pop-up, else a command.
int MenuItemKindOf(int command_id);
// An icon below 0 (none registered) packs as 0xFFFF.
uint32_t PackMenuItemValue(int top_level, int kind, int icon);

struct MenuItemValue {
  int top_level = 0;
  int kind = kMenuCommand;
  uint32_t icon = kNoMenuIcon;
};
MenuItemValue UnpackMenuItemValue(uint32_t value);

// The text without its "&" marks.
std::string StripAmpersands(const std::string& text);

// Width: text width less one blank, 40 more inside a pop-up; height 10 for a
// separator, else the larger of the menu bar's height and 20.
wnd::Size MenuItemSize(int text_width, int blank_width, bool in_popup, bool separator, int menu_bar_height);

// What one item needs to paint itself.
struct MenuItemPaint {
  uint32_t value = 0;
  std::string text;  // Windows-1252, "&" marks kept; a "\t" starts the right-aligned part
  bool selected = false;
  bool checked = false;
  bool grayed = false;
  const wnd::ImageList* icons = nullptr;  // the 16 x 16 command icons
  const wnd::ImageList* checks = nullptr;  // image 0 the check mark
};

// The menu colour of the platform: icon column and menu-bar items.
inline constexpr wnd::COLORREF kSystemMenuColor = wnd::RGB(240, 240, 240);
inline constexpr int kMenuIconColumn = 24;

// Paints the item into rect r: colours from the colour table (28 text area,
// 30 text, 31 greyed text, 32 selection frame, 33 selection fill, 34
// separators). Leaves dc as it found it.
void PaintMenuItem(wnd::Dc& dc, const wnd::Rect& r, const MenuItemPaint& item);

}  // namespace frame

#endif  // PENNARO_FRAME_MENU_ITEM_H_
