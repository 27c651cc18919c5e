/*
 * Drives the period dialog as a user would, with key presses and mouse clicks, and checks the
 * period that EditDialog leaves behind. EditDialog blocks while the dialog is open, so a test
 * first sets up an answerer whose callback works the dialog, then calls EditDialog, and checks the
 * results afterwards. The callbacks write to locals of the test by reference, so those locals are
 * declared before the answerer. Where the result depends on today, the clock is fixed before the
 * period is built.
 */
#include "settings/zeitraum_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "controls/new_button_ctrl2.h"
#include "dialog/bitmap_button.h"
#include "wnd/dc.h"
#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/settings_test_support.h"
#include "ui/color_table.h"

namespace settings {
namespace {

using settings_test::Click;
using settings_test::DialogAnswerer;
using settings_test::FixedDay;
using PeriodAnswer = DialogAnswerer<CZeitraumDlg>;
using CalendarAnswer = DialogAnswerer<CMyKalenderDlg>;

// Sets the end through SetEnd rather than by assignment, so that open_end is worked out as in the
// program: an end equal to today makes the period open. A FixedDay must therefore be in place
// before the call.
app::CZeitraum Period(store::CDatum from, store::CDatum to) {
  app::CZeitraum p;
  p.from = from;
  p.SetEnd(to);
  return p;
}

QLineEdit* Edit(CZeitraumDlg& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

// Replaces the text of an edit by key presses. Delete is pressed on its own, so that an empty text
// clears the edit too; typing nothing over the selection would leave the old date standing. A
// failed ASSERT leaves this helper, not the test that called it.
void Retype(CZeitraumDlg& dlg, int id, const char* text) {
  QLineEdit* edit = Edit(dlg, id);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

TEST(PeriodDialog, TheNewestMonthOfTheMenuClosesWithThatMonth) {
  FixedDay today(15, 1, 2025);
  app::CZeitraum period = Period(store::CDatum(1, 6, 2024), store::CDatum(15, 1, 2025));
  // The end is the fixed today, so the period starts out open; the check at the end of the test
  // can then show that choosing a month closes it.
  ASSERT_EQ(1, period.open_end);
  std::vector<std::string> texts;
  std::vector<int> separators;
  QPoint menu_at, button_corner;
  PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
    EXPECT_EQ("01.06.2024", wnd::FromQString(Edit(dlg, IDC_FROM_EDIT)->text()));
    EXPECT_EQ("15.01.2025", wnd::FromQString(Edit(dlg, IDC_TO_EDIT)->text()));
    // The calendar buttons are picture buttons as large as their picture.
    for (int id : {IDC_FROM_BUTTON, IDC_TO_BUTTON}) {
      ASSERT_NE(dlg.GetControl<dialog::CMyBitmapButton>(id), nullptr) << id;
      EXPECT_EQ(QSize(20, 20), dlg.GetDlgItem(id)->size());
    }
    auto* month = dlg.GetControl<controls::CNewButtonCtrl2>(IDC_MONTH_BUTTON);
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(CZeitraumDlg::kMonthIcon, month->IconIndex);
    const QImage shot = settings_test::SaveRender(dlg, "period_dialog");
    // The picture's red top band stands on the from-button.
    const QPoint top = dlg.GetDlgItem(IDC_FROM_BUTTON)->geometry().topLeft() + QPoint(9, 4);
    EXPECT_GT(qRed(shot.pixel(top)), 150);
    EXPECT_LT(qGreen(shot.pixel(top)), 90);

    QWidget* button = dlg.GetDlgItem(IDC_MONTH_BUTTON);
    // The point just below the button's lower left corner, in screen coordinates, where the menu
    // is expected to open.
    button_corner = button->mapToGlobal(QPoint(0, button->height()));
    // The timer is started before the click because the click does not return while the menu is
    // open. The menu's own event loop runs the callback, which reads the entries and chooses one.
    QTimer::singleShot(20, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      menu_at = menu->pos();
      QAction* newest = nullptr;
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
          // Notes how many months came before the separator, which gives its place without
          // counting the separator itself.
          separators.push_back(int(texts.size()));
          continue;
        }
        texts.push_back(wnd::FromQString(a->text()));
        // Overwritten by each month in turn, so it ends as the last entry, the newest month.
        newest = a;
      }
      ASSERT_NE(newest, nullptr);
      EXPECT_EQ(32905, wnd::CommandIdOf(newest));
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(newest).center());
    });
    Click(dlg, IDC_MONTH_BUTTON);
  });
  EXPECT_TRUE(EditDialog(period, nullptr));
  ASSERT_EQ(12u, texts.size());
  EXPECT_EQ("Februar 2024", texts.front());
  EXPECT_EQ("Dezember 2024", texts[10]);
  EXPECT_EQ("Januar 2025", texts.back());
  // Eleven months, February to December 2024, stand before the separator and January 2025 after
  // it: the line marks the change of year.
  EXPECT_EQ(std::vector<int>{11}, separators);
  EXPECT_EQ(button_corner, menu_at);
  EXPECT_EQ(store::CDatum(1, 1, 2025), period.from);
  EXPECT_EQ(store::CDatum(31, 1, 2025), period.to);
  // The chosen month ends on 31.01.2025, which is not today, so the end is now a fixed date.
  EXPECT_EQ(0, period.open_end);
}

TEST(PeriodDialog, TheMonthButtonShowsACalendarSheetWithEitherIconStrip) {
  // The symbol strip serves until the main frame sets its command icons.
  for (int strip : {IDB_SYMBOLS, IDB_COMMAND_ICONS}) {
    SCOPED_TRACE(strip);
    SetBitmapId(6, strip);
    // The image list is dropped after each change of strip, so that the button is drawn with icons
    // from the strip just set.
    FreeSmallImageList();
    int blue = 0;
    PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
      const QImage shot = settings_test::Grab(dlg.widget());
      const QRect button = dlg.GetDlgItem(IDC_MONTH_BUTTON)->geometry();
      // The colour must match exactly, so only pixels of the plain band count and blended edges do
      // not.
      blue = settings_test::CountColor(shot, button, qRgb(40, 77, 130));  // the sheet's top band
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    CZeitraumDlg dlg;
    dlg.DoModal();
    EXPECT_GT(blue, 20);
  }
  // Puts the symbol strip back, as the setting is global and would carry over into later tests.
  SetBitmapId(6, IDB_SYMBOLS);
  FreeSmallImageList();
}

TEST(PeriodDialog, CalendarClicksSetTheDatesAndOkTakesThem) {
  FixedDay today(15, 1, 2025);
  app::CZeitraum period = Period(store::CDatum(1, 12, 2024), store::CDatum(31, 12, 2024));
  std::vector<QDate> shown;
  int picks = 0;
  // Serves both pickers of this test. The to-button is clicked first, so the first call picks day
  // 20 and the second day 14; both lie between 13 and 22, where a day number appears once in the
  // grid. The click on the day is enough to close the picker with that date.
  CalendarAnswer calendar(IDD_KALENDER, [&](CMyKalenderDlg& cal) {
    ASSERT_NE(cal.calendar(), nullptr);
    shown.push_back(cal.calendar()->selectedDate());
    QWidget* viewport = nullptr;
    const QPoint cell = settings_test::DayCell(cal.calendar(), picks++ == 0 ? 20 : 14, &viewport);
    ASSERT_NE(viewport, nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
  });
  PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
    Click(dlg, IDC_TO_BUTTON);
    EXPECT_EQ("20.12.2024", wnd::FromQString(Edit(dlg, IDC_TO_EDIT)->text()));
    Click(dlg, IDC_FROM_BUTTON);
    EXPECT_EQ("14.12.2024", wnd::FromQString(Edit(dlg, IDC_FROM_EDIT)->text()));
    Click(dlg, wnd::IDOK);
  });
  EXPECT_TRUE(EditDialog(period, nullptr));
  // Each picker opened on the date its edit held: 31.12.2024 for the to-date, then 01.12.2024 for
  // the from-date.
  EXPECT_EQ((std::vector<QDate>{QDate(2024, 12, 31), QDate(2024, 12, 1)}), shown);
  EXPECT_EQ(store::CDatum(14, 12, 2024), period.from);
  EXPECT_EQ(store::CDatum(20, 12, 2024), period.to);
  EXPECT_EQ(0, period.open_end);
}

TEST(PeriodDialog, EmptyToDateMeansTodayWithOpenEndAndBadFromKeepsTheStart) {
  FixedDay today(15, 1, 2025);
  app::CZeitraum period = Period(store::CDatum(1, 12, 2024), store::CDatum(31, 12, 2024));
  PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
    // A text that is no date reads as the empty date, and EditDialog then keeps the start it was
    // given, 01.12.2024.
    Retype(dlg, IDC_FROM_EDIT, "kein Datum");
    Retype(dlg, IDC_TO_EDIT, "");
    QTest::keyClick(Edit(dlg, IDC_TO_EDIT), Qt::Key_Return);
  });
  EXPECT_TRUE(EditDialog(period, nullptr));
  EXPECT_EQ(store::CDatum(1, 12, 2024), period.from);
  EXPECT_EQ(store::CDatum(15, 1, 2025), period.to);
  EXPECT_EQ(1, period.open_end);
  // The date lies after the stored end of 15.01.2025 and is still inside, because the end is open.
  EXPECT_TRUE(period.Contains(store::CDatum(3, 3, 2025)));
}

// OK on a period whose "Von" lies after its "Bis" says so, keeps the dialog
// open with the focus on "Bis" (its date selected, so typing replaces it),
// and the period stays as it was; the corrected date then closes it.
TEST(PeriodDialog, OkRefusesAPeriodThatRunsBackwardsAndPutsTheFocusOnBis) {
  FixedDay today(15, 1, 2025);
  app::CZeitraum period = Period(store::CDatum(1, 12, 2024), store::CDatum(31, 12, 2024));
  std::vector<std::string> texts;
  // The box opens inside the key press that asks for OK, so this answerer must exist before the
  // dialog runs. Return closes the box, and the key press then returns to the dialog's callback.
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
    texts.push_back(b.Text);
    settings_test::SaveRender(b, "period_runs_backwards_box");
    QTest::keyClick(b.widget(), Qt::Key_Return);
  });
  bool open_after_refusal = false;
  bool focus_on_to = false;
  std::string selected;
  PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
    // The to-date is still 31.12.2024, so this start lies almost two years after the end.
    Retype(dlg, IDC_FROM_EDIT, "01.12.2026");
    QTest::keyClick(Edit(dlg, IDC_FROM_EDIT), Qt::Key_Return);
    // The state is noted here and checked after EditDialog, when the dialog is gone.
    open_after_refusal = dlg.widget()->isVisible() && dlg.IsModal();
    focus_on_to = dlg.widget()->focusWidget() == Edit(dlg, IDC_TO_EDIT);
    selected = wnd::FromQString(Edit(dlg, IDC_TO_EDIT)->selectedText());
    settings_test::SaveRender(dlg, "period_dialog_after_refusal");
    // The user types the end she meant over the selected date.
    QTest::keyClicks(dlg.widget()->focusWidget(), "31.12.2026");
    Click(dlg, wnd::IDOK);
  });
  EXPECT_TRUE(EditDialog(period, nullptr));
  ASSERT_EQ(1u, texts.size());
  // The text is in a single-byte encoding, with FC as the u umlaut. The escape ends before the l,
  // which is no hex digit; a letter from a to f in its place would be read as part of it.
  EXPECT_EQ("<strong>Zeitraum ung\xFCltig</strong><br>Das Datum \"Von\" liegt nach dem Datum \"Bis\". "
            "Bitte korrigieren Sie den Zeitraum.",
            texts[0]);
  EXPECT_TRUE(open_after_refusal);
  EXPECT_TRUE(focus_on_to);
  // The whole old date is selected, so the keys typed above replaced it and were not added to it.
  EXPECT_EQ("31.12.2024", selected);
  EXPECT_EQ(store::CDatum(1, 12, 2026), period.from);
  EXPECT_EQ(store::CDatum(31, 12, 2026), period.to);
}

// Refused and then cancelled, the period is the one the dialog opened with; a
// period of one day, and one with an empty date, are taken without a word.
TEST(PeriodDialog, ABackwardPeriodNeverReachesThePeriod) {
  FixedDay today(15, 1, 2025);
  // One row of the table: the two texts typed, the number of message boxes expected, whether
  // EditDialog returns true, and the period wanted afterwards.
  struct Case {
    const char* from;
    const char* to;
    int boxes;
    bool taken;
    store::CDatum want_from;
    store::CDatum want_to;
  };
  using D = store::CDatum;
  const Case cases[] = {
      {"01.12.2026", "31.12.2024", 1, false, D(1, 12, 2024), D(31, 12, 2024)},
      {"01.01.2025", "31.12.2024", 1, false, D(1, 12, 2024), D(31, 12, 2024)},
      {"31.12.2024", "31.12.2024", 0, true, D(31, 12, 2024), D(31, 12, 2024)},
      {"", "30.11.2024", 0, true, D(1, 12, 2024), D(30, 11, 2024)},  // the start kept as it was
      {"10.01.2025", "", 0, true, D(10, 1, 2025), D(15, 1, 2025)},   // no end: today
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " - " + c.to);
    // Built anew for each case, like the box counter, so that no case sees what an earlier one
    // left.
    app::CZeitraum period = Period(D(1, 12, 2024), D(31, 12, 2024));
    settings_test::BoxAnswer box(wnd::IDOK);
    PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
      Retype(dlg, IDC_FROM_EDIT, c.from);
      Retype(dlg, IDC_TO_EDIT, c.to);
      Click(dlg, wnd::IDOK);
      // A refused dialog is still open and would keep EditDialog waiting, so Escape cancels it. An
      // accepted one is already hidden and gets no key.
      if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    EXPECT_EQ(c.taken, EditDialog(period, nullptr));
    EXPECT_EQ(size_t(c.boxes), box.texts.size());
    EXPECT_EQ(c.want_from, period.from);
    EXPECT_EQ(c.want_to, period.to);
  }
}

// Tab from "Von" reaches the calendar button beside it, and the button shows
// it has the focus: its focus ring in the focus colour, gone once Tab moves on.
TEST(PeriodDialog, TabShowsTheFocusOnTheCalendarButtons) {
  FixedDay today(15, 1, 2025);
  app::CZeitraum period = Period(store::CDatum(1, 12, 2024), store::CDatum(31, 12, 2024));
  PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
    // The colour is read from the program's table at run time, so the test follows a change of the
    // highlight colour.
    const QRgb ring = wnd::ToQColor(GetColor(ui::ColorSlot::kHighlightBack)).rgb();
    const struct {
      int from_edit, button;
      const char* render;
    } kSteps[] = {{IDC_FROM_EDIT, IDC_FROM_BUTTON, "period_dialog_from_button_focus"},
                  {IDC_TO_EDIT, IDC_TO_BUTTON, "period_dialog_to_button_focus"}};
    for (const auto& step : kSteps) {
      SCOPED_TRACE(step.render);
      QWidget* edit = dlg.GetDlgItem(step.from_edit);
      QWidget* button = dlg.GetDlgItem(step.button);
      edit->setFocus();
      // Lets the focus change and the repaint it causes finish, so that the first picture shows
      // the edit with the focus.
      QCoreApplication::processEvents();
      const QImage before = settings_test::SaveRender(dlg, std::string(step.render) + "_before");
      QTest::keyClick(edit, Qt::Key_Tab);
      ASSERT_EQ(button, QApplication::focusWidget());
      const QImage focused = settings_test::SaveRender(dlg, step.render);
      const QRect area = button->geometry();
      // No pixel of the button has the ring colour without the focus, so those counted next come
      // from the ring.
      EXPECT_EQ(0, settings_test::CountColor(before, area, ring));
      // Asks for at least the upper and lower edge of a ring one pixel thick: 40 pixels for a
      // button 20 wide.
      EXPECT_GE(settings_test::CountColor(focused, area, ring), 2 * area.width());
      QTest::keyClick(button, Qt::Key_Tab);
      EXPECT_NE(button, QApplication::focusWidget());
      // Compares the button's area alone, because the focus has moved on and may show elsewhere in
      // the dialog.
      EXPECT_EQ(before.copy(area), settings_test::SaveRender(dlg, std::string(step.render) + "_after").copy(area));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(EditDialog(period, nullptr));
}

TEST(PeriodDialog, CancelLeavesThePeriod) {
  FixedDay today(15, 1, 2025);
  app::CZeitraum period = Period(store::CDatum(1, 12, 2024), store::CDatum(31, 12, 2024));
  PeriodAnswer answer(IDD_ZEITRAUM, [&](CZeitraumDlg& dlg) {
    // Changes the edit before cancelling, so the test shows that typed text is dropped and not
    // just that an untouched dialog changes nothing.
    Retype(dlg, IDC_FROM_EDIT, "01.01.2020");
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(EditDialog(period, nullptr));
  EXPECT_EQ(store::CDatum(1, 12, 2024), period.from);
  EXPECT_EQ(store::CDatum(31, 12, 2024), period.to);
}

}  // namespace
}  // namespace settings
