// CFarbenDlg, dialog IDD_FARBEN "Farben": the choice of one of the four colour
// schemes in combo IDC_FARBEN_COMBO, whose items are the schemes 0 to 3 in this order
// (the combo sorts them, and the names sort the same way). The scheme number is
// exchanged with the combo's selection index. ChangeColorSet is what the
// options view runs: after OK the number is stored, the user is told that the
// program now ends to restart with it, and the main window is asked to close.
// GUI thread only.
#ifndef PENNARO_PROGRAM_FARBEN_DLG_H_
#define PENNARO_PROGRAM_FARBEN_DLG_H_

#include <cstdint>

#include "dialog/new_dialog.h"

namespace program {

class CFarbenDlg : public dialog::CNewDialog {
 public:
  explicit CFarbenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;

  int Scheme = 0;
};

// Runs the dialog with the current scheme; after OK stores the choice (also
// when it is the current one), shows text IDS_RESTART_TEXT and posts a close to main_window.
// False after Cancel, and after a choice that could not be stored (the
// file-error box names the profile): nothing changes, the program goes on.
bool ChangeColorSet(QWidget* parent, QWidget* main_window);

}  // namespace program

#endif  // PENNARO_PROGRAM_FARBEN_DLG_H_
