// The statistics views from their templates: the pie with its legend and
// drill-down, period and year stepping, printing to PDF, pictures.
#include "reports/stat_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/line_stat_layout.h"
#include "controls/pie_chart.h"
#include "controls/tab_ctrl.h"
#include "frame/main_child_frame.h"
#include "reports/main_frame_test_support.h"
#include "reports/report_test_support.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/menus.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "ui/printer.h"
#include "wnd/dc.h"

namespace reports {
namespace {

class StatViewTest : public ReportFolder {
 protected:
  void SetUp() override { main_.resize(1000, 700); }
  template <class View>
  View* Open() {
    auto* view = new View();
    EXPECT_TRUE(view->CreateView(view->TemplateId, IDR_STAT, &main_));
    view->widget()->resize(1000, 700);
    main_.show();
    return view;
  }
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
  for (int c = 0; c < 25; ++c) categories[size_t(c)].name = names[size_t(c)].c_str();
  WriteCategories(categories);
  for (int c = 0; c < 25; ++c) AddBooking(store::CDatum(2, 8, 2024), -(100 + 100 * c), c);

  CStat1Dlg* view = Open<CStat1Dlg>();
  view->SetMode(1);
  EXPECT_EQ(20, view->pie.GetCount());
  ASSERT_EQ(27, view->legend.GetItemCount());
  EXPECT_EQ("Gruppe 24", view->legend.GetCellText(0, 0));
  EXPECT_EQ("25.00 EUR", view->legend.GetCellText(0, 1));
  for (int r = 19; r < 25; ++r) EXPECT_EQ(19, view->legend.GetItemColorIndex(r)) << r;
  EXPECT_EQ(18, view->legend.GetItemColorIndex(18));
  // The six smallest: 1 + 2 + ... + 6 euros.
  const double rest = 100.0 * (1 + 2 + 3 + 4 + 5 + 6);
  double all = 0;
  for (int c = 0; c < 25; ++c) all += 100 + 100 * c;
  view->pie.ComputeShares();
  EXPECT_NEAR(rest / all, view->pie.GetShare(19), 1e-9);
  EXPECT_EQ("<line>", view->legend.GetCellText(25, 0));
  EXPECT_EQ("Gesamt", view->legend.GetCellText(26, 0));
  EXPECT_EQ("325.00 EUR", view->legend.GetCellText(26, 1));
  Render("group_statistics");

  const std::string pdf = (user_.Root() / "pie.pdf").string();
  CPrinter::SetPdfOutput(pdf);
  view->OnCommand(ID_DRUCKEN, 0);
  CPrinter::SetPdfOutput("");
  const std::string text = testsupport::PdfText(pdf);
  EXPECT_NE(std::string::npos, text.find("Gruppe 24")) << text;
  EXPECT_NE(std::string::npos, text.find("325.00 EUR")) << text;
  view->DestroyView();
}

TEST_F(StatViewTest, DrillDownIntoAMainCategoryAndBack) {
  WriteCategories({{0, "Wohnung/Haus", 1}, {1, "Miete", 1, 0}, {2, "Strom", 1, 0}, {3, "Auto", 1}});
  const store::CDatum d(2, 8, 2024);
  AddBooking(d, -50000, 1);
  AddBooking(d, -8000, 2);
  AddBooking(d, -1000, 0);
  AddBooking(d, -3000, 3);
  CStat1Dlg* view = Open<CStat1Dlg>();
  view->SetMode(1);
  ASSERT_EQ(4, view->legend.GetItemCount());
  EXPECT_EQ("Wohnung/Haus", view->legend.GetCellText(0, 0));
  EXPECT_FALSE(view->GetDlgItem(IDC_ALL_GROUPS)->isVisible());

  auto double_click = [&](int row) {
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
  app::CZeitraum& p = view->stat.period;
  p.from = store::CDatum(1, 3, 2024);
  p.SetEnd(store::CDatum(14, 3, 2024));
  view->StepPeriod(1);
  EXPECT_EQ(store::CDatum(1, 2, 2024), p.from);
  EXPECT_EQ(store::CDatum(29, 2, 2024), p.to);
  view->StepPeriod(-1);
  EXPECT_EQ(store::CDatum(31, 3, 2024), p.to);
  p.from = store::CDatum(1, 1, 2023);
  p.SetEnd(store::CDatum(31, 12, 2023));
  view->StepPeriod(1);
  EXPECT_EQ(store::CDatum(1, 1, 2022), p.from);
  EXPECT_EQ(store::CDatum(31, 12, 2022), p.to);
  view->DestroyView();
}

TEST_F(StatViewTest, YearStatisticsStepsBetween2001AndNowAndKeepsYearAndMode) {
  AddAccount("Giro", "1", 100000);
  AddBooking(store::CDatum(10, 3, 2024), 20000, -1);
  CStat2Dlg::SharedYear() = -1;
  CStat2Dlg::SharedMode() = 0;
  CStat2Dlg* view = Open<CStat2Dlg>();
  EXPECT_EQ(2024, CStat2Dlg::SharedYear());
  ASSERT_EQ(1, view->chart.GetSeriesCount());
  EXPECT_EQ(8, view->chart.Series()[0].GetCount());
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
  CStat2Dlg::SharedYear() = 2019;
  view->DestroyView();

  CStat2Dlg* again = Open<CStat2Dlg>();
  EXPECT_EQ(2019, CStat2Dlg::SharedYear());
  EXPECT_EQ(2, CStat2Dlg::SharedMode());
  EXPECT_EQ(2, again->GetControl<controls::CMyTabCtrl>(IDC_TAB)->GetCurSel());
  EXPECT_NE(std::string::npos, wnd::GetWindowText(again->GetDlgItem(IDC_STAT_YEAR_HEADER)).find("Ausgaben 2019"));
  again->DestroyView();
}

// The chart of the year statistics as the view draws it at a size, with the
// chart font's measure for its value labels.
class YearChartShot {
 public:
  YearChartShot(CStat2Dlg& view, const std::string& name) : chart_(view.chart) {
    QCoreApplication::processEvents();
    image_ = chart_.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(image_.save(QString::fromStdString(testsupport::RenderPath(name))));
  }
  const QImage& image() const { return image_; }
  const controls::LineStatLayout& layout() const { return chart_.layout(); }
  // The rightmost x where the pixel test holds in rows top..bottom.
  int RightmostX(int top, int bottom, const std::function<bool(QRgb)>& test) const {
    for (int x = image_.width() - 1; x >= 0; --x) {
      for (int y = std::max(0, top); y <= std::min(bottom, image_.height() - 1); ++y) {
        if (test(image_.pixel(x, y))) return x;
      }
    }
    return -1;
  }
  // The value label boxes the chart computes, in the image's coordinates.
  std::vector<wnd::Rect> LabelBoxes() const {
    QImage scratch(1, 1, QImage::Format_RGB32);
    wnd::Dc dc(&scratch);
    dc.SelectFont(wnd::PointFont("Ms Sans Serif", 8, dc.LogPixelsY()));
    const controls::TextExtent extent = [&dc](std::string_view text) { return dc.GetTextExtent(text); };
    std::vector<wnd::Rect> boxes;
    for (int i = 0; i < layout().count; ++i) {
      wnd::Rect r = controls::GetValueLabelRect(layout(), chart_.Series(), i,
                                                controls::ValueLabelAt(chart_.Series(), i, false), extent).rect;
      r.Offset(layout().axis_width, 0);
      boxes.push_back(r);
    }
    return boxes;
  }

 private:
  controls::CLineStatCtrl& chart_;
  QImage image_;
};

bool IsBlack(QRgb c) { return qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64; }

// The colour of a COLORREF as an image holds it.
QRgb Rgb(wnd::COLORREF c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A year of five-digit balances that rise by little but for a deep dip in
// May and June, so that neighbouring labels stand at about one height. At
// both sizes December is the last column and ends near the right edge, no
// grid column runs on after it, and every value label keeps clear of its
// neighbours.
TEST_F(StatViewTest, TheYearChartEndsWithDecemberAndItsValueLabelsKeepApart) {
  AddAccount("Giro", "1", 9876500);
  const int euros[12] = {120, 80, 150, 90, -45000, 110, 45100, 60, 140, 70, 130, 100};
  for (int m = 1; m <= 12; ++m) AddBooking(store::CDatum(10, m, 2023), euros[m - 1] * 100, -1);
  CStat2Dlg::SharedYear() = 2023;
  CStat2Dlg::SharedMode() = 0;
  CStat2Dlg* view = Open<CStat2Dlg>();
  for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
    SCOPED_TRACE(size.width());
    main_.resize(size);
    view->widget()->resize(size);
    const YearChartShot shot(*view, "year_chart_" + std::to_string(size.width()));
    const controls::LineStatLayout& l = shot.layout();
    ASSERT_EQ(12, l.count);
    const int width = shot.image().width();
    const int base = l.plot.bottom + l.row_height / 2;
    // "Dez", the rightmost ink under the base line, ends in the last fifth
    // of the chart.
    const int december = shot.RightmostX(base + 2, shot.image().height() - 1, IsBlack);
    EXPECT_GT(december, width * 4 / 5) << "of " << width;
    // The grid's last column line is that of December's point.
    const int mid_row = l.plot.top + l.row_height / 2;
    const int grid = shot.RightmostX(mid_row, mid_row, [](QRgb c) { return c == qRgb(0xE0, 0xE0, 0xE0); });
    EXPECT_LE(grid, december + l.column_width / 2);

    // Every black pixel over the base line right of the axis is a value
    // label's ink and lies in its box; no two boxes touch.
    const std::vector<wnd::Rect> boxes = shot.LabelBoxes();
    int outside = 0;
    for (int y = 0; y < base; ++y) {
      for (int x = l.axis_width; x < width; ++x) {
        if (!IsBlack(shot.image().pixel(x, y))) continue;
        outside += std::none_of(boxes.begin(), boxes.end(), [&](const wnd::Rect& b) { return b.Contains(x, y); });
      }
    }
    EXPECT_EQ(0, outside);
    for (size_t i = 1; i < boxes.size(); ++i) {
      const wnd::Rect& a = boxes[i - 1];
      const wnd::Rect& b = boxes[i];
      const bool apart = a.right < b.left || b.bottom < a.top || a.bottom < b.top;
      EXPECT_TRUE(apart) << "labels " << i - 1 << " and " << i;
    }
  }
  view->DestroyView();
}

// The key where the focus is, as the user presses it.
void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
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
  // Tab reaches the year's arrows, then the pages, the chart, and round again.
  view->widget()->setFocus();
  Press(Qt::Key_Tab);
  EXPECT_EQ(spin, QApplication::focusWidget());
  Press(Qt::Key_Tab);
  EXPECT_EQ(tabs, QApplication::focusWidget());
  Press(Qt::Key_Tab);
  EXPECT_EQ(view->chart.widget(), QApplication::focusWidget());
  Press(Qt::Key_Tab);
  EXPECT_EQ(spin, QApplication::focusWidget());

  // The arrows: Left a year back, Right forward again, not past this year.
  Press(Qt::Key_Left);
  EXPECT_EQ(2023, CStat2Dlg::SharedYear());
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
  Press(Qt::Key_Tab);  // the chart
  Press(Qt::Key_Tab);  // back on the arrows
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(0, CStat2Dlg::SharedMode());  // round to the first page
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
  Press(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(-1, view->stat.category_filter);
  EXPECT_FALSE(all->isVisible());
  view->DestroyView();
}

// Twelve months of bookings of 20 000 000,00 EUR and one payment, so that
// the balances and the year's sums pass the 32-bit range of cents.
class NearTheBoundTest : public StatViewTest {
 protected:
  void Book(int32_t group) {
    for (int m = 1; m <= 12; ++m) AddBooking(store::CDatum(10, m, 2023), 2000000000, group);
  }
  static constexpr QSize kSizes[] = {QSize(800, 600), QSize(1280, 800)};
  template <class View>
  void Resize(View* view, QSize size) {
    main_.resize(size);
    view->widget()->resize(size);
    QCoreApplication::processEvents();
  }
};

// The chart's font, for what a label needs.
int LabelWidth(const std::string& text) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  wnd::Dc dc(&scratch);
  dc.SelectFont(wnd::PointFont("Ms Sans Serif", 8, dc.LogPixelsY()));
  return dc.GetTextExtent(text).cx;
}

// Every axis label of the shot is drawn whole inside the axis, not cut at
// its left edge.
void ExpectAxisLabelsWhole(const YearChartShot& shot) {
  const controls::LineStatLayout& l = shot.layout();
  for (int p = 0; p <= 10; ++p) {
    const std::string label = controls::AxisLabel(l.scale, p);
    SCOPED_TRACE(label);
    const int top = l.plot.bottom - p * l.row_height - l.row_height / 2;
    int left = -1, right = -1;
    for (int x = 0; x < l.axis_width - 1; ++x) {
      for (int y = top; y < top + l.row_height; ++y) {
        if (!IsBlack(shot.image().pixel(x, y))) continue;
        if (left < 0) left = x;
        right = x;
      }
    }
    // Right-aligned short of the axis line, the widest label keeps a
    // digit's room at the left.
    ASSERT_GE(left, LabelWidth("0") - 2) << "the label touches the axis' left edge";
    EXPECT_GE(right - left + 1, LabelWidth(label) - 3);
  }
}

// The balances run from -218 500 000 EUR to 0.
TEST_F(NearTheBoundTest, YearChartAxisLabelsAreWhole) {
  AddAccount("Giro", "1", 0);
  Book(-1);
  AddBooking(store::CDatum(11, 5, 2023), -150000000, -1);
  CStat2Dlg::SharedYear() = 2023;
  CStat2Dlg::SharedMode() = 0;
  CStat2Dlg* view = Open<CStat2Dlg>();
  ASSERT_EQ(12, view->chart.Series()[0].GetCount());
  EXPECT_EQ(-218500000, view->chart.Series()[0].GetValue(0));
  EXPECT_EQ(-20000000, view->chart.Series()[0].GetValue(10));
  for (const QSize size : kSizes) {
    SCOPED_TRACE(size.width());
    Resize(view, size);
    const YearChartShot shot(*view, "year_chart_near_the_bound_" + std::to_string(size.width()));
    EXPECT_EQ(-300000000, shot.layout().scale.base);
    ExpectAxisLabelsWhole(shot);
  }
  view->DestroyView();
}

// The income and expense bars of that year are too wide for either size:
// the chart is a stop of Tab, and its arrows, page keys, Home and End, the
// wheel and the scroll bar's arrow bring December into view and back.
TEST_F(NearTheBoundTest, YearChartScrollsByKeysWheelAndScrollBar) {
  AddAccount("Giro", "1", 0);
  Book(-1);
  AddBooking(store::CDatum(11, 5, 2023), -150000000, -1);
  CStat2Dlg::SharedYear() = 2023;
  CStat2Dlg::SharedMode() = 3;
  CStat2Dlg* view = Open<CStat2Dlg>();
  main_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
  controls::CLineStatCtrl& chart = view->chart;
  ASSERT_EQ(2, chart.GetSeriesCount());
  EXPECT_EQ(20000000, chart.Series()[0].GetValue(11));
  EXPECT_EQ(1500000, chart.Series()[1].GetValue(4));
  auto* owner = dynamic_cast<wnd::OwnerDrawWidget*>(chart.widget());
  ASSERT_TRUE(owner && owner->scroll_bar(wnd::SB_HORZ));
  QScrollBar* bar = owner->scroll_bar(wnd::SB_HORZ);
  auto wheel = [&](int delta) {
    const QPointF at(chart.widget()->width() / 2.0, chart.widget()->height() / 2.0);
    QWheelEvent e(at, chart.widget()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.widget(), &e);
  };
  for (const QSize size : kSizes) {
    SCOPED_TRACE(size.width());
    Resize(view, size);
    const YearChartShot before(*view, "year_chart_scroll_start_" + std::to_string(size.width()));
    const int last = chart.GetLastScrollPos();
    ASSERT_GT(last, 1);
    ASSERT_EQ(0, chart.GetFirstColumn());
    view->widget()->setFocus();
    for (int i = 0; i < 3; ++i) Press(Qt::Key_Tab);
    ASSERT_EQ(chart.widget(), QApplication::focusWidget());

    Press(Qt::Key_End);
    EXPECT_EQ(last, chart.GetFirstColumn());
    EXPECT_EQ(last, bar->value());
    const YearChartShot end(*view, "year_chart_scroll_end_" + std::to_string(size.width()));
    const controls::LineStatLayout& l = end.layout();
    const int shift = controls::PictureLeft(l, last) - l.axis_width;
    // December's green bar and its label "Dez" lie wholly in view.
    const int offset = (l.column_width - 2 * l.bar_width) / 2;
    const int bar_x = 11 * l.column_width + l.plot.left + offset + l.bar_width / 2 - shift;
    const int client_width = chart.GetClientRect().Width();
    ASSERT_LT(bar_x, client_width);
    EXPECT_EQ(qRgb(20, 160, 80), end.image().pixel(bar_x, l.plot.bottom - 5));
    const int label_left = 11 * l.column_width + l.plot.left - shift;
    EXPECT_LE(label_left + l.column_width, client_width + l.column_width / 2);
    const int base = l.plot.bottom + l.row_height / 2;
    int ink = 0;
    for (int x = label_left; x < std::min(label_left + l.column_width, client_width); ++x) {
      for (int y = base + 2; y < chart.GetClientRect().Height(); ++y) ink += IsBlack(end.image().pixel(x, y));
    }
    EXPECT_GT(ink, 10) << "no \"Dez\"";
    EXPECT_NE(before.image(), end.image());
    // Right of the picture's end the chart is the view's background.
    for (int y = l.plot.top; y < l.plot.bottom; y += 10) EXPECT_EQ(Rgb(view->BackColor), end.image().pixel(client_width - 4, y)) << y;

    Press(Qt::Key_Home);
    EXPECT_EQ(0, chart.GetFirstColumn());
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(2, chart.GetFirstColumn());
    Press(Qt::Key_Left);
    EXPECT_EQ(1, chart.GetFirstColumn());
    Press(Qt::Key_PageDown);
    const int paged = chart.GetFirstColumn();
    EXPECT_GT(paged, 1);
    Press(Qt::Key_PageUp);
    EXPECT_LT(chart.GetFirstColumn(), paged);
    Press(Qt::Key_Home);
    Press(Qt::Key_Left);  // not before the first column
    EXPECT_EQ(0, chart.GetFirstColumn());

    wheel(-120);  // towards the user: on
    EXPECT_EQ(1, chart.GetFirstColumn());
    wheel(120);
    EXPECT_EQ(0, chart.GetFirstColumn());

    // The scroll bar's right arrow, clicked with the mouse.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 4, bar->height() / 2));
    EXPECT_EQ(1, chart.GetFirstColumn());
    EXPECT_EQ(1, bar->value());
    const YearChartShot moved(*view, "year_chart_scroll_mouse_" + std::to_string(size.width()));
    EXPECT_NE(before.image(), moved.image());
    Press(Qt::Key_Home);
  }
  view->DestroyView();
}

// A group holding nearly the whole sum, 240 000 000,00 EUR, beside
// 100 000,00 EUR without a category: the pie is green as the group's legend
// row, all round and along its rim, and the legend shows the amounts whole.
TEST_F(NearTheBoundTest, GroupPieTakesItsLegendsColours) {
  WriteCategories({{0, "Gehalt", 0}});
  Book(0);
  AddBooking(store::CDatum(20, 6, 2023), 10000000, -1);
  CStat1Dlg* view = Open<CStat1Dlg>();
  main_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
  view->stat.period.from = store::CDatum(1, 1, 2024);
  view->stat.period.SetEnd(store::CDatum(31, 12, 2024));
  view->widget()->setFocus();
  Press(Qt::Key_Tab);
  ASSERT_EQ(view->GetDlgItem(IDC_SPIN), QApplication::focusWidget());
  Press(Qt::Key_Left);  // a year back: 2023
  ASSERT_EQ(store::CDatum(1, 1, 2023), view->stat.period.from);
  ASSERT_EQ(4, view->legend.GetItemCount());
  EXPECT_EQ("Gehalt", view->legend.GetCellText(0, 0));
  EXPECT_EQ("240000000.00 EUR", view->legend.GetCellText(0, 1));
  EXPECT_EQ(0, view->legend.GetItemColorIndex(0));
  EXPECT_EQ("Keine Gruppe", view->legend.GetCellText(1, 0));
  EXPECT_EQ(1, view->legend.GetItemColorIndex(1));
  EXPECT_EQ("240100000.00 EUR", view->legend.GetCellText(3, 1));
  view->pie.ComputeShares();
  EXPECT_NEAR(24000000000.0 / 24010000000.0, view->pie.GetShare(0), 1e-12);

  const QRgb green = qRgb(0, 224, 0), dark_green = qRgb(0, 160, 0), red = qRgb(224, 0, 0);
  for (const QSize size : kSizes) {
    SCOPED_TRACE(size.width());
    Resize(view, size);
    const QImage image = main_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Render(("group_pie_near_the_bound_" + std::to_string(size.width())).c_str());
    const QRect pie = view->pie.widget()->geometry();
    const wnd::Rect box = controls::PieBox(wnd::Rect{0, 0, pie.width(), pie.height()});
    const int cx = pie.left() + (box.left + box.right) / 2, cy = pie.top() + (box.top + box.bottom) / 2;
    const int rx = box.Width() / 2, ry = box.Height() / 2;
    for (const QPoint p : {QPoint(cx - rx / 2, cy), QPoint(cx, cy - ry / 2), QPoint(cx + rx / 2, cy + ry / 2),
                           QPoint(cx + rx * 3 / 4, cy - ry / 4)}) {
      EXPECT_EQ(green, image.pixel(p)) << p.x() << "," << p.y();
    }
    // The rim under the front half, left, middle and right.
    const int side_y = cy + ry * 866 / 1000 + 5;  // under the ellipse at half the radius
    for (const QPoint p : {QPoint(cx - rx / 2, side_y), QPoint(cx, pie.top() + box.bottom + 4), QPoint(cx + rx / 2, side_y)}) {
      EXPECT_EQ(dark_green, image.pixel(p)) << p.x() << "," << p.y();
    }
    // The legend's swatches: the group's green and the red of "Keine Gruppe".
    const QRect legend = view->GetDlgItem(IDC_LEGEND)->geometry();
    int greens = 0, reds = 0;
    for (int y = legend.top(); y < legend.top() + legend.height() / 2; ++y) {
      for (int x = legend.left(); x < legend.left() + 40; ++x) {
        greens += image.pixel(x, y) == green;
        reds += image.pixel(x, y) == red;
      }
    }
    EXPECT_GT(greens, 20);
    EXPECT_GT(reds, 20);
    // The amounts fit their column, blank before and after included.
    EXPECT_GE(view->legend.model().ShownWidth(1), view->legend.StringWidth(" 240100000.00 EUR "));
  }
  view->DestroyView();
}

// ---- the year chart in the main window

// The year statistics of 2023 in the real main window, opened by its
// command, one account at 0.
class YearChartInMainWindow : public ReportsMainFrame {
 protected:
  void SetUp() override {
    ReportsMainFrame::SetUp();
    AddAccount("Giro", "1", 0);
  }
  // The view on a page, in the window at the first size, active.
  CStat2Dlg* Open(int mode) {
    CStat2Dlg::SharedYear() = 2023;
    CStat2Dlg::SharedMode() = mode;
    main()->resize(kSizes[0]);
    main()->show();
    main()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main()));
    EXPECT_TRUE(frame_->OnCmdMsg(ID_JAHRESSTATISTIK, 0, nullptr));
    QCoreApplication::processEvents();
    return dynamic_cast<CStat2Dlg*>(frame_->child_frame()->view());
  }
  void Resize(QSize size) {
    main()->resize(size);
    QCoreApplication::processEvents();
  }
  // The chart with the focus, reached by Tab from the view as a user does.
  void FocusChart(CStat2Dlg& view) {
    view.widget()->setFocus();
    for (int i = 0; i < 3 && QApplication::focusWidget() != view.chart.widget(); ++i) Press(Qt::Key_Tab);
    ASSERT_EQ(view.chart.widget(), QApplication::focusWidget());
  }
  // Income of 20 000 000,00 EUR in each month and a payment of
  // 1 500 000,00 EUR in May, as in a year of the largest bookings.
  void BookTwentyMillions() {
    for (int m = 1; m <= 12; ++m) AddBooking(store::CDatum(10, m, 2023), 2000000000, -1);
    AddBooking(store::CDatum(11, 5, 2023), -150000000, -1);
  }
  QMainWindow* main() { return frame_->main_window(); }
  static constexpr QSize kSizes[] = {QSize(800, 600), QSize(1280, 800)};
};

std::string At(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

std::vector<std::string> AxisLabels(const controls::LineStatLayout& l) {
  std::vector<std::string> labels;
  for (int p = 0; p <= 10; ++p) labels.push_back(controls::AxisLabel(l.scale, p));
  return labels;
}

// Eleven months of 20 000 000,00 EUR and one of 60,00 EUR: a tenth of the
// range from 60 to 30 000 000 would step 2999994 (27000006, 24000012, ...).
// The income page, reached by a click on its tab and by Ctrl+PageDown,
// steps from 0 by 3 000 000; the balances, down to -200 000 060, from
// -300 000 000 by 30 000 000.
TEST_F(YearChartInMainWindow, TheAxisStepsInRoundNumbers) {
  for (int m = 1; m <= 11; ++m) AddBooking(store::CDatum(10, m, 2023), 2000000000, -1);
  AddBooking(store::CDatum(10, 12, 2023), 6000, -1);
  CStat2Dlg* view = Open(0);
  ASSERT_NE(nullptr, view);
  std::vector<std::string> income, balances;
  for (int p = 0; p <= 10; ++p) {
    income.push_back(std::to_string(3000000 * p));
    balances.push_back(std::to_string(-300000000 + 30000000 * p));
  }
  auto* tabs = view->GetControl<controls::CMyTabCtrl>(IDC_TAB);
  ASSERT_NE(nullptr, tabs);
  for (const QSize size : kSizes) {
    SCOPED_TRACE(At(size));
    Resize(size);
    EXPECT_EQ(balances, AxisLabels(YearChartShot(*view, "year_chart_round_balances_" + At(size)).layout()));
    // By mouse: the tab "Einnahmen".
    const wnd::Rect tab = tabs->layout().rects[1];
    QTest::mouseClick(tabs->widget(), Qt::LeftButton, Qt::NoModifier, QPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    ASSERT_EQ(1, CStat2Dlg::SharedMode());
    ASSERT_EQ(6000 / 100, view->chart.Series()[0].GetValue(11));
    const YearChartShot by_mouse(*view, "year_chart_round_income_" + At(size));
    EXPECT_EQ(income, AxisLabels(by_mouse.layout()));
    ExpectAxisLabelsWhole(by_mouse);
    // By keys: back to the balances and on again.
    FocusChart(*view);
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(0, CStat2Dlg::SharedMode());
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(1, CStat2Dlg::SharedMode());
    EXPECT_EQ(income, AxisLabels(YearChartShot(*view, "").layout()));
    Press(Qt::Key_PageUp, Qt::ControlModifier);
  }
}

// 95 000 000,00 EUR of income in March: the scale runs to 100 000 000, a
// digit longer than every other line, and that top label stands whole in
// the axis.
TEST_F(YearChartInMainWindow, TheTopAxisLabelStandsWhole) {
  for (int i = 0; i < 5; ++i) AddBooking(store::CDatum(10 + i, 3, 2023), 1900000000, -1);
  CStat2Dlg* view = Open(1);
  ASSERT_NE(nullptr, view);
  ASSERT_EQ(95000000, view->chart.Series()[0].GetValue(2));
  for (const QSize size : kSizes) {
    SCOPED_TRACE(At(size));
    Resize(size);
    const YearChartShot shot(*view, "year_chart_top_label_" + At(size));
    EXPECT_EQ("100000000", controls::AxisLabel(shot.layout().scale, 10));
    ExpectAxisLabelsWhole(shot);
  }
}

// Scrolled to each first column in turn, by the arrow key and by the scroll
// bar's arrow, the chart shows that month's bars and label whole at the
// axis, nothing of the month before; at the end the chart right of the
// picture is the view's background.
TEST_F(YearChartInMainWindow, EachFirstMonthInViewStandsWhole) {
  BookTwentyMillions();
  CStat2Dlg* view = Open(3);
  ASSERT_NE(nullptr, view);
  controls::CLineStatCtrl& chart = view->chart;
  auto* owner = dynamic_cast<wnd::OwnerDrawWidget*>(chart.widget());
  ASSERT_TRUE(owner && owner->scroll_bar(wnd::SB_HORZ));
  QScrollBar* bar = owner->scroll_bar(wnd::SB_HORZ);
  const QRgb background = Rgb(view->BackColor), grid = qRgb(0xE0, 0xE0, 0xE0);
  auto expect_whole = [&](const YearChartShot& shot, int first) {
    SCOPED_TRACE(testing::Message() << "first column " << first);
    const controls::LineStatLayout& l = shot.layout();
    const QImage& image = shot.image();
    const int axis = l.axis_width, width = chart.GetClientRect().Width();
    // Nothing but background and grid between the axis and the group.
    for (int x = axis; x < axis + 3; ++x) {
      for (int y = l.plot.top; y <= l.plot.bottom; ++y) {
        const QRgb c = image.pixel(x, y);
        ASSERT_TRUE(c == background || c == grid) << x << "," << y;
      }
    }
    // Under the base line the first ink is the month's label, whole.
    const int base = l.plot.bottom + l.row_height / 2;
    const int height = chart.GetClientRect().Height() - 3;  // above the focus frame
    auto ink_at = [&](int x) {
      for (int y = base + 2; y < height; ++y) {
        if (qGray(image.pixel(x, y)) < 140) return true;
      }
      return false;
    };
    int left = axis;
    while (left < width && !ink_at(left)) ++left;
    int right = left;
    for (int x = left; x < width && x <= right + 6; ++x) {
      if (ink_at(x)) right = x;
    }
    const std::string month = chart.Series()[0].GetLabel(first);
    EXPECT_GE(left, axis + 2) << "a label cut at the axis";
    EXPECT_GE(right - left + 1, LabelWidth(month) - 3) << month;
    EXPECT_LE(right - left + 1, LabelWidth(month) + 1) << month;
    if (first == chart.GetLastScrollPos()) {
      for (int y = l.plot.top; y < l.plot.bottom; y += 10) EXPECT_EQ(background, image.pixel(width - 4, y)) << y;
    }
  };
  for (const QSize size : kSizes) {
    SCOPED_TRACE(At(size));
    Resize(size);
    FocusChart(*view);
    Press(Qt::Key_Home);
    const int last = chart.GetLastScrollPos();
    ASSERT_GE(last, 2);
    for (int first = 1; first <= last; ++first) {
      Press(Qt::Key_Right);
      ASSERT_EQ(first, chart.GetFirstColumn());
      expect_whole(YearChartShot(*view, "year_chart_first_month_keys_" + At(size) + "_" + std::to_string(first)), first);
    }
    Press(Qt::Key_Home);
    for (int first = 1; first <= last; ++first) {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 4, bar->height() / 2));
      ASSERT_EQ(first, chart.GetFirstColumn());
      expect_whole(YearChartShot(*view, "year_chart_first_month_mouse_" + At(size) + "_" + std::to_string(first)), first);
    }
  }
}

// Page Down moves on by the whole columns in view, twice up to the end,
// and Page Up back by as many.
TEST_F(YearChartInMainWindow, PageKeysMoveByTheColumnsInView) {
  BookTwentyMillions();
  CStat2Dlg* view = Open(3);
  ASSERT_NE(nullptr, view);
  controls::CLineStatCtrl& chart = view->chart;
  for (const QSize size : kSizes) {
    SCOPED_TRACE(At(size));
    Resize(size);
    YearChartShot(*view, "");
    FocusChart(*view);
    Press(Qt::Key_Home);
    const controls::LineStatLayout& l = chart.layout();
    const int in_view = (chart.GetClientRect().Width() - l.axis_width) / l.column_width;
    const int last = chart.GetLastScrollPos();
    ASSERT_GE(in_view, 2);
    ASSERT_GT(last, 1);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(std::min(in_view, last), chart.GetFirstColumn());
    Press(Qt::Key_PageDown);
    EXPECT_EQ(std::min(2 * in_view, last), chart.GetFirstColumn());
    const int paged = chart.GetFirstColumn();
    Press(Qt::Key_PageUp);
    EXPECT_EQ(std::max(0, paged - in_view), chart.GetFirstColumn());
    Press(Qt::Key_Home);
  }
}

}  // namespace
}  // namespace reports
