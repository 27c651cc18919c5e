// The statistics views from their templates: the pie with its legend and
// drill-down, period and year stepping, printing to PDF, pictures.
#include "reports/stat_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "controls/tab_ctrl.h"
#include "reports/report_test_support.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/menus.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "ui/printer.h"

namespace reports {
namespace {

// Owns the window that parents the view under test. A test opens a view, drives it by method calls
// or by keyboard and ends with DestroyView; nothing here deletes the raw pointer from Open.
class StatViewTest : public ReportFolder {
 protected:
  void SetUp() override { main_.resize(1000, 700); }
  template <class View>
  View* Open() {
    auto* view = new View();
    EXPECT_TRUE(view->CreateView(view->TemplateId, IDR_STAT, &main_));
    view->widget()->resize(1000, 700);
    // A Qt widget counts as visible only when its ancestors are shown too, so the isVisible checks
    // in the tests need this call.
    main_.show();
    return view;
  }
  // Saves the picture without comparing it to anything. ASSERT_TRUE leaves just this helper, so
  // the calling test goes on after a failed save.
  void Render(const char* name) {
    ASSERT_TRUE(main_.grab().toImage().save(QString::fromStdString(testsupport::RenderPath(name))));
  }
  QWidget main_;
};

TEST_F(StatViewTest, TwentyFiveCategoriesShareTheTwentiethSlice) {
  std::vector<Category> categories;
  for (int c = 0; c < 25; ++c) categories.push_back({c, nullptr, 1});
  std::vector<std::string> names;
  for (int c = 0; c < 25; ++c) names.push_back("Gruppe " + std::to_string(c));
  // The pointers are taken in a second pass, once names has its final size. Taken while the vector
  // was still growing, they could dangle after a reallocation.
  for (int c = 0; c < 25; ++c) categories[size_t(c)].name = names[size_t(c)].c_str();
  WriteCategories(categories);
  // Category c spends c + 1 euros, so no two sums are equal and the order is fixed: category 24
  // leads with 25.00, and the total is 100 * (1 + ... + 25) = 32500 cents.
  for (int c = 0; c < 25; ++c) AddBooking(store::CDatum(2, 8, 2024), -(100 + 100 * c), c);

  CStat1Dlg* view = Open<CStat1Dlg>();
  view->SetMode(1);
  EXPECT_EQ(20, view->pie.GetCount());
  // Each category keeps its own row although the pie stops at 20 slices: 25 rows, a separator and
  // a total make 27.
  ASSERT_EQ(27, view->legend.GetItemCount());
  EXPECT_EQ("Gruppe 24", view->legend.GetCellText(0, 0));
  EXPECT_EQ("25.00 EUR", view->legend.GetCellText(0, 1));
  for (int r = 19; r < 25; ++r) EXPECT_EQ(19, view->legend.GetItemColorIndex(r)) << r;
  EXPECT_EQ(18, view->legend.GetItemColorIndex(18));
  // The six smallest: 1 + 2 + ... + 6 euros.
  const double rest = 100.0 * (1 + 2 + 3 + 4 + 5 + 6);
  double all = 0;
  for (int c = 0; c < 25; ++c) all += 100 + 100 * c;
  // Slice 19 should hold 2100 of the 32500 cents, about 0.0646.
  view->pie.ComputeShares();
  EXPECT_NEAR(rest / all, view->pie.GetShare(19), 1e-9);
  EXPECT_EQ("<line>", view->legend.GetCellText(25, 0));
  EXPECT_EQ("Gesamt", view->legend.GetCellText(26, 0));
  EXPECT_EQ("325.00 EUR", view->legend.GetCellText(26, 1));
  Render("group_statistics");

  const std::string pdf = (user_.Root() / "pie.pdf").string();
  // The output path belongs to the printer class, not to this view, so it is set just around the
  // print command.
  CPrinter::SetPdfOutput(pdf);
  view->OnCommand(ID_DRUCKEN, 0);
  CPrinter::SetPdfOutput("");
  const std::string text = testsupport::PdfText(pdf);
  EXPECT_NE(std::string::npos, text.find("Gruppe 24")) << text;
  EXPECT_NE(std::string::npos, text.find("325.00 EUR")) << text;
  view->DestroyView();
}

TEST_F(StatViewTest, DrillDownIntoAMainCategoryAndBack) {
  // The fourth value is the parent: 1 and 2 sit below 0. Before the drill-down Wohnung/Haus
  // gathers 500 + 80 + 10 = 590 euros and Auto has 30, which with separator and total gives four
  // rows.
  WriteCategories({{0, "Wohnung/Haus", 1}, {1, "Miete", 1, 0}, {2, "Strom", 1, 0}, {3, "Auto", 1}});
  const store::CDatum d(2, 8, 2024);
  AddBooking(d, -50000, 1);
  AddBooking(d, -8000, 2);
  // Booked directly on the main category. After the drill-down it gets a row of its own beside the
  // two sub-categories, hence five rows and not four.
  AddBooking(d, -1000, 0);
  AddBooking(d, -3000, 3);
  CStat1Dlg* view = Open<CStat1Dlg>();
  view->SetMode(1);
  ASSERT_EQ(4, view->legend.GetItemCount());
  EXPECT_EQ("Wohnung/Haus", view->legend.GetCellText(0, 0));
  EXPECT_FALSE(view->GetDlgItem(IDC_ALL_GROUPS)->isVisible());

  auto double_click = [&](int row) {
    // The press comes before the double click, as a mouse sends them. The point assumes rows 17
    // high, so row 2 is hit at y = 2 * 17 + 8 = 42.
    view->legend.RowPressed(row, wnd::Point{40, row * 17 + 8}, Qt::NoModifier, false);
    view->legend.RowDoubleClicked(row, wnd::Point{40, row * 17 + 8});
  };
  // The separator does nothing; a main category drills down.
  double_click(2);
  EXPECT_EQ(-1, view->stat.category_filter);
  double_click(0);
  EXPECT_EQ(0, view->stat.category_filter);
  ASSERT_EQ(5, view->legend.GetItemCount());
  EXPECT_EQ("Miete", view->legend.GetCellText(0, 0));
  EXPECT_EQ("Strom", view->legend.GetCellText(1, 0));
  EXPECT_EQ("Wohnung/Haus", view->legend.GetCellText(2, 0));
  EXPECT_TRUE(view->GetDlgItem(IDC_ALL_GROUPS)->isVisible());
  double_click(0);  // a sub-category: nothing
  EXPECT_EQ(0, view->stat.category_filter);
  Render("group_statistics_drilled");
  EXPECT_NE(std::string::npos,
            wnd::GetWindowText(view->GetDlgItem(IDC_STAT_GROUPS_HEADER)).find("Ausgaben - Wohnung/Haus"));

  view->OnCommand(IDC_ALL_GROUPS, 0);
  EXPECT_EQ(-1, view->stat.category_filter);
  EXPECT_EQ(4, view->legend.GetItemCount());
  view->DestroyView();
}

TEST_F(StatViewTest, PeriodStepsByMonthOrByYear) {
  CStat1Dlg* view = Open<CStat1Dlg>();
  // A reference into the view: writing p sets the view's period, and the result of StepPeriod
  // shows up in p.
  app::CZeitraum& p = view->stat.period;
  p.from = store::CDatum(1, 3, 2024);
  p.SetEnd(store::CDatum(14, 3, 2024));
  // A positive step goes back in time. The range ends mid-month, yet the step lands on the whole
  // of February, up to the 29th in the leap year 2024.
  view->StepPeriod(1);
  EXPECT_EQ(store::CDatum(1, 2, 2024), p.from);
  EXPECT_EQ(store::CDatum(29, 2, 2024), p.to);
  view->StepPeriod(-1);
  EXPECT_EQ(store::CDatum(31, 3, 2024), p.to);
  p.from = store::CDatum(1, 1, 2023);
  p.SetEnd(store::CDatum(31, 12, 2023));
  // A range from 1 January to 31 December moves by a year rather than a month.
  view->StepPeriod(1);
  EXPECT_EQ(store::CDatum(1, 1, 2022), p.from);
  EXPECT_EQ(store::CDatum(31, 12, 2022), p.to);
  view->DestroyView();
}

TEST_F(StatViewTest, YearStatisticsStepsBetween2001AndNowAndKeepsYearAndMode) {
  AddAccount("Giro", "1", 100000);
  AddBooking(store::CDatum(10, 3, 2024), 20000, -1);
  // Year and mode are static and outlive a view, so they are set before Open to keep earlier tests
  // from leaking in. A year of -1 is replaced by the current one.
  CStat2Dlg::SharedYear() = -1;
  CStat2Dlg::SharedMode() = 0;
  CStat2Dlg* view = Open<CStat2Dlg>();
  EXPECT_EQ(2024, CStat2Dlg::SharedYear());
  ASSERT_EQ(1, view->chart.GetSeriesCount());
  // One point per month up to the current one, so this count needs a today in August 2024.
  EXPECT_EQ(8, view->chart.Series()[0].GetCount());
  // The account stands at 1000 euros and 200 of them came in March, so January is worked back to
  // 1000 - 200 = 800.
  EXPECT_EQ(800, view->chart.Series()[0].GetValue(0));
  EXPECT_EQ(1000, view->chart.Series()[0].GetValue(7));
  Render("year_statistics_balances");
  const std::string pdf = (user_.Root() / "jahr.pdf").string();
  CPrinter::SetPdfOutput(pdf);
  view->OnCommand(ID_DRUCKEN, 0);
  CPrinter::SetPdfOutput("");
  EXPECT_NE(std::string::npos, testsupport::PdfText(pdf).find("Vermögensentwicklung 2024"));

  view->StepYear(-1);
  EXPECT_EQ(2024, CStat2Dlg::SharedYear());
  // Thirty steps back from 2024 would reach 1994; the lower limit holds the year at 2001.
  for (int i = 0; i < 30; ++i) view->StepYear(1);
  EXPECT_EQ(2001, CStat2Dlg::SharedYear());

  CStat2Dlg::SharedYear() = 2024;
  view->SetMode(3);
  ASSERT_EQ(2, view->chart.GetSeriesCount());
  EXPECT_EQ(200, view->chart.Series()[0].GetValue(2));
  EXPECT_EQ(controls::CStatSeries::kBars, view->chart.Series()[1].GetType());
  EXPECT_EQ(3, view->GetControl<controls::CMyTabCtrl>(IDC_TAB)->GetCurSel());
  Render("year_statistics_umsatz");
  view->SetMode(2);
  // Set just before the view goes, with no further step or mode change, so the next view can take
  // 2019 only from the static value.
  CStat2Dlg::SharedYear() = 2019;
  view->DestroyView();

  CStat2Dlg* again = Open<CStat2Dlg>();
  EXPECT_EQ(2019, CStat2Dlg::SharedYear());
  EXPECT_EQ(2, CStat2Dlg::SharedMode());
  EXPECT_EQ(2, again->GetControl<controls::CMyTabCtrl>(IDC_TAB)->GetCurSel());
  EXPECT_NE(std::string::npos, wnd::GetWindowText(again->GetDlgItem(IDC_STAT_YEAR_HEADER)).find("Ausgaben 2019"));
  again->DestroyView();
}

// The key where the focus is, as the user presses it.
void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The focus widget is looked up for each key, so a key goes to the control the previous one
  // moved to. It is null while the program has no focus, which is why the tests activate main_ and
  // wait first.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
}

TEST_F(StatViewTest, YearStatisticsEveryPageAndYearByKeyboard) {
  AddAccount("Giro", "1", 100000);
  CStat2Dlg::SharedYear() = -1;
  CStat2Dlg::SharedMode() = 0;
  CStat2Dlg* view = Open<CStat2Dlg>();
  main_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
  QWidget* spin = view->GetDlgItem(IDC_SPIN);
  QWidget* tabs = view->GetDlgItem(IDC_TAB);
  auto header = [&] { return wnd::GetWindowText(view->GetDlgItem(IDC_STAT_YEAR_HEADER)); };
  // Tab reaches the year's arrows, then the pages, then round again.
  view->widget()->setFocus();
  Press(Qt::Key_Tab);
  EXPECT_EQ(spin, QApplication::focusWidget());
  Press(Qt::Key_Tab);
  EXPECT_EQ(tabs, QApplication::focusWidget());
  Press(Qt::Key_Tab);
  EXPECT_EQ(spin, QApplication::focusWidget());

  // The arrows: Left a year back, Right forward again, not past this year.
  Press(Qt::Key_Left);
  EXPECT_EQ(2023, CStat2Dlg::SharedYear());
  // The window text holds the umlaut as the single byte F6. The g after it is not a hex digit, so
  // the escape ends there.
  EXPECT_NE(std::string::npos, header().find("Verm\xF6gensentwicklung 2023")) << header();
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  EXPECT_EQ(2024, CStat2Dlg::SharedYear());
  Press(Qt::Key_Left);

  // The pages: the arrows on the strip, the page keys from anywhere.
  Press(Qt::Key_Tab);
  for (int page : {1, 2, 3}) {
    Press(Qt::Key_Right);
    EXPECT_EQ(page, CStat2Dlg::SharedMode());
  }
  EXPECT_NE(std::string::npos, header().find("Umsatz 2023")) << header();
  EXPECT_EQ(2, view->chart.GetSeriesCount());
  Press(Qt::Key_Tab);  // back on the arrows
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(0, CStat2Dlg::SharedMode());  // round to the first page
  // Qt reports Shift+Tab as Backtab. From page 0 this wraps round to 3, and Ctrl+PageUp then goes
  // on to 2.
  Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  Press(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(2, CStat2Dlg::SharedMode());
  EXPECT_EQ(2, view->GetControl<controls::CMyTabCtrl>(IDC_TAB)->GetCurSel());
  EXPECT_NE(std::string::npos, header().find("Ausgaben 2023")) << header();
  EXPECT_EQ(spin, QApplication::focusWidget());
  view->DestroyView();
}

TEST_F(StatViewTest, GroupStatisticsBothSidesAndThePeriodByKeyboard) {
  WriteCategories({{0, "Gehalt", 0}, {1, "Miete", 1}});
  AddBooking(store::CDatum(2, 8, 2024), 250000, 0);
  AddBooking(store::CDatum(3, 8, 2024), -80000, 1);
  CStat1Dlg* view = Open<CStat1Dlg>();
  main_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
  // Starts one month after the bookings, so the August rows can only come from the step made by
  // keyboard.
  view->stat.period.from = store::CDatum(1, 9, 2024);
  view->stat.period.SetEnd(store::CDatum(30, 9, 2024));
  view->widget()->setFocus();
  Press(Qt::Key_Tab);
  EXPECT_EQ(view->GetDlgItem(IDC_SPIN), QApplication::focusWidget());
  Press(Qt::Key_Left);  // a month back: August
  EXPECT_EQ(store::CDatum(1, 8, 2024), view->stat.period.from);
  ASSERT_GT(view->legend.GetItemCount(), 0);
  EXPECT_EQ("Gehalt", view->legend.GetCellText(0, 0));
  Press(Qt::Key_Tab);
  Press(Qt::Key_Right);
  EXPECT_EQ(1, view->mode);
  EXPECT_EQ("Miete", view->legend.GetCellText(0, 0));
  Press(Qt::Key_Tab);  // the legend
  EXPECT_EQ(view->GetDlgItem(IDC_LEGEND), QApplication::focusWidget());
  Press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(0, view->mode);
  EXPECT_EQ(view->GetDlgItem(IDC_LEGEND), QApplication::focusWidget());
  // Drilled down by keyboard, "Alle Gruppen anzeigen" is a stop of Tab and
  // answers Alt+A.
  Press(Qt::Key_Down);  // "Gehalt"
  Press(Qt::Key_Return);
  ASSERT_EQ(0, view->stat.category_filter);
  QWidget* all = view->GetDlgItem(IDC_ALL_GROUPS);
  ASSERT_TRUE(all->isVisible());
  Press(Qt::Key_Tab);
  EXPECT_EQ(all, QApplication::focusWidget());
  Render("group_statistics_all_groups_focus");
  Press(Qt::Key_Tab);  // round to the arrows
  EXPECT_EQ(view->GetDlgItem(IDC_SPIN), QApplication::focusWidget());
  // The focus is on the arrows here, so the shortcut has to work from another control. Clearing
  // the filter hides the button again.
  Press(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(-1, view->stat.category_filter);
  EXPECT_FALSE(all->isVisible());
  view->DestroyView();
}

}  // namespace
}  // namespace reports
