// The bank's messages after a failed online exchange, or after a fetch that
// read a statement which does not add up or could not be read whole.
// CHbciFehlerDlg on
// IDD_HBCI_FEHLER shows a prepared message text in its markup view IDC_VIEW
// (the frame text FrameText around it); for the client's notice of a
// statement that does not add up it takes the notice's caption and head line
// in place of the template's error ones. The program's own lines (codes from
// 10001) show their text without the code, the bank's lines as they came. "&Protokoll anzeigen" (IDC_SHOW_PROTOCOL)
// opens the protocol log with the desktop's program for text and leaves the
// dialog open; OK closes it, and so does Return at first (the focus starts on
// OK). A text longer than the view scrolls by wheel and scroll bar, and by
// keys once Tab has taken the focus to the view. GUI thread.
//
// ShowHbciErrors is what the online driver calls, from any thread (the job's
// worker waits until the user closed the dialog): it shows the dialog only
// when the connection record's first message line carries a code of 9000 or
// more, and then every line. It always returns false, for the driver's
// failure path.
#ifndef PENNARO_ONLINE_HBCI_FEHLER_DLG_H_
#define PENNARO_ONLINE_HBCI_FEHLER_DLG_H_

#include <string>
#include <vector>

#include "dialog/new_dialog.h"
#include "hbci/hbci_konto.h"
#include "res/ids/strings.h"

namespace online {

class CHbciFehlerDlg : public dialog::CNewDialog {
 public:
  explicit CHbciFehlerDlg(QWidget* parent = nullptr);

  // Markup: the bank's lines, escaped, each followed by "<br>".
  std::string Message;
  // The string with "%s" for Message, from HbciMessageFrameText.
  int FrameText = IDS_ERROR_TEXT;

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  void OnShowProtocol();
};

// Whether these message lines ("code,text") call for the dialog: the first
// line's leading number is 9000 or more.
bool HbciErrorsToShow(const std::vector<std::string>& messages);
// The frame text for these lines: IDS_STATEMENT_NOTICE_TEXT when the first
// line is one of the client's statement notices (10006 to 10010: the job
// itself went through), else IDS_ERROR_TEXT.
int HbciMessageFrameText(const std::vector<std::string>& messages);
// Every line through ui::MarkupOutsideText, each followed by "<br>"; the
// program's own lines without their code and comma.
std::string HbciErrorMessage(const std::vector<std::string>& messages);

bool ShowHbciErrors(const CHbciKonto& record, QWidget* parent = nullptr);

}  // namespace online

#endif  // PENNARO_ONLINE_HBCI_FEHLER_DLG_H_
