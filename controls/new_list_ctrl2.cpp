/*
 * Keeps a row and column model, a list widget and an optional footer strip in step. A change goes
 * to model_ first; changes of structure then reach the widget through SyncHeader or Refresh, while
 * text and selection changes only ask for a repaint. The width functions store a width for the
 * columns and then call FitColumns, which fits them to the space and passes the result to the
 * header and the strip. The widget calls back through its client pointer for painting, presses,
 * keys, resizing and scrolling. Create or AttachDlgItem supplies the widget, once per list; the
 * methods that use view_ test it first.
 */
#include "controls/new_list_ctrl2.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

#include "controls/list_sort.h"
#include "controls/list_totals.h"
#include "controls/list_widths.h"
#include "platform/qt/qt_text.h"
#include "ui/text/lang_string.h"

namespace controls {

CNewListCtrl2::~CNewListCtrl2() {
  // view_ is a QPointer, so it reads null when Qt has already destroyed the widget. Clearing the
  // client first keeps the widget from calling into a list that is being torn down.
  if (view_) view_->SetClient(nullptr);
  // Only Create sets own_view_. A view made by AttachDlgItem is left to its Qt parent. The plain
  // pointer is saved because view_ is cleared before Detach.
  if (own_view_) {
    ListView* v = view_;
    view_ = nullptr;
    if (Detach()) delete v;
  }
}

bool CNewListCtrl2::AttachDlgItem(int id, QWidget* parent) {
  QWidget* old = parent ? wnd::GetDlgItem(parent, id) : nullptr;
  // Nothing has been changed yet when this fails, so the template's widget survives a second call
  // or an unknown id.
  if (!old || view_) return false;
  auto* v = new ListView(parent);
  v->setGeometry(old->geometry());
  wnd::SetDlgCtrlID(v, id);
  wnd::SetWindowClassName(v, "SysListView32");
  wnd::SetStyle(v, wnd::GetStyle(old));
  wnd::SetExStyle(v, wnd::GetExStyle(old));
  // isVisibleTo asks whether the old widget would show once the parent does. isVisible would
  // answer false for a dialog that is not on screen yet.
  v->setVisible(old->isVisibleTo(parent));
  // Geometry, id, styles, visibility and stacking place are all taken over while the old widget
  // still exists; the delete must stay after them.
  v->stackUnder(old);
  delete old;
  view_ = v;
  view_->SetClient(this);
  return Attach(v);
}

bool CNewListCtrl2::Create(QWidget* parent, const wnd::Rect& r, int id) {
  if (view_) return false;
  auto* v = new ListView(parent);
  v->setGeometry(r.left, r.top, r.Width(), r.Height());
  wnd::SetDlgCtrlID(v, id);
  wnd::SetWindowClassName(v, "SysListView32");
  view_ = v;
  own_view_ = true;
  view_->SetClient(this);
  return Attach(v);
}

wnd::LogFont CNewListCtrl2::ListFont() const { return wnd::PointFont("MS Shell Dlg", 8); }

int CNewListCtrl2::StringWidth(std::string_view text) const {
  QFontMetrics fm(wnd::ToQFont(ListFont()));
  return fm.horizontalAdvance(wnd::ToQString(text));
}

int CNewListCtrl2::GetCellTextWidth(int row, int column) const { return StringWidth(GetDisplayText(row, column)); }

// The strip has at least as many columns as the model throughout the change: it grows before the
// model and shrinks after it. Going from 3 to 5 columns sets the strip first, going from 5 to 3
// sets the model first. Either way the strip's texts are blanked, also when the count stays the
// same.
void CNewListCtrl2::SetColumnCount(int count) {
  if (Footer && count >= model_.ColumnCount()) {
    Footer->SetColumnCount(count);
    for (int i = 0; i < count; ++i) Footer->SetColumnText(i, "");
  }
  // Has to be read before the model takes the new count, or the comparison would always be false.
  bool shrank = count < model_.ColumnCount();
  model_.SetColumnCount(count);
  if (Footer && shrank) {
    Footer->SetColumnCount(count);
    for (int i = 0; i < count; ++i) Footer->SetColumnText(i, "");
  }
  SyncHeader();
}

bool CNewListCtrl2::SetColumn(int column, std::string_view title, int format, int type) {
  if (!model_.SetColumn(column, title, format, type)) return false;
  // The strip takes 2 for right, 1 for centre and 0 for left. Right is tested first and wins if
  // both bits are set.
  if (Footer) Footer->SetColumnFormat(column, (format & LVCFMT_RIGHT) ? 2 : ((format & LVCFMT_CENTER) ? 1 : 0));
  SyncHeader();
  return true;
}

bool CNewListCtrl2::SetColumnFromString(int column, int string_id, int format, int type) {
  CLangString title;
  title.LoadString(uint32_t(string_id));
  return SetColumn(column, title, format, type);
}

void CNewListCtrl2::SetColumnFormat(int column, int format) {
  model_.SetColumnFormat(column, format);
  if (Footer) Footer->SetColumnFormat(column, (format & LVCFMT_RIGHT) ? 2 : ((format & LVCFMT_CENTER) ? 1 : 0));
  SyncHeader();
}

void CNewListCtrl2::SyncHeader() {
  if (!view_) return;
  QStandardItemModel* t = view_->titles();
  t->setColumnCount(model_.ColumnCount());
  for (int c = 0; c < model_.ColumnCount(); ++c) {
    // The Qt model takes ownership of the new item and deletes the one it replaces, so repeated
    // calls do not pile up items.
    t->setHorizontalHeaderItem(c, new QStandardItem(wnd::ToQString(model_.GetColumnTitle(c))));
    view_->header()->resizeSection(c, std::max(0, model_.ShownWidth(c)));
  }
  view_->Relayout();
}

void CNewListCtrl2::Refresh() {
  if (view_) view_->Relayout();
}

int CNewListCtrl2::InsertRow(std::string_view text, int image, int index) {
  int row = model_.InsertRow(text, image, index);
  Refresh();
  return row;
}

// The number of rows and the widths stay as they are, so a repaint is enough and no new layout is
// made.
void CNewListCtrl2::PutCellText(int row, int column, std::string_view text) {
  model_.PutCellText(row, column, text);
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::SetCellText(int row, int column, std::string_view text, int image) {
  PutCellText(row, column, text);
  // A negative image, the default, leaves the cell's present image alone.
  if (image >= 0) model_.SetCellImage(row, column, image);
}

bool CNewListCtrl2::DeleteRow(int row) {
  if (!model_.DeleteRow(row)) return false;
  Refresh();
  return true;
}

// Uses *position as a cursor: the search begins one row after it, so a loop starts with -1. A null
// position finds the first selected row. With only row 0 of three selected, the calls give 0 and
// then -1, and the second one also resets the cursor to -1.
int CNewListCtrl2::GetNextSelected(int* position) const {
  int start = position ? *position : -1;
  // When the cursor is already on the last row, the end is reported without touching it.
  if (start >= model_.RowCount() - 1 && position) return -1;
  for (int r = start + 1; r < model_.RowCount(); ++r) {
    if (model_.IsRowSelected(r)) {
      if (position) *position = r;
      return r;
    }
  }
  if (position) *position = -1;
  return -1;
}

void CNewListCtrl2::PostMessageToParent(uintptr_t wparam) {
  if (QWidget* parent = GetParent()) wnd::PostMessage(parent, WM_LISTSELCHANGED, wparam, GetDlgCtrlID());
}

void CNewListCtrl2::SetRowSelected(int row, bool on) {
  if (model_.SetRowSelected(row, on)) {
    // A deselected row is posted as -1, so the receiver learns that a row was lost but not which
    // one.
    PostMessageToParent(on ? uintptr_t(row) : uintptr_t(intptr_t(-1)));
    if (view_) view_->viewport()->update();
  }
}

void CNewListCtrl2::SelectOnly(int row) {
  // A row past the end is ignored and the selection stays. A negative row goes on and clears the
  // whole selection.
  if (row >= model_.RowCount()) return;
  // Losses are reported before the gain, as the list view reports them.
  for (int r = 0; r < model_.RowCount(); ++r) {
    if (r != row) {
      SetRowSelected(r, false);
      model_.SetRowFocused(r, false);
    }
  }
  if (row >= 0) {
    SetRowSelected(row, true);
    model_.SetRowFocused(row, true);
  }
  // repaint draws at once, whereas the update calls in SetRowSelected wait for the event loop.
  if (view_) view_->viewport()->repaint();
}

void CNewListCtrl2::EnsureRowVisible(int row, bool select) {
  if (row < 0 || row >= model_.RowCount()) return;
  if (view_) view_->ScrollToRow(row);
  if (select) SelectOnly(row);
}

void CNewListCtrl2::Sort(int column, const std::function<int(int32_t, int32_t)>& compare) {
  // A negative column keeps the last one, so Sort(-1) sorts again by the same column. With a
  // compare function the column is still remembered, although the function decides the order.
  if (column >= 0) SortColumn = column;
  if (compare) {
    SortRows(model_, compare);
  } else {
    SortRows(model_, SortColumn, DisplayText(), TieBreak);
  }
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::AutoSizeColumns(int stretch_column) {
  StretchColumn = stretch_column;
  AutoSizeStoredWidths(
      model_, [this](std::string_view t) { return StringWidth(t); },
      [this](int r, int c) { return GetCellTextWidth(r, c); }, Footer, CheckBoxes);
  // Negative sizes make FitColumns take the width from the viewport.
  FitColumns(-1, -1);
}

void CNewListCtrl2::SetColumnWidths(int stretch_column, const std::vector<std::string>* samples) {
  if (!samples) return AutoSizeColumns(stretch_column);
  StretchColumn = stretch_column;
  SampleStoredWidths(model_, [this](std::string_view t) { return StringWidth(t); }, *samples, CheckBoxes);
  FitColumns(-1, -1);
}

void CNewListCtrl2::SetColumnWidthsInDigits(int stretch_column, const std::vector<int>* counts) {
  if (!counts) return AutoSizeColumns(stretch_column);
  StretchColumn = stretch_column;
  DigitStoredWidths(model_, [this](std::string_view t) { return StringWidth(t); }, *counts, CheckBoxes);
  FitColumns(-1, -1);
}

void CNewListCtrl2::SetEqualColumnWidths() {
  StretchColumn = -1;
  if (model_.ColumnCount() == 0) return;
  EqualStoredWidths(model_, view_ ? view_->viewport()->width() : 0, CheckBoxes);
  FitColumns(-1, -1);
}

int CNewListCtrl2::GetColumnWidthInDigits(int column) const {
  return WidthInDigits(model_, column, [this](std::string_view t) { return StringWidth(t); }, CheckBoxes);
}

// A negative width or height means that the viewport's width is used; height has no other effect
// here. Without a view a negative width becomes 0.
void CNewListCtrl2::FitColumns(int width, int height) {
  if ((width < 0 || height < 0) && view_) width = view_->viewport()->width();
  if (width < 0) width = 0;
  controls::FitColumns(model_, StretchColumn, width, Footer);
  // The header must have the new widths before the scroll position is read for the strip below.
  SyncHeader();
  if (Footer) {
    // The view keeps its scroll position when the widths change; the strip
    // must stand where the view's columns now are.
    if (view_) Footer->SetScrollOffset(view_->HScrollPos());
    Footer->RedrawNow();
  }
}

void CNewListCtrl2::ComputeFooterTotals(int column, int kind, std::string_view unit) {
  // Passing DisplayText lets the totals see what a subclass displays instead of the raw cell text.
  controls::ComputeFooterTotals(model_, column, kind, unit, DisplayText(), Footer);
  if (Footer) Footer->RedrawNow();
}

// The caller sizes the image: its width should cover the columns and its height the row count
// times the row height. A view's horizontal scroll position shifts the picture too, because
// CellRect subtracts it.
void CNewListCtrl2::Render(QImage* image) {
  image->fill(Qt::white);
  wnd::Dc dc(image);
  dc.SelectFont(ListFont());
  if (model_.RowCount() > 0) PaintRows(dc, 0, model_.RowCount() - 1, 0);
}

// Adds up the shown widths of the columns to the left. Without a view, with widths 50 and 70, row
// 2 of column 1 at top 0 becomes left 50, top 34, right 120, bottom 51.
wnd::Rect CNewListCtrl2::CellRect(int row, int column, int top) const {
  int x = view_ ? -view_->HScrollPos() : 0;
  for (int c = 0; c < column; ++c) x += model_.ShownWidth(c);
  int h = view_ ? view_->RowHeight() : 17;
  int y = top + row * h;
  return wnd::Rect{x, y, x + model_.ShownWidth(column), y + h};
}

void CNewListCtrl2::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  for (int r = first; r <= last; ++r) {
    bool selected = model_.IsRowSelected(r);
    for (int c = 0; c < model_.ColumnCount(); ++c) {
      wnd::Rect cell = CellRect(r, c, top);
      // A COLORREF holds blue, green, red from the high byte down, so 0x6A240A is RGB 10, 36, 106.
      dc.FillSolidRect(cell, selected ? 0x6A240A : 0xFFFFFF);
      dc.SetTextColor(selected ? 0xFFFFFF : 0);
      dc.SetBkMode(wnd::TRANSPARENT);
      wnd::Rect text = cell;
      text.left += 2;
      uint32_t align = (model_.GetColumnFormat(c) & LVCFMT_RIGHT) ? wnd::DT_RIGHT
                       : (model_.GetColumnFormat(c) & LVCFMT_CENTER) ? wnd::DT_CENTER : wnd::DT_LEFT;
      dc.DrawText(model_.CellText(r, c), &text,
                  align | wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX | wnd::DT_END_ELLIPSIS);
    }
  }
}

// A right press leaves the selection alone, and so does a press that hits no row. Control toggles
// a single row only in multi-select mode; otherwise the pressed row becomes the only selected one.
void CNewListCtrl2::RowPressed(int row, Qt::KeyboardModifiers mods, bool right) {
  if (right) {
    // The menu resources come with the frame; the row still becomes the mark.
    if (MenuId != 0 && row >= 0) model_.SetRowFocused(row, true);
    return;
  }
  if (row < 0) return;
  if (multi_select_ && (mods & Qt::ControlModifier)) {
    SetRowSelected(row, !model_.IsRowSelected(row));
    return;
  }
  SelectOnly(row);
}

bool CNewListCtrl2::KeyPressed(int key) {
  int command = key == Qt::Key_Delete ? DeleteCommand
                : (key == Qt::Key_Return || key == Qt::Key_Enter) ? ReturnCommand : 0;
  // A command of 0 means none is set, and the key is reported as not handled.
  if (command == 0) return false;
  if (QWidget* parent = GetParent()) wnd::PostMessage(parent, wnd::WM_COMMAND, uintptr_t(command), 0);
  return true;
}

void CNewListCtrl2::ViewResized(int width, int height) {
  // Before the columns exist there is nothing to fit.
  if (model_.ColumnCount() > 0) FitColumns(width, height);
}

void CNewListCtrl2::HScrolled(int pos) {
  if (Footer) {
    Footer->SetScrollOffset(pos);
    Footer->RedrawNow();
  }
}

}  // namespace controls
