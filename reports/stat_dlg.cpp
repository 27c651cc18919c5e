/*
 * Drives two statistics dialogs that turn the sums of a CStatistikDaten into a pie with a legend
 * and into a monthly chart. Each constructor fixes the resource ids and the starting period, and
 * OnInitDialog attaches the controls before SetMode draws for the first time. After that, commands
 * and spin notifications change a filter, period, year or mode and run the matching Show method,
 * which recalculates and rebuilds the picture from scratch. The group view keeps its state in the
 * object, while the year view keeps year and mode in statics that outlive it.
 */
#include "reports/stat_dlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/gruppen_tabelle.h"
#include "controls/stat_series.h"
#include "controls/tab_ctrl.h"
#include "lists/list_styles.h"
#include "wnd/up_down.h"
#include "reports/bericht_page.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "settings/zeitraum_dlg.h"
#include "store/amount.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "ui/printer.h"
#include "wnd/win.h"

namespace reports {
namespace {

// The pie chart's legend: each slice's category and its sum.
constexpr store::ListColumnSpec kLegendColumns[] = {
    {IDS_LEGEND_TITLES, "a"},
    {IDS_LEGEND_TITLES + 1, "0000000.00 EUR", store::kColText, store::LVCFMT_RIGHT},
};
// The texts of the modes 1 to 3 follow these.
constexpr uint32_t kIncomeExpenseHeader = IDS_EINNAHMEN_SUMME_DER_EINNAHMEN - 1, kPrintTitle = IDS_PRINT_TITLE_EINNAHMEN - 1;
// Slices 0 to 18 stand for one category each; slice 19 collects whatever follows, so the pie has
// at most twenty.
constexpr int kOwnSlices = 19;

// Belongs in the constructor, because the template id is read from the view to create its window.
void Init(frame::CMainChildDlg& view, int template_id) {
  view.TemplateId = template_id;
  view.MenuId = IDR_STAT;
  view.ToolbarId = IDR_STAT_TOOLBAR;
  view.ToolbarBitmapId = IDB_STAT_TOOLBAR;
  view.SidebarMenuId = IDR_SIDEBAR;
}

store::CDatum Today() {
  store::CDatum d;
  d.SetToday();
  return d;
}

// The current month up to today, open-ended.
void SetCurrentMonth(app::CZeitraum& period) {
  // Today is read once, so both ends of the period come from the same day even when the call runs
  // across midnight.
  const store::CDatum today = Today();
  period.SetEnd(today);
  period.from = today;
  period.from.SetDay(1);
}

void SelectTab(const frame::CMainChildDlg& view, int id, int index) {
  if (auto* tabs = view.GetControl<controls::CMyTabCtrl>(id)) {
    if (tabs->GetCurSel() != index) tabs->SetCurSel(index);
  }
}

// Gives -1 when the control is missing; the command handlers test for that before they pass the
// index to SetMode.
int SelectedTab(const frame::CMainChildDlg& view, int id) {
  auto* tabs = view.GetControl<controls::CMyTabCtrl>(id);
  return tabs ? tabs->GetCurSel() : -1;
}

void SetHeader(const frame::CMainChildDlg& view, int id, const std::string& text) {
  if (QWidget* header = view.GetDlgItem(id)) wnd::SetWindowText(header, text);
}

// A string of the table formatted with the year.
std::string YearText(uint32_t id, int year) {
  std::string text;
  FormatLangString(&text, id, year);
  return text;
}

// The amount column holds its sample, or the longest amount when that is
// longer: sums of a year may pass ten digits, and a cut amount tells nothing.
void FitLegendAmounts(lists::CColorListCtrl& legend) {
  // Starts from the fixed sample on each call, so a column widened for one period can shrink again
  // for the next. Lengths are compared in characters: "240000000.00 EUR" has 16 and replaces the
  // 14 of the sample.
  std::string sample = kLegendColumns[1].sample;
  for (int r = 0; r < legend.GetItemCount(); ++r) {
    const std::string amount = legend.GetCellText(r, 1);
    if (amount.size() > sample.size()) sample = amount;
  }
  const std::vector<std::string> samples{kLegendColumns[0].sample, sample};
  legend.SetColumnWidths(0, &samples);
}

// False means the command is not in the list and the caller must hand it on to the base class.
bool UpdateHandled(wnd::CmdUI& ui, std::initializer_list<uint32_t> ids) {
  if (std::find(ids.begin(), ids.end(), ui.id()) == ids.end()) return false;
  ui.Enable(true);
  return true;
}

}  // namespace

// ---- group statistics

CStat1Dlg::CStat1Dlg() {
  Init(*this, IDD_STAT_GROUPS);
  // The legend is a colour list, not the markup list the conversion makes.
  ConvertLists = false;
  SetCurrentMonth(stat.period);
  stat.LoadOptions();
}

bool CStat1Dlg::OnInitDialog() {
  frame::CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(IDB_STAT_HEADER);
  pie.SubclassDlgItem(IDC_PIE, widget());
  pie.BackgroundColor = BackColor;
  if (legend.AttachDlgItem(IDC_LEGEND, widget())) {
    legend.RowBkColor = BackColor;
    legend.SetSmallImages(IDB_SYMBOLS, 16);
    legend.SetColumns(kLegendColumns);
    legend.SetColumnWidths(0, kLegendColumns);
    legend.ModifyStyle(wnd::WS_BORDER, 0);
  }
  // Comes last because it fills the pie and the legend set up above. The mode is still -1 here, so
  // the comparison in SetMode cannot skip this first drawing.
  SetMode(0);
  return true;
}

// Mode 0 shows income, any other mode expenses. A real change also drops a drill-down, since it
// shows all groups again; a call with the current mode only brings the tab into line and
// recalculates nothing.
void CStat1Dlg::SetMode(int m) {
  if (m != mode) {
    mode = m;
    pie.ShowWindow(true);
    legend.ShowWindow(true);
    stat.income_side = m == 0 ? 1 : 0;
    ShowGroups(-1);
  }
  SelectTab(*this, IDC_TAB, m);
}

void CStat1Dlg::ShowGroups(int filter) {
  // The filter has to be stored before the sums are calculated, as CalcGroupSums takes no
  // arguments and works from the fields of stat.
  stat.category_filter = filter;
  stat.CalcGroupSums();
  const app::CGruppenTabelle groups;
  const std::string side = text::LangText(stat.income_side ? IDS_EINNAHMEN : IDS_AUSGABEN);
  const std::string which =
      filter < 0 ? text::LangText(IDS_ALLE_GRUPPEN) : ui::MarkupOutsideText(groups.GetName(filter));
  SetHeader(*this, IDC_STAT_GROUPS_HEADER, "<big><b>" + side + " - " + which + "</b></big>   " + stat.period.GetText());
  if (QWidget* all = GetDlgItem(IDC_ALL_GROUPS)) all->setVisible(filter >= 0);

  legend.DeleteAllRows();
  pie.Reset();
  int slices = 0;
  // Sums are in cents and need 64 bits: 240 000 000.00 EUR is already 24 000 000 000.
  int64_t rest = 0, total = 0;
  bool has_rest = false;
  for (int i = 0; i <= kNoCategory; ++i) {
    if (!stat.IsUsedAt(i)) continue;
    // The index i is a rank, with the largest sum first, and slot is the category standing at that
    // rank. Names and drill-down must use slot.
    const int slot = stat.GetSlotAt(i);
    const int64_t sum = stat.GetSumAt(i);
    const int r = legend.InsertRow(slot == kNoCategory ? text::LangText(IDS_KEINE_GRUPPE) : ui::MarkupOutsideText(groups.GetName(slot)),
                                   -1);
    legend.SetCellText(r, 1, store::FormatAmount(sum));
    // The row takes the number of the slice it is about to fill, which keeps swatch and slice in
    // one colour. Once slices stops at 19, the remaining rows share that index: with 25
    // categories, rows 19 to 24 all get colour 19.
    legend.SetItemColorIndex(r, slices);
    legend.SetItemValue(r, uint32_t(slot));
    if (slices > kOwnSlices - 1) {
      rest += sum;
      has_rest = true;
    } else {
      pie.SetValue(slices++, sum);
    }
    total += sum;
  }
  // Tested by flag and not by amount, so that rows with colour 19 have their slice even if their
  // sums come to zero.
  if (has_rest) pie.SetValue(slices++, rest);
  int r = legend.InsertRow("<line>", -1);
  legend.SetItemColorIndex(r, -1);
  // The separator and the total carry kNoCategory, which DrillDown refuses, so a double click on
  // them does nothing.
  legend.SetItemValue(r, kNoCategory);
  r = legend.InsertRow(text::LangText(IDS_GESAMT), -1);
  legend.SetCellText(r, 1, store::FormatAmount(total));
  legend.SetItemColorIndex(r, -1);
  legend.SetItemValue(r, kNoCategory);
  // Has to follow the total row, which can hold the longest amount.
  FitLegendAmounts(legend);
  pie.SetCount(slices);
  pie.Redraw();
}

void CStat1Dlg::DrillDown() {
  int position = -1;
  const int row = legend.GetNextSelected(&position);
  if (row < 0) return;
  const int slot = int(legend.GetItemValue(row));
  const app::CGruppenTabelle groups;
  // Only a category without a parent opens; sub-categories, the row without a category, the
  // separator and the total are ignored.
  if (slot >= 0 && slot < kNoCategory && groups.GetParent(slot) < 0) ShowGroups(slot);
}

void CStat1Dlg::StepPeriod(int change) {
  app::CZeitraum& p = stat.period;
  // Only the months are compared, not the years: January 2022 to December 2023 also counts as
  // years, and a step back from it shows 2021 alone.
  const bool years = p.from.GetMonth() == 1 && p.to.GetMonth() == 12;
  store::CDatum d = p.from;
  // Going to the first of the month before adding months avoids days that the target month lacks,
  // such as 31 March less one month.
  d.SetDay(1);
  if (change > 0) {
    if (years) d = store::CDatum(1, 1, p.from.GetYear() - 1);
    else d.AddMonthsYears(-1, 0);
  } else if (change < 0) {
    if (years) d = store::CDatum(1, 1, p.from.GetYear() + 1);
    else d.AddMonthsYears(1, 0);
  }
  p.from = d;
  // Day 31 stands for the end of any month; for February 2024 the period ends on the 29th. A month
  // shown only up to today therefore becomes a whole month after a step.
  store::CDatum end = years ? store::CDatum(31, 12, d.GetYear()) : store::CDatum(31, d.GetMonth(), d.GetYear());
  p.SetEnd(end);
  // The filter is passed on, so a drilled-down category stays open while the period moves.
  ShowGroups(stat.category_filter);
}

void CStat1Dlg::Print() {
  CPrinter printer;
  if (!printer.BeginPrint("Statistik", CPrinter::kLandscape) || !printer.NewPage()) return;
  const wnd::Rect r = CPrinter::GetPrintableRect(*printer.GetPrintDC(), 10, 10, 10, 10);
  const int width = r.right - r.left;
  // The pie gets 70 percent of the width, then 5 percent stay free and the legend takes the last
  // quarter: of 1000 units, 0 to 700 and 750 to 1000.
  const wnd::Rect left{r.left, r.top, r.left + int(0.7 * width), r.bottom};
  pie.Print(printer, left);
  legend.Print(printer, wnd::Rect{left.right + width / 20, r.top, r.right, r.bottom});
  printer.EndPrint();
}

bool CStat1Dlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case IDC_TAB: {
      const int sel = SelectedTab(*this, IDC_TAB);
      if (sel >= 0) SetMode(sel);
      return true;
    }
    case IDC_ALL_GROUPS: ShowGroups(-1); return true;
    case ID_ZEITRAUM_WAEHLEN:
      if (settings::EditDialog(stat.period, widget())) ShowGroups(stat.category_filter);
      return true;
    case ID_STATISTIKOPTIONEN:
      // Unread options end the command before the editor opens, so nothing is saved over settings
      // that were not read. A cancelled editor saves and redraws nothing either.
      if (!TellUnreadSettings(stat.options_unread) && EditOptions(stat, widget())) {
        stat.SaveOptions();
        if (mode == 0 || mode == 1) ShowGroups(stat.category_filter);
      }
      return true;
    case ID_DRUCKEN: Print(); return true;
    default: return frame::CMainChildDlg::OnCommand(id, code);
  }
}

bool CStat1Dlg::OnUpdateCommand(wnd::CmdUI& ui) {
  return UpdateHandled(ui, {ID_ZEITRAUM_WAEHLEN, ID_STATISTIKOPTIONEN, ID_DRUCKEN}) || frame::CMainChildDlg::OnUpdateCommand(ui);
}

bool CStat1Dlg::OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) {
  if (id == IDC_LEGEND && hdr.code == lists::NM_DBLCLK) {
    DrillDown();
    *result = 0;
    return true;
  }
  if (id == IDC_SPIN && hdr.code == wnd::UDN_DELTAPOS) {
    // The cast holds only because the code was checked first: UDN_DELTAPOS is the notification
    // that carries an NmUpDown.
    StepPeriod(reinterpret_cast<wnd::NmUpDown&>(hdr).delta);
    *result = 0;
    return true;
  }
  return frame::CMainChildDlg::OnNotify(id, hdr, result);
}

// ---- year statistics

int32_t& CStat2Dlg::SharedYear() {
  static int32_t year = -1;
  return year;
}

int32_t& CStat2Dlg::SharedMode() {
  static int32_t mode = 0;
  return mode;
}

CStat2Dlg::CStat2Dlg() {
  Init(*this, IDD_STAT_YEAR);
  // A negative year means none has been chosen in this run; a view opened later keeps the year of
  // the one before.
  if (SharedYear() < 0) SharedYear() = Today().GetYear();
  SetCurrentMonth(stat.period);
  stat.LoadOptions();
}

bool CStat2Dlg::OnInitDialog() {
  frame::CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(IDB_STAT_HEADER);
  chart.AttachDlgItem(IDC_CHART, widget());
  chart.SetBackgroundColor(BackColor);
  SetMode(SharedMode());
  return true;
}

// Unlike the group view, this redraws even when the mode stays the same, and StepYear and the
// options command rely on that. The mode is stored first because ShowIncomeExpense reads it back.
void CStat2Dlg::SetMode(int m) {
  SharedMode() = m;
  if (m == 0) {
    ShowBalances();
  } else if (m >= 1 && m <= 3) {
    ShowIncomeExpense();
  }
  SelectTab(*this, IDC_TAB, m);
}

namespace {

controls::CStatSeries MakeSeries(uint32_t title, int year, wnd::COLORREF color, bool bars) {
  controls::CStatSeries s;
  s.SetTitle(text::LangText(title));
  s.SetMonthLabels(store::CDatum(1, 1, year));
  s.SetColor(color);
  if (bars) s.SetBarType();
  return s;
}

// Whole euros, cut toward zero.
int64_t Euros(int64_t cents) { return cents / 100; }

}  // namespace

void CStat2Dlg::ShowBalances() {
  const int year = SharedYear();
  SetHeader(*this, IDC_STAT_YEAR_HEADER, YearText(IDS_BALANCE_HEADER, year));
  chart.RemoveAll();
  std::array<int64_t, 12> values{};
  const int n = stat.CalcMonthBalances(values, year);
  controls::CStatSeries s = MakeSeries(IDS_SUMME_DER_KONTOSTAENDE_ZUM, year, wnd::RGB(255, 0, 0), false);
  // Only the first n months receive a value; in the running year n can be less than twelve.
  for (int i = 0; i < n; ++i) s.SetValue(i, Euros(values[size_t(i)]));
  chart.AddSeries(s);
  chart.Invalidate();
}

void CStat2Dlg::ShowIncomeExpense() {
  const int year = SharedYear();
  const int m = SharedMode();
  // The base id lies one below the first text, so mode 1 gives the income header. Mode 0 must not
  // get here; SetMode sends it to ShowBalances.
  SetHeader(*this, IDC_STAT_YEAR_HEADER, YearText(kIncomeExpenseHeader + uint32_t(m), year));
  const int n = stat.CalcMonthIncomeExpense(year);
  chart.RemoveAll();
  controls::CStatSeries income = MakeSeries(IDS_MONATLICHE_SUMME_DER_EINNAHMEN, year, wnd::RGB(20, 160, 80), true);
  controls::CStatSeries expenses = MakeSeries(IDS_MONATLICHE_SUMME_DER_AUSGABEN, year, wnd::RGB(255, 0, 0), true);
  for (int i = 0; i < n; ++i) {
    income.SetValue(i, Euros(stat.monthly_income[size_t(i)]));
    expenses.SetValue(i, Euros(stat.monthly_expenses[size_t(i)]));
  }
  // Mode 1 shows income, 2 expenses and 3 both, with income as the first series.
  if (m == 1 || m == 3) chart.AddSeries(income);
  if (m == 2 || m == 3) chart.AddSeries(expenses);
  chart.Invalidate();
}

void CStat2Dlg::StepYear(int change) {
  int y = SharedYear();
  // From 2002 this still reaches 2001, but at 2001 the test 2000 > 2000 fails and the year stays.
  if (change > 0 && y - 1 > 2000) --y;
  if (change < 0 && y < Today().GetYear()) ++y;
  // At either limit nothing has changed, so the calculation and redraw are spared.
  if (y == SharedYear()) return;
  SharedYear() = y;
  SetMode(SharedMode());
}

void CStat2Dlg::Print() {
  const int m = SharedMode();
  // The title follows the mode, and the chart is also given the column it is scrolled to.
  chart.Print(YearText(m == 0 ? IDS_BALANCE_TITLE : kPrintTitle + uint32_t(m), SharedYear()), chart.GetFirstColumn());
}

bool CStat2Dlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case IDC_TAB: {
      const int sel = SelectedTab(*this, IDC_TAB);
      if (sel >= 0) SetMode(sel);
      return true;
    }
    case ID_STATISTIKOPTIONEN:
      if (!TellUnreadSettings(stat.options_unread) && EditOptions(stat, widget())) {
        stat.SaveOptions();
        SetMode(SharedMode());
      }
      return true;
    case ID_DRUCKEN: Print(); return true;
    default: return frame::CMainChildDlg::OnCommand(id, code);
  }
}

bool CStat2Dlg::OnUpdateCommand(wnd::CmdUI& ui) {
  // This view goes by whole years, so choosing a period is switched off; returning true keeps the
  // base class from deciding otherwise.
  if (ui.id() == ID_ZEITRAUM_WAEHLEN) {
    ui.Enable(false);
    return true;
  }
  return UpdateHandled(ui, {ID_STATISTIKOPTIONEN, ID_DRUCKEN}) || frame::CMainChildDlg::OnUpdateCommand(ui);
}

bool CStat2Dlg::OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) {
  if (id == IDC_SPIN && hdr.code == wnd::UDN_DELTAPOS) {
    StepYear(reinterpret_cast<wnd::NmUpDown&>(hdr).delta);
    *result = 0;
    return true;
  }
  return frame::CMainChildDlg::OnNotify(id, hdr, result);
}

}  // namespace reports
