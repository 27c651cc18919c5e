#include "reports/register.h"

#include "program/main_frame.h"
#include "reports/report_dlg.h"

namespace reports {

void RegisterViews() {
  program::SetViewFactory(5, [](int32_t type) -> frame::CMainChildDlg* { return new CReportDlg(type); });
}

}  // namespace reports
