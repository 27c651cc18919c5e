// The list control's selection, check and focus states and what the mouse and
// the keyboard do to them, with the notifications each change sends.
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "lists/new_list_ctrl2.h"
#include "wnd/menu_build.h"
#include "wnd/resources.h"

namespace lists {

namespace {

bool IsNavigationKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End ||
         key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Left and Right count only in icon mode. KeyPressed asks this before IsNavigationKey, so there Up
// and Down move by a line of icons, while Home, End and the page keys still go through
// NavigationTarget.
bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

// Posted, not sent: the parent sees it only when its queue is worked off, after the change that
// caused it is complete. Without a parent it is dropped.
void CNewListCtrl2::PostMessageToParent(uintptr_t wparam) {
  if (QWidget* parent = GetParent()) wnd::PostMessage(parent, WM_LISTSELCHANGED, wparam, GetDlgCtrlID());
}

// A row of -1, as for a click below the rows, is passed on in item and leaves param 0, since there
// is no item data to read.
NmListView CNewListCtrl2::MakeNotify(int code, int row, wnd::Point pt, uint32_t new_state, uint32_t old_state) const {
  NmListView nm;
  nm.hdr = wnd::NmHdr{widget(), uintptr_t(GetDlgCtrlID()), code};
  nm.item = row;
  nm.new_state = new_state;
  nm.old_state = old_state;
  nm.changed = code == LVN_ITEMCHANGED ? LVIF_STATE : 0;
  nm.action = pt;
  nm.param = row >= 0 ? intptr_t(model_.GetItemData(row)) : 0;
  return nm;
}

// The struct lives on this stack frame and the parent gets its address, so it must be sent and
// never posted.
intptr_t CNewListCtrl2::Notify(int code, int row, wnd::Point pt, uint32_t new_state, uint32_t old_state) {
  QWidget* parent = GetParent();
  if (!parent) return 0;
  NmListView nm = MakeNotify(code, row, pt, new_state, old_state);
  return wnd::SendMessage(parent, wnd::WM_NOTIFY, uintptr_t(GetDlgCtrlID()), reinterpret_cast<intptr_t>(&nm));
}

// The answer is read from the taken flag in the struct the parent was handed, not from the result
// of the send.
bool CNewListCtrl2::NotifyTaken(int code, int row, wnd::Point pt) {
  QWidget* parent = GetParent();
  if (!parent) return false;
  NmListView nm = MakeNotify(code, row, pt, 0, 0);
  wnd::SendMessage(parent, wnd::WM_NOTIFY, uintptr_t(GetDlgCtrlID()), reinterpret_cast<intptr_t>(&nm));
  return nm.hdr.taken;
}

// The check state is image 1 for unchecked and 2 for checked, and is present only while CheckBoxes
// is on. With the boxes off, a changed check therefore leaves the state equal and is not reported.
uint32_t CNewListCtrl2::RowState(int row) const {
  uint32_t state = 0;
  if (model_.IsRowSelected(row)) state |= LVIS_SELECTED;
  if (model_.IsRowFocused(row)) state |= LVIS_FOCUSED;
  if (model_.IsRowDropHilited(row)) state |= LVIS_DROPHILITED;
  if (CheckBoxes) state |= INDEXTOSTATEIMAGEMASK(model_.IsRowChecked(row) ? 2 : 1);
  return state;
}

// Callers must take RowState before they touch the model and pass it here afterwards; the
// difference is what gets reported. Changes made between the two go out as one notification, and
// an equal state sends nothing and repaints nothing.
void CNewListCtrl2::ReportStateChange(int row, uint32_t old_state) {
  const uint32_t new_state = RowState(row);
  if (new_state == old_state) return;
  Notify(LVN_ITEMCHANGED, row, {}, new_state, old_state);
  // The exclusive or leaves the bits that changed, so a change of focus, check or drop mark alone
  // posts no selection message.
  if ((new_state ^ old_state) & LVIS_SELECTED) {
    PostMessageToParent((new_state & LVIS_SELECTED) ? uintptr_t(row) : uintptr_t(intptr_t(-1)));
    // Whether Return opens a row or presses the default button changes with
    // the selection: the button's mark follows.
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* w = widget(); w && focus && (focus == w || w->isAncestorOf(focus))) wnd::UpdatePushButtons(GetParent());
  }
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::SetRowSelected(int row, bool on) {
  const uint32_t old = RowState(row);
  if (model_.SetRowSelected(row, on)) ReportStateChange(row, old);
}

void CNewListCtrl2::SetCheck(int row, bool on) {
  const uint32_t old = RowState(row);
  model_.SetRowChecked(row, on);
  ReportStateChange(row, old);
}

void CNewListCtrl2::ToggleCheck(int row) { SetCheck(row, !model_.IsRowChecked(row)); }

void CNewListCtrl2::SetDropHilited(int row, bool on) {
  const uint32_t old = RowState(row);
  model_.SetRowDropHilited(row, on);
  ReportStateChange(row, old);
}

int CNewListCtrl2::GetSelectedCount() const {
  int n = 0;
  for (int r = 0; r < model_.RowCount(); ++r) n += model_.IsRowSelected(r) ? 1 : 0;
  return n;
}

// Moves the focus alone; selection and anchor stay. A negative row just takes the focus away,
// while a row past the end is ignored and the old focus remains.
void CNewListCtrl2::SetFocusedRow(int row) {
  if (row >= model_.RowCount()) return;
  for (int r = 0; r < model_.RowCount(); ++r) {
    if (r != row && model_.IsRowFocused(r)) {
      const uint32_t old = RowState(r);
      model_.SetRowFocused(r, false);
      ReportStateChange(r, old);
    }
  }
  if (row >= 0 && !model_.IsRowFocused(row)) {
    const uint32_t old = RowState(row);
    model_.SetRowFocused(row, true);
    ReportStateChange(row, old);
  }
}

// Brings the rows to the state the step describes. The wanted selection is worked out for all rows
// before the first change, because toggle and keep_others depend on the old selection.
void CNewListCtrl2::ApplySelection(const SelectionStep& step, bool scroll) {
  const int n = model_.RowCount();
  std::vector<char> want(size_t(n), 0);
  for (int r = 0; r < n; ++r) {
    const bool selected = model_.IsRowSelected(r);
    const bool in_range = step.first >= 0 && r >= step.first && r <= step.last;
    // With rows 1 to 4 selected, a toggle of row 2 that keeps the others gives 1, 3 and 4. Without
    // keep_others only the toggled row could end up selected.
    if (step.toggle && r == step.first) {
      want[size_t(r)] = !selected;
    } else {
      want[size_t(r)] = (in_range && !step.toggle) || (step.keep_others && selected);
    }
  }
  // Losses are reported before gains, each in row order, as the list view
  // reports them.
  for (int r = 0; r < n; ++r) {
    const bool lose_sel = model_.IsRowSelected(r) && !want[size_t(r)];
    const bool lose_focus = r != step.focus && model_.IsRowFocused(r);
    if (!lose_sel && !lose_focus) continue;
    // Taken before both changes, so a row that loses selection and focus together is reported
    // once. Down from row 0 in a single-select list posts -1 for row 0, then 1 for row 1.
    const uint32_t old = RowState(r);
    if (lose_sel) model_.SetRowSelected(r, false);
    if (lose_focus) model_.SetRowFocused(r, false);
    ReportStateChange(r, old);
  }
  for (int r = 0; r < n; ++r) {
    const bool gain_sel = !model_.IsRowSelected(r) && want[size_t(r)];
    const bool gain_focus = r == step.focus && !model_.IsRowFocused(r);
    if (!gain_sel && !gain_focus) continue;
    const uint32_t old = RowState(r);
    if (gain_sel) model_.SetRowSelected(r, true);
    if (gain_focus) model_.SetRowFocused(r, true);
    ReportStateChange(r, old);
  }
  // The anchor is overwritten by every step, so a caller that wants to keep it must copy it into
  // the step.
  anchor_ = step.anchor;
  if (scroll && view_ && step.focus >= 0) view_->ScrollToRow(step.focus);
}

// Does not scroll to the row. A row of -1 matches no row and so clears selection, focus and
// anchor.
void CNewListCtrl2::SelectOnly(int row) {
  if (row >= model_.RowCount()) return;
  SelectionStep step;
  step.focus = step.anchor = step.first = step.last = row;
  ApplySelection(step, false);
  if (view_) view_->viewport()->repaint();
}

// Rows are remembered by their item data, not their index, so the choice outlives a refill of the
// list. The sort is required by the binary search in RestoreChoice.
CNewListCtrl2::Choice CNewListCtrl2::GetChoice() const {
  Choice choice;
  for (int r = 0; r < model_.RowCount(); ++r) {
    if (model_.IsRowSelected(r)) choice.selected.push_back(model_.GetItemData(r));
  }
  std::sort(choice.selected.begin(), choice.selected.end());
  if (const int focused = model_.FocusedRow(); focused >= 0) choice.focused = model_.GetItemData(focused);
  return choice;
}

// Call it once the new rows carry their item data. If data 103 and 105 were chosen and the rows
// now read 109, 103, 105, rows 1 and 2 become selected and any other row is deselected.
void CNewListCtrl2::RestoreChoice(const Choice& choice) {
  for (int r = 0; r < model_.RowCount(); ++r) {
    SetRowSelected(r, std::binary_search(choice.selected.begin(), choice.selected.end(), model_.GetItemData(r)));
  }
  if (const int focused = choice.focused ? model_.FindRowByData(*choice.focused) : -1; focused >= 0) {
    SetFocusedRow(focused);
    // Without this a Shift key would extend from the old position. If the focused row moved from 1
    // to 3, Shift+Down must select 3 and 4, not 1 to 4.
    anchor_ = focused;
  }
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::RowPressed(int row, wnd::Point pt, Qt::KeyboardModifiers mods, bool right) {
  if (right) {
    if (MenuId == 0) return;
    if (row >= 0) anchor_ = row;  // the selection mark; the selection stays
    ShowContextMenu(pt);
    return;
  }
  const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
  // Without full-row select, a press to the right of the first column's label counts as one below
  // the rows. Only x is compared, so the vertical offset can be 0.
  if (row >= 0 && !(ex_style_ & LVS_EX_FULLROWSELECT) && pt.x >= ItemRect(row, 0, LVIR_LABEL, 0).right) row = -1;
  if (row < 0) {
    // A press below the rows clears the selection unless it is extended.
    if (shift || ctrl) return;
    SelectionStep none;
    // ApplySelection takes the focus from every row but step.focus, so the present focus is
    // carried over to survive the clearing.
    none.focus = GetFocusedRow();
    none.anchor = anchor_;
    ApplySelection(none);
    return;
  }
  if (CheckBoxes) {
    wnd::Rect box = SplitColumn0(CellRect(row, 0, 0), true, false).state;
    if (pt.x >= box.left && pt.x < box.right) {
      // Returning here keeps selection, focus and anchor as they were.
      ToggleCheck(row);
      return;
    }
  }
  // The last argument is true for presses and Ctrl+Space, where Ctrl toggles the row, and false
  // for the moving keys, where Ctrl moves only the focus.
  ApplySelection(PlanSelection(row, anchor_, shift, ctrl, IsMultiSelect(), true));
}

// Shows the first popup of the menu resource and routes its commands to MenuTarget, not to the
// list's parent. Returns null if nothing can be shown.
QMenu* CNewListCtrl2::ShowContextMenu(wnd::Point pt) {
  const wnd::MenuResource* menu = wnd::FindMenuResource(MenuId);
  QWidget* route = MenuTarget ? MenuTarget->widget() : nullptr;
  if (!view_ || !menu || !route) return nullptr;
  const wnd::MenuItem* popup = nullptr;
  for (const wnd::MenuItem& item : menu->items) {
    if (item.IsPopup()) {
      popup = &item;
      break;
    }
  }
  if (!popup) return nullptr;
  QMenu* shown = wnd::BuildPopupMenu(popup->items, view_, route);
  // popup() returns while the menu is still open, so the menu deletes itself on closing. The
  // returned pointer must not be kept beyond that.
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->popup(view_->viewport()->mapToGlobal(QPoint(pt.x, pt.y)));
  return shown;
}

void CNewListCtrl2::RowReleased(int row, wnd::Point pt) {
  Notify(NM_CLICK, row, pt);
  if (row >= 0 && (ex_style_ & LVS_EX_ONECLICKACTIVATE)) Notify(LVN_ITEMACTIVATE, row, pt);
}

void CNewListCtrl2::RowDoubleClicked(int row, wnd::Point pt) {
  if (row >= 0 && CheckBoxes) {
    wnd::Rect box = SplitColumn0(CellRect(row, 0, 0), true, false).state;
    if (pt.x >= box.left && pt.x < box.right) {
      ToggleCheck(row);  // the second press of a double click on the box
      return;
    }
  }
  Notify(NM_DBLCLK, row, pt);
  // A one-click list has already activated the row at the release, so a double click there must
  // not do it again.
  if (row >= 0 && !(ex_style_ & LVS_EX_ONECLICKACTIVATE)) Notify(LVN_ITEMACTIVATE, row, pt);
}

void CNewListCtrl2::RowDragged(int row, wnd::Point start) { Notify(LVN_BEGINDRAG, row, start); }

void CNewListCtrl2::HeaderClicked(int column) {
  if (IsSortableHeader()) Sort(column);
}

// After Ctrl+Down the focus can stand on an unselected row; then a selected row is used instead,
// and -1 if there is none.
int CNewListCtrl2::ActiveRow() const {
  const int focus = GetFocusedRow();
  if (focus >= 0 && model_.IsRowSelected(focus)) return focus;
  int position = -1;
  return GetNextSelected(&position);
}

wnd::Point CNewListCtrl2::RowPoint(int row) const {
  if (!view_ || row < 0) return {0, 0};
  if (view_->IconMode()) {
    const wnd::Rect cell = view_->IconCell(row);
    return {cell.left + cell.Width() / 2, cell.top + cell.Height() / 2};
  }
  // The offset turns list coordinates into view coordinates: with row 20 on top and rows 17 high,
  // row 30 moves from 510 to 170.
  const wnd::Rect label = ItemRect(row, 0, LVIR_LABEL, -view_->TopRow() * view_->RowHeight());
  return {std::max(0, label.left) + 2, label.top + label.Height() / 2};
}

intptr_t CNewListCtrl2::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == wnd::WM_GETDLGCODE)
    return wnd::DLGC_WANTARROWS | (ReturnCommand != 0 || ActiveRow() >= 0 ? wnd::DLGC_WANTALLKEYS : 0);
  return Window::WindowProc(msg, wparam, lparam);
}

bool CNewListCtrl2::ReturnPressed() {
  if (ReturnCommand != 0) {
    if (QWidget* parent = GetParent()) wnd::PostMessage(parent, wnd::WM_COMMAND, uintptr_t(ReturnCommand), 0);
    return true;
  }
  const int row = ActiveRow();
  if (row < 0) return false;
  // What opening the row with the mouse tells: a double click, or in a list
  // that opens rows with one click that click. A parent that does nothing
  // with it leaves Return to the dialog's default button.
  const wnd::Point pt = RowPoint(row);
  // A handler may destroy the list's widget, for example by closing its dialog. The guard turns
  // null then and the second notification is skipped.
  QPointer<QWidget> alive(widget());
  bool taken = NotifyTaken((ex_style_ & LVS_EX_ONECLICKACTIVATE) ? NM_CLICK : NM_DBLCLK, row, pt);
  // NotifyTaken stands first in the expression so that it is sent even when the first notification
  // was already taken.
  if (alive) taken = NotifyTaken(LVN_ITEMACTIVATE, row, pt) || taken;
  return taken;
}

// Returns false only without a delete command. With one the key is used up even when nothing is
// posted.
bool CNewListCtrl2::DeletePressed() {
  if (DeleteCommand == 0) return false;
  QWidget* parent = GetParent();
  wnd::Window* owner = wnd::WindowFromWidget(parent);
  if (!owner) return true;
  // As its button or menu item would: nothing while that is disabled.
  bool enabled = true;
  if (QWidget* button = wnd::GetDlgItem(parent, DeleteCommand)) {
    enabled = button->isEnabled() && !button->isHidden();
  } else {
    wnd::CmdUI ui{uint32_t(DeleteCommand)};
    // Asked only where no button has that id. A command whose handler does not set the enabled
    // state counts as enabled.
    if (owner->OnCmdMsg(uint32_t(DeleteCommand), wnd::CN_UPDATE_COMMAND_UI, &ui) && ui.enable_set())
      enabled = ui.enabled();
  }
  if (enabled) wnd::PostMessage(parent, wnd::WM_COMMAND, uintptr_t(DeleteCommand), 0);
  return true;
}

QMenu* CNewListCtrl2::ShowKeyboardContextMenu() {
  if (MenuId == 0 || !view_) return nullptr;
  const int row = ActiveRow();
  if (row >= 0) {
    // Must come before RowPoint, which reckons with the current top row.
    view_->ScrollToRow(row);
    anchor_ = row;
  }
  return ShowContextMenu(row >= 0 ? RowPoint(row) : wnd::Point{2, 2});
}

// The selection is left alone if there is one, or if no row is ringed.
void CNewListCtrl2::FocusTaken(int ringed) {
  if (ringed < 0 || GetSelectedCount() > 0) return;
  ApplySelection(PlanSelection(ringed, anchor_, false, false, IsMultiSelect(), false));
}

// True means the key is used up, even if it changed nothing, as Up does on the first row; false
// lets it go on.
bool CNewListCtrl2::KeyPressed(int key, Qt::KeyboardModifiers mods) {
  const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return ReturnPressed();
  if (key == Qt::Key_Delete) return DeletePressed();
  if (key == Qt::Key_Menu || (key == Qt::Key_F10 && shift && !ctrl)) return ShowKeyboardContextMenu() != nullptr;
  if (view_ && view_->IconMode() && IsArrowKey(key)) {
    // Icons stand in lines: Left and Right go to the item beside, Up and Down
    // to the one above or below; at an edge the focus stays.
    const int per_line = view_->ItemsPerLine();
    const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : key == Qt::Key_Up ? -per_line : per_line;
    const int focus = GetFocusedRow();
    // With five icons, two to a line, Down from 3 gives 5, which is out of range, so nothing
    // moves. Without a focus any arrow takes item 0.
    const int target = focus < 0 ? 0 : focus + step;
    if (model_.RowCount() > 0 && target >= 0 && target < model_.RowCount())
      ApplySelection(PlanSelection(target, anchor_, shift, ctrl, IsMultiSelect(), false));
    return true;
  }
  if (IsNavigationKey(key)) {
    ListPage page{model_.RowCount(), view_ ? view_->TopRow() : 0, view_ ? view_->RowsPerPage() : 1};
    int target = NavigationTarget(key, GetFocusedRow(), page);
    if (target >= 0) ApplySelection(PlanSelection(target, anchor_, shift, ctrl, IsMultiSelect(), false));
    return true;
  }
  if (key == Qt::Key_Space) {
    int focus = GetFocusedRow();
    if (focus < 0) return true;
    // In a single-select list Ctrl+Space falls through and acts like plain Space.
    if (ctrl && IsMultiSelect()) {
      ApplySelection(PlanSelection(focus, anchor_, false, true, true, true));
    } else if (CheckBoxes) {
      ToggleCheck(focus);
    } else {
      ApplySelection(PlanSelection(focus, anchor_, false, false, false, false));
    }
    return true;
  }
  return false;
}

}  // namespace lists
