#include "settings/regel_edit_dlg.h"

#include <string>

#include "controls/check_box.h"
#include "platform/qt/list_boxes.h"
#include "platform/win_constants.h"
#include "settings/account_combo.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/rule_header.h"
#include "store/amount.h"
#include "text/lang_string.h"
#include "ui/dialog_ddx.h"
#include "ui/markup_escape.h"
#include "ui/text_box.h"

namespace settings {

namespace {

constexpr int kHeaderText = 152;
constexpr int kNoGroupText = 204;
constexpr int kMaxText = 39;
constexpr const char* kDirections[] = {"Gilt f\xFCr Einnahmen und Ausgaben", "Gilt nur bei Einnahmen",
                                       "Gilt nur bei Ausgaben"};
constexpr const char* kJoins[] = {"oder", "und"};

// The exchange of a flag or text of the rule through its getter and setter.
template <typename Get, typename Set>
void CheckField(wnd::DataExchange& dx, int id, Get get, Set set) {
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

CRegelEditDlg::CRegelEditDlg(QWidget* parent) : CNewDialog(kTemplate, parent) {}

bool CRegelEditDlg::OnInitDialog() {
  FillAllAccountsCombo(GetDlgItem(kAccount));
  for (const char* text : kDirections) wnd::AddString(GetDlgItem(kDirection), text);
  for (const char* text : kJoins) wnd::AddString(GetDlgItem(kBothTerms), text);
  CNewDialog::OnInitDialog();
  ShowRuleHeader(*this, kHeaderText);
  UpdateEnabling();
  ShowGroup();
  return true;
}

void CRegelEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  app::CRegel& r = Rule;
  TextField(dx, kName, [&] { return r.GetName(); }, [&](const std::string& v) { r.SetName(v); });
  if (QWidget* accounts = GetDlgItem(kAccount)) {
    if (dx.save()) {
      const int sel = wnd::GetCurSel(accounts);
      if (sel >= 0) r.SetExtern(int32_t(wnd::GetItemData(accounts, sel)));
    } else {
      int sel = -1;
      for (int i = 0; i < wnd::GetCount(accounts) && sel < 0; ++i) {
        if (wnd::GetItemData(accounts, i) == r.GetExtern()) sel = i;
      }
      wnd::SetCurSel(accounts, sel);
    }
  }
  int direction = r.GetTyp();
  wnd::DDX_CBIndex(dx, kDirection, direction);
  if (dx.save() && direction >= 0) r.SetTyp(direction);
  CheckField(dx, kExactOn, [&] { return r.GetExactOn(); }, [&](int v) { r.SetExactOn(v); });
  AmountField(dx, kExact, [&] { return r.GetExact(); }, [&](int32_t v) { r.SetExact(v); });
  CheckField(dx, kMinimumOn, [&] { return r.GetMinimumOn(); }, [&](int v) { r.SetMinimumOn(v); });
  AmountField(dx, kMinimum, [&] { return r.GetMinimum(); }, [&](int32_t v) { r.SetMinimum(v); });
  CheckField(dx, kMaximumOn, [&] { return r.GetMaximumOn(); }, [&](int v) { r.SetMaximumOn(v); });
  AmountField(dx, kMaximum, [&] { return r.GetMaximum(); }, [&](int32_t v) { r.SetMaximum(v); });
  CheckField(dx, kNameTermOn, [&] { return r.GetNameTermOn(); }, [&](int v) { r.SetNameTermOn(v); });
  TextField(dx, kNameTerm, [&] { return r.GetNameTerm(); }, [&](const std::string& v) { r.SetNameTerm(v); });
  CheckField(dx, kTextTermsOn, [&] { return r.GetTextTermsOn(); }, [&](int v) { r.SetTextTermsOn(v); });
  TextField(dx, kTerm1, [&] { return r.GetTerm1(); }, [&](const std::string& v) { r.SetTerm1(v); });
  int both = r.GetBothTerms();
  wnd::DDX_CBIndex(dx, kBothTerms, both);
  if (dx.save() && both >= 0) r.SetBothTerms(both);
  TextField(dx, kTerm2, [&] { return r.GetTerm2(); }, [&](const std::string& v) { r.SetTerm2(v); });
}

void CRegelEditDlg::UpdateEnabling() {
  auto enable = [this](int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
  };
  enable(kExact, Rule.GetExactOn());
  enable(kMinimum, Rule.GetMinimumOn());
  enable(kMaximum, Rule.GetMaximumOn());
  enable(kNameTerm, Rule.GetNameTermOn());
  for (int id : {kTerm1, kBothTerms, kTerm2}) enable(id, Rule.GetTextTermsOn());
}

void CRegelEditDlg::ShowGroup() {
  auto* text = GetControl<CTextWnd>(kGroupText);
  if (!text) return;
  const int group = Rule.GetGroup();
  if (group < 0) {
    text->SetIcon(-1);
    text->SetText(LangText(kNoGroupText));
  } else {
    text->SetIcon(Table.GetSymbol(group));
    text->SetText(MarkupOutsideText(Table.GetName(group)));
  }
}

bool CRegelEditDlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case kExactOn:
    case kMinimumOn:
    case kMaximumOn:
    case kTextTermsOn:
    case kNameTermOn:
      if (code != wnd::BN_CLICKED) break;
      UpdateData(true);
      UpdateEnabling();
      return true;
    case kExact:
    case kMinimum:
    case kMaximum:
      if (code != wnd::EN_KILLFOCUS) break;
      if (UpdateData(true)) UpdateData(false);
      return true;
    case kGroupButton:
      if (code != wnd::BN_CLICKED) break;
      Rule.SetGroup(ChooseGroup(widget(), Rule.GetGroup(), true));
      Table.Load();
      ShowGroup();
      return true;
    default:
      break;
  }
  return CNewDialog::OnCommand(id, code);
}

bool EditDialog(app::CRegel& rule, QWidget* parent) {
  CRegelEditDlg dlg(parent);
  dlg.Rule = rule;
  if (dlg.DoModal() != wnd::IDOK) return false;
  rule = dlg.Rule;
  return true;
}

}  // namespace settings
