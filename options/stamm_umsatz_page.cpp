/*
 * Moves the transaction list's display settings between public members and the page's controls.
 * The combos and the days edit go through DoDataExchange in both directions, whereas the check
 * list is filled in OnInitDialog and read back in OnSheetOK. While the page is open, OnCommand
 * first saves the controls to the members and then refreshes what depends on them.
 */
#include "options/stamm_umsatz_page.h"

#include <QApplication>

#include <cstdint>

#include "platform/printf_format.h"
#include "wnd/list_boxes.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/number_text.h"
#include "text/lang_string.h"

namespace options {

namespace {

constexpr const char* kRowLinesNames[] = {"zweizeilig", "dreizeilig", "vierzeilig"};

}  // namespace

CStammUmsatzPage::CStammUmsatzPage() : dialog::CBgPropertyPage(IDD_STAMM_UMSATZ_PAGE) {}

bool CStammUmsatzPage::OnInitDialog() {
  if (QWidget* combo = GetDlgItem(IDC_ROW_LINES_COMBO)) {
    for (const char* name : kRowLinesNames) wnd::AddString(combo, name);
  }
  dialog::CBgPropertyPage::OnInitDialog();
  if (fields_.Attach(GetDlgItem(IDC_FIELD_LIST))) {
    for (int i = 0; i < app::kListColumns; ++i)
      fields_.AddString(app::CUserGlobalDaten::GetListColumnTitle(i), Columns[size_t(i)] != 0);
  }
  FillDisplayCombo();
  ShowDaysControls();
  if (ReadOnly) {
    for (int id : {IDC_FIELD_LIST, IDC_DISPLAY_COMBO, IDC_DAYS_EDIT, IDC_ROW_LINES_COMBO}) {
      if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
    }
  }
  return true;
}

void CStammUmsatzPage::DoDataExchange(wnd::DataExchange& dx) {
  std::string days = platform::FormatPrintf("%d %s", Days, text::LangText(IDS_TAG).c_str());
  wnd::DDX_Text(dx, IDC_DAYS_EDIT, days);
  if (dx.save()) {
    // "45 Tag(e)" reads as 45, the unit being ignored; larger numbers are clamped to INT32_MAX, so
    // the cast below cannot overflow.
    const int64_t read = store::ParseLeadingInt(days, 0, INT32_MAX, store::Overflow::kClamp);
    if (read > 0) Days = int32_t(read);
  }
  wnd::DDX_CBIndex(dx, IDC_DISPLAY_COMBO, DisplayMode);
  wnd::DDX_CBIndex(dx, IDC_ROW_LINES_COMBO, RowLinesIndex);
}

void CStammUmsatzPage::FillDisplayCombo() {
  QWidget* combo = GetDlgItem(IDC_DISPLAY_COMBO);
  if (!combo) return;
  wnd::ResetContent(combo);
  wnd::InsertString(combo, 0, text::LangText(IDS_AKTUELLEN_MONAT_ANZEIGEN));
  std::string last_days;
  FormatLangString(&last_days, IDS_DIE_LETZTEN_TAG_ANZEIGEN, int(Days));
  wnd::InsertString(combo, 1, last_days);
  // Emptying the combo lost its selection, so it is set again from DisplayMode. The days edit is
  // rewritten too: with Days at 30, a typed "abc" turns back into 30 and the unit.
  UpdateData(false);
}

void CStammUmsatzPage::ShowDaysControls() {
  for (int id : {IDC_DAYS_EDIT, IDC_DAYS_LABEL}) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(DisplayMode == 1);
  }
}

void CStammUmsatzPage::OnDaysLeft() {
  QWidget* focus = QApplication::focusWidget();
  // Must come before the refill, which writes the members to the controls and would overwrite the
  // typed days.
  UpdateData(true);
  FillDisplayCombo();
  if (focus) focus->setFocus();
}

bool CStammUmsatzPage::OnCommand(uint32_t id, int code) {
  if (id == uint32_t(IDC_DAYS_EDIT) && code == wnd::EN_KILLFOCUS) {
    OnDaysLeft();
    return true;
  }
  if (id == uint32_t(IDC_DISPLAY_COMBO) && code == wnd::CBN_SELCHANGE) {
    UpdateData(true);
    ShowDaysControls();
    return true;
  }
  return dialog::CBgPropertyPage::OnCommand(id, code);
}

void CStammUmsatzPage::OnSheetOK() {
  // The list is attached only in OnInitDialog, so a page never initialised keeps its Columns.
  if (!fields_.HasWindow()) return;
  for (int i = 0; i < app::kListColumns; ++i) Columns[size_t(i)] = fields_.GetCheck(i) ? 1 : 0;
}

}  // namespace options
