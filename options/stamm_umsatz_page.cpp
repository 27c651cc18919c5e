#include "options/stamm_umsatz_page.h"

#include <QApplication>

#include <cstdint>

#include "platform/printf_format.h"
#include "platform/qt/list_boxes.h"
#include "store/number_text.h"
#include "text/lang_string.h"

namespace options {

namespace {

enum : uint32_t {
  kDaysUnit = 149,
  kCurrentMonth = 150,
  kLastDays = 151,
};

constexpr const char* kRowLinesNames[] = {"zweizeilig", "dreizeilig", "vierzeilig"};

}  // namespace

CStammUmsatzPage::CStammUmsatzPage() : dialog::CBgPropertyPage(kTemplate) {}

bool CStammUmsatzPage::OnInitDialog() {
  if (QWidget* combo = GetDlgItem(kRowLinesCombo)) {
    for (const char* name : kRowLinesNames) wnd::AddString(combo, name);
  }
  dialog::CBgPropertyPage::OnInitDialog();
  if (fields_.Attach(GetDlgItem(kFieldList))) {
    for (int i = 0; i < app::kListColumns; ++i)
      fields_.AddString(app::CUserGlobalDaten::GetListColumnTitle(i), Columns[size_t(i)] != 0);
  }
  FillDisplayCombo();
  ShowDaysControls();
  return true;
}

void CStammUmsatzPage::DoDataExchange(wnd::DataExchange& dx) {
  std::string days = platform::FormatPrintf("%d %s", Days, LangText(kDaysUnit).c_str());
  wnd::DDX_Text(dx, kDaysEdit, days);
  if (dx.save()) {
    const int64_t read = store::ParseLeadingInt(days, 0, INT32_MAX, store::Overflow::kClamp);
    if (read > 0) Days = int32_t(read);
  }
  wnd::DDX_CBIndex(dx, kDisplayCombo, DisplayMode);
  wnd::DDX_CBIndex(dx, kRowLinesCombo, RowLinesIndex);
}

void CStammUmsatzPage::FillDisplayCombo() {
  QWidget* combo = GetDlgItem(kDisplayCombo);
  if (!combo) return;
  wnd::ResetContent(combo);
  wnd::InsertString(combo, 0, LangText(kCurrentMonth));
  std::string last_days;
  FormatLangString(&last_days, kLastDays, int(Days));
  wnd::InsertString(combo, 1, last_days);
  UpdateData(false);
}

void CStammUmsatzPage::ShowDaysControls() {
  for (int id : {kDaysEdit, kDaysLabel}) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(DisplayMode == 1);
  }
}

void CStammUmsatzPage::OnDaysLeft() {
  QWidget* focus = QApplication::focusWidget();
  UpdateData(true);
  FillDisplayCombo();
  if (focus) focus->setFocus();
}

bool CStammUmsatzPage::OnCommand(uint32_t id, int code) {
  if (id == uint32_t(kDaysEdit) && code == wnd::EN_KILLFOCUS) {
    OnDaysLeft();
    return true;
  }
  if (id == uint32_t(kDisplayCombo) && code == wnd::CBN_SELCHANGE) {
    UpdateData(true);
    ShowDaysControls();
    return true;
  }
  return dialog::CBgPropertyPage::OnCommand(id, code);
}

void CStammUmsatzPage::OnSheetOK() {
  if (!fields_.HasWindow()) return;
  for (int i = 0; i < app::kListColumns; ++i) Columns[size_t(i)] = fields_.GetCheck(i) ? 1 : 0;
}

}  // namespace options
