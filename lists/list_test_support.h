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
#include "wnd/qt_text.h"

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

// The last row, selected, stands at the foot of the page: its band is filled
// with the selection's colour.
inline void ExpectLastRowAtTheFoot(lists::CNewListCtrl2& list, QRgb selection) {
  lists::ListView* view = list.view();
  const int last = list.GetItemCount() - 1;
  EXPECT_EQ(last + 1 - view->RowsPerPage(), view->TopRow());
  const QRect band = RowBand(*view, last);
  EXPECT_LE(band.bottom(), view->viewport()->height() - 1);
  const QImage shot = view->viewport()->grab().toImage();
  EXPECT_GT(CountIn(shot, band, selection), band.width() * band.height() / 4) << "the selected last row is drawn";
}

// Turns the wheel towards the top or the end until the list stops there.
inline void WheelTo(lists::ListView* view, bool end) {
  const int stop = end ? view->verticalScrollBar()->maximum() : 0;
  for (int i = 0; i < 1000 && view->TopRow() != stop; ++i) Wheel(view, end ? -1 : 1);
}

// The rows of `list` (more than a page) were read anew: the scroll bar spans
// them; End selects the last row and brings it to the page's foot, and from
// the top the wheel and the scroll bar bring it there again. `selection` is
// the fill of a selected row; the window is saved as `picture` after End.
inline void ExpectTheLastRowReached(lists::CNewListCtrl2& list, QWidget* window, wnd::COLORREF selection,
                                    const std::string& picture) {
  lists::ListView* view = list.view();
  ASSERT_NE(nullptr, view);
  RunEvents();
  const int rows = list.GetItemCount(), per_page = view->RowsPerPage();
  ASSERT_GT(rows, per_page) << "the rows fit the list: nothing to scroll";
  QScrollBar* bar = view->verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(rows - per_page, bar->maximum());
  const QRgb fill = wnd::ToQColor(selection).rgb();
  {
    SCOPED_TRACE("End");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(rows - 1, list.GetFocusedRow());
    ExpectLastRowAtTheFoot(list, fill);
    window->grab().save(QString::fromStdString(testsupport::RenderPath(picture)));
  }
  {
    SCOPED_TRACE("the wheel");
    WheelTo(view, false);
    ASSERT_EQ(0, view->TopRow());
    WheelTo(view, true);
    ExpectLastRowAtTheFoot(list, fill);
  }
  {
    SCOPED_TRACE("the scroll bar");
    WheelTo(view, false);
    ASSERT_EQ(0, view->TopRow());
    DragScrollBarDown(bar);
    ExpectLastRowAtTheFoot(list, fill);
  }
}

// The rows of `list`, fewer than a page, were read anew, perhaps while it was
// scrolled down: they stand from the top, with no scroll bar, the wheel does
// not move them away, and End selects the last of them where it stands.
// `selection` is the fill of a selected row; the window is saved as
// `picture`.
inline void ExpectAllRowsShown(lists::CNewListCtrl2& list, QWidget* window, wnd::COLORREF selection,
                               const std::string& picture) {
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
  view->setFocus();
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(0, view->TopRow());
  const QImage shot = view->viewport()->grab().toImage();
  EXPECT_GT(CountIn(shot, QRect(0, 0, shot.width(), rows * view->RowHeight())), 0) << "the rows are drawn";
  const QRect last = RowBand(*view, rows - 1);
  EXPECT_GT(CountIn(shot, last, wnd::ToQColor(selection).rgb()), last.width() * last.height() / 4)
      << "the selected last row is drawn";
  window->grab().save(QString::fromStdString(testsupport::RenderPath(picture)));
}

}  // namespace lists_test

#endif  // PENNARO_LISTS_LIST_TEST_SUPPORT_H_
