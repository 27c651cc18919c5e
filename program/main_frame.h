// CMainFrame is the program's main window: the frame of the window framework
// plus the choice of the main view by type (1-9) and parameter, the back
// history of (type, parameter) pairs, the navigation commands of menu IDR_MAINFRAME, the
// registration of command icons, and saving the active account and the user
// when the window goes.
//
// The view table: a factory per type makes the view object with the parameter;
// a type without factory (its view is not built yet) creates nothing and
// ShowView returns 0 for it, as for a type outside the table. GUI thread only.
#ifndef PENNARO_PROGRAM_MAIN_FRAME_H_
#define PENNARO_PROGRAM_MAIN_FRAME_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/new_frame.h"
#include "program/view_type.h"
#include "res/ids/strings.h"

class QWidget;

namespace frame {
class CMainChildDlg;
}

namespace program {

inline constexpr int kViewTypes = 9;
// The title of view type t is the string kTitleBase + t.
inline constexpr int kTitleBase = IDS_UMSAETZE - view::kTransactions;

// Makes the view of one type for the parameter (report number, collective-order
// kind; -1 where the type takes none); null when it cannot.
using ViewFactory = std::function<frame::CMainChildDlg*(int32_t parameter)>;
// Installs (or with an empty function removes) the factory of type 1-9.
void SetViewFactory(view::Type type, ViewFactory factory);

// The transaction view's list mode and search, set before it is built: mode 0
// the current account, 1 search results with text and amount (cents, 0 none).
struct TransactionListRequest {
  int32_t mode = 0;
  std::string search_text;
  int32_t search_amount = 0;
};
TransactionListRequest& TransactionListMode();

// The search dialog: true after OK with its text and amount. Until one is
// installed the search command does nothing.
using SearchDialog = std::function<bool(QWidget* parent, std::string* text, int32_t* amount)>;
void SetSearchDialog(SearchDialog dialog);

class CMainFrame : public frame::CNewFrame {
 public:
  CMainFrame();

  // Nonzero when the view of that type is shown afterwards.
  int ShowView(view::Type type, int32_t parameter, int from_history);
  void OnBack();

  void OnDestroy() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;

  int32_t view_parameter() const { return view_parameter_; }
  const std::vector<int32_t>& type_history() const { return type_history_; }
  const std::vector<int32_t>& parameter_history() const { return parameter_history_; }

 private:
  void OnSearch();

  int32_t view_parameter_ = -1;
  std::vector<int32_t> type_history_;
  std::vector<int32_t> parameter_history_;
};

}  // namespace program

#endif  // PENNARO_PROGRAM_MAIN_FRAME_H_
