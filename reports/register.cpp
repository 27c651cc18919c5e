/*
 * Installs a factory for each of the three view types; a factory returns a newly allocated view,
 * and only the report view is told the type it was opened with.
 */
#include "reports/register.h"

#include "program/main_frame.h"
#include "reports/report_dlg.h"
#include "reports/stat_dlg.h"

namespace reports {

void RegisterViews() {
  program::SetViewFactory(program::view::kReports, [](int32_t type) -> frame::CMainChildDlg* { return new CReportDlg(type); });
  program::SetViewFactory(program::view::kGroupStatistics, [](int32_t) -> frame::CMainChildDlg* { return new CStat1Dlg(); });
  program::SetViewFactory(program::view::kYearStatistics, [](int32_t) -> frame::CMainChildDlg* { return new CStat2Dlg(); });
}

}  // namespace reports
