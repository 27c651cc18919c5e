// CNewGroupList is the side bar's scrolling list of collapsible groups
// (CNewGroupCtrl): at most kMaxGroups groups, stacked from y = 10 with 10
// pixels between them and 10 at the sides, scrolled in steps of 10 pixels.
// The groups and entries come from a menu resource (each pop-up a group, each
// command item of it an entry with its command's icon) or from AddGroup and
// AddEntry. A click on an entry posts WM_COMMAND (command id, 0) to the
// list's parent, as a menu command would come; a press on a collapse button
// opens or closes that group. Refresh, a size change and a toggle place the
// groups at once, before the list repaints; groups and entries added without
// a Refresh are placed right after the next paint. A group never moves while
// the list paints.
//
// The keyboard: the list is one tab stop. Up and Down go through the titles
// and the entries of the open groups, Home and End to the first and the last;
// Right opens a closed group or goes from a title to its first entry, Left
// goes from an entry to its title or closes an open group; Return or Space
// on an entry gives its command as a click does, on a title opens or closes
// the group. The item is framed while the list has the focus and scrolled
// into view; a click on an entry or a collapse button makes it the item.
//
// CNewDialogBar is the side bar itself: a window at the main window's left
// edge holding the group list (control id kGroupListId) and, when
// resource-id-table entry 9 names a logo, the logo below it, which posts the
// command of entry 10 to the main window when pressed.
//
// Create: CNewDialogBar::Create(parent, rect), then LoadGroups(menu id); a
// dialog's button becomes a list by constructing a CNewGroupList, setting
// AutoDelete and the bitmap ids, and Attach with WS_VSCROLL in its style.
// GUI thread only; indices out of range are ignored.
#ifndef PENNARO_CONTROLS_GROUP_LIST_H_
#define PENNARO_CONTROLS_GROUP_LIST_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/group_ctrl.h"
#include "wnd/dc.h"
#include "wnd/window.h"

namespace controls {

inline constexpr int kMaxGroups = 20;
inline constexpr int kGroupListId = 40002;

struct GroupPlacement {
  std::vector<wnd::Rect> rects;
  int scroll_max = 0;
};

// Places groups whose height at a width is height_at(group, width) in client
// at scroll position scroll.
GroupPlacement LayOutGroupStack(int count, const std::function<int(int, int)>& height_at, const wnd::Rect& client,
                                int scroll);

// The scroll position after a scroll code (thumb: thumb_pos), kept in 0..max;
// a code that scrolls nothing returns pos.
int ScrollGroupList(int code, int pos, int thumb_pos, int max);
// One step down for a negative wheel delta, one up for a positive one.
int WheelGroupList(int delta, int pos, int max);

// An item of the list for the keyboard: a group's title (entry
// kGroupTitleItem) or one of its entries.
struct GroupItem {
  int group = 0;
  int entry = kGroupTitleItem;
  bool operator==(const GroupItem&) const = default;
};
// The item Up, Down, Home or End leads to from `from`, where open_entries[g]
// is the number of entries group g shows (0 while it is closed): in the
// list's order each title comes before its entries. At the ends the item
// stays; other keys leave it. `from` is first brought to an item that exists.
GroupItem MoveGroupItem(const std::vector<int>& open_entries, GroupItem from, uint32_t vk);

class CNewGroupList : public wnd::Window {
 public:
  CNewGroupList();
  ~CNewGroupList() override;

  int EntryBitmapId;
  int CursorId;
  int HeaderBitmapId;
  COLORREF BackColor;

  int AddGroup(std::string_view title);
  int AddGroupById(uint32_t string_id);
  int AddEntry(int group, std::string_view text, int icon, int command_id);
  int AddEntryById(int group, uint32_t string_id, int icon, int command_id);
  bool LoadFromMenu(int menu_id);
  bool RemoveEntry(int group, int entry, bool refresh);
  bool RemoveGroup(int group);
  void RemoveAll();
  void Refresh();
  int GetTotalHeight();

  int count() const { return count_; }
  CNewGroupCtrl* group(int i) const { return i >= 0 && i < count_ ? groups_[size_t(i)] : nullptr; }
  int scroll_pos() const { return scroll_; }
  int scroll_max() const { return scroll_max_; }
  bool layout_pending() const { return layout_; }

  // Places the groups now when the layout is pending.
  void LayoutGroups();
  // The wheel: one step per notch, whatever its size; always handled.
  bool OnMouseWheel(uint32_t flags, int delta, wnd::Point screen_pt) override;

  // The keyboard's item, brought to one that exists (the first group's
  // title when the list is empty).
  GroupItem focus_item() const;
  void SetFocusItem(GroupItem item);
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
  void OnSetFocus(QWidget* old_focus) override;
  void OnKillFocus(QWidget* new_focus) override;

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnSize(int cx, int cy) override;
  void OnVScroll(int code, int pos) override;
  void OnDestroy() override;

 private:
  // One pass of LayoutGroups for the client size of now.
  void PlaceGroups();
  void ScrollTo(int pos);
  void ToggleGroup(int group);
  void OpenEntry(int group, int entry);
  std::vector<int> OpenEntries() const;
  // Marks the item in its group while the list has the focus.
  void ShowFocusItem();
  void ScrollIntoView(GroupItem item);

  std::array<CNewGroupCtrl*, kMaxGroups> groups_{};
  GroupItem focus_{0, 0};
  std::array<wnd::Rect, kMaxGroups> rects_{};
  int count_ = 0;
  bool layout_ = true;
  bool laying_out_ = false;
  bool layout_posted_ = false;
  int scroll_ = 0;
  int scroll_max_ = 0;
};

class CNewDialogBar : public wnd::Window {
 public:
  CNewDialogBar();

  CNewGroupList GroupList;
  COLORREF BackColor, FrameColor;

  // The bar as a child of parent (the frame) at r, with its group list.
  bool Create(QWidget* parent, const wnd::Rect& r);
  bool LoadGroups(int menu_id);
  int menu_id() const { return menu_id_; }
  const wnd::Rect& logo_rect() const { return logo_rect_; }

  void Paint(wnd::Dc& dc, const wnd::Rect& client);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnSize(int cx, int cy) override;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;

 private:
  bool OnLogo(wnd::Point pt) const;
  void PlaceGroupList();

  int menu_id_ = 0;
  int logo_height_ = 0;
  wnd::Rect logo_rect_;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_GROUP_LIST_H_
