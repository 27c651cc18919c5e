// The about box: CMyInfoDlg on template 106 shows one markup text with the
// header picture at its head: the product name, the version, the current
// year with the maker's name and the maker's web address. Modal; OK and
// Escape close it. GUI thread.
#ifndef PENNARO_BOXES_ABOUT_DLG_H_
#define PENNARO_BOXES_ABOUT_DLG_H_

#include <string>

#include "dialog/new_dialog.h"

// String 29011 formatted with the product name (string 57344), the version
// text and the year ("%04d"), followed by string 29015; translated while a
// language is loaded.
std::string AboutText(int year);

class CMyInfoDlg : public dialog::CNewDialog {
 public:
  static constexpr int kTemplate = 106;
  static constexpr int kView = 2000;

  explicit CMyInfoDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
};

#endif  // PENNARO_BOXES_ABOUT_DLG_H_
