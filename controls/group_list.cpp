/*
 * Stacks collapsible groups in a scrolling column, moves a keyboard item through them, and sets
 * the column in a bar with an optional logo. Changes mark the layout as pending, and LayoutGroups
 * then places the groups until a pass leaves nothing pending. Groups report presses by posted
 * messages; WindowProc turns these into a toggle or a WM_COMMAND to the parent, which the bar
 * passes up to its frame. A group's index is also its control id and its place in rects_, so the
 * three must stay in step.
 */
#include "controls/group_list.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>

#include "controls/control_bitmap.h"
#include "wnd/frame.h"
#include "wnd/resources.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "ui/color_table.h"

namespace controls {

// Works on numbers alone and moves no window. Heights 24 and 80 in a client 100 high at scroll 0
// give rows 10 to 34 and 44 to 124; y ends at 134, gap included, so scroll_max is 34.
GroupPlacement LayOutGroupStack(int count, const std::function<int(int, int)>& height_at, const wnd::Rect& client,
                                int scroll) {
  GroupPlacement out;
  int y = 10;
  const int width = client.Width() - 20;
  for (int i = 0; i < count; ++i) {
    const int h = height_at(i, width);
    out.rects.push_back(
        wnd::Rect{client.left + 10, client.top + y - scroll, client.right - 10, client.top + y + h - scroll});
    y += h + 10;
  }
  out.scroll_max = std::max(0, y - client.Height());
  return out;
}

int ScrollGroupList(int code, int pos, int thumb_pos, int max) {
  switch (code) {
    // Line and page codes take the same step, cut off at the ends: with max 34, position 30 goes
    // down to 34 and position 5 goes up to 0.
    case wnd::SB_LINEUP:
    case wnd::SB_PAGEUP:
      return std::max(0, pos - 10);
    case wnd::SB_LINEDOWN:
    case wnd::SB_PAGEDOWN:
      return std::min(max, pos + 10);
    case wnd::SB_THUMBTRACK:
    case wnd::SB_THUMBPOSITION:
      return thumb_pos;
    default:
      return pos;
  }
}

int WheelGroupList(int delta, int pos, int max) {
  if (delta < 0) return ScrollGroupList(wnd::SB_LINEDOWN, pos, 0, max);
  if (delta > 0) return ScrollGroupList(wnd::SB_LINEUP, pos, 0, max);
  return pos;
}

// Turns the item into a running number, moves that, and turns it back. With open entries {2, 0, 3}
// there are 8 items; the title of group 1 is number 3, and Down makes it 4, the title of group 2.
GroupItem MoveGroupItem(const std::vector<int>& open_entries, GroupItem from, uint32_t vk) {
  const int groups = int(open_entries.size());
  // An empty list has to leave here: the clamp below needs an upper bound that is not under its
  // lower one.
  if (groups == 0) return GroupItem{};
  from.group = std::clamp(from.group, 0, groups - 1);
  // A closed group shows 0 entries, so its range shrinks to -1 to -1 and an entry inside it
  // becomes the title.
  from.entry = std::clamp(from.entry, int(kGroupTitleItem), open_entries[size_t(from.group)] - 1);
  // The items in order, counted: each group its title and its open entries.
  int index = 0, total = 0;
  for (int g = 0; g < groups; ++g) {
    // The title's entry is -1, so the sum gives total itself, and entry 0 the number after it.
    if (g == from.group) index = total + 1 + from.entry;
    total += 1 + open_entries[size_t(g)];
  }
  switch (vk) {
    case wnd::VK_UP: index = std::max(0, index - 1); break;
    case wnd::VK_DOWN: index = std::min(total - 1, index + 1); break;
    case wnd::VK_HOME: index = 0; break;
    case wnd::VK_END: index = total - 1; break;
    // The clamped item goes back unmoved; focus_item() passes key 0 to get just this.
    default: return from;
  }
  // Takes off whole groups until the number falls inside one; there 0 is the title, hence index -
  // 1.
  for (int g = 0; g < groups; ++g) {
    const int items = 1 + open_entries[size_t(g)];
    if (index < items) return GroupItem{g, index - 1};
    index -= items;
  }
  return from;
}

// ---- CNewGroupList ----

CNewGroupList::CNewGroupList()
    : EntryBitmapId(GetBitmapId(6)),
      CursorId(GetBitmapId(0)),
      HeaderBitmapId(GetBitmapId(5)),
      BackColor(GetColor(ui::ColorSlot::kGroupListBack)) {}

// The groups are children of the list's widget and delete themselves with it.
CNewGroupList::~CNewGroupList() = default;

void CNewGroupList::OnDestroy() {
  // The groups go with the list's widget, so their pointers are dropped, not deleted; later calls
  // then see an empty list.
  groups_.fill(nullptr);
  count_ = 0;
}

int CNewGroupList::AddGroup(std::string_view title) {
  if (count_ >= kMaxGroups || !HasWindow()) return -1;
  auto* g = new CNewGroupCtrl;
  g->AutoDelete = true;
  g->Title = std::string(title);
  g->LoadItemImages(EntryBitmapId);
  g->SetCursorAndImages(CursorId, HeaderBitmapId);
  const wnd::Rect c = GetClientRect();
  const int index = count_;
  // This rectangle is provisional, since the next layout places the group. The index becomes the
  // control id, by which the group names itself in its messages.
  if (!g->CreateChild(widget(), wnd::Rect{c.left + 10, c.top + 10, c.right - 10, c.top + 34}, index,
                      wnd::WS_VISIBLE | wnd::BS_OWNERDRAW)) {
    delete g;
    return -1;
  }
  // A click on a group gives the focus to the list, which keeps the item.
  g->widget()->setFocusProxy(widget());
  groups_[size_t(index)] = g;
  ++count_;
  // Only marks the layout as pending, so a caller can add many groups and entries and have them
  // placed once.
  layout_ = true;
  ShowFocusItem();
  return index;
}

int CNewGroupList::AddGroupById(uint32_t string_id) { return AddGroup(text::LangText(string_id)); }

int CNewGroupList::AddEntry(int group, std::string_view text, int icon, int command_id) {
  // The parameter hides the method of the same name, hence this->.
  CNewGroupCtrl* g = this->group(group);
  if (!g) return -1;
  const int i = g->AddItem(text, icon, command_id);
  if (i >= 0) layout_ = true;
  return i;
}

int CNewGroupList::AddEntryById(int group, uint32_t string_id, int icon, int command_id) {
  return AddEntry(group, text::LangText(string_id), icon, command_id);
}

// Adds to the groups already there. Only the first two menu levels count: deeper pop-ups,
// separators and items without a positive id are skipped, as is a whole pop-up once AddGroup finds
// the list full.
bool CNewGroupList::LoadFromMenu(int menu_id) {
  if (const wnd::MenuResource* menu = wnd::FindMenuResource(menu_id)) {
    for (const wnd::MenuItem& item : menu->items) {
      if (!item.IsPopup()) continue;
      const int g = AddGroup(item.text);
      if (g < 0) continue;
      for (const wnd::MenuItem& sub : item.items) {
        if (sub.IsPopup() || sub.IsSeparator() || sub.id <= 0) continue;
        AddEntry(g, sub.text, GetCommandIcon(uint32_t(sub.id)), sub.id);
      }
    }
  }
  Refresh();
  return true;
}

bool CNewGroupList::RemoveEntry(int group, int entry, bool refresh) {
  CNewGroupCtrl* g = this->group(group);
  if (!g || !g->RemoveItem(entry)) return false;
  // Without refresh the remaining groups keep their places, so a caller that removes several
  // entries calls Refresh after the last.
  if (refresh) Refresh();
  return true;
}

bool CNewGroupList::RemoveGroup(int group) {
  if (group < 0 || group >= count_) return false;
  CNewGroupCtrl* g = groups_[size_t(group)];
  for (int i = group; i + 1 < count_; ++i) {
    groups_[size_t(i)] = groups_[size_t(i + 1)];
    rects_[size_t(i)] = rects_[size_t(i + 1)];
    // The id must follow the index, or the messages of a moved group would reach its neighbour.
    wnd::SetDlgCtrlID(groups_[size_t(i)]->widget(), i);
  }
  --count_;
  groups_[size_t(count_)] = nullptr;
  // Destroyed only after the arrays have closed the gap, so nothing in the list refers to the
  // group any more.
  g->DestroyWindow();
  Refresh();
  return true;
}

void CNewGroupList::RemoveAll() {
  const int n = count_;
  // Set to 0 before the groups are destroyed, so that group() returns null for whatever asks in
  // the meantime.
  count_ = 0;
  focus_ = GroupItem{0, 0};
  for (int i = 0; i < n; ++i) {
    CNewGroupCtrl* g = groups_[size_t(i)];
    groups_[size_t(i)] = nullptr;
    g->DestroyWindow();
  }
  Refresh();
}

void CNewGroupList::Refresh() {
  if (!HasWindow()) return;
  // LayoutGroups does nothing unless a layout is pending, so the flag is forced here.
  layout_ = true;
  LayoutGroups();
  Invalidate();
  UpdateWindow();
}

int CNewGroupList::GetTotalHeight() {
  // Adds up as PlaceGroups does, gaps included: heights 24 and 80 give 10 + 34 + 90 = 134.
  int total = 10;
  for (int i = 0; i < count_; ++i) total += groups_[size_t(i)]->GetHeight() + 10;
  return total;
}

void CNewGroupList::LayoutGroups() {
  if (!layout_ || !HasWindow()) return;
  // A scroll bar that comes or goes changes the width and asks again: the
  // groups are placed once more for it, by this call.
  if (laying_out_) return;
  // A size change during a pass sets layout_ and comes back into this method, where the guard
  // turns it away; the loop then sees the flag and makes another pass.
  laying_out_ = true;
  while (layout_) PlaceGroups();
  laying_out_ = false;
}

void CNewGroupList::PlaceGroups() {
  const wnd::Rect c = GetClientRect();
  int y = 10;
  for (int i = 0; i < count_; ++i) {
    CNewGroupCtrl* g = groups_[size_t(i)];
    rects_[size_t(i)] = wnd::Rect{};
    int h = g->GetHeight();
    wnd::Rect r{c.left + 10, c.top + y - scroll_, c.right - 10, c.top + y + h - scroll_};
    wnd::MoveWindow(g->widget(), r);
    // The first height was measured at the old width, and the move may have changed how texts
    // wrap. One entry going from one 13-pixel line to two grows from 22 to 32 and its group from
    // 58 to 68, so the group is sized again before the next one is placed.
    if (const int again = g->GetHeight(); again != h) {
      h = again;
      r.bottom = r.top + h;
      wnd::MoveWindow(g->widget(), r);
    }
    rects_[size_t(i)] = r;
    y += h + 10;
  }
  scroll_max_ = std::max(0, y - c.Height());
  // Cleared before the scroll range is set: a scroll bar that appears or goes there may set the
  // flag again, and clearing it later would lose that request.
  layout_ = false;
  SetScrollRange(0, scroll_max_);
  // A shorter list may end above the old position: the groups follow it.
  ScrollTo(std::min(scroll_, scroll_max_));
  // ScrollTo returns early when the position has not changed, so the bar gets it here in any case.
  SetScrollPos(scroll_);
}

// Shifts the stored rectangles instead of laying out again: going from 20 to 30 moves each group
// up by 10. The position is not clamped here.
void CNewGroupList::ScrollTo(int pos) {
  if (pos == scroll_) return;
  const int dy = scroll_ - pos;
  scroll_ = pos;
  SetScrollPos(pos);
  for (int i = 0; i < count_; ++i) {
    rects_[size_t(i)].Offset(0, dy);
    wnd::MoveWindow(groups_[size_t(i)]->widget(), rects_[size_t(i)]);
  }
}

void CNewGroupList::OnVScroll(int code, int pos) {
  ScrollTo(ScrollGroupList(code, scroll_, pos, scroll_max_));
  // Once the thumb is let go, a full layout and repaint follow the plain moves made while
  // dragging.
  if (code == wnd::SB_THUMBPOSITION) Refresh();
}

bool CNewGroupList::OnMouseWheel(uint32_t, int delta, wnd::Point) {
  ScrollTo(WheelGroupList(delta, scroll_, scroll_max_));
  return true;
}

std::vector<int> CNewGroupList::OpenEntries() const {
  std::vector<int> open;
  for (int i = 0; i < count_; ++i) open.push_back(groups_[size_t(i)]->Collapsed ? 0 : groups_[size_t(i)]->count());
  return open;
}

GroupItem CNewGroupList::focus_item() const {
  // No key: the item is only brought to one that exists.
  return MoveGroupItem(OpenEntries(), focus_, 0);
}

void CNewGroupList::SetFocusItem(GroupItem item) {
  // Kept as given; focus_item() fits it to the existing groups on each read, so removing or
  // closing a group needs no correction of focus_.
  focus_ = item;
  ShowFocusItem();
}

void CNewGroupList::ShowFocusItem() {
  const GroupItem item = focus_item();
  const bool shown = HasWindow() && widget()->hasFocus();
  // Goes through every group, not just the new one, so that the mark on the former item is taken
  // away.
  for (int i = 0; i < count_; ++i)
    groups_[size_t(i)]->SetFocusItem(shown && i == item.group ? item.entry : kNoGroupItem);
}

void CNewGroupList::ScrollIntoView(GroupItem item) {
  CNewGroupCtrl* g = group(item.group);
  if (!g) return;
  // A pending layout would leave rects_ out of date, and the sums below rest on it.
  LayoutGroups();
  const wnd::Rect r = g->ItemRect(item.entry);
  // ItemRect is relative to the group, and rects_ already has the scroll position taken off, so
  // the sum is the place in the visible client.
  const int top = rects_[size_t(item.group)].top + r.top;
  const int bottom = rects_[size_t(item.group)].top + r.bottom;
  // The gap of 10 above and below an item shows with it where there is room.
  const int height = GetClientRect().Height();
  // In a client 100 high, an item with top -20 at scroll 40 leads to 40 - 20 - 10 = 10; one with
  // bottom 124 at scroll 0 leads to 124 - 100 + 10 = 34, if scroll_max allows it.
  if (top < 10) ScrollTo(std::max(0, scroll_ + top - 10));
  else if (bottom > height - 10) ScrollTo(std::min(scroll_max_, scroll_ + bottom - height + 10));
}

void CNewGroupList::ToggleGroup(int index) {
  if (CNewGroupCtrl* g = group(index)) {
    g->Collapsed = !g->Collapsed;
    g->SetMeasureNeeded();
    Refresh();
  }
}

void CNewGroupList::OpenEntry(int index, int entry) {
  CNewGroupCtrl* g = group(index);
  // item_value() does not check its index, so the entry is checked here.
  if (!g || entry < 0 || entry >= g->count()) return;
  if (QWidget* parent = GetParent())
    wnd::PostMessage(parent, wnd::WM_COMMAND, uintptr_t(uint32_t(g->item_value(entry))), 0);
}

void CNewGroupList::OnKeyDown(uint32_t vk, uint32_t, uint32_t flags) {
  // With at least one group, focus_item() names an existing one, so g is not null below.
  if (count_ == 0) return;
  GroupItem item = focus_item();
  CNewGroupCtrl* g = group(item.group);
  switch (vk) {
    case wnd::VK_RETURN:
    case wnd::VK_SPACE:
      // A key held down opens the entry once.
      if (flags & wnd::KF_REPEAT) return;
      if (item.entry == kGroupTitleItem) ToggleGroup(item.group);
      else OpenEntry(item.group, item.entry);
      break;
    case wnd::VK_RIGHT:
      if (item.entry != kGroupTitleItem) break;
      // Opening keeps the item on the title; it takes a second Right to reach the first entry.
      if (g->Collapsed) ToggleGroup(item.group);
      else if (g->count() > 0) item.entry = 0;
      break;
    case wnd::VK_LEFT:
      if (item.entry != kGroupTitleItem) item.entry = kGroupTitleItem;
      else if (!g->Collapsed) ToggleGroup(item.group);
      break;
    case wnd::VK_UP:
    case wnd::VK_DOWN:
    case wnd::VK_HOME:
    case wnd::VK_END:
      item = MoveGroupItem(OpenEntries(), item, vk);
      break;
    default:
      // Other keys leave at once, so they neither set the item nor scroll the list.
      return;
  }
  SetFocusItem(item);
  ScrollIntoView(focus_item());
}

void CNewGroupList::OnSetFocus(QWidget*) {
  ShowFocusItem();
  // A press on a group brings the focus before it reaches the group: the
  // groups must stay where the mouse found them.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) ScrollIntoView(focus_item());
}

// Relies on hasFocus() being false by now, which makes ShowFocusItem unmark every group.
void CNewGroupList::OnKillFocus(QWidget*) { ShowFocusItem(); }

void CNewGroupList::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) dis.dc->FillSolidRect(dis.rect, BackColor);
  // Groups added since the last layout are placed right after this paint:
  // a child moved while its parent paints is copied by Qt's accelerated move
  // into the picture being painted, and is drawn broken.
  if (layout_ && !layout_posted_) {
    // Allows one queued call at a time, however many paints come before it runs.
    layout_posted_ = true;
    QWidget* w = widget();
    // The widget is the context object, so Qt drops the call if the widget is destroyed first. The
    // list is looked up again from the widget when the call runs, not captured.
    QMetaObject::invokeMethod(
        w,
        [w] {
          if (auto* list = dynamic_cast<CNewGroupList*>(wnd::WindowFromWidget(w))) {
            list->layout_posted_ = false;
            list->LayoutGroups();
          }
        },
        Qt::QueuedConnection);
  }
}

intptr_t CNewGroupList::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case wnd::WM_ERASEBKGND:
      return 1;
    case wnd::WM_GETDLGCODE:
      // Return opens the entry: the list is no dialog's control.
      return wnd::DLGC_WANTARROWS | wnd::DLGC_WANTALLKEYS;
    case kMsgToggleGroup:
      // The message was posted, so the group may have been removed since; group() returns null for
      // an index out of range.
      if (group(int(wparam))) {
        ToggleGroup(int(wparam));
        SetFocusItem(GroupItem{int(wparam), kGroupTitleItem});
      }
      return 0;
    case kMsgGroupEntry:
      // The entry is checked for the same reason, and the -1 of a click beside the entries ends
      // here too.
      if (CNewGroupCtrl* g = group(int(wparam)); g && lparam >= 0 && lparam < g->count()) {
        SetFocusItem(GroupItem{int(wparam), int(lparam)});
        OpenEntry(int(wparam), int(lparam));
      }
      return 0;
    default:
      return Window::WindowProc(msg, wparam, lparam);
  }
}

void CNewGroupList::OnSize(int cx, int cy) {
  // The new width may change every group's height, so the layout is pending again whatever it was
  // before.
  layout_ = true;
  Window::OnSize(cx, cy);
  LayoutGroups();
}

// ---- CNewDialogBar ----

CNewDialogBar::CNewDialogBar()
    : BackColor(GetColor(ui::ColorSlot::kSideBarBack)), FrameColor(GetColor(ui::ColorSlot::kSideBarFrame)) {}

bool CNewDialogBar::Create(QWidget* parent, const wnd::Rect& r) {
  if (!CreateChild(parent, r, 0, wnd::WS_VISIBLE, {}, "Static")) return false;
  const wnd::Rect c = GetClientRect();
  GroupList.EntryBitmapId = GetBitmapId(6);
  GroupList.CursorId = GetBitmapId(0);
  GroupList.HeaderBitmapId = GetBitmapId(5);
  // The list stays 1 pixel inside the bar at the left, top and bottom, where Paint draws the frame
  // lines; the right side has no line.
  if (!GroupList.CreateChild(widget(), wnd::Rect{c.left + 1, c.top + 1, c.right, c.bottom - 1}, kGroupListId,
                             wnd::WS_VISIBLE | wnd::WS_VSCROLL | wnd::WS_TABSTOP | wnd::BS_OWNERDRAW))
    return false;
  GroupList.BackColor = BackColor;
  return true;
}

bool CNewDialogBar::LoadGroups(int menu_id) {
  menu_id_ = menu_id;
  return GroupList.LoadFromMenu(menu_id);
}

void CNewDialogBar::Paint(wnd::Dc& dc, const wnd::Rect& client) {
  const int saved = dc.SaveDC();
  if (GetBitmapId(9) != 0) {
    const QImage logo = LoadControlBitmap(GetBitmapId(9));
    if (!logo.isNull()) {
      // A logo wider than the bar starts at its left edge instead of at a negative x.
      const int x = std::max(0, (client.Width() - logo.width()) / 2);
      const int y = client.bottom - logo.height() - 15;
      dc.DrawImage(logo, x, y);
      logo_rect_ = wnd::Rect{x, y, x + logo.width(), y + logo.height()};
      // Keeps the background fill below from covering the logo just drawn.
      dc.ExcludeClipRect(logo_rect_);
      // True only when the room needed has changed, so ordinary repaints do not move the list. A
      // logo 80 high needs 95, which in a bar 600 high ends the list at 504.
      if (logo_height_ != logo.height() + 15) {
        // The list was sized before the logo was known: it gives the logo room now.
        logo_height_ = logo.height() + 15;
        PlaceGroupList();
      }
    }
  }
  if (store::UiStyleLevel(0) < 2 || !IsVistaOrLater() || ClassicFrameFlag) {
    dc.FillSolidRect(wnd::Rect{client.left + 1, client.top + 1, client.right, client.bottom - 1}, BackColor);
    dc.SelectPen(wnd::SolidPen(FrameColor));
    // One path along the bottom, up the left side and along the top; the right side stays open.
    dc.MoveTo(client.right - 1, client.bottom - 1);
    dc.LineTo(client.left, client.bottom - 1);
    dc.LineTo(client.left, client.top);
    dc.LineTo(client.right, client.top);
  } else {
    dc.FillSolidRect(client, BackColor);
  }
  dc.RestoreDC(saved);
}

void CNewDialogBar::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect);
}

intptr_t CNewDialogBar::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == wnd::WM_ERASEBKGND) return 1;
  if (msg == wnd::WM_COMMAND) {
    // A control bar hands its controls' commands to its frame.
    for (QWidget* w = GetParent(); w; w = w->parentWidget()) {
      if (dynamic_cast<wnd::FrameWindow*>(wnd::WindowFromWidget(w))) return wnd::SendMessage(w, msg, wparam, lparam);
    }
    // With no frame window further up, the direct parent gets the command.
    if (QWidget* parent = GetParent()) return wnd::SendMessage(parent, msg, wparam, lparam);
    return 0;
  }
  return Window::WindowProc(msg, wparam, lparam);
}

void CNewDialogBar::PlaceGroupList() {
  const wnd::Rect c = GetClientRect();
  if (!GroupList.HasWindow()) return;
  // Until a paint has found a logo, logo_height_ is 0 and the list takes the bar's full height.
  wnd::MoveWindow(GroupList.widget(), wnd::Rect{c.left + 1, c.top + 1, c.right, c.bottom - logo_height_ - 1});
  GroupList.Invalidate();
}

void CNewDialogBar::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  PlaceGroupList();
  Invalidate();
}

bool CNewDialogBar::OnLogo(wnd::Point pt) const {
  // Paint sets logo_rect_, so a logo takes presses only once it has been drawn, and only when
  // entry 10 gives a command.
  return GetBitmapId(10) != 0 && !logo_rect_.IsEmpty() && logo_rect_.Contains(pt.x, pt.y);
}

void CNewDialogBar::OnMouseMove(uint32_t flags, wnd::Point pt) {
  if (OnLogo(pt)) SetCursor(HandCursor());
  Window::OnMouseMove(flags, pt);
}

void CNewDialogBar::OnLButtonDown(uint32_t flags, wnd::Point pt) {
  if (OnLogo(pt)) {
    SetCursor(HandCursor());
    // Goes straight to the top-level window, so it does not pass through the WM_COMMAND relay in
    // WindowProc.
    if (QWidget* main = widget()->window())
      wnd::PostMessage(main, wnd::WM_COMMAND, uintptr_t(uint32_t(GetBitmapId(10))), 0);
    return;
  }
  Window::OnLButtonDown(flags, pt);
}

}  // namespace controls
