#include "program/main_frame.h"

#include <QMainWindow>

#include <array>

#include "app/current_account.h"
#include "app/current_user.h"
#include "app/user_global_daten.h"
#include "app/users.h"
#include "frame/main_child_dlg.h"
#include "frame/main_child_frame.h"
#include "program/window_placement.h"
#include "ui/color_table.h"

namespace program {

namespace {

enum : uint32_t {
  kShowTransactions = 32772,
  kShowAccounts = 32784,
  kSettings = 32795,
  kSearch = 32801,
  kTransfers = 32821,
  kDirectDebits = 32832,
  kReport = 32882,
  kReportIncome = 32886,
  kReportExpenses = 32887,
  kOutput = 32915,
  kCollectiveTransfers = 32925,
  kCollectiveDebits = 32930,
  kOwnReports = 32952,
  kGroupStatistics = 32954,
  kYearStatistics = 32966,
  kBack = 32974,
};

// The commands that only switch the view: type and parameter.
struct ViewCommand {
  uint32_t id;
  view::Type type;
  int32_t parameter;
};
constexpr ViewCommand kViewCommands[] = {
    {kShowAccounts, view::kAccountOverview, -1},       {kReport, view::kReports, 0},
    {kGroupStatistics, view::kGroupStatistics, -1},    {kYearStatistics, view::kYearStatistics, -1},
    {kSettings, view::kOptions, -1},                   {kReportIncome, view::kReports, 1},
    {kReportExpenses, view::kReports, 2},              {kTransfers, view::kTransfers, -1},
    {kDirectDebits, view::kDirectDebits, -1},          {kCollectiveTransfers, view::kCollectiveOrders, 0},
    {kCollectiveDebits, view::kCollectiveOrders, 1},
};

struct Icon {
  uint32_t command;
  int icon;
};
constexpr Icon kIcons[] = {
    {57664, 4},  {40004, 13}, {32884, 20}, {32882, 41}, {57665, 43}, {32886, 47}, {32887, 48}, {32954, 50},
    {32966, 42}, {32952, 51}, {32781, 37}, {32788, 38}, {32790, 39}, {32784, 36}, {32772, 11}, {32797, 38},
    {32799, 39}, {32792, 40}, {32925, 52}, {32930, 53}, {32824, 37}, {32828, 1},  {32821, 1},  {32832, 2},
    {32795, 15}, {32812, 6},  {32919, 45}, {32921, 46}, {32923, 46}, {32956, 49}, {32974, 49}, {32801, 54},
    {32932, 12}, {32808, 36}, {32816, 11}, {32819, 11}, {32933, 11}, {32885, 15}, {32957, 15},
};

std::array<ViewFactory, kViewTypes + 1>& Factories() {
  static std::array<ViewFactory, kViewTypes + 1> f;
  return f;
}

SearchDialog& Search() {
  static SearchDialog d;
  return d;
}

bool AlwaysRebuilt(view::Type type) {
  return type == view::kTransactions || type == view::kReports || type == view::kCollectiveOrders;
}

}  // namespace

void SetViewFactory(view::Type type, ViewFactory factory) {
  if (type >= 1 && type <= kViewTypes) Factories()[size_t(type)] = std::move(factory);
}

TransactionListRequest& TransactionListMode() {
  static TransactionListRequest r;
  return r;
}

void SetSearchDialog(SearchDialog dialog) { Search() = std::move(dialog); }

CMainFrame::CMainFrame() {
  SetBitmapId(6, 187);
  for (const Icon& i : kIcons) SetCommandIcon(i.command, i.icon);
}

int CMainFrame::ShowView(view::Type type, int32_t parameter, int from_history) {
  if (type == CurrentViewType && !AlwaysRebuilt(type)) return 1;
  if (type != CurrentViewType && !from_history) {
    type_history_.push_back(CurrentViewType);
    parameter_history_.push_back(view_parameter_);
  }
  if (type < 1 || type > kViewTypes || !Factories()[size_t(type)] || !child_frame()) return 0;
  frame::CMainChildDlg* view = Factories()[size_t(type)](parameter);
  if (!view) return 0;
  if (!child_frame()->SetViewWithTitleId(view, kTitleBase + type)) return 0;
  CurrentViewType = type;
  view_parameter_ = parameter;
  return 1;
}

void CMainFrame::OnBack() {
  if (type_history_.empty()) return;
  const view::Type type = view::Type(type_history_.back());
  const int32_t parameter = parameter_history_.back();
  type_history_.pop_back();
  parameter_history_.pop_back();
  ShowView(type, parameter, 1);
}

void CMainFrame::OnSearch() {
  if (!Search()) return;
  std::string text;
  int32_t amount = 0;
  if (!Search()(main_window(), &text, &amount)) return;
  TransactionListMode() = TransactionListRequest{1, text, amount};
  ShowView(view::kTransactions, -1, 0);
}

void CMainFrame::OnDestroy() {
  // Both writers refuse before a login, so a start-up that ended at the login
  // leaves the settings as they were.
  app::WriteActiveAccount(app::GetCurrentAccount());
  app::WriteLastUser(app::CurrentUser(-1));
  StorePlacementOf(main_window());
  frame::CNewFrame::OnDestroy();
}

bool CMainFrame::OnCommand(uint32_t id, int code) {
  for (const ViewCommand& c : kViewCommands) {
    if (c.id != id) continue;
    ShowView(c.type, c.parameter, 0);
    return true;
  }
  switch (id) {
    case kShowTransactions:
      TransactionListMode().mode = 0;
      ShowView(view::kTransactions, -1, 0);
      return true;
    case kOwnReports:
      ShowView(view::kReports, app::GetLastReport(), 0);
      return true;
    case kSearch:
      OnSearch();
      return true;
    case kBack:
      OnBack();
      return true;
    default:
      return frame::CNewFrame::OnCommand(id, code);
  }
}

bool CMainFrame::OnUpdateCommand(wnd::CmdUI& ui) {
  const uint32_t id = ui.id();
  if (id == kBack) {
    ui.Enable(!type_history_.empty());
    return true;
  }
  bool handled = id == kShowTransactions || id == kOwnReports || id == kSearch || id == kOutput;
  for (const ViewCommand& c : kViewCommands) handled = handled || c.id == id;
  if (handled) {
    // The frame's commands are always there; a view that answers first decides.
    ui.Enable(true);
    return true;
  }
  return frame::CNewFrame::OnUpdateCommand(ui);
}

}  // namespace program
