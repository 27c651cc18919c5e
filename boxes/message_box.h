// The program's message box: CMyMessageBoxDlg on template IDD_MESSAGE_BOX (a CNewDialog,
// whose conversion makes control IDC_VIEW the markup view) shows a markup text with one of the four message images and one to three
// buttons chosen by a style word of Windows message-box flags, and returns the
// Windows result of the button chosen: 1 OK, 2 Cancel, 6 Yes, 7 No, and 2 also
// for Escape and the close box. "Ja" and "Nein" answer to J and N.
// message_box_layout.h holds the rules.
//
// Texts are Windows-1252 markup; text from outside (a bank's message, a file
// name) must pass through ui::MarkupOutsideText (ui/markup_escape.h) or
// PlainTextAsMarkup before it is put into one.
//
// ShowMessage and ShowMessageText may be called from any thread: from another
// thread (the online worker, while the GUI thread runs the job dialog's modal
// loop) the box runs on the GUI thread and the caller waits for its answer.
// Without an application object the text goes to standard error and the
// answer is the default button's.
#ifndef PENNARO_BOXES_MESSAGE_BOX_H_
#define PENNARO_BOXES_MESSAGE_BOX_H_

#include <array>
#include <string>

#include "boxes/message_box_layout.h"
#include "dialog/new_dialog.h"
#include "res/ids/controls.h"
#include "ui/html_ctrl.h"

class CMyMessageBoxDlg : public dialog::CNewDialog {
 public:
  static constexpr int kImageSize = 32;

  explicit CMyMessageBoxDlg(QWidget* parent = nullptr);

  std::string Text;
  unsigned Style = 0;
  // The results of buttons IDC_BUTTON_FIRST, IDC_BUTTON_SECOND and IDC_BUTTON_THIRD; 0: the button is not used.
  std::array<int, 3> Results = {0, 0, 0};

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;

  void LayoutButtons();
  void GrowToText();

  // The markup view the conversion made of control IDC_VIEW; null before.
  CNewHtmlCtrl* view() const { return GetControl<CNewHtmlCtrl>(IDC_VIEW); }
};

// A text of the string table (an id without a string shows an empty text).
int ShowMessage(int string_id, unsigned style);
int ShowMessageText(const std::string& text, unsigned style);

#endif  // PENNARO_BOXES_MESSAGE_BOX_H_
