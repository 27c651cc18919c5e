#include "tests/e2e/list_clicks.h"

#include <QApplication>
#include <QTest>

#include "lists/list_view.h"
#include "lists/new_list_ctrl2.h"
#include "tests/e2e/drive.h"

namespace e2e {

namespace {

// The row's middle in viewport coordinates, after scrolling it into sight.
bool RowPoint(lists::CNewListCtrl2& list, int row, QPoint* point) {
  if (row < 0 || row >= list.GetItemCount() || !list.view()) return false;
  lists::ListView* view = list.view();
  view->ScrollToRow(row);
  if (view->IconMode()) {
    const wnd::Rect cell = view->IconCell(row);
    *point = QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  } else {
    *point = QPoint(view->viewport()->width() / 2, (row - view->TopRow()) * view->RowHeight() + view->RowHeight() / 2);
  }
  return view->HitItem(*point) == row;
}

// Mouse input goes to the active window (offscreen gives it back to no one
// after a modal dialog).
void Activate(QWidget* widget) {
  QWidget* window = widget->window();
  if (QApplication::activeWindow() == window) return;
  window->activateWindow();
  WaitUntil([window] { return QApplication::activeWindow() == window; }, 5000);
}

}  // namespace

int FindRow(const lists::CNewListCtrl2& list, int column, const std::string& part) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (list.GetCellText(row, column).find(part) != std::string::npos) return row;
  }
  return -1;
}

int FindRowInAnyColumn(const lists::CNewListCtrl2& list, const std::string& part) {
  for (int column = 0; column < list.model().ColumnCount(); ++column) {
    const int row = FindRow(list, column, part);
    if (row >= 0) return row;
  }
  return -1;
}

bool ClickRow(lists::CNewListCtrl2& list, int row) {
  QPoint point;
  if (!RowPoint(list, row, &point)) return false;
  Activate(list.view());
  QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, point);
  return true;
}

bool DoubleClickRow(lists::CNewListCtrl2& list, int row) {
  QPoint point;
  if (!RowPoint(list, row, &point)) return false;
  Activate(list.view());
  // A widget gets press and release first; the second press arrives as the
  // double click.
  QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, point);
  return true;
}

}  // namespace e2e
