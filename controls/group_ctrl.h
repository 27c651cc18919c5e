// CNewGroupCtrl is one group of the side bar's group list: a box with a
// 24-pixel title bar (bold title, collapse button at the right) and, while
// open, a column of up to kMaxGroupEntries entries, each a 16 x 16 icon and a
// word-wrapped text max(text height, 16) + 6 high. Its height is 24 collapsed
// and the entries' heights + 36 open. It tells its parent (the group list) by
// posting kMsgToggleGroup (wParam: its control id) for a press on the
// collapse button and kMsgGroupEntry (wParam: control id, lParam: entry) for
// a press and release on the same entry; the entry under the mouse is
// underlined in the hover colour. Colours come from the colour table at
// construction. The group list creates its groups (CreateChild, AutoDelete);
// the entry heights are measured again after every entry or width change.
// The list may mark one item as the keyboard's (SetFocusItem: the title or an
// entry): it is framed by a dotted focus rectangle, an entry also drawn as
// the entry under the mouse is.
// GUI thread only; indices out of range are ignored.
#ifndef PENNARO_CONTROLS_GROUP_CTRL_H_
#define PENNARO_CONTROLS_GROUP_CTRL_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "wnd/window.h"

namespace controls {

using wnd::COLORREF;

inline constexpr int kMaxGroupEntries = 50;
// The items of a group for the keyboard: its title, or an entry by index.
inline constexpr int kGroupTitleItem = -1;
inline constexpr int kNoGroupItem = -2;
inline constexpr uint32_t kMsgToggleGroup = wnd::WM_USER + 10;
inline constexpr uint32_t kMsgGroupEntry = wnd::WM_USER + 11;

// An entry's height for a text that wraps to text_height pixels.
int GroupEntryHeight(int text_height);
// The group's height for entries summing to items_height.
int GroupHeight(bool collapsed, int items_height);
// The entry of an open group under (x, y) in client c, or -1: entries stack
// from c.top + 32 down, and only points at least 34 right of c.left count.
int HitTestGroupEntries(const std::vector<int>& heights, const wnd::Rect& c, int x, int y);
// The collapse button of client c.
wnd::Rect GroupCollapseButton(const wnd::Rect& c);

class CNewGroupCtrl : public wnd::Window {
 public:
  CNewGroupCtrl();

  COLORREF FrameColor, SeparatorColor, TitleBackColor, EntryBackColor, TitleTextColor, EntryTextColor,
      HoverTextColor;
  std::string Title;
  bool Collapsed = false;

  // Entry icons from a strip (purple transparent); nothing when it is missing.
  void LoadItemImages(int bitmap_id);
  // The collapse-button images: 0 collapsed, 1 open.
  void SetCursorAndImages(int cursor_id, int bitmap_id);
  int AddItem(std::string_view text, int icon, int command_id);
  bool RemoveItem(int index);
  int count() const { return count_; }
  int item_value(int i) const { return values_[size_t(i)]; }
  int item_icon(int i) const { return icons_[size_t(i)]; }
  const std::string& item_text(int i) const { return texts_[size_t(i)]; }
  int hover_entry() const { return hover_; }
  void SetMeasureNeeded() { measure_ = true; }
  // The item the keyboard is on (kNoGroupItem: none); repaints on a change.
  void SetFocusItem(int item);
  int focus_item() const { return focus_; }
  // The title's or an entry's rectangle in client coordinates, as painted.
  wnd::Rect ItemRect(int item);

  // 0 without a window, 24 collapsed, else the measured entries + 36.
  int GetHeight();
  int HitTest(int x, int y);
  void MoveTop(int top);

  void Paint(wnd::Dc& dc, const wnd::Rect& client);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;
  void OnLButtonUp(uint32_t flags, wnd::Point pt) override;
  void OnSize(int cx, int cy) override;
  void OnMouseLeave() override;
  void OnDestroy() override;

 private:
  void Measure(wnd::Dc& dc, const wnd::Rect& c);
  void MeasureNow();
  std::vector<int> Heights() const;

  wnd::ImageList item_images_{16, 16};
  wnd::ImageList header_images_{16, 16};
  std::array<int, kMaxGroupEntries> icons_{};
  std::array<std::string, kMaxGroupEntries> texts_;
  std::array<int, kMaxGroupEntries> values_{};
  std::array<int, kMaxGroupEntries> heights_{};
  int items_height_ = 0;
  int letter_height_ = 13;
  bool measure_ = true;
  int count_ = 0;
  int hover_ = -1;
  int focus_ = kNoGroupItem;
  int pressed_ = -1;
  bool left_down_ = false;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_GROUP_CTRL_H_
