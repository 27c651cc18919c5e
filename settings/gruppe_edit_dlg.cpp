/*
 * Fills the combos from the table, moves values between the controls and Values, and keeps OK back
 * until the group has a name and a sub-group has its main group. The combos must be filled before
 * values are loaded, since the exchange selects rows that already exist. A change of type or VAT
 * flag is read into Values at once, and the visible and enabled controls follow from there.
 */
#include "settings/gruppe_edit_dlg.h"

#include <string>

#include "boxes/message_box.h"
#include "controls/bitmap_combo.h"
#include "controls/check_box.h"
#include "wnd/list_boxes.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/dialog_ddx.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace settings {

namespace {

constexpr int kSymbolCount = 85;
constexpr int kNoIcon = 255;
constexpr int kMaxName = 39;
constexpr const char* kTypeNames[] = {"Einnahmen", "Ausgaben", "Umbuchung", "Untergruppe von:"};

void AddIconItem(QWidget* box, const std::string& text, int icon, uint32_t value) {
  // In a sorted combo the new row need not be the last, so the data goes to the index AddString
  // returns.
  const int at = wnd::AddString(box, text);
  if (at >= 0) wnd::SetItemData(box, at, intptr_t(controls::MakeItemData(value, icon)));
}

int IconOf(int32_t symbol) { return symbol >= 0 && symbol < kSymbolCount ? int(symbol) : kNoIcon; }

}  // namespace

CGruppeEditDlg::CGruppeEditDlg(QWidget* parent) : CNewDialog(IDD_GRUPPE_EDIT, parent) {}

void CGruppeEditDlg::FillCombos() {
  if (QWidget* symbols = GetDlgItem(IDC_SYMBOL)) {
    wnd::ResetContent(symbols);
    AddIconItem(symbols, text::LangText(IDS_NO_SYMBOL_TEXT), kNoIcon, 0);
    const std::string word = text::LangText(IDS_SYMBOL_TEXT);
    for (int n = 0; n < kSymbolCount; ++n) AddIconItem(symbols, word + " " + std::to_string(n + 1), n, uint32_t(n));
  }
  if (QWidget* types = GetDlgItem(IDC_TYPE)) {
    wnd::ResetContent(types);
    for (const char* name : kTypeNames) wnd::AddString(types, name);
  }
  QWidget* parents = GetDlgItem(IDC_PARENT);
  if (parents && Table) {
    wnd::ResetContent(parents);
    for (int s = 0; s < app::kGroupSlots; ++s) {
      // Without the edited slot no group can become its own parent, and without sub-groups the
      // nesting stays one level deep.
      if (s == Slot || !Table->IsUsed(s) || Table->GetParent(s) >= 0) continue;
      AddIconItem(parents, ui::MarkupOutsideText(Table->GetName(s)), IconOf(Table->GetSymbol(s)), uint32_t(s));
    }
  }
}

bool CGruppeEditDlg::OnInitDialog() {
  FillCombos();
  CNewDialog::OnInitDialog();
  UpdateControls();
  return true;
}

void CGruppeEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_GRUPPE_EDIT_NAME, Values.name);
  wnd::DDX_LimitText(dx, IDC_GRUPPE_EDIT_NAME, kMaxName);
  // Row 0 means no symbol, so symbol 12 is row 13 and -1 is row 0; saving takes the one off again.
  int symbol_index = Values.symbol >= 0 ? Values.symbol + 1 : 0;
  wnd::DDX_CBIndex(dx, IDC_SYMBOL, symbol_index);
  if (dx.save()) Values.symbol = symbol_index > 0 ? symbol_index - 1 : -1;
  wnd::DDX_CBIndex(dx, IDC_TYPE, Values.type);
  controls::DDX_NewCheck(dx, IDC_VAT_FLAG, Values.vat_flag);
  ui::DDX_Amount(dx, IDC_VAT_RATE, Values.vat_rate, "%");
  // The main group by its slot; none selected is -1 (slot 0 is a group).
  if (QWidget* parents = GetDlgItem(IDC_PARENT)) {
    if (dx.save()) {
      const int sel = wnd::GetCurSel(parents);
      Values.parent = sel >= 0 ? int32_t(controls::ItemDataValue(uint32_t(wnd::GetItemData(parents, sel)))) : -1;
    } else {
      int sel = -1;
      // Without a parent, or with one that is not in the list, sel stays -1 and no row is
      // selected.
      for (int i = 0; i < wnd::GetCount(parents) && Values.parent >= 0; ++i) {
        if (controls::ItemDataValue(uint32_t(wnd::GetItemData(parents, i))) == uint32_t(Values.parent)) sel = i;
      }
      wnd::SetCurSel(parents, sel);
    }
  }
}

void CGruppeEditDlg::UpdateControls() {
  if (QWidget* rate = GetDlgItem(IDC_VAT_RATE)) rate->setEnabled(Values.vat_flag != 0);
  if (QWidget* parents = GetDlgItem(IDC_PARENT)) parents->setVisible(Values.type == kSubGroupType);
}

bool CGruppeEditDlg::OnCommand(uint32_t id, int code) {
  if ((id == IDC_TYPE && code == wnd::CBN_SELCHANGE) || (id == IDC_VAT_FLAG && code == wnd::BN_CLICKED)) {
    UpdateData(true);
    UpdateControls();
    return true;
  }
  if (id == IDC_VAT_RATE && code == wnd::EN_KILLFOCUS) {
    // Loading the value just read shows it in the field's own format: "7,5" becomes "7.50 %".
    if (UpdateData(true)) UpdateData(false);
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CGruppeEditDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The table drops a group without a name, and with a main group its
  // sub-groups would fall out of every list.
  if (Values.name.find_first_not_of(';') == std::string::npos) {
    GotoDlgCtrl(GetDlgItem(IDC_GRUPPE_EDIT_NAME));
    return;
  }
  // The exchange reads the main-group combo even while it is hidden, so a main group's leftover
  // parent is cleared here.
  if (Values.type != kSubGroupType) {
    Values.parent = -1;
  } else if (Values.parent < 0) {
    ShowMessage(IDS_NO_PARENT_TEXT, 0);
    GotoDlgCtrl(GetDlgItem(IDC_PARENT));
    return;
  }
  EndDialog(wnd::IDOK);
}

}  // namespace settings
