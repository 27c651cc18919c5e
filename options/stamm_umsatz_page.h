// CStammUmsatzPage, page IDD_STAMM_UMSATZ_PAGE "Umsatzanzeige" of the basic
// settings: which of the transaction-list fields are shown (check list
// IDC_FIELD_LIST, the titles of app::kUmsatzColumns), the list's period (combo
// IDC_DISPLAY_COMBO: 0 the current month,
// 1 the last N days), N (edit IDC_DAYS_EDIT as "N Tag(e)", shown with its
// label IDC_DAYS_LABEL only for mode 1) and the lines of a row (combo
// IDC_ROW_LINES_COMBO index: 0 two, 1 three, 2 four). The second period item
// names the days and follows the edit when it is left.
// A text without a leading positive number keeps the days as they were.
// ReadOnly (settings that could not be read) shows the fields disabled.
// GUI thread only.
#ifndef PENNARO_OPTIONS_STAMM_UMSATZ_PAGE_H_
#define PENNARO_OPTIONS_STAMM_UMSATZ_PAGE_H_

#include <array>
#include <cstdint>

#include "app/user_global_daten.h"
#include "controls/check_list_box.h"
#include "dialog/property_page.h"

namespace options {

class CStammUmsatzPage : public dialog::CBgPropertyPage {
 public:
  CStammUmsatzPage();
  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnCommand(uint32_t id, int code) override;
  void OnSheetOK() override;

  // The two period items, the second with the days; then the fields shown.
  void FillDisplayCombo();

  std::array<int32_t, app::kListColumns> Columns{};
  int32_t Days = 30;
  int DisplayMode = 0;
  int RowLinesIndex = 0;
  bool ReadOnly = false;

 private:
  void ShowDaysControls();
  void OnDaysLeft();
  controls::CCheckListBox fields_;
};

}  // namespace options

#endif  // PENNARO_OPTIONS_STAMM_UMSATZ_PAGE_H_
