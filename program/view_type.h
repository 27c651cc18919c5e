// The main frame's view types: the number by which the view table, the back
// history and the view titles (string kTitleBase + type, program/main_frame.h) know each main view. The
// numbers are fixed; 0 is no view. ShowView and SetViewFactory take a
// view::Type, so a call names its view; the enumerators still compare with the
// frame's plain view-type numbers.
#ifndef PENNARO_PROGRAM_VIEW_TYPE_H_
#define PENNARO_PROGRAM_VIEW_TYPE_H_

#include <cstdint>

namespace program::view {

enum Type : int32_t {
  kTransactions = 1,       // CUmsatzDlg
  kAccountOverview = 2,    // CHomeDlg
  kTransfers = 3,          // CUeberweisungDlg for transfers
  kDirectDebits = 4,       // CUeberweisungDlg for direct debits
  kReports = 5,            // CReportDlg; the parameter is the report number
  kCollectiveOrders = 6,   // CSammelDlg; the parameter is the kind
  kOptions = 7,            // COptionDlg
  kGroupStatistics = 8,    // CStat1Dlg
  kYearStatistics = 9,     // CStat2Dlg
};

}  // namespace program::view

#endif  // PENNARO_PROGRAM_VIEW_TYPE_H_
