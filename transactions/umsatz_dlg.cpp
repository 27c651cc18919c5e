/*
 * Shows the transactions of one account and period, or the results of a search, and carries out
 * the commands on them. The view holds the controls, while logic_ holds the query, the column
 * layout and the texts and fills the list's model. Commands arrive in OnCommand, change the query,
 * the settings or single records, and then renew what depends on them. After changes that can
 * affect many rows RefreshAfterChange fills the list, header and status anew; edits of chosen rows
 * touch just those rows. Layout and query must be set before the first fill.
 */
#include "transactions/umsatz_dlg.h"

#include <algorithm>

#include "app/current_account.h"
#include "app/regel.h"
#include "app/user_global_daten.h"
#include "boxes/file_dialogs.h"
#include "boxes/file_error_boxes.h"
#include "boxes/message_box.h"
#include "boxes/shell.h"
#include "hbci/hbci_client.h"
#include "lists/column_wnd.h"
#include "online/hbci_dlg.h"
#include "platform/printf_format.h"
#include "wnd/list_boxes.h"
#include "wnd/up_down.h"
#include "program/color_sets.h"
#include "program/main_frame.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "settings/account_combo.h"
#include "settings/regel_edit_dlg.h"
#include "settings/regeln_dlg.h"
#include "settings/zeitraum_dlg.h"
#include "text/lang_string.h"
#include "transactions/umsatz_edit_dlg.h"
#include "transactions/umsatz_period.h"
#include "ui/color_table.h"
#include "ui/html_text_ctrl.h"
#include "ui/markup_escape.h"

namespace transactions {

namespace {

// The footer's balance column and the empty column at its end, in pixels.
constexpr int kBalanceWidth = 230;
constexpr int kEndWidth = 16;

}  // namespace

// Settles the query before any control exists, because OnInitDialog needs its mode for the columns
// and the visible controls.
CUmsatzDlg::CUmsatzDlg() {
  TemplateId = IDD_UMSATZ;
  MenuId = IDR_UMSATZ;
  ToolbarId = IDR_UMSATZ_TOOLBAR;
  ToolbarBitmapId = IDB_UMSATZ_TOOLBAR;
  SidebarMenuId = IDR_SIDEBAR;
  ConvertLists = false;
  // Must come before the ViewPeriod() call below, which supplies the period of the query.
  InitViewPeriodOnce();
  lines_per_row_ = app::CUserGlobalDaten().GetListRowLines();
  const program::TransactionListRequest& request = program::TransactionListMode();
  ListQuery q;
  // A mode other than search counts as the statement.
  q.mode = request.mode == kModeSearch ? kModeSearch : kModeStatement;
  q.search_text = request.search_text;
  q.search_amount = request.search_amount;
  q.period = ViewPeriod();
  q.account = app::GetCurrentAccount();
  logic_.SetQuery(q);
}

CUmsatzDlg::~CUmsatzDlg() = default;

bool CUmsatzDlg::OnInitDialog() {
  const bool result = frame::CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(IDB_UMSATZ_HEADER);
  AddToolbarDropdown(ID_AUSGABE_DROPDOWN, IDR_OUTPUT);

  if (QWidget* combo = GetDlgItem(IDC_ACCOUNTS)) {
    settings::FillAccountCombo(combo, false, app::kNoJob);
    const int count = wnd::GetCount(combo);
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
      if (wnd::GetItemData(combo, i) == app::GetCurrentAccount()) chosen = i;
    }
    // If the current account is not in the box, the first entry becomes the current one, so box
    // and list agree. An empty box leaves the current account as it is.
    if (chosen < 0 && count > 0) {
      chosen = 0;
      app::SetCurrentAccount(int32_t(wnd::GetItemData(combo, 0)));
    }
    if (chosen >= 0) wnd::SetCurSel(combo, chosen);
    // The constructor took the account before this choice, so the query is brought up to date.
    logic_.query().account = app::GetCurrentAccount();
  }
  logic_.LoadAccounts();

  list_.AttachDlgItem(IDC_LIST, widget());
  list_.SetSmallImages(IDB_SYMBOLS, 16);
  list_.SetContextMenu(IDR_UMSATZ_CONTEXT, this);
  list_.MenuViaFrame = true;
  list_.DeleteCommand = ID_LOESCHEN;
  list_.SetStoredTexts(&logic_.stored());
  // Height 0 stands for no view font, so a line is 14 pixels: one line gives a row of 14, two give
  // 36.
  if (list_.view()) list_.view()->SetRowHeight(RowHeight(lines_per_row_, 0));
  footer_ = GetControl<lists::CColumnWnd>(IDC_FOOTER);
  list_.FooterStrip = footer_;
  ApplyColourScheme();

  // The balance is not known yet; FillList lays the strip out again once it is.
  LayoutFooter();
  UpdateHeader();
  // The columns come before the fill, and Reload after it, since the status text is made from the
  // filled model.
  SetupColumns();
  FillList();
  Reload();
  const bool search = logic_.query().mode == kModeSearch;
  if (QWidget* w = GetDlgItem(IDC_ACCOUNTS)) w->setVisible(!search);
  if (QWidget* w = GetDlgItem(IDC_ACCOUNTS_LABEL)) w->setVisible(!search);
  if (QWidget* w = GetDlgItem(IDC_ARROWS)) w->setEnabled(!search);
  return result;
}

void CUmsatzDlg::ApplyColourScheme() {
  const int32_t scheme = program::GetColorSet();
  // Scheme 0 keeps the default colours here, in OnPaint and in OnDrawItem; the three checks belong
  // together.
  if (scheme == 0) return;
  if (scheme == 3) list_.EvenRowColor = wnd::RGB(181, 195, 229);
  list_.OddRowColor = GetColor(ui::ColorSlot::kOddRow);
  if (auto* header = GetControl<CHtmlTextCtrl>(IDC_UMSATZ_HEADER)) {
    header->BackColor = GetColor(ui::ColorSlot::kHeadBack);
    header->TextColor = GetColor(ui::ColorSlot::kHeadText);
    header->LinkColor = GetColor(ui::ColorSlot::kHeadText);
  }
}

// The strip's columns share the strip's own width, which the scaled layout
// leaves narrower than the view; the balance column grows for a balance
// longer than its usual width.
void CUmsatzDlg::LayoutFooter() {
  // Sizing can reach this through OnSize, so it must cope with a footer that is not there yet.
  if (!footer_ || !footer_->widget()) return;
  const int width = footer_->widget()->width();
  const int balance = std::max(kBalanceWidth, footer_->NeededWidth(1));
  footer_->SetColumnCount(3);
  // The status text gets what is left: a strip of 800 pixels with the usual balance width gives
  // 800 - 230 - 16 = 554. The max keeps a narrow strip from giving a negative width.
  footer_->SetColumnWidth(0, std::max(0, width - balance - kEndWidth));
  footer_->SetColumnWidth(1, balance);
  footer_->SetColumnFormat(1, 2);
  footer_->SetColumnWidth(2, kEndWidth);
  if (footer_->widget()) footer_->widget()->update();
}

void CUmsatzDlg::OnSize(int cx, int cy) {
  // The base class runs first, so that LayoutFooter measures the strip after the base has handled
  // the new size.
  frame::CMainChildDlg::OnSize(cx, cy);
  LayoutFooter();
}

void CUmsatzDlg::OnPaint(wnd::Dc& dc) {
  frame::CMainChildDlg::OnPaint(dc);
  if (program::GetColorSet() == 0) return;
  if (QWidget* band = GetDlgItem(IDC_HEADER_BAND)) {
    const QRect r = band->geometry();
    // QRect::right() and bottom() name the last pixel inside, while this Rect takes the edge
    // behind it. A band from 0 with width 100 has right() 99 and is filled up to 100.
    dc.FillSolidRect(wnd::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, GetColor(ui::ColorSlot::kHeadBack));
  }
}

bool CUmsatzDlg::OnDrawItem(int id, wnd::DrawItemStruct& dis) {
  if (id != IDC_ACCOUNTS_LABEL || dis.ctl_type != wnd::ODT_STATIC || program::GetColorSet() == 0) {
    return frame::CMainChildDlg::OnDrawItem(id, dis);
  }
  DrawStaticText(dis, GetColor(ui::ColorSlot::kHeadBack), GetColor(ui::ColorSlot::kHeadText));
  return true;
}

// The layout goes to logic_ first; the model's columns, the sort column and the widths are all
// taken from there. After a change of layout the rows must be filled again to match.
void CUmsatzDlg::SetupColumns() {
  logic_.SetLayout(LayoutColumns(ReadColumnSettings(), logic_.query().mode));
  list_.SetColumnCount(int(logic_.layout().visible.size()));
  ApplyColumns(list_.model(), logic_.layout());
  list_.SortColumn = logic_.layout().sort_column;
  list_.SetColumnWidths(logic_.layout().stretch_column, app::kUmsatzColumns, &logic_.layout().visible);
}

void CUmsatzDlg::FillList() {
  // The rows are read anew (after an update, say, also one whose PIN was
  // cancelled); the transactions the user chose stay chosen.
  const lists::CNewListCtrl2::Choice chosen = list_.GetChoice();
  // The period is fetched on each fill, so code that changes ViewPeriod() need only refresh. The
  // account is not, so whoever changes it must set it in the query.
  logic_.query().period = ViewPeriod();
  logic_.FillList(list_.model());
  list_.RestoreChoice(chosen);
  list_.SortColumn = logic_.layout().sort_column;
  if (list_.view()) list_.view()->viewport()->update();
  // The balance is that of the account the rows are of, so it follows the fill.
  if (footer_) {
    footer_->SetColumnText(1, logic_.BalanceText());
    // A new balance text may need a wider column, so the widths are worked out again.
    LayoutFooter();
  }
}

void CUmsatzDlg::UpdateHeader() {
  if (auto* header = GetControl<CHtmlTextCtrl>(IDC_UMSATZ_HEADER)) {
    header->SetWindowText(logic_.HeaderText(program::GetColorSet()));
    if (header->widget()) header->widget()->update();
  }
}

void CUmsatzDlg::Reload() {
  if (!footer_) return;
  // Built from the model's present rows, so this belongs after any change to rows or selection.
  footer_->SetColumnText(0, logic_.StatusText(list_.model()));
  if (footer_->widget()) footer_->widget()->update();
}

void CUmsatzDlg::RefreshAfterChange() {
  FillList();
  UpdateHeader();
  Reload();
}

void CUmsatzDlg::StepPeriod(int delta) {
  // The namespace is needed because the member of the same name hides the free function.
  transactions::StepPeriod(ViewPeriod(), delta);
  RefreshAfterChange();
}

// Returns the record slots kept as item data, not row numbers. Slots stay valid while rows move:
// after row 1 is deleted, the old row 2 is row 1, but its slot still finds it.
std::vector<int32_t> CUmsatzDlg::SelectedSlots() const {
  std::vector<int32_t> slots_of_rows;
  const lists::ListModel& m = list_.model();
  for (int r = 0; r < m.RowCount(); ++r) {
    if (m.IsRowSelected(r)) slots_of_rows.push_back(m.GetItemData(r));
  }
  return slots_of_rows;
}

void CUmsatzDlg::RenewRow(const app::CUmsatz& t) {
  // The transaction may have no row in the list; then FindRowByData gives a negative number and no
  // row is touched.
  const int row = list_.FindRowByData(t.GetDnr());
  if (row >= 0) logic_.AddRow(list_.model(), row, t);
  if (list_.view()) list_.view()->viewport()->update();
}

void CUmsatzDlg::DeleteSelected(bool ask) {
  const std::vector<int32_t> chosen = SelectedSlots();
  if (chosen.empty()) return;
  // Cancel is the default button, so a hasty Return deletes nothing. Any answer but OK ends here.
  if (ask && ShowMessage(IDS_DELETE_QUESTION, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2) !=
                 wnd::IDOK) {
    return;
  }
  for (int32_t slot : chosen) {
    app::CUmsatz t;
    if (!t.Read(slot)) continue;
    // Deleting marks the record and writes it back; the record itself stays in its slot.
    t.SetFlag(app::kUmsatzFlagDeleted, 1);
    // The row leaves the list only once the mark is stored. A record that cannot be read or
    // written keeps its row, and the loop goes on with the others.
    if (!t.Write()) continue;
    list_.DeleteRow(list_.FindRowByData(slot));
    logic_.ForgetRow(slot);
  }
  Reload();
}

// One chosen transaction opens the full edit dialog, several open the one that sets group and note
// for all of them, and none does nothing.
void CUmsatzDlg::ShowDetails() {
  const std::vector<int32_t> chosen = SelectedSlots();
  if (chosen.size() == 1) {
    app::CUmsatz t;
    if (!t.Read(chosen[0])) return;
    // The order of the conditions matters: a cancelled dialog writes nothing, and the row is
    // renewed only after a successful write.
    if (EditDialog(t, widget()) && t.Write()) RenewRow(t);
    Reload();
    return;
  }
  if (chosen.size() < 2) return;
  CUmsatzMultiEditDlg dlg(widget());
  // OK with neither field marked for change is treated like cancel.
  if (dlg.DoModal() != wnd::IDOK || (!dlg.ChangeGroup && !dlg.ChangeNote)) return;
  int changed = 0;
  for (int32_t slot : chosen) {
    app::CUmsatz t;
    if (!t.Read(slot)) continue;
    // A field not marked for change keeps each transaction's own value.
    if (dlg.ChangeGroup) t.SetGroup(dlg.Group);
    if (dlg.ChangeNote) t.SetNote(dlg.Note);
    if (!t.Write()) continue;
    RenewRow(t);
    // Counts stored changes, not chosen rows: of five chosen with one unreadable, the message
    // reports four.
    ++changed;
  }
  Reload();
  // The count is used twice, first to pick the singular or plural text, then to fill its
  // placeholder.
  ShowMessageText(platform::FormatPrintf(text::LangText(text::ForCount(changed, IDS_UMSATZ_GEAENDERT, IDS_UMSAETZE_GEAENDERT)), changed),
                  wnd::MB_ICONINFORMATION);
}

void CUmsatzDlg::ChooseAccount() {
  QWidget* combo = GetDlgItem(IDC_ACCOUNTS);
  if (!combo) return;
  const int sel = wnd::GetCurSel(combo);
  // Without a selection the id becomes 0, which the next check turns away together with negative
  // ids.
  const intptr_t id = sel >= 0 ? wnd::GetItemData(combo, sel) : 0;
  if (id <= 0) return;
  app::SetCurrentAccount(int32_t(id));
  // FillList does not renew the account by itself, so it has to be set before the refresh.
  logic_.query().account = app::GetCurrentAccount();
  RefreshAfterChange();
}

void CUmsatzDlg::ChoosePeriod() {
  if (!settings::EditDialog(ViewPeriod(), widget())) return;
  RefreshAfterChange();
}

void CUmsatzDlg::UpdateOnline() {
  const int32_t account = app::GetCurrentAccount();
  // A negative account means there is none to update; OnUpdateCommand disables the command by the
  // same test.
  if (account < 0) return;
  CHbciClient::DeleteProtocol();
  online::CHbciDlg dlg(widget());
  dlg.SetAccountFilter(account);
  if (!dlg.UpdateAll()) return;
  // RefreshAfterChange does not load the accounts, so they are read anew before it builds the
  // balance and header.
  logic_.LoadAccounts();
  RefreshAfterChange();
}

void CUmsatzDlg::EditRules() {
  settings::CRegelnDlg dlg(widget());
  const int result = dlg.DoModal();
  // The groups are loaded again whether the dialog ended with OK or cancel.
  logic_.groups().Load();
  // The rules run only after OK with a change, and the list is filled again only if ApplyRules
  // returns true.
  if (result == wnd::IDOK && dlg.Changed && app::ApplyRules()) RefreshAfterChange();
}

void CUmsatzDlg::RuleFromBooking() {
  const std::vector<int32_t> chosen = SelectedSlots();
  app::CUmsatz t;
  // With several chosen, the first in list order serves as the model. With none, or one that
  // cannot be read, the rule is made from a null booking and the account alone.
  const bool have = !chosen.empty() && t.Read(chosen[0]);
  app::CRegel rule = app::MakeRuleFromBooking(have ? &t : nullptr, app::GetCurrentAccount());
  if (!settings::EditDialog(rule, widget())) return;
  // The rule must be stored before ApplyRules runs, or that run would not include it.
  rule.Append();
  logic_.groups().Load();
  if (app::ApplyRules()) RefreshAfterChange();
}

void CUmsatzDlg::Print() { list_.Print(logic_.ExportTitle(), 0, PrintMargins{10, 10, 10, 5}, true); }

// The table gives the save dialog its filter, extension and suggested name for each format. A new
// format needs an entry here, a branch in the export below, and cases in OnCommand and
// OnUpdateCommand.
void CUmsatzDlg::ExportList(uint32_t command) {
  struct Kind {
    uint32_t command;
    const char* filter;
    const char* extension;
    const char* name;
  };
  static constexpr Kind kKinds[] = {{ID_HTML_DATEI, "*.html | Htmldokumente ||", ".html", "umsatz.html"},
                                    {ID_TEXTDATEI, "*.txt | Textdatei ||", ".txt", "umsatz.txt"},
                                    {ID_CSV_DATEI, "*.csv | CSV-Datei ||", "", "umsatz.csv"}};
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds) {
    if (k.command == command) kind = &k;
  }
  if (!kind) return;
  std::string name = kind->name;
  std::string path;
  // Cancelling ends here, before any export is started.
  if (!FileSaveDialog(kind->filter, "", kind->extension, &name, &path)) return;
  platform::FileError error;
  bool ok = false;
  if (command == ID_HTML_DATEI) {
    ok = list_.ExportHtml(path, logic_.ExportTitle(), &error);
  } else if (command == ID_TEXTDATEI) {
    ok = list_.ExportText(path, &error);
  } else {
    ok = list_.ExportCsv(path, &error);
  }
  if (!ok) {
    ShowFileException(error);
    return;
  }
  // An HTML export is opened at once, which shows the user the result; the other two are confirmed
  // by a message with the path.
  if (command == ID_HTML_DATEI) {
    OpenDocument(path);
  } else {
    ShowMessageText(platform::FormatPrintf(text::LangText(IDS_SAVED_TEXT), ui::MarkupOutsideText(path)),
                    wnd::MB_ICONINFORMATION);
  }
}

// True means the command was dealt with here. Ids not listed go on to the base class.
bool CUmsatzDlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case ID_UMSATZDETAILS_ANZEIGEN: ShowDetails(); return true;
    case ID_LOESCHEN: DeleteSelected(); return true;
    case ID_ZEITRAUM_WAEHLEN: ChoosePeriod(); return true;
    case ID_AKTUALISIEREN: UpdateOnline(); return true;
    case ID_REGELN_BEARBEITEN: EditRules(); return true;
    case ID_REGEL_AUS_BUCHUNG_ERSTELLEN: RuleFromBooking(); return true;
    case ID_DRUCKEN: Print(); return true;
    case ID_HTML_DATEI:
    case ID_TEXTDATEI:
    case ID_CSV_DATEI: ExportList(id); return true;
    case IDC_ACCOUNTS:
      // Other notifications of the account box also end here, without changing the account.
      if (code == wnd::CBN_SELCHANGE) ChooseAccount();
      return true;
    case IDC_UMSATZ_HEADER:
      if (code != wnd::BN_CLICKED) return true;
      if (logic_.query().mode == kModeSearch) {
        if (QWidget* main = widget() ? widget()->window() : nullptr) {
          // Goes to the top-level window, because the search dialog is installed in the main
          // frame, not in this view.
          wnd::PostMessage(main, wnd::WM_COMMAND, ID_SUCHEN, 0);
        }
      } else {
        // Posted rather than called, so the dialog opens after the header's click has been
        // handled, and the header is not rewritten in the middle of it.
        PostMessage(wnd::WM_COMMAND, ID_ZEITRAUM_WAEHLEN, 0);
      }
      return true;
    default:
      return frame::CMainChildDlg::OnCommand(id, code);
  }
}

bool CUmsatzDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  switch (ui.id()) {
    case ID_UMSATZDETAILS_ANZEIGEN:
    // Both commands work on SelectedSlots and would do nothing without a selection.
    case ID_LOESCHEN: ui.Enable(list_.GetSelectedCount() > 0); return true;
    case ID_AKTUALISIEREN: ui.Enable(app::GetCurrentAccount() >= 0); return true;
    case ID_ZEITRAUM_WAEHLEN:
    case ID_REGELN_BEARBEITEN:
    case ID_REGEL_AUS_BUCHUNG_ERSTELLEN:
    case ID_DRUCKEN:
    case ID_HTML_DATEI:
    case ID_TEXTDATEI:
    case ID_CSV_DATEI:
    case ID_AUSGABE_DROPDOWN: ui.Enable(true); return true;
    default: return frame::CMainChildDlg::OnUpdateCommand(ui);
  }
}

bool CUmsatzDlg::OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) {
  if (id == IDC_ARROWS && hdr.code == wnd::UDN_DELTAPOS) {
    // The cast holds only because the code just tested says that this header is the start of an
    // NmUpDown.
    StepPeriod(reinterpret_cast<wnd::NmUpDown&>(hdr).delta);
    *result = 0;
    return true;
  }
  if (id == IDC_LIST && hdr.code == lists::NM_DBLCLK) {
    // A double click takes the same path as the menu command, through OnCommand to ShowDetails,
    // but only after this notification has returned.
    PostMessage(wnd::WM_COMMAND, ID_UMSATZDETAILS_ANZEIGEN, 0);
    return true;
  }
  return frame::CMainChildDlg::OnNotify(id, hdr, result);
}

intptr_t CUmsatzDlg::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == lists::WM_LISTSELCHANGED) {
    // A new selection changes just the status text, so the transactions are not read again.
    Reload();
    return 0;
  }
  return frame::CMainChildDlg::WindowProc(msg, wparam, lparam);
}

}  // namespace transactions
