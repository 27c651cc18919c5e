/*
 * Switches the main view and keeps the way back. A command reaches OnCommand, which finds its type
 * and parameter in a table or in the switch and calls ShowView; that asks the type's factory for a
 * view and hands it to the child frame. Leaving a type pushes it with its parameter onto two
 * parallel histories, which OnBack pops. The factories, the search dialog and the transaction list
 * request are shared by the whole program, so they can be set before a frame exists.
 */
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
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "ui/color_table.h"

namespace program {

namespace {

// The commands that only switch the view: type and parameter.
struct ViewCommand {
  uint32_t id;
  view::Type type;
  int32_t parameter;
};
// OnCommand and OnUpdateCommand both search this table, so a new row routes its command and
// enables it. Commands that need a value fetched or set at the time of the click are handled in
// the switch of OnCommand instead.
constexpr ViewCommand kViewCommands[] = {
    {ID_KONTENUEBERSICHT, view::kAccountOverview, -1},  {ID_AUSWERTUNG, view::kReports, 0},
    {ID_GRUPPENSTATISTIK, view::kGroupStatistics, -1},  {ID_JAHRESSTATISTIK, view::kYearStatistics, -1},
    {ID_GRUNDEINSTELLUNGEN, view::kOptions, -1},        {ID_BERICHT_EINNAHMEN, view::kReports, 1},
    {ID_BERICHT_AUSGABEN, view::kReports, 2},           {ID_UEBERWEISUNGEN, view::kTransfers, -1},
    {ID_LASTSCHRIFTEN, view::kDirectDebits, -1},        {ID_SAMMELUEBERWEISUNG, view::kCollectiveOrders, 0},
    {ID_SAMMELLASTSCHRIFT, view::kCollectiveOrders, 1},
};

// Pairs a command with its picture number; several commands may share one, as 11 does.
struct Icon {
  uint32_t command;
  int icon;
};
constexpr Icon kIcons[] = {
    {ID_APP_ABOUT, 4},
    {ID_HANDBUCH, 13},
    {ID_DRUCKEN, 20},
    {ID_AUSWERTUNG, 41},
    {ID_APP_EXIT, 43},
    {ID_BERICHT_EINNAHMEN, 47},
    {ID_BERICHT_AUSGABEN, 48},
    {ID_GRUPPENSTATISTIK, 50},
    {ID_JAHRESSTATISTIK, 42},
    {ID_EIGENE_BERICHTE, 51},
    {ID_NEUES_KONTO, 37},
    {ID_KONTODATEN_AENDERN, 38},
    {ID_KONTO_LOESCHEN, 39},
    {ID_KONTENUEBERSICHT, 36},
    {ID_UMSAETZE, 11},
    {ID_AENDERN, 38},
    {ID_LOESCHEN, 39},
    {ID_AKTUALISIEREN, 40},
    {ID_SAMMELUEBERWEISUNG, 52},
    {ID_SAMMELLASTSCHRIFT, 53},
    {ID_VORLAGE_NEU, 37},
    {ID_AUSFUEHREN, 1},
    {ID_UEBERWEISUNGEN, 1},
    {ID_LASTSCHRIFTEN, 2},
    {ID_GRUNDEINSTELLUNGEN, 15},
    {ID_ZEITRAUM_WAEHLEN, 6},
    {ID_HTML_DATEI, 45},
    {ID_TEXTDATEI, 46},
    {ID_CSV_DATEI, 46},
    {IDC_ALL_GROUPS, 49},
    {ID_ZURUECK, 49},
    {ID_SUCHEN, 54},
    {ID_NEU_SYNCHRONISIEREN, 12},
    {ID_UMSATZDETAILS_ANZEIGEN, 36},
    {ID_REGELN_BEARBEITEN, 11},
    {ID_REGEL_AUS_BUCHUNG_ERSTELLEN, 11},
    {ID_UMSAETZE_ANZEIGEN, 11},
    {ID_BERICHTOPTIONEN, 15},
    {ID_STATISTIKOPTIONEN, 15},
};

// Indexed by the type itself, hence one slot more than there are types; slot 0 stays empty. The
// local static is built on first use, whatever the order of start-up.
std::array<ViewFactory, kViewTypes + 1>& Factories() {
  static std::array<ViewFactory, kViewTypes + 1> f;
  return f;
}

SearchDialog& Search() {
  static SearchDialog d;
  return d;
}

// These types can show something else while the type stays the same, such as report 0 and then
// report 2, so a matching type is no reason to keep the old view.
bool AlwaysRebuilt(view::Type type) {
  return type == view::kTransactions || type == view::kReports || type == view::kCollectiveOrders;
}

}  // namespace

// A type outside the table is ignored, which keeps the index within the array.
void SetViewFactory(view::Type type, ViewFactory factory) {
  if (type >= 1 && type <= kViewTypes) Factories()[size_t(type)] = std::move(factory);
}

TransactionListRequest& TransactionListMode() {
  static TransactionListRequest r;
  return r;
}

void SetSearchDialog(SearchDialog dialog) { Search() = std::move(dialog); }

// Runs after the base constructor, so a number set here replaces one the base gave the same
// command.
CMainFrame::CMainFrame() {
  SetBitmapId(6, IDB_COMMAND_ICONS);
  for (const Icon& i : kIcons) SetCommandIcon(i.command, i.icon);
}

// A nonzero from_history suppresses the history entry; the start view passes it as well as OnBack.
int CMainFrame::ShowView(view::Type type, int32_t parameter, int from_history) {
  // Counts as success without calling the factory, and the new parameter is not looked at.
  if (type == CurrentViewType && !AlwaysRebuilt(type)) return 1;
  // Records the view being left, before it is known whether the new one can be made, so a failed
  // switch leaves its entry behind. Going from report 0 to report 2 adds none, as the type is the
  // same.
  if (type != CurrentViewType && !from_history) {
    type_history_.push_back(CurrentViewType);
    parameter_history_.push_back(view_parameter_);
  }
  // The range test must come first, since it guards the index into the table.
  if (type < 1 || type > kViewTypes || !Factories()[size_t(type)] || !child_frame()) return 0;
  frame::CMainChildDlg* view = Factories()[size_t(type)](parameter);
  if (!view) return 0;
  if (!child_frame()->SetViewWithTitleId(view, kTitleBase + type)) return 0;
  // Type and parameter change after the child frame has accepted the view, so until then they
  // describe the one still shown.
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
  // The 1 keeps the view being left out of the history; otherwise Back would swing between two
  // views. With overview and options stored, Back shows options and leaves overview.
  ShowView(type, parameter, 1);
}

void CMainFrame::OnSearch() {
  if (!Search()) return;
  std::string text;
  int32_t amount = 0;
  // Cancel returns before the request is touched, so the earlier list mode stays.
  if (!Search()(main_window(), &text, &amount)) return;
  // Must be set before ShowView, which builds the list from it. A second search while results are
  // shown still gets a new view, as transactions are rebuilt each time.
  TransactionListMode() = TransactionListRequest{1, text, amount};
  ShowView(view::kTransactions, -1, 0);
}

void CMainFrame::OnDestroy() {
  // Both writers refuse before a login, so a start-up that ended at the login
  // leaves the settings as they were.
  app::WriteActiveAccount(app::GetCurrentAccount());
  app::WriteLastUser(app::CurrentUser(-1));
  // Needs the main window, so it comes before the base class handles the destruction.
  StorePlacementOf(main_window());
  frame::CNewFrame::OnDestroy();
}

bool CMainFrame::OnCommand(uint32_t id, int code) {
  for (const ViewCommand& c : kViewCommands) {
    if (c.id != id) continue;
    // The result is ignored: the command counts as handled even when no view could be made.
    ShowView(c.type, c.parameter, 0);
    return true;
  }
  switch (id) {
    case ID_UMSAETZE:
      // Leaves the mode of an earlier search; its text and amount stay in the request.
      TransactionListMode().mode = 0;
      ShowView(view::kTransactions, -1, 0);
      return true;
    case ID_EIGENE_BERICHTE:
      ShowView(view::kReports, app::GetLastReport(), 0);
      return true;
    case ID_SUCHEN:
      OnSearch();
      return true;
    case ID_ZURUECK:
      OnBack();
      return true;
    default:
      return frame::CNewFrame::OnCommand(id, code);
  }
}

bool CMainFrame::OnUpdateCommand(wnd::CmdUI& ui) {
  const uint32_t id = ui.id();
  if (id == ID_ZURUECK) {
    ui.Enable(!type_history_.empty());
    return true;
  }
  // Repeats the ids of the switch in OnCommand, apart from Back, which depends on the history; a
  // case added there needs its id here too.
  bool handled = id == ID_UMSAETZE || id == ID_EIGENE_BERICHTE || id == ID_SUCHEN || id == ID_AUSGABE_DROPDOWN;
  for (const ViewCommand& c : kViewCommands) handled = handled || c.id == id;
  if (handled) {
    // The frame's commands are always there; a view that answers first decides.
    ui.Enable(true);
    return true;
  }
  return frame::CNewFrame::OnUpdateCommand(ui);
}

}  // namespace program
