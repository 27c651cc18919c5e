// Reader of the menus, tool bars and accelerator tables that res/ keeps in the
// resource-script syntax:
//   128 MENU
//   BEGIN
//       POPUP "&Datei"
//       BEGIN
//           MENUITEM "&Drucken...\tStrg+P", 32884
//           MENUITEM SEPARATOR
//           MENUITEM "&Symbolleiste", 59392, CHECKED
//       END
//   END
//   128 TOOLBAR 22, 20
//   BEGIN
//       BUTTON 32772
//       SEPARATOR
//   END
//   128 ACCELERATORS
//   BEGIN
//       "P", 32884, VIRTKEY, CONTROL, NOINVERT
//       VK_F1, 40004, VIRTKEY
//       "^C", 57634
//   END
// Ids are names of res/ids/*.h or numbers. Menu options: CHECKED, GRAYED, INACTIVE, MENUBREAK,
// MENUBARBREAK, HELP, by commas or blanks. Texts are UTF-8 in the file and
// Windows-1252 in the result; a "\t" in a menu text starts the accelerator text
// shown beside it. Other resource blocks (dialogs, string tables) are skipped.
// Bad input gives false and a message naming the line; nothing throws.
#ifndef PENNARO_WND_RESOURCE_MENUS_H_
#define PENNARO_WND_RESOURCE_MENUS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/win.h"

namespace wnd {

struct MenuItem {
  std::string text;         // Windows-1252, "&" mnemonics kept; the part before a "\t"
  std::string accel_text;   // the part after the first "\t", or empty
  int id = 0;               // command id; 0 for separators and pop-ups
  uint32_t flags = 0;       // MF_ bits: GRAYED, DISABLED, CHECKED, breaks, HELP; POPUP, SEPARATOR
  std::vector<MenuItem> items;  // the items of a pop-up

  bool IsPopup() const { return (flags & MF_POPUP) != 0; }
  bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
};

struct MenuResource {
  int id = 0;
  std::vector<MenuItem> items;  // the menu bar's items, normally pop-ups
};

struct ToolBarResource {
  int id = 0;
  int cx = 0, cy = 0;        // button image size in pixels
  std::vector<int> buttons;  // command ids in order; 0 marks a separator
};

struct AccelEntry {
  uint8_t flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
  uint16_t key = 0;   // virtual key with FVIRTKEY, else the Windows-1252 character
  int cmd = 0;
};

struct AcceleratorTable {
  int id = 0;
  std::vector<AccelEntry> entries;
};

struct MenuResources {
  std::vector<MenuResource> menus;
  std::vector<ToolBarResource> tool_bars;
  std::vector<AcceleratorTable> accelerators;
};

// Appends what the script holds to *out only when all of it reads.
// With bare_id_lines, the lines of ids written as numbers instead of names are
// appended there.
bool ParseMenuResources(std::string_view text, MenuResources* out, std::string* error,
                        std::vector<int>* bare_id_lines = nullptr);

}  // namespace wnd

#endif  // PENNARO_WND_RESOURCE_MENUS_H_
