#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <string>

#include "boxes/box_answer_test.h"
#include "boxes/my_info_dlg.h"
#include "boxes/my_kalender_dlg.h"
#include "boxes/my_rechner_dlg.h"
#include "platform/clock.h"
#include "wnd/german_ui.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "tests/support/render_path.h"
#include "ui/html_ctrl.h"

namespace {

// Fixes today for one test.
class FixedDay {
 public:
  FixedDay(int day, int month, int year) {
    platform::LocalTime t;
    t.day = day, t.month = month, t.year = year, t.hour = 12;
    platform::FixClock(t);
  }
  ~FixedDay() { platform::FixClock(std::nullopt); }
};

// The calendar in the program's German, as its start makes it, for one test.
class GermanUi {
 public:
  GermanUi() { EXPECT_TRUE(wnd::StartGermanUi(QCoreApplication::instance())); }
  ~GermanUi() { QLocale::setDefault(before_); }

 private:
  const QLocale before_;
};

QImage Grab(wnd::Window& w) {
  QImage image(w.widget()->size(), QImage::Format_ARGB32);
  w.widget()->render(&image);
  return image;
}

// ---- about box

TEST(AboutBox, TextNamesProductVersionAndTodaysYear) {
  FixedDay day(3, 5, 2031);
  EXPECT_EQ(boxes::AboutText(2031),
            "<hbmp><tab40><strong>Pennaro</strong><br><tab40>Version 2.03<br><tab40>(c) 2031 Pennaro-Projekt<br>"
            "<tab40>www.pennaro.de<br><br><tab40>Information und Programmupdates finden Sie unter: www.pennaro.de");
  EXPECT_NE(boxes::AboutText(987).find("(c) 0987 "), std::string::npos);

  boxes_test::DialogAnswerer<CMyInfoDlg> answer(IDD_ABOUT, [](CMyInfoDlg& dlg) {
    auto* view = dlg.GetControl<CNewHtmlCtrl>(IDC_VIEW);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetWindowText().find("(c) 2031 Pennaro-Projekt"), std::string::npos);
    const QImage shot = Grab(dlg);
    shot.save(QString::fromStdString(testsupport::RenderPath("about_box")));
    // The header picture stands at the view's top left, the text right of it.
    const wnd::Rect v = wnd::GetWindowRectInParent(view->widget());
    int ink = 0;
    for (int y = v.top; y < v.top + 40; ++y)
      for (int x = v.left; x < v.left + 40; ++x) ink += qGray(shot.pixel(x, y)) < 200;
    EXPECT_GT(ink, 100);
    // Its purple key colour is transparent.
    int purple = 0;
    for (int y = v.top; y < v.top + 40; ++y)
      for (int x = v.left; x < v.left + 40; ++x) purple += (shot.pixel(x, y) & 0xFFFFFF) == 0x800080u;
    EXPECT_EQ(purple, 0);
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  CMyInfoDlg dlg;
  EXPECT_EQ(dlg.DoModal(), wnd::IDCANCEL);
  EXPECT_EQ(answer.seen(), 1);
}

// ---- date picker

using CalendarAnswer = boxes_test::DialogAnswerer<CMyKalenderDlg>;

// The month table of the calendar and the centre of the cell showing day
// (a day from 15 to 22 appears once in the six weeks shown).
QAbstractItemView* MonthTable(QCalendarWidget* cal) {
  return cal->findChild<QAbstractItemView*>("qt_calendar_calendarview");
}

QPoint CellOf(QAbstractItemView* table, int day) {
  QAbstractItemModel* model = table->model();
  for (int row = 1; row < model->rowCount(); ++row)
    for (int col = 1; col < model->columnCount(); ++col)
      if (model->index(row, col).data().toInt() == day) return table->visualRect(model->index(row, col)).center();
  return {};
}

TEST(DatePicker, ShowsISOWeeksAndAClickedDayEndsWithIt) {
  const GermanUi german;
  FixedDay today(15, 12, 2026);
  store::CDatum date(10, 1, 2021);
  CalendarAnswer answer(IDD_CALENDAR, [](CMyKalenderDlg& dlg) {
    QCalendarWidget* cal = dlg.calendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    EXPECT_EQ(cal->selectedDate(), QDate(2021, 1, 10));
    // 1 January 2021 is a Friday: it belongs to week 53 of 2020.
    EXPECT_EQ(QDate(2021, 1, 1).weekNumber(), 53);
    const QImage shot = Grab(dlg);
    shot.save(QString::fromStdString(testsupport::RenderPath("date_picker")));
    // The chosen day is marked in the highlight colour; the week column has
    // the week numbers' ink.
    QAbstractItemView* month = MonthTable(cal);
    ASSERT_NE(month, nullptr);
    const QPoint tenth = month->viewport()->mapTo(dlg.widget(), CellOf(month, 10));
    const QRgb highlight = cal->palette().color(QPalette::Highlight).rgb();
    int marked = 0;
    for (int y = tenth.y() - 5; y <= tenth.y() + 5; ++y)
      for (int x = tenth.x() - 8; x <= tenth.x() + 8; ++x) marked += shot.pixel(x, y) == highlight;
    EXPECT_GT(marked, 40);
    const QPoint week = month->viewport()->mapTo(dlg.widget(), month->visualRect(month->model()->index(2, 0)).topLeft());
    int ink = 0;
    for (int y = week.y(); y < week.y() + 14; ++y)
      for (int x = week.x(); x < week.x() + 20; ++x) ink += qGray(shot.pixel(x, y)) < 120;
    EXPECT_GT(ink, 5);
    // The month arrows change the page, not the dialog.
    auto* next = cal->findChild<QToolButton*>("qt_calendar_nextmonth");
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(dlg.widget()->isVisible());
    EXPECT_EQ(cal->monthShown(), 2);
    QAbstractItemView* table = MonthTable(cal);
    ASSERT_NE(table, nullptr);
    const QPoint cell = CellOf(table, 17);
    ASSERT_FALSE(cell.isNull());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
  });
  EXPECT_TRUE(PickDate(&date));
  EXPECT_EQ(date, store::CDatum(17, 2, 2021));
}

// A year typed into the calendar's year field and confirmed by Return: the
// calendar shows that year's month with the chosen day moved into it, and
// stays open; the next Return, in the month, takes that day. Over a main
// window of either size the dialog behaves the same.
TEST(DatePicker, AYearTypedAndConfirmedByReturnIsKept) {
  const GermanUi german;
  FixedDay today(15, 12, 2026);
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    QWidget main;
    main.resize(size);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    store::CDatum date(10, 3, 2021);
    bool open_after_year = false;
    int year_shown = 0;
    QDate selected;
    CalendarAnswer answer(IDD_CALENDAR, [&](CMyKalenderDlg& dlg) {
      // As a window manager does with a new dialog over its active window.
      dlg.widget()->activateWindow();
      ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.widget()->isActiveWindow(); }, 2000));
      QCalendarWidget* cal = dlg.calendar();
      ASSERT_NE(cal, nullptr);
      auto* year_button = cal->findChild<QToolButton*>("qt_calendar_yearbutton");
      ASSERT_NE(year_button, nullptr);
      QTest::mouseClick(year_button, Qt::LeftButton);
      auto* year = cal->findChild<QSpinBox*>("qt_calendar_yearedit");
      ASSERT_NE(year, nullptr);
      ASSERT_TRUE(year->isVisible());
      ASSERT_TRUE(year->hasFocus());
      year->selectAll();
      QTest::keyClicks(year, "2019");
      QTest::keyClick(year, Qt::Key_Return);
      QCoreApplication::processEvents();
      open_after_year = dlg.widget()->isVisible();
      year_shown = cal->yearShown();
      selected = cal->selectedDate();
      if (!open_after_year) return;
      // The picture: the year on its button, the tenth marked.
      const QImage shot = Grab(dlg);
      shot.save(QString::fromStdString(testsupport::RenderPath("date_picker_typed_year_" + at)));
      QAbstractItemView* month = MonthTable(cal);
      ASSERT_NE(month, nullptr);
      const QPoint tenth = month->viewport()->mapTo(dlg.widget(), CellOf(month, 10));
      // The marked day of the month with the focus is drawn a shade off the
      // highlight colour.
      const QRgb highlight = cal->palette().color(QPalette::Highlight).rgb();
      auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
      };
      int marked = 0;
      for (int y = tenth.y() - 5; y <= tenth.y() + 5; ++y)
        for (int x = tenth.x() - 8; x <= tenth.x() + 8; ++x) marked += near(shot.pixel(x, y), highlight);
      EXPECT_GT(marked, 40);
      EXPECT_EQ(year_button->text(), QStringLiteral("2019"));
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      EXPECT_TRUE(cal->isAncestorOf(focus)) << focus->metaObject()->className();
      QTest::keyClick(focus, Qt::Key_Return);
      if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    const bool picked = PickDate(&date);
    EXPECT_EQ(answer.seen(), 1);
    EXPECT_TRUE(open_after_year);
    EXPECT_EQ(year_shown, 2019);
    EXPECT_EQ(selected, QDate(2019, 3, 10));
    EXPECT_TRUE(picked);
    EXPECT_EQ(date, store::CDatum(10, 3, 2019));
  }
}

TEST(DatePicker, AnEmptyDateShowsTodayAndEscapeKeepsTheDate) {
  const GermanUi german;
  FixedDay today(15, 12, 2026);
  store::CDatum date;
  CalendarAnswer answer(IDD_CALENDAR, [](CMyKalenderDlg& dlg) {
    EXPECT_EQ(dlg.calendar()->selectedDate(), QDate(2026, 12, 15));
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(PickDate(&date));
  EXPECT_TRUE(date.IsEmpty());
}

// ---- calculator

using CalculatorAnswer = boxes_test::DialogAnswerer<CMyRechnerDlg>;

void Click(CMyRechnerDlg& dlg, int id) {
  QTest::mouseClick(dlg.GetDlgItem(id), Qt::LeftButton);
  QCoreApplication::processEvents();
}

TEST(CalculatorDialog, ButtonsAndKeysReachTheDisplayAndOkGivesHundredths) {
  CalculatorAnswer answer(IDD_CALCULATOR, [](CMyRechnerDlg& dlg) {
    EXPECT_EQ(dlg.display().GetWindowText(), "0");
    Click(dlg, IDC_DIGIT0 + 5);
    Click(dlg, IDC_CALCULATOR_ADD);
    QTest::keyClick(dlg.widget()->focusWidget() ? dlg.widget()->focusWidget() : dlg.widget(), Qt::Key_3);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.display().GetWindowText(), "3");
    // Enter is "=": the dialog stays.
    QTest::keyClick(dlg.widget()->focusWidget() ? dlg.widget()->focusWidget() : dlg.widget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.display().GetWindowText(), "8");
    EXPECT_TRUE(dlg.widget()->isVisible());
    const QImage shot = Grab(dlg);
    shot.save(QString::fromStdString(testsupport::RenderPath("calculator")));
    // The display: grey top-left edge, white bottom-right, black field, lit
    // segments of the "8" right-aligned.
    const wnd::Rect d = wnd::GetWindowRectInParent(dlg.display().widget());
    EXPECT_EQ(shot.pixel(d.left, d.top + 5) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(shot.pixel(d.right - 1, d.top + 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(d.left + 5, d.top + 5) & 0xFFFFFF, 0u);
    int lit = 0;
    for (int y = d.top; y < d.bottom; ++y)
      for (int x = d.left + d.Width() / 2; x < d.right; ++x) lit += qGreen(shot.pixel(x, y)) > 150;
    EXPECT_GT(lit, 40);
    Click(dlg, IDC_OK);
  });
  int32_t cents = 0;
  EXPECT_TRUE(CalculatorGetCents(&cents));
  EXPECT_EQ(cents, 800);
}

TEST(CalculatorDialog, PercentCommaAndThousandths) {
  CalculatorAnswer answer(IDD_CALCULATOR, [](CMyRechnerDlg& dlg) {
    for (int id : {IDC_DIGIT0 + 1, IDC_COMMA, IDC_DIGIT0 + 2,
                   IDC_DIGIT0 + 5, IDC_MULTIPLY, IDC_DIGIT0 + 3})
      Click(dlg, id);
    Click(dlg, IDC_OK);
  });
  int32_t milli = 0;
  EXPECT_TRUE(CalculatorGetMilli(&milli));
  EXPECT_EQ(milli, 3750);
}

TEST(CalculatorDialog, CancelAndAnOverflowLeaveTheValue) {
  {
    CalculatorAnswer answer(IDD_CALCULATOR, [](CMyRechnerDlg& dlg) {
      Click(dlg, IDC_DIGIT0 + 4);
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    int32_t cents = 77;
    EXPECT_FALSE(CalculatorGetCents(&cents));
    EXPECT_EQ(cents, 77);
  }
  CalculatorAnswer answer(IDD_CALCULATOR, [](CMyRechnerDlg& dlg) {
    for (int i = 0; i < 11; ++i) Click(dlg, IDC_DIGIT0 + 9);
    Click(dlg, IDC_OK);
  });
  int32_t cents = 77;
  EXPECT_FALSE(CalculatorGetCents(&cents));
  EXPECT_EQ(cents, 77);
}

}  // namespace
