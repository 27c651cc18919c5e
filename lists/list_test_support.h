// For the tests of the program's lists in their windows: after the rows of a
// shown list were read anew, a user reaches its last row by End, by the wheel
// and by the scroll bar, and a list of fewer rows than a page shows all of
// them, however far it had been scrolled. Each check lets the window's events
// run first, as a user's next step would. Header only.
#ifndef PENNARO_LISTS_LIST_TEST_SUPPORT_H_
#define PENNARO_LISTS_LIST_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <optional>
#include <string>

#include "lists/new_list_ctrl2.h"
#include "tests/support/render_path.h"

namespace lists_test {

// The layout the change posted, then the scroll bars it shows or hides.
inline void RunEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Where a row stands in the viewport, by the first row shown.
inline QRect RowBand(const lists::ListView& view, int row) {
  return QRect(0, (row - view.TopRow()) * view.RowHeight(), view.viewport()->width(), view.RowHeight());
}

// Pixels of the band in the viewport's picture that are dark (text) or of the
// colour `of` (when given).
inline int CountIn(const QImage& shot, const QRect& band, std::optional<QRgb> of = std::nullopt) {
  int n = 0;
  const QRect r = band.intersected(shot.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = shot.pixel(x, y) | 0xFF000000u;
      n += of ? p == (*of | 0xFF000000u) : qGray(p) < 100;
    }
  }
  return n;
}

// Notches of the mouse wheel over the rows; negative ones turn towards the end.
inline void Wheel(lists::ListView* view, int notches) {
  const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
  QWheelEvent e(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view->viewport(), &e);
}

// The scroll bar's slider taken by the mouse and pulled down past its end.
inline void DragScrollBarDown(QScrollBar* bar) {
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.subControls = QStyle::SC_All;
  opt.orientation = bar->orientation();
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = bar->sliderPosition();
  opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  const QPoint from = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
  const QPoint to(from.x(), bar->height() + 40);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
}

// The last row stands at the foot of the page, drawn; with `selection` its
// band is filled with that colour.
inline void ExpectLastRowAtTheFoot(lists::CNewListCtrl2& list, std::optional<QRgb> selection) {
  lists::ListView* view = list.view();
  const int last = list.GetItemCount() - 1;
  EXPECT_EQ(last + 1 - view->RowsPerPage(), view->TopRow());
  const QRect band = RowBand(*view, last);
  EXPECT_LE(band.bottom(), view->viewport()->height() - 1);
  const QImage shot = view->viewport()->grab().toImage();
  EXPECT_GT(CountIn(shot, band), 0) << "the last row is drawn";
  if (selection) {
    EXPECT_GT(CountIn(shot, band, selection), band.width() * band.height() / 4) << "the last row is selected";
  }
}

// The rows of `list` (more than a page) were read anew: the scroll bar spans
// them, and End (which selects the last row, drawn in `selection`), the wheel
// and the scroll bar from the top each bring the last row to the page's foot.
// The window is saved as `picture` after End.
inline void ExpectTheLastRowReached(lists::CNewListCtrl2& list, QWidget* window, QRgb selection,
                                    const std::string& picture) {
  lists::ListView* view = list.view();
  ASSERT_NE(nullptr, view);
  RunEvents();
  const int rows = list.GetItemCount(), per_page = view->RowsPerPage();
  ASSERT_GT(rows, per_page) << "the rows fit the list: nothing to scroll";
  QScrollBar* bar = view->verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(rows - per_page, bar->maximum());
  {
    SCOPED_TRACE("End");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(rows - 1, list.GetFocusedRow());
    ExpectLastRowAtTheFoot(list, selection);
    window->grab().save(QString::fromStdString(testsupport::RenderPath(picture)));
  }
  {
    SCOPED_TRACE("the wheel");
    QTest::keyClick(view, Qt::Key_Home);
    ASSERT_EQ(0, view->TopRow());
    for (int i = 0; i < rows && view->TopRow() < rows - per_page; ++i) Wheel(view, -1);
    ExpectLastRowAtTheFoot(list, std::nullopt);
  }
  {
    SCOPED_TRACE("the scroll bar");
    QTest::keyClick(view, Qt::Key_Home);
    ASSERT_EQ(0, view->TopRow());
    DragScrollBarDown(bar);
    ExpectLastRowAtTheFoot(list, std::nullopt);
  }
}

// The rows of `list`, fewer than a page, were read anew, perhaps while it was
// scrolled down: they stand from the top, drawn, with no scroll bar, and the
// wheel does not move them away. The window is saved as `picture`.
inline void ExpectAllRowsShown(lists::CNewListCtrl2& list, QWidget* window, const std::string& picture) {
  lists::ListView* view = list.view();
  ASSERT_NE(nullptr, view);
  const int rows = list.GetItemCount();
  ASSERT_GE(rows, 1);
  ASSERT_LE(rows, view->RowsPerPage());
  EXPECT_EQ(0, view->TopRow()) << "before the layout too";
  RunEvents();
  EXPECT_FALSE(view->verticalScrollBar()->isVisible());
  EXPECT_EQ(0, view->verticalScrollBar()->maximum());
  for (int i = 0; i < 3; ++i) Wheel(view, -1);
  EXPECT_EQ(0, view->TopRow());
  const QImage shot = view->viewport()->grab().toImage();
  for (int r = 0; r < rows; ++r) {
    SCOPED_TRACE(r);
    EXPECT_GT(CountIn(shot, RowBand(*view, r)), 0);
  }
  window->grab().save(QString::fromStdString(testsupport::RenderPath(picture)));
}

}  // namespace lists_test

#endif  // PENNARO_LISTS_LIST_TEST_SUPPORT_H_
