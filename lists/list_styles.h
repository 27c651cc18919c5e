// The list view's own words with their Windows values: extended list styles,
// the header's button style, item state bits, the item rectangle kinds, and the
// notifications a list sends its parent as WM_NOTIFY (the list's id in wParam,
// lParam pointing at an NmListView that lives for the duration of the send).
// Constants and plain records only.
#ifndef PENNARO_LISTS_LIST_STYLES_H_
#define PENNARO_LISTS_LIST_STYLES_H_

#include <cstdint>

#include "wnd/template_controls.h"
#include "wnd/win.h"

namespace lists {

inline constexpr uint32_t LVS_EX_GRIDLINES = 0x0001u;
inline constexpr uint32_t LVS_EX_SUBITEMIMAGES = 0x0002u;
inline constexpr uint32_t LVS_EX_CHECKBOXES = 0x0004u;
inline constexpr uint32_t LVS_EX_TRACKSELECT = 0x0008u;
inline constexpr uint32_t LVS_EX_HEADERDRAGDROP = 0x0010u;
inline constexpr uint32_t LVS_EX_FULLROWSELECT = 0x0020u;
inline constexpr uint32_t LVS_EX_ONECLICKACTIVATE = 0x0040u;

inline constexpr uint32_t HDS_BUTTONS = 0x0002u;

inline constexpr uint32_t LVIS_FOCUSED = 0x0001u;
inline constexpr uint32_t LVIS_SELECTED = 0x0002u;
inline constexpr uint32_t LVIS_DROPHILITED = 0x0008u;
inline constexpr uint32_t LVIS_STATEIMAGEMASK = 0xF000u;
constexpr uint32_t INDEXTOSTATEIMAGEMASK(uint32_t i) { return i << 12; }

inline constexpr uint32_t LVIF_STATE = 0x0008u;

inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;

inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_COLUMNCLICK = -108;
inline constexpr int LVN_BEGINDRAG = -109;
inline constexpr int LVN_ITEMACTIVATE = -114;

struct NmListView {
  wnd::NmHdr hdr;
  int item = -1;
  int sub_item = 0;
  uint32_t new_state = 0;
  uint32_t old_state = 0;
  uint32_t changed = 0;  // LVIF_STATE for state changes
  wnd::Point action;     // viewport point of a click or drag start
  intptr_t param = 0;    // the row's item data
};

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_STYLES_H_
