// The about box: CMyInfoDlg on template IDD_ABOUT shows one markup text with the
// header picture at its head: the product name, the version, the current
// year with the maker's name and the maker's web address. Modal; OK and
// Escape close it. GUI thread.
#ifndef PENNARO_BOXES_MY_INFO_DLG_H_
#define PENNARO_BOXES_MY_INFO_DLG_H_

#include <string>

#include "dialog/new_dialog.h"

namespace boxes {

// String IDS_ABOUT_STRING formatted with the product name (IDS_APP_TITLE), the version
// text and the year ("%04d"), followed by IDS_UPDATES_STRING; translated while a
// language is loaded.
std::string AboutText(int year);

}  // namespace boxes

class CMyInfoDlg : public dialog::CNewDialog {
 public:
  explicit CMyInfoDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
};

#endif  // PENNARO_BOXES_MY_INFO_DLG_H_
