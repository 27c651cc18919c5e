// The two statistics views. CStat1Dlg (main view 8, dialog IDD_STAT_GROUPS) shows the
// income or expenses of a period per category as a pie with a legend: the
// nineteen largest sums get slices of their own, the rest share the
// twentieth; a double click on a main category drills into its
// sub-categories; the arrows step the period by month, or by year when it
// spans whole years. CStat2Dlg (main view 9, dialog IDD_STAT_YEAR) shows one year's
// month-end balances or monthly income and expenses as a chart; year and mode
// are kept for the whole run. Both print their chart and edit the shared
// statistics options; options that could not be read are not edited (the
// file-error box names the file). GUI thread only.
#ifndef PENNARO_REPORTS_STAT_DLG_H_
#define PENNARO_REPORTS_STAT_DLG_H_

#include <cstdint>

#include "controls/3d_stat_ctrl.h"
#include "controls/line_stat_ctrl.h"
#include "frame/main_child_dlg.h"
#include "lists/color_list_ctrl.h"
#include "reports/statistik_daten.h"

namespace reports {

class CStat1Dlg : public frame::CMainChildDlg {
 public:
  CStat1Dlg();

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;
  bool OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) override;

  void SetMode(int mode);
  void ShowGroups(int filter);
  // The arrows: a positive change goes back, a negative one forward.
  void StepPeriod(int change);
  void DrillDown();
  void Print();

  controls::C3DStatCtrl pie;
  lists::CColorListCtrl legend;
  CStatistikDaten stat;
  int mode = -1;
};

class CStat2Dlg : public frame::CMainChildDlg {
 public:
  CStat2Dlg();

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;
  bool OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) override;

  void SetMode(int mode);
  void ShowBalances();
  void ShowIncomeExpense();
  // A positive change goes a year back (not before 2001), a negative one
  // forward (not past this year).
  void StepYear(int change);
  void Print();

  // Shared by every year-statistics view of the run.
  static int32_t& SharedYear();
  static int32_t& SharedMode();

  CStatistikDaten stat;
  controls::CLineStatCtrl chart;
};

}  // namespace reports

#endif  // PENNARO_REPORTS_STAT_DLG_H_
