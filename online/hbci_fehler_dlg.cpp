#include "online/hbci_fehler_dlg.h"

#include <algorithm>

#include "boxes/shell.h"
#include "hbci/hbci_antwort.h"
#include "hbci/protocol_log.h"
#include "hbci/statement_notice.h"
#include "platform/printf_format.h"
#include "wnd/gui_thread.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/html_ctrl.h"
#include "ui/markup_escape.h"
#include "ui/text_wnd.h"

namespace online {
namespace {

// The leading number of a "code,text" line; 0 without one. Held below a
// bound a code never reaches, so that a long run of digits cannot overflow.
int64_t LeadingCode(const std::string& line) {
  constexpr int64_t kBound = 1'000'000'000;
  int64_t code = 0;
  for (char c : line) {
    if (c < '0' || c > '9') break;
    code = std::min(kBound, code * 10 + (c - '0'));
  }
  return code;
}

// The text of one of the program's own lines (five digits from
// hbci::kFirstOwnCode, a comma), which the user reads without its code; a
// bank's line as it came.
std::string_view ShownText(const std::string& line) {
  constexpr size_t kOwnDigits = 5;
  const bool own = line.find_first_not_of("0123456789") == kOwnDigits && line[kOwnDigits] == ',' &&
                   LeadingCode(line) >= hbci::kFirstOwnCode;
  return own ? std::string_view(line).substr(kOwnDigits + 1) : std::string_view(line);
}

}  // namespace

CHbciFehlerDlg::CHbciFehlerDlg(QWidget* parent) : CNewDialog(IDD_HBCI_FEHLER, parent) {}

bool CHbciFehlerDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (auto* view = GetControl<CNewHtmlCtrl>(IDC_VIEW))
    view->SetWindowText(platform::FormatPrintf(text::LangText(FrameText), Message));
  // The job went through: neither the caption nor the head line says error.
  if (FrameText == IDS_STATEMENT_NOTICE_TEXT) {
    SetWindowText(text::LangText(IDS_STATEMENT_NOTICE_CAPTION));
    if (auto* head = GetControl<CNewTextCtrl>(IDC_HBCI_FEHLER_HEADING))
      head->SetWindowText(text::LangText(IDS_STATEMENT_NOTICE_HEAD));
  }
  // Return closes the dialog; it must not open the protocol.
  GotoDlgCtrl(GetDlgItem(wnd::IDOK));
  return false;
}

bool CHbciFehlerDlg::OnCommand(uint32_t id, int code) {
  if (id == uint32_t(IDC_SHOW_PROTOCOL) && code == wnd::BN_CLICKED) {
    OnShowProtocol();
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CHbciFehlerDlg::OnShowProtocol() { OpenWithNotepad(hbci::ProtocolPath()); }

bool HbciErrorsToShow(const std::vector<std::string>& messages) {
  return !messages.empty() && LeadingCode(messages.front()) >= hbci::kFirstErrorCode;
}

int HbciMessageFrameText(const std::vector<std::string>& messages) {
  const bool notice = !messages.empty() && hbci::IsStatementNotice(messages.front());
  return notice ? IDS_STATEMENT_NOTICE_TEXT : IDS_ERROR_TEXT;
}

std::string HbciErrorMessage(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& line : messages) text += ui::MarkupOutsideText(ShownText(line)) + "<br>";
  return text;
}

bool ShowHbciErrors(const CHbciKonto& record, QWidget* parent) {
  if (!HbciErrorsToShow(record.m_Messages)) return false;
  const std::string message = HbciErrorMessage(record.m_Messages);
  wnd::RunOnGuiThread([&]() -> int64_t {
    CHbciFehlerDlg dlg(parent);
    dlg.Message = message;
    dlg.FrameText = HbciMessageFrameText(record.m_Messages);
    return dlg.DoModal();
  });
  return false;
}

}  // namespace online
