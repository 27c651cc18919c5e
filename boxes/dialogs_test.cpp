#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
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

// The parts of the picker a user meets: the days, and above them the month
// and the year buttons and the year field that takes the year's place.
struct PickerParts {
  explicit PickerParts(CMyKalenderDlg& dlg)
      : cal(dlg.calendar()),
        days(cal ? MonthTable(cal) : nullptr),
        month(cal ? cal->findChild<QToolButton*>("qt_calendar_monthbutton") : nullptr),
        year(cal ? cal->findChild<QToolButton*>("qt_calendar_yearbutton") : nullptr),
        year_field(cal ? cal->findChild<QSpinBox*>("qt_calendar_yearedit") : nullptr) {}
  bool complete() const { return cal && days && month && year && year_field; }
  QCalendarWidget* cal;
  QAbstractItemView* days;
  QToolButton* month;
  QToolButton* year;
  QSpinBox* year_field;
};

// A main window of a size people use, active, for the picker to open over.
class MainWindowAt {
 public:
  explicit MainWindowAt(QSize size) {
    main_.resize(size);
    main_.show();
    main_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main_));
  }

 private:
  QWidget main_;
};

// The picker active, as a window manager makes a new dialog over its window.
bool Activate(CMyKalenderDlg& dlg) {
  dlg.widget()->activateWindow();
  return QTest::qWaitFor([&] { return dlg.widget()->isActiveWindow(); }, 2000);
}

void Key(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }

// The focus shows on a button of the picker: with the focus on it, more of
// its pixels change than the height of a frame takes twice over.
void ExpectFocusShows(CMyKalenderDlg& dlg, QWidget* button, const QImage& before, const std::string& name) {
  const QImage focused = Grab(dlg);
  focused.save(QString::fromStdString(testsupport::RenderPath(name)));
  const QRect r(button->mapTo(dlg.widget(), QPoint(0, 0)), button->size());
  int changed = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) changed += before.pixel(x, y) != focused.pixel(x, y);
  EXPECT_GT(changed, 2 * r.width()) << name;
}

constexpr QSize kMainSizes[] = {QSize(800, 600), QSize(1280, 800)};

std::string At(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

TEST(DatePicker, TheMarkedDayFollowsThePage) {
  struct Case {
    QDate chosen;
    int year, month;
    QDate marked;
  };
  const Case cases[] = {
      {QDate(2021, 3, 15), 2021, 3, QDate(2021, 3, 15)},
      {QDate(2021, 3, 10), 2019, 3, QDate(2019, 3, 10)},
      {QDate(2024, 2, 29), 2023, 2, QDate(2023, 2, 28)},
      {QDate(2024, 2, 29), 2028, 2, QDate(2028, 2, 29)},
      {QDate(2024, 1, 31), 2024, 2, QDate(2024, 2, 29)},
      {QDate(2026, 12, 31), 2026, 11, QDate(2026, 11, 30)},
      {QDate(2000, 2, 29), 1900, 2, QDate(1900, 2, 28)},   // no leap year, as 2100
      {QDate(2000, 2, 29), 2100, 2, QDate(2100, 2, 28)},
      {QDate(2021, 3, 10), 2021, 13, QDate(2021, 3, 10)},  // no month
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toString(Qt::ISODate).toStdString() + " to " + std::to_string(c.year) + "-" +
                 std::to_string(c.month));
    EXPECT_EQ(c.marked, ChosenDayOnPage(c.chosen, c.year, c.month));
  }
}

// The ways to the year field: a click on the year, Tab to it and Return or
// the keypad's Enter or the year's first digit, or that digit typed on the
// days, from the row of digits or the keypad.
enum class YearWay { kClick, kTabAndReturn, kTabAndEnter, kTabAndDigit, kDigitOnTheDays, kKeypadDigitOnTheDays };

// A year typed into the year field and confirmed by Return: the calendar
// shows that year's month with the marked day moved into it (29 February
// into a common year the 28th) and stays open; the next Return, on the
// days, takes that day. By mouse and by keys, over a main window of
// either size.
TEST(DatePicker, AYearTypedAndConfirmedByReturnIsKept) {
  const GermanUi german;
  FixedDay today(15, 12, 2026);
  struct Case {
    const char* name;
    store::CDatum start;
    const char* year;
    YearWay way;
    QDate marked;
  };
  const Case cases[] = {
      {"click", store::CDatum(10, 3, 2021), "2019", YearWay::kClick, QDate(2019, 3, 10)},
      {"click_29_february", store::CDatum(29, 2, 2024), "2023", YearWay::kClick, QDate(2023, 2, 28)},
      {"tab_29_february", store::CDatum(29, 2, 2024), "2023", YearWay::kTabAndReturn, QDate(2023, 2, 28)},
      {"days_29_february", store::CDatum(29, 2, 2024), "2028", YearWay::kDigitOnTheDays, QDate(2028, 2, 29)},
      {"tab_2100", store::CDatum(29, 2, 2000), "2100", YearWay::kTabAndReturn, QDate(2100, 2, 28)},
      {"tab_enter", store::CDatum(10, 3, 2021), "2019", YearWay::kTabAndEnter, QDate(2019, 3, 10)},
      {"tab_digit_1999", store::CDatum(10, 3, 2021), "1999", YearWay::kTabAndDigit, QDate(1999, 3, 10)},
      {"days_keypad_1999", store::CDatum(10, 3, 2021), "1999", YearWay::kKeypadDigitOnTheDays, QDate(1999, 3, 10)},
  };
  for (const QSize size : kMainSizes) {
    const MainWindowAt main(size);
    for (const Case& c : cases) {
      SCOPED_TRACE(At(size) + " " + c.name);
      store::CDatum date = c.start;
      bool open_after_year = false;
      QDate marked;
      CalendarAnswer answer(IDD_CALENDAR, [&](CMyKalenderDlg& dlg) {
        ASSERT_TRUE(Activate(dlg));
        const PickerParts parts(dlg);
        ASSERT_TRUE(parts.complete());
        ASSERT_EQ(parts.days, QApplication::focusWidget());
        std::string typed = c.year;
        if (c.way == YearWay::kClick) {
          QTest::mouseClick(parts.year, Qt::LeftButton);
        } else if (c.way == YearWay::kTabAndReturn || c.way == YearWay::kTabAndEnter || c.way == YearWay::kTabAndDigit) {
          Key(Qt::Key_Tab);
          ASSERT_EQ(parts.month, QApplication::focusWidget());
          const QImage before = Grab(dlg);
          Key(Qt::Key_Tab);
          ASSERT_EQ(parts.year, QApplication::focusWidget());
          ExpectFocusShows(dlg, parts.year, before, "date_picker_year_focus_" + At(size) + "_" + c.name);
          if (c.way == YearWay::kTabAndReturn) {
            Key(Qt::Key_Return);
          } else if (c.way == YearWay::kTabAndEnter) {
            QTest::keyClick(parts.year, Qt::Key_Enter, Qt::KeypadModifier);
          } else {
            Key(Qt::Key_0 + (typed[0] - '0'));
            typed.erase(0, 1);
          }
        } else {
          const Qt::KeyboardModifiers pad = c.way == YearWay::kKeypadDigitOnTheDays ? Qt::KeypadModifier : Qt::NoModifier;
          QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + (typed[0] - '0')), pad);
          typed.erase(0, 1);
        }
        ASSERT_TRUE(parts.year_field->isVisible());
        ASSERT_EQ(parts.year_field, QApplication::focusWidget());
        QTest::keyClicks(parts.year_field, QString::fromStdString(typed));
        EXPECT_EQ(QString::fromLatin1(c.year), parts.year_field->text());
        QTest::keyClick(parts.year_field, Qt::Key_Return);
        QCoreApplication::processEvents();
        open_after_year = dlg.widget()->isVisible();
        marked = parts.cal->selectedDate();
        if (!open_after_year) return;
        // The picture: the year on its button, the day marked.
        const QImage shot = Grab(dlg);
        shot.save(QString::fromStdString(testsupport::RenderPath("date_picker_typed_year_" + At(size) + "_" + c.name)));
        EXPECT_EQ(QString::fromLatin1(c.year), parts.year->text());
        EXPECT_EQ(c.marked.month(), parts.cal->monthShown());
        if (c.marked.day() == 10) {
          const QPoint tenth = parts.days->viewport()->mapTo(dlg.widget(), CellOf(parts.days, 10));
          // The marked day of the days with the focus is drawn a shade off
          // the highlight colour.
          const QRgb highlight = parts.cal->palette().color(QPalette::Highlight).rgb();
          auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 8;
          };
          int ink = 0;
          for (int y = tenth.y() - 5; y <= tenth.y() + 5; ++y)
            for (int x = tenth.x() - 8; x <= tenth.x() + 8; ++x) ink += near(shot.pixel(x, y), highlight);
          EXPECT_GT(ink, 40);
        }
        ASSERT_EQ(parts.days, QApplication::focusWidget());
        Key(Qt::Key_Return);
        if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
      });
      const bool picked = PickDate(&date);
      EXPECT_EQ(answer.seen(), 1);
      EXPECT_TRUE(open_after_year);
      EXPECT_EQ(c.marked, marked);
      EXPECT_TRUE(picked);
      EXPECT_EQ(store::CDatum(c.marked.day(), c.marked.month(), c.marked.year()), date);
    }
  }
}

// The month by keys: Tab from the days shows the focus on the month, whose
// Return, Space or the keypad's Enter opens its menu at the month shown, in
// January as later in the year; Down and Return turn the page, the marked
// day along (31 January to 29 February, 31 October to 30 November). By
// mouse the arrow back turns the page with the marked day too. Either way
// the next Return takes the day marked, never one out of sight.
TEST(DatePicker, TheMonthByKeysAndMouseTakesTheMarkedDayAlong) {
  const GermanUi german;
  FixedDay today(15, 12, 2026);
  for (const QSize size : kMainSizes) {
    const MainWindowAt main(size);
    struct Opener {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers mods;
    };
    struct Start {
      store::CDatum date;
      QDate turned, back;  // after Down and Return in the menu, after the arrow back
    };
    for (const Opener opener :
         {Opener{"Return", Qt::Key_Return, Qt::NoModifier}, Opener{"Space", Qt::Key_Space, Qt::NoModifier},
          Opener{"Enter", Qt::Key_Enter, Qt::KeypadModifier}}) {
      for (const Start& start : {Start{store::CDatum(31, 1, 2024), QDate(2024, 2, 29), QDate(2024, 1, 29)},
                                 Start{store::CDatum(31, 10, 2023), QDate(2023, 11, 30), QDate(2023, 10, 30)}}) {
        SCOPED_TRACE(At(size) + " " + opener.name + " from " + start.date.Format());
        store::CDatum date = start.date;
        QDate marked;
        CalendarAnswer answer(IDD_CALENDAR, [&](CMyKalenderDlg& dlg) {
          ASSERT_TRUE(Activate(dlg));
          const PickerParts parts(dlg);
          ASSERT_TRUE(parts.complete());
          const QImage before = Grab(dlg);
          Key(Qt::Key_Tab);
          ASSERT_EQ(parts.month, QApplication::focusWidget());
          ExpectFocusShows(dlg, parts.month, before, "date_picker_month_focus_" + At(size));
          // A menu that opened modally would hold the key's return: closed
          // after a while, the test goes on and fails.
          QTimer guard;
          guard.setSingleShot(true);
          QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
          });
          guard.start(3000);
          QTest::keyClick(parts.month, opener.key, opener.mods);
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          ASSERT_NE(nullptr, menu);
          ASSERT_NE(nullptr, menu->activeAction());
          EXPECT_EQ(start.date.GetMonth(), menu->activeAction()->data().toInt());
          menu->grab().save(QString::fromStdString(testsupport::RenderPath("date_picker_month_menu_" + At(size) + "_" +
                                                                           std::to_string(start.date.GetMonth()))));
          QTest::keyClick(menu, Qt::Key_Down);
          QTest::keyClick(menu, Qt::Key_Return);
          QCoreApplication::processEvents();
          EXPECT_FALSE(menu->isVisible());
          EXPECT_EQ(start.turned.month(), parts.cal->monthShown());
          EXPECT_EQ(start.turned, parts.cal->selectedDate());
          // By mouse: the arrow back, to the 29th or 30th.
          QTest::mouseClick(parts.cal->findChild<QToolButton*>("qt_calendar_prevmonth"), Qt::LeftButton);
          EXPECT_EQ(start.back.month(), parts.cal->monthShown());
          marked = parts.cal->selectedDate();
          Grab(dlg).save(QString::fromStdString(testsupport::RenderPath("date_picker_month_back_" + At(size) + "_" +
                                                                        std::to_string(start.date.GetMonth()))));
          // The offscreen platform leaves no window active after a popup, and
          // gives the focus back to the days.
          ASSERT_TRUE(Activate(dlg));
          if (QApplication::focusWidget() == parts.month) QTest::keyClick(parts.month, Qt::Key_Tab, Qt::ShiftModifier);
          ASSERT_EQ(parts.days, QApplication::focusWidget());
          Key(Qt::Key_Return);
          if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
        });
        EXPECT_TRUE(PickDate(&date));
        EXPECT_EQ(answer.seen(), 1);
        EXPECT_EQ(start.back, marked);
        EXPECT_EQ(store::CDatum(start.back.day(), start.back.month(), start.back.year()), date);
      }
    }
  }
}

// Keys typed on the days that are no digit edit no date: no editor shows,
// the marked day stays, and the dialog stays open. Every digit opens the
// year field, 0 and 9 as well as the 1 and 2 a year of the range starts
// with; Return on a year that is no year of the range keeps the year shown
// and gives the days the focus back.
TEST(DatePicker, KeysOnTheDaysOpenTheYearFieldOrEditNoDate) {
  const GermanUi german;
  FixedDay today(15, 12, 2026);
  store::CDatum date(10, 3, 2021);
  CalendarAnswer answer(IDD_CALENDAR, [](CMyKalenderDlg& dlg) {
    ASSERT_TRUE(Activate(dlg));
    const PickerParts parts(dlg);
    ASSERT_TRUE(parts.complete());
    for (const char* keys : {".", "x", "-", "+"}) {
      SCOPED_TRACE(keys);
      QTest::keyClicks(parts.days, keys);
      QCoreApplication::processEvents();
      for (QLabel* label : parts.cal->findChildren<QLabel*>()) EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
      EXPECT_FALSE(parts.year_field->isVisible());
      EXPECT_EQ(QDate(2021, 3, 10), parts.cal->selectedDate());
      EXPECT_TRUE(dlg.widget()->isVisible());
    }
    for (int digit = 0; digit <= 9; ++digit) {
      SCOPED_TRACE(digit);
      ASSERT_EQ(parts.days, QApplication::focusWidget());
      QTest::keyClick(parts.days, Qt::Key(Qt::Key_0 + digit));
      EXPECT_TRUE(parts.year_field->isVisible());
      EXPECT_EQ(parts.year_field, QApplication::focusWidget());
      QTest::keyClick(parts.year_field, Qt::Key_Return);
      QCoreApplication::processEvents();
      EXPECT_FALSE(parts.year_field->isVisible());
      EXPECT_EQ(QDate(2021, 3, 10), parts.cal->selectedDate());
      EXPECT_TRUE(dlg.widget()->isVisible());
    }
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(PickDate(&date));
  EXPECT_EQ(store::CDatum(10, 3, 2021), date);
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
