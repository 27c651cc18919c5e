/*
 * Turns one transaction into label and value rows and drives the two dialogs that change its group
 * and note. EditDialog fills a dialog's public members, runs it modally and copies the results
 * back only after OK; meanwhile OnInitDialog fills the details list from DetailRows. Both dialogs
 * offer a command first to OnGroupCommand, which works directly on their Group member and group
 * table, then handle their own ids and pass the rest to the base class. ShowGroupIn is the one
 * place where a group number becomes a name and symbol.
 */
#include "transactions/umsatz_edit_dlg.h"

#include <QClipboard>
#include <QGuiApplication>

#include "controls/check_box.h"
#include "lists/list_print.h"
#include "lists/new_list_ctrl3.h"
#include "platform/printf_format.h"
#include "wnd/qt_text.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "store/amount.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "ui/text_wnd.h"

namespace transactions {

namespace {

// The details of the transaction: what each line is and its value.
constexpr store::ListColumnSpec kDetailColumns[] = {
    {IDS_DESCRIPTION_TITLE, "Buchungstext XX"},
    {IDS_DESCRIPTION_TITLE + 1, "a"},
};
// Applied twice: as the input limit of the note field and again as the cut in EditDialog.
constexpr size_t kNoteLength = 79;

}  // namespace

// Labels and the "<red>" prefix are the program's own markup and go in as they are; the purpose,
// name, account, bank code and booking text come from the record and pass through text() first.
std::vector<DetailRow> DetailRows(const app::CUmsatz& t) {
  // Bank texts are shown as text, never as markup.
  auto text = [](const std::string& s) { return ui::MarkupOutsideText(s); };
  std::vector<DetailRow> rows;
  rows.push_back({"<group>Umsatzdaten", ""});
  rows.push_back({"Datum:", t.GetDate().Format()});
  const std::string purpose = t.GetPurpose();
  size_t start = 0;
  bool first = true;
  // Gives one row per line, with the label on the first only: "Miete\nJuni" yields "Verwendung:"
  // with "Miete", then an empty label with "Juni". An empty purpose still yields its labelled row,
  // and a trailing line break yields a last row with an empty value.
  while (first || start <= purpose.size()) {
    size_t end = purpose.find('\n', start);
    // Without this, end + 1 would wrap round from npos to 0 and the scan would start over.
    if (end == std::string::npos) end = purpose.size();
    rows.push_back({first ? "Verwendung:" : "", text(purpose.substr(start, end - start))});
    first = false;
    start = end + 1;
    if (end == purpose.size()) break;
  }
  const std::string amount = store::FormatAmount(t.GetAmount());
  // Zero counts as not negative and stays uncoloured.
  rows.push_back({"Betrag:", t.GetAmount() < 0 ? "<red>" + amount : amount});
  rows.push_back({"", ""});
  rows.push_back({"<group>Auftraggeber/Empf\xE4nger", ""});
  rows.push_back({"Name:", text(t.GetPartnerName())});
  rows.push_back({"Kto:", text(t.GetPartnerAccountNo())});
  rows.push_back({"Blz:", text(t.GetPartnerBlz())});
  rows.push_back({"", ""});
  rows.push_back({"<group>Sonstiges", ""});
  rows.push_back({"Buchungstext:", text(t.GetName())});
  // Pads with zeros to at least four digits, so 5 reads "0005".
  rows.push_back({"Buchungscode:", platform::FormatPrintf("%04d", t.GetExtern())});
  return rows;
}

// Does nothing when the widget is null or its window is not a CTextWnd. A negative group means no
// group: the icon is taken away with -1, so the symbol of an earlier choice does not stay beside
// the text.
void ShowGroupIn(QWidget* text_window, const app::CGruppenTabelle& table, int32_t group) {
  auto* wnd_ = dynamic_cast<CTextWnd*>(wnd::WindowFromWidget(text_window));
  if (!wnd_) return;
  wnd_->SetImageList(IDB_SYMBOLS);
  if (group < 0) {
    wnd_->SetIcon(-1);
    wnd_->SetText(text::LangText(IDS_NO_GROUP_TEXT));
    return;
  }
  wnd_->SetIcon(table.GetSymbol(group));
  wnd_->SetText(table.GetName(group));
}

namespace {

// The group commands of both dialogs: the button chooses the group (the table
// is read again, since the choice may have edited it) and shows it; a click
// on the group's text window stands for the button. False for other ids.
bool OnGroupCommand(dialog::CNewDialog& dlg, uint32_t id, int code, int32_t& group, app::CGruppenTabelle& groups) {
  switch (id) {
    case IDC_CHOOSE_GROUP:
      // The choice lands in the dialog's own Group member at once; the transaction is untouched
      // until the dialog itself ends with OK.
      group = settings::ChooseGroup(dlg.widget(), group, true);
      groups.Load();
      ShowGroupIn(dlg.GetDlgItem(IDC_GROUP_WND), groups, group);
      return true;
    case IDC_GROUP_WND:
      // Posted rather than called, so the click's handler returns before the chooser opens. Other
      // notifications of the text window end here too, without effect.
      if (code == wnd::BN_CLICKED) dlg.PostMessage(wnd::WM_COMMAND, IDC_CHOOSE_GROUP, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

CUmsatzEditDlg::CUmsatzEditDlg(QWidget* parent) : dialog::CNewDialog(IDD_UMSATZ_EDIT, parent) {}

bool CUmsatzEditDlg::OnInitDialog() {
  const bool result = dialog::CNewDialog::OnInitDialog();
  ShowGroup();
  // Transaction must be set before the dialog runs, since the rows are built here once and not
  // refreshed afterwards.
  if (lists::CNewListCtrl2* list = GetListCtrl(IDC_UMSATZ_EDIT_DETAILS)) {
    list->SetColumns(kDetailColumns);
    list->SetColumnWidths(1, kDetailColumns);
    list->SetContextMenu(IDR_UMSATZ_DETAILS, this);
    for (const DetailRow& row : DetailRows(Transaction)) {
      const int r = list->InsertRow(row.label, -1);
      list->PutCellText(r, 1, row.value);
    }
  }
  return result;
}

void CUmsatzEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_NOTE, Note);
  // The length limit belongs to the control, so it is set when data goes from the member to the
  // control and not on the way back.
  if (!dx.save()) {
    if (QWidget* edit = GetDlgItem(IDC_NOTE)) wnd::LimitText(edit, int(kNoteLength));
  }
}

void CUmsatzEditDlg::ShowGroup() { ShowGroupIn(GetDlgItem(IDC_GROUP_WND), groups_, Group); }

// Reads column 1, the value; the label in column 0 is never copied. With several rows selected
// only the first one counts.
std::string CUmsatzEditDlg::CopyText() const {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_UMSATZ_EDIT_DETAILS);
  if (!list) return std::string();
  int position = 0;
  const int row = list->GetNextSelected(&position);
  return row >= 0 ? list->GetCellText(row, 1) : std::string();
}

bool CUmsatzEditDlg::OnCommand(uint32_t id, int code) {
  if (OnGroupCommand(*this, id, code, Group, groups_)) return true;
  switch (id) {
    case ID_KOPIEREN:
      QGuiApplication::clipboard()->setText(wnd::ToQString(CopyText()));
      return true;
    case IDC_PRINT:
      // PrintList is called through CNewListCtrl3, hence the cast; with another kind of list the
      // command counts as handled and prints nothing.
      if (auto* list = dynamic_cast<lists::CNewListCtrl3*>(GetListCtrl(IDC_UMSATZ_EDIT_DETAILS))) {
        lists::CMarkupPrintInfo info;
        info.title = "Umsatz";
        info.left = info.top = info.right = info.bottom = 10;
        info.color = 1;
        info.grid = 1;
        list->PrintList(info);
      }
      return true;
    default:
      return dialog::CNewDialog::OnCommand(id, code);
  }
}

// The dialog works on copies, so after Cancel t is exactly as before.
bool EditDialog(app::CUmsatz& t, QWidget* parent) {
  CUmsatzEditDlg dlg(parent);
  dlg.Transaction = t;
  dlg.Group = t.GetGroup();
  dlg.Note = t.GetNote();
  if (dlg.DoModal() != wnd::IDOK) return false;
  t.SetFlag(app::kUmsatzFlagNew, 0);
  t.SetGroup(dlg.Group);
  // A note of 100 characters keeps its first 79, one of 10 stays whole.
  t.SetNote(dlg.Note.substr(0, std::min(dlg.Note.size(), kNoteLength)));
  return true;
}

CUmsatzMultiEditDlg::CUmsatzMultiEditDlg(QWidget* parent) : dialog::CNewDialog(IDD_UMSATZ_MULTI_EDIT, parent) {}

bool CUmsatzMultiEditDlg::OnInitDialog() {
  const bool result = dialog::CNewDialog::OnInitDialog();
  UpdateEnabling();
  ShowGroup();
  return result;
}

void CUmsatzMultiEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  controls::DDX_NewCheck(dx, IDC_CHANGE_GROUP, ChangeGroup);
  controls::DDX_NewCheck(dx, IDC_CHANGE_NOTE, ChangeNote);
  wnd::DDX_Text(dx, IDC_NOTE, Note);
}

// Reads the member flags, not the check boxes, so these must be up to date before the call. With
// ChangeGroup 0 and ChangeNote 1 the group window and its button are disabled and the note field
// is enabled.
void CUmsatzMultiEditDlg::UpdateEnabling() {
  if (QWidget* w = GetDlgItem(IDC_GROUP_WND)) w->setEnabled(ChangeGroup != 0);
  if (QWidget* w = GetDlgItem(IDC_CHOOSE_GROUP)) w->setEnabled(ChangeGroup != 0);
  if (QWidget* w = GetDlgItem(IDC_NOTE)) w->setEnabled(ChangeNote != 0);
}

void CUmsatzMultiEditDlg::ShowGroup() { ShowGroupIn(GetDlgItem(IDC_GROUP_WND), groups_, Group); }

bool CUmsatzMultiEditDlg::OnCommand(uint32_t id, int code) {
  if (OnGroupCommand(*this, id, code, Group, groups_)) return true;
  switch (id) {
    case IDC_CHANGE_GROUP:
    case IDC_CHANGE_NOTE:
      // Must come before UpdateEnabling: it brings the new check state into the members, otherwise
      // the controls would lag one click behind.
      UpdateData(true);
      UpdateEnabling();
      return true;
    default:
      return dialog::CNewDialog::OnCommand(id, code);
  }
}

}  // namespace transactions
