// COptionDlg is main view type 7, the options: template IDD_OPTION, menu IDR_OPTION, tool
// bar IDR_OPTION (back, manual, about) with bitmap IDB_OPTION_TOOLBAR, side-bar menu IDR_SIDEBAR. Its
// header picture IDB_OPTION_HEADER shows the title band in the scheme's head colour. Its
// list IDC_LIST shows the settings commands as large icons (64 x 48 of bitmap IDB_OPTION_ICONS,
// text below, arranged from the top); a click posts the row's command to the
// view. The same commands stand in menu IDR_OPTION. Commands whose dialog is not
// there yet (the report list, the payees) are disabled. GUI thread only.
#ifndef PENNARO_OPTIONS_OPTION_DLG_H_
#define PENNARO_OPTIONS_OPTION_DLG_H_

#include <cstdint>

#include "frame/main_child_dlg.h"
#include "lists/new_list_ctrl3.h"

namespace options {

class COptionDlg : public frame::CMainChildDlg {
 public:
  COptionDlg();

  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;

  // A row of the list: the text after the first "\n" of the command's string
  // (the whole string when there is none or nothing follows it).
  void AddCommand(uint32_t command, int image);
  // Posts the command of the first selected row to the view.
  void OnClickList();

  lists::CNewListCtrl3& list() { return list_; }

 private:
  lists::CNewListCtrl3 list_;
};

// The row text of a command string.
std::string CommandRowText(const std::string& command_string);

}  // namespace options

#endif  // PENNARO_OPTIONS_OPTION_DLG_H_
