// The language dialog: CMySpracheDlg on template IDD_LANGUAGE offers the languages
// whose Available entry is set (German always) with their flags, and the five
// date formats, each shown with today's date. The language combo keeps
// language * 256 + flag as item data. Modal; OK ends only after a good
// exchange. GUI thread.
#ifndef PENNARO_BOXES_MY_SPRACHE_DLG_H_
#define PENNARO_BOXES_MY_SPRACHE_DLG_H_

#include <array>
#include <string>

#include "dialog/new_dialog.h"

namespace boxes {

// Text IDS_DD_MM_YYYY + code with "dd", "mm" and "yyyy" replaced by the day, month
// ("%02d") and year ("%04d"), then " (" + the pattern + ")".
std::string DateFormatChoiceText(int code, int day, int month, int year);

}  // namespace boxes

class CMySpracheDlg : public dialog::CNewDialog {
 public:
  explicit CMySpracheDlg(QWidget* parent = nullptr);

  std::array<bool, 6> Available = {true, true, true, true, true, true};
  int Language = 0;
  int DateFormat = 0;

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
};

#endif  // PENNARO_BOXES_MY_SPRACHE_DLG_H_
