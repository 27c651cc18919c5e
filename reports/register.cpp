#include "reports/register.h"

#include "program/main_frame.h"
#include "reports/report_dlg.h"
#include "reports/stat_views.h"

namespace reports {

void RegisterViews() {
  program::SetViewFactory(5, [](int32_t type) -> frame::CMainChildDlg* { return new CReportDlg(type); });
  program::SetViewFactory(8, [](int32_t) -> frame::CMainChildDlg* { return new CStat1Dlg(); });
  program::SetViewFactory(9, [](int32_t) -> frame::CMainChildDlg* { return new CStat2Dlg(); });
}

}  // namespace reports
