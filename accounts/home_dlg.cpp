/*
 * Shows the stored accounts as a list grouped by bank, with a sum line below, and carries out the
 * commands on the chosen one. Each row holds its record's number as item data; a command reads the
 * record anew by that number, works on the copy and, once it is stored, brings the row up to date.
 * After rows change, the columns, the list's height and the buttons below are fitted again. A
 * command that leads to another posts it, so the running handler ends first.
 */
#include "accounts/home_dlg.h"

#include <algorithm>
#include <vector>

#include "accounts/account_dialogs.h"
#include "accounts/home_model.h"
#include "accounts/neu_konten_auswahl_dlg.h"
#include "accounts/sync_candidates.h"
#include "app/current_account.h"
#include "banking/account_number.h"
#include "banking/pin_aenderung.h"
#include "boxes/message_box.h"
#include "controls/new_button_ctrl2.h"
#include "dialog/convert_controls.h"
#include "hbci/hbci_client.h"
#include "online/hbci_dlg.h"
#include "online/neue_pin_dlg.h"
#include "program/color_sets.h"
#include "program/main_frame.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"

namespace accounts {

namespace {

constexpr char kDeleteQuestion[] = "Konto wirklich l\xF6schen?";

// Iterate refills one record at each step, and a copy of it goes into the vector. The loop runs
// until Iterate reports the end, which also leaves the walk ready for the next reader.
std::vector<banking::CBankKonto> ReadAccounts() {
  std::vector<banking::CBankKonto> accounts;
  banking::CBankKonto account;
  while (account.Iterate()) accounts.push_back(account);
  return accounts;
}

}  // namespace

CHomeDlg::CHomeDlg() {
  SetTemplateId(IDD_HOME);
  TemplateId = IDD_HOME;
  MenuId = IDR_MAINFRAME;
  ToolbarId = IDR_MAINFRAME;
  ToolbarBitmapId = IDB_HOME_TOOLBAR;
  SidebarMenuId = IDR_SIDEBAR;
  ConvertLists = false;
}

bool CHomeDlg::OnInitDialog() {
  CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(IDB_HOME_HEADER);
  if (List.Bind(IDC_HOME_LIST, widget())) {
    // Menu commands go to the window around this view; where there is none, or it is the view
    // itself, they come straight here.
    wnd::Window* frame = wnd::WindowFromWidget(widget()->window());
    List.SetContextMenu(IDR_HOME_CONTEXT, frame && frame != this ? frame : this);
    List.MenuViaFrame = true;
    List.DeleteCommand = ID_KONTO_LOESCHEN;
    dialog::SetFlatBorder(List.widget(), 0, 0);
    List.SetColumns(kAccountColumns);
    if (program::GetColorSet() == 1) List.OddRowColor = wnd::RGB(0xDF, 0xE5, 0xEF);
    HandleNotify(IDC_HOME_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) { OnDblClkList(); });
  }
  // The order matters: the layout depends on the number of rows, and the sum is added up from
  // their cells.
  FillList();
  LayoutControls();
  UpdateSum();
  return true;
}

// Gives the number kept with the selected row, or -1 when no row is selected. Callers compare it
// with 0 or 1 and so cover the empty selection too.
int32_t CHomeDlg::GetSelectedAccountId() const {
  int position = -1;
  const int row = List.GetNextSelected(&position);
  return row >= 0 ? List.GetItemData(row) : -1;
}

void CHomeDlg::FillList() {
  // The rows are read anew (after an update, say); the account the user chose
  // stays chosen, so that the commands on it stay at hand.
  const lists::CNewListCtrl2::Choice chosen = List.GetChoice();
  List.DeleteAllRows();
  const std::vector<banking::CBankKonto> accounts = ReadAccounts();
  // GroupByBank gives indexes into accounts, not records; rows are added in that order, so
  // accounts of one bank stand together.
  for (size_t i : GroupByBank(accounts)) AddAccountRow(accounts[i], -1);
  List.AutoSizeColumns(-1);
  List.RestoreChoice(chosen);
}

// Writes one account into the list: row -1 adds a new row, any other value rewrites that row in
// place. Column 0 is set together with the symbol, so the loop starts at 1. Returns the row used,
// which OnNewAccount selects.
int CHomeDlg::AddAccountRow(const banking::CBankKonto& account, int row) {
  const AccountRow texts = AccountRowTexts(account);
  if (row == -1) {
    row = List.InsertRow(texts[0], account.GetSymbol());
  } else {
    List.SetCellText(row, 0, texts[0]);
    List.SetItemImage(row, account.GetSymbol());
  }
  for (size_t c = 1; c < texts.size(); ++c) List.SetCellText(row, int(c), texts[c]);
  // GetSelectedAccountId and the search in OnDeleteAccount rely on this number.
  List.SetItemData(row, account.GetNummer());
  return row;
}

void CHomeDlg::UpdateSum() {
  if (QWidget* sum = GetDlgItem(IDC_HOME_SUM_LINE)) {
    // Column 3 of the rows is added up, not the stored records, so the rows must be current before
    // this is called.
    wnd::SetWindowText(sum, SumLineText(List.SumColumn(3)));
    sum->update();
  }
}

void CHomeDlg::LayoutControls() {
  QWidget* list = List.widget();
  QWidget* button = GetDlgItem(IDC_CMD_NEW_ACCOUNT);
  if (!list || !button) return;
  // Comes before the button is measured, as its height enters the layout.
  FitButtons();
  const wnd::Rect list_rect = wnd::GetWindowRectInParent(list);
  // The namespace has to be named: inside the class, the plain name would find this method and not
  // the free function.
  const HomeLayout layout = accounts::LayoutControls(List.GetItemCount(), GetClientRect().bottom,
                                                     wnd::GetWindowRectInParent(button).Height(), list_rect.top);
  // An unchanged list height ends the pass here, with nothing moved or redrawn.
  if (list_rect.Height() == layout.list_height) return;
  wnd::MoveWindow(list, wnd::Rect{list_rect.left, list_rect.top, list_rect.right, list_rect.top + layout.list_height});
  // Changes the top edge alone; left, right and height stay, and a missing control is passed over.
  auto move_to = [](QWidget* w, int top) {
    if (!w) return;
    const wnd::Rect r = wnd::GetWindowRectInParent(w);
    wnd::MoveWindow(w, wnd::Rect{r.left, top, r.right, top + r.Height()});
  };
  for (int id : {IDC_CMD_NEW_ACCOUNT, IDC_CMD_EDIT_ACCOUNT, IDC_CMD_DELETE_ACCOUNT}) move_to(GetDlgItem(id), layout.button_top);
  move_to(GetDlgItem(IDC_HOME_SUM_LINE), layout.sum_top);
  Invalidate();
}

// For changes to single rows. The sum line is left alone, so OnDeleteAccount, which takes an
// amount away, calls UpdateSum as well.
void CHomeDlg::RowsChanged() {
  List.AutoSizeColumns(-1);
  LayoutControls();
}

void CHomeDlg::OnSize(int cx, int cy) {
  CMainChildDlg::OnSize(cx, cy);
  // A size change can arrive before OnInitDialog has bound the list; there is nothing to lay out
  // then.
  if (List.HasWindow()) LayoutControls();
}

bool CHomeDlg::OnMeasureItem(int id, wnd::MeasureItemStruct& mis) {
  if (id != IDC_HOME_LIST) return CMainChildDlg::OnMeasureItem(id, mis);
  mis.item_height = kKontoRowHeight;
  return true;
}

bool CHomeDlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case ID_NEUES_KONTO: OnNewAccount(); return true;
    case ID_KONTODATEN_AENDERN: OnEditAccount(); return true;
    case ID_KONTO_LOESCHEN: OnDeleteAccount(); return true;
    case ID_AKTUALISIEREN: OnUpdateAll(); return true;
    case ID_PIN_AENDERN: OnChangePin(); return true;
    case ID_TANLISTE_AKTIVIEREN: OnActivateTanList(); return true;
    case ID_NEU_SYNCHRONISIEREN: OnSynchronize(); return true;
    case ID_UMSAETZE_ANZEIGEN: OnShowStatements(); return true;
    default: return CMainChildDlg::OnCommand(id, code);
  }
}

bool CHomeDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  // Without a selection this is -1, which turns off all commands of this switch but the new
  // account and the update. Editing and deleting ask for a number above 0, matching the 1 they
  // pass to ReadSelected; showing statements takes 0 too.
  const int32_t selected = GetSelectedAccountId();
  switch (ui.id()) {
    case ID_NEUES_KONTO:
      ui.Enable(true);
      return true;
    case ID_KONTODATEN_AENDERN:
    case ID_KONTO_LOESCHEN:
    case ID_TANLISTE_AKTIVIEREN:
      ui.Enable(selected > 0);
      return true;
    case ID_UMSAETZE_ANZEIGEN:
      ui.Enable(selected >= 0);
      return true;
    case ID_AKTUALISIEREN:
      ui.Enable(true);
      return true;
    case ID_PIN_AENDERN:
      ui.Enable(selected > 0);
      return true;
    case ID_NEU_SYNCHRONISIEREN:
      ui.Enable(selected >= 0);
      return true;
    default:
      return CMainChildDlg::OnUpdateCommand(ui);
  }
}

bool CHomeDlg::ReadSelected(banking::CBankKonto* account, int32_t min_id) const {
  const int32_t id = GetSelectedAccountId();
  // The limit is tested first, so the -1 of an empty selection does not reach the lookup. False
  // also means that no record with this number was found.
  return id >= min_id && account->FindByNummer(id);
}

void CHomeDlg::PostToMainWindow(uint32_t command) {
  if (widget()) wnd::PostMessage(widget()->window(), wnd::WM_COMMAND, command);
}

void CHomeDlg::OnNewAccount() {
  banking::CBankKonto account;
  account.Clear();
  // The short form does not ask for symbol or name, so these two values go into the record as set
  // here.
  account.SetSymbol(1);
  account.SetName(text::LangText(IDS_NEW_ACCOUNT_NAME));
  if (!NewAccountDialog(account, widget())) return;
  banking::CBankKonto stored;
  bool duplicate = false;
  // The walk runs to its end: a walk left stopped would end the next one at once.
  while (stored.Iterate()) {
    // Number and bank code must both match. Once a match is found, the leading test keeps it
    // through the rest of the walk.
    duplicate = duplicate || (banking::SameAccountNumber(stored.GetAccountNumber(), account.GetAccountNumber()) &&
                              stored.GetBankCode() == account.GetBankCode());
  }
  if (duplicate) {
    std::string text;
    FormatLangString(&text, IDS_KONTO_SCHON_VORHANDEN_DIESES, ui::MarkupOutsideText(account.GetAccountNumber()),
                     ui::MarkupOutsideText(account.GetBankCode()));
    // The second button, Cancel, is the default: pressing Return at once stores no second copy.
    if (ShowMessageText(text, wnd::MB_OKCANCEL | wnd::MB_DEFBUTTON2) != wnd::IDOK) return;
  }
  if (!account.Append()) return;
  const int row = AddAccountRow(account, -1);
  RowsChanged();
  // The synchronising command posted below works on the selected row, so the new account has to be
  // that row.
  List.SelectOnly(row);
  List.EnsureRowVisible(row, false);
  if (ShowMessage(IDS_JETZT_SYNCHRONISIEREN_BEVOR, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION) == wnd::IDOK)
    PostMessage(wnd::WM_COMMAND, ID_NEU_SYNCHRONISIEREN);
}

void CHomeDlg::OnEditAccount() {
  banking::CBankKonto account;
  if (!ReadSelected(&account, 1)) return;
  int position = -1;
  // Remembered before the dialog opens, so the edited account is rewritten in its own row; if
  // Write fails, the row keeps its old texts.
  const int row = List.GetNextSelected(&position);
  if (!EditAccountDialog(account, widget())) return;
  if (account.Write()) AddAccountRow(account, row);
  RowsChanged();
}

void CHomeDlg::OnDeleteAccount() {
  banking::CBankKonto account;
  if (!ReadSelected(&account, 1)) return;
  if (ShowMessageText(kDeleteQuestion, wnd::MB_OKCANCEL | wnd::MB_DEFBUTTON2) != wnd::IDOK) return;
  if (!account.Delete()) return;
  List.DeleteRow(List.FindRowByData(account.GetNummer()));
  RowsChanged();
  UpdateSum();
}

void CHomeDlg::OnUpdateAll() {
  CHbciClient::DeleteProtocol();
  online::CHbciDlg job(widget());
  if (!job.UpdateAll()) return;
  // The update may have touched any account, so all rows are read again. FillList fits the columns
  // itself, which leaves the layout and the sum.
  FillList();
  LayoutControls();
  UpdateSum();
}

void CHomeDlg::OnChangePin() {
  banking::CBankKonto account;
  if (!List.HasWindow() || !ReadSelected(&account, 1)) return;
  online::CNeuePinDlg dlg(widget());
  // The dialog gets a pointer to the local record, which outlives it. It collects the new PIN and
  // the TAN; the job afterwards receives them with the account's number.
  dlg.Account = &account;
  if (dlg.DoModal() != wnd::IDOK) return;
  banking::CPinAenderung request;
  request.Account = account.GetNummer();
  request.NewPin = dlg.NewPin;
  request.Tan = dlg.Tan;
  online::CHbciDlg job(widget());
  if (job.ChangePin(request)) ShowMessage(IDS_PIN_ERFOLGREICH_GEAENDERT_DIE, wnd::MB_OK | wnd::MB_ICONINFORMATION);
}

// Synchronises the chosen account, then offers the bank's other accounts. A failure leads to the
// question whether to try again. After success the record and its row are updated, the accounts
// already known are taken out of the candidates, and those the user leaves checked are
// synchronised and stored in turn.
void CHomeDlg::OnSynchronize() {
  int position = -1;
  const int row = List.GetNextSelected(&position);
  banking::CBankKonto account;
  if (row < 0 || !ReadSelected(&account, 1)) return;
  // The question comes up only for an account synchronised before; its default is Cancel.
  if (account.GetJobFlag(banking::kJobSynchronised) &&
      ShowMessage(IDS_SYNCHRONISIEREN_DAS_GEWAEHLTE, wnd::MB_OKCANCEL | wnd::MB_DEFBUTTON2) != wnd::IDOK)
    return;
  online::CHbciDlg job(widget());
  const bool ran = job.Synchronize(account);
  if (ran && !account.GetJobFlag(banking::kJobSynchronised)) account.Write();
  // A job that did not run and one that left the flag unset both count as failed. The retry is
  // posted, so repeated attempts do not nest inside each other.
  if (!ran || !account.GetJobFlag(banking::kJobSynchronised)) {
    if (ShowMessage(IDS_FEHLER_BEIM_SYNCHRONISIEREN, wnd::MB_YESNO | wnd::MB_ICONQUESTION) == wnd::IDYES)
      PostMessage(wnd::WM_COMMAND, ID_NEU_SYNCHRONISIEREN);
    return;
  }
  ShowMessage(IDS_ERFOLGREICH_SYNCHRONISIERT_DAS, wnd::MB_OK | wnd::MB_ICONINFORMATION);
  const std::string new_name = text::LangText(IDS_NEW_ACCOUNT_NAME);
  std::vector<banking::CBankKonto> candidates = MakeCandidates(job.BankAccounts, new_name);
  TakeOutSynchronised(candidates, account, new_name);
  if (account.Write()) AddAccountRow(account, row);
  RowsChanged();
  if (job.BankAccounts.size() > 1) TakeOutStored(candidates, ReadAccounts(), account.GetBankCode());
  if (std::none_of(candidates.begin(), candidates.end(), [](const banking::CBankKonto& c) { return c.IsUsed(); }))
    return;
  CNeuKontenAuswahlDlg choice(widget());
  // The dialog marks its result in this vector: a candidate the user unchecks comes back as not in
  // use and is skipped below.
  choice.Candidates = &candidates;
  if (choice.DoModal() != wnd::IDOK) return;
  for (const banking::CBankKonto& candidate : candidates) {
    if (!candidate.IsUsed()) continue;
    banking::CBankKonto added = AccountFromCandidate(candidate, account);
    job.Synchronize(added);  // a failure shows in its row as an account still to synchronise
    // Appended after the job, so the stored record and its row already hold the outcome.
    if (added.Append()) AddAccountRow(added, -1);
  }
  RowsChanged();
}

void CHomeDlg::OnShowStatements() {
  banking::CBankKonto account;
  if (!ReadSelected(&account, 0)) return;
  // Set before the command is posted, so the account is in place when the main window handles it.
  app::SetCurrentAccount(account.GetNummer());
  PostToMainWindow(ID_UMSAETZE);
}

void CHomeDlg::OnDblClkList() {
  banking::CBankKonto account;
  if (!ReadSelected(&account, 0)) return;
  if (account.GetJobFlag(banking::kJobSynchronised)) {
    app::SetCurrentAccount(account.GetNummer());
    PostToMainWindow(ID_UMSAETZE);
    return;
  }
  // For an account not yet synchronised, Yes starts that and No opens its data for editing; both
  // work on the row still selected.
  const bool now = ShowMessage(IDS_KONTO_NICHT_SYNCHRON_BEVOR, wnd::MB_YESNO | wnd::MB_ICONQUESTION) == wnd::IDYES;
  PostMessage(wnd::WM_COMMAND, now ? ID_NEU_SYNCHRONISIEREN : ID_KONTODATEN_AENDERN);
}

// Has to run before the overview is first asked for. The factory ignores its number and makes a
// new view at each call, keeping no pointer to it.
void RegisterViews() {
  program::SetViewFactory(program::view::kAccountOverview, [](int32_t) -> frame::CMainChildDlg* { return new CHomeDlg; });
}

}  // namespace accounts
