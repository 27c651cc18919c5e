/*
 * Edits one rule through a copy, Rule, that the controls are loaded from and saved to in
 * DoDataExchange. The enabling of fields and the group display are derived from Rule and not from
 * the controls, so Rule has to be brought up to date before UpdateEnabling or ShowGroup runs. The
 * group is the one value outside the exchange: its button writes it straight into Rule. EditDialog
 * hands the copy back to the caller after OK.
 */
#include "settings/regel_edit_dlg.h"

#include <string>

#include "controls/check_box.h"
#include "wnd/list_boxes.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/account_combo.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/rule_header.h"
#include "store/amount.h"
#include "text/lang_string.h"
#include "ui/dialog_ddx.h"
#include "ui/markup_escape.h"
#include "ui/text_wnd.h"
#include "wnd/win.h"

namespace settings {

namespace {

// Longest text, in characters, that the name and term fields accept.
constexpr int kMaxText = 39;
// The position in the array is the value stored with SetTyp, so the order must not change: 2 means
// expenses only. The entries are single-byte text, \xFC being the u umlaut.
constexpr const char* kDirections[] = {"Gilt f\xFCr Einnahmen und Ausgaben", "Gilt nur bei Einnahmen",
                                       "Gilt nur bei Ausgaben"};
// The index is the value of GetBothTerms: 0 joins the terms with "oder", 1 with "und".
constexpr const char* kJoins[] = {"oder", "und"};

// The exchange of a flag or text of the rule through its getter and setter.
template <typename Get, typename Set>
void CheckField(wnd::DataExchange& dx, int id, Get get, Set set) {
  // The getter runs in both directions, so value starts as the rule's own; the setter runs just
  // when saving, and loading leaves the rule unchanged.
  int value = get();
  controls::DDX_NewCheck(dx, id, value);
  if (dx.save()) set(value);
}

template <typename Get, typename Set>
void TextField(wnd::DataExchange& dx, int id, Get get, Set set) {
  std::string value = get();
  wnd::DDX_Text(dx, id, value);
  wnd::DDX_LimitText(dx, id, kMaxText);
  if (dx.save()) set(value);
}

template <typename Get, typename Set>
void AmountField(wnd::DataExchange& dx, int id, Get get, Set set) {
  int32_t cents = get();
  ui::DDX_Amount(dx, id, cents, store::CurrencyText());
  if (dx.save()) set(cents);
}

}  // namespace

CRegelEditDlg::CRegelEditDlg(QWidget* parent) : CNewDialog(IDD_REGEL_EDIT, parent) {}

bool CRegelEditDlg::OnInitDialog() {
  // The combos get their entries before the base class call, because an exchange can select an
  // entry only once it exists.
  FillAllAccountsCombo(GetDlgItem(IDC_REGEL_EDIT_ACCOUNT));
  for (const char* text : kDirections) wnd::AddString(GetDlgItem(IDC_DIRECTION), text);
  for (const char* text : kJoins) wnd::AddString(GetDlgItem(IDC_BOTH_TERMS), text);
  CNewDialog::OnInitDialog();
  ShowRuleHeader(*this, IDS_HEADER_TEXT);
  UpdateEnabling();
  ShowGroup();
  return true;
}

void CRegelEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  app::CRegel& r = Rule;
  TextField(dx, IDC_REGEL_EDIT_NAME, [&] { return r.GetName(); }, [&](const std::string& v) { r.SetName(v); });
  if (QWidget* accounts = GetDlgItem(IDC_REGEL_EDIT_ACCOUNT)) {
    if (dx.save()) {
      const int sel = wnd::GetCurSel(accounts);
      // With nothing selected the stored number stays. This is how a rule keeps an account that is
      // no longer in the combo.
      if (sel >= 0) r.SetExtern(int32_t(wnd::GetItemData(accounts, sel)));
    } else {
      int sel = -1;
      // Stops at the first entry whose number matches; without a match sel stays -1 and the combo
      // shows no selection.
      for (int i = 0; i < wnd::GetCount(accounts) && sel < 0; ++i) {
        if (wnd::GetItemData(accounts, i) == r.GetExtern()) sel = i;
      }
      wnd::SetCurSel(accounts, sel);
    }
  }
  int direction = r.GetTyp();
  wnd::DDX_CBIndex(dx, IDC_DIRECTION, direction);
  // An index of -1 means no selection and must not overwrite the stored direction.
  if (dx.save() && direction >= 0) r.SetTyp(direction);
  CheckField(dx, IDC_EXACT_ON, [&] { return r.GetExactOn(); }, [&](int v) { r.SetExactOn(v); });
  AmountField(dx, IDC_EXACT, [&] { return r.GetExact(); }, [&](int32_t v) { r.SetExact(v); });
  CheckField(dx, IDC_MINIMUM_ON, [&] { return r.GetMinimumOn(); }, [&](int v) { r.SetMinimumOn(v); });
  AmountField(dx, IDC_MINIMUM, [&] { return r.GetMinimum(); }, [&](int32_t v) { r.SetMinimum(v); });
  CheckField(dx, IDC_MAXIMUM_ON, [&] { return r.GetMaximumOn(); }, [&](int v) { r.SetMaximumOn(v); });
  AmountField(dx, IDC_MAXIMUM, [&] { return r.GetMaximum(); }, [&](int32_t v) { r.SetMaximum(v); });
  CheckField(dx, IDC_NAME_TERM_ON, [&] { return r.GetNameTermOn(); }, [&](int v) { r.SetNameTermOn(v); });
  TextField(dx, IDC_NAME_TERM, [&] { return r.GetNameTerm(); }, [&](const std::string& v) { r.SetNameTerm(v); });
  CheckField(dx, IDC_TEXT_TERMS_ON, [&] { return r.GetTextTermsOn(); }, [&](int v) { r.SetTextTermsOn(v); });
  TextField(dx, IDC_TERM1, [&] { return r.GetTerm1(); }, [&](const std::string& v) { r.SetTerm1(v); });
  int both = r.GetBothTerms();
  wnd::DDX_CBIndex(dx, IDC_BOTH_TERMS, both);
  if (dx.save() && both >= 0) r.SetBothTerms(both);
  TextField(dx, IDC_TERM2, [&] { return r.GetTerm2(); }, [&](const std::string& v) { r.SetTerm2(v); });
}

// Reads the flags from Rule, so a click on a check box needs UpdateData(true) first. Disabling a
// field doesn't clear its value: an amount of 65000 survives its condition being switched off.
void CRegelEditDlg::UpdateEnabling() {
  auto enable = [this](int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
  };
  enable(IDC_EXACT, Rule.GetExactOn());
  enable(IDC_MINIMUM, Rule.GetMinimumOn());
  enable(IDC_MAXIMUM, Rule.GetMaximumOn());
  enable(IDC_NAME_TERM, Rule.GetNameTermOn());
  for (int id : {IDC_TERM1, IDC_BOTH_TERMS, IDC_TERM2}) enable(id, Rule.GetTextTermsOn());
}

void CRegelEditDlg::ShowGroup() {
  auto* text = GetControl<CTextWnd>(IDC_GRUPPE_BUTTON);
  if (!text) return;
  const int group = Rule.GetGroup();
  if (group < 0) {
    text->SetIcon(-1);
    text->SetText(text::LangText(IDS_NO_GROUP_TEXT));
  } else {
    text->SetIcon(Table.GetSymbol(group));
    text->SetText(ui::MarkupOutsideText(Table.GetName(group)));
  }
}

bool CRegelEditDlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case IDC_EXACT_ON:
    case IDC_MINIMUM_ON:
    case IDC_MAXIMUM_ON:
    case IDC_TEXT_TERMS_ON:
    case IDC_NAME_TERM_ON:
      if (code != wnd::BN_CLICKED) break;
      // Saves all fields, not just the clicked box, into Rule; UpdateEnabling then sees the new
      // flag.
      UpdateData(true);
      UpdateEnabling();
      return true;
    case IDC_EXACT:
    case IDC_MINIMUM:
    case IDC_MAXIMUM:
      if (code != wnd::EN_KILLFOCUS) break;
      // The round trip rewrites the amount in its normal form. Because the save covers every
      // field, the reload doesn't lose what was typed elsewhere, and it is skipped when the save
      // fails.
      if (UpdateData(true)) UpdateData(false);
      return true;
    case IDC_GROUP_BUTTON:
      if (code != wnd::BN_CLICKED) break;
      // ChooseGroup returns the current group after Cancel, so the assignment is harmless then.
      // The table is reloaded in either case, as the categories can be changed from within that
      // dialog even if it is cancelled afterwards.
      Rule.SetGroup(ChooseGroup(widget(), Rule.GetGroup(), true));
      Table.Load();
      ShowGroup();
      return true;
    default:
      break;
  }
  return CNewDialog::OnCommand(id, code);
}

// Writes to rule only after OK; on false the caller's object is untouched.
bool EditDialog(app::CRegel& rule, QWidget* parent) {
  CRegelEditDlg dlg(parent);
  dlg.Rule = rule;
  if (dlg.DoModal() != wnd::IDOK) return false;
  rule = dlg.Rule;
  return true;
}

}  // namespace settings
