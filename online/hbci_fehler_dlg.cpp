#include "online/hbci_fehler_dlg.h"

#include <QApplication>

#include "boxes/shell.h"
#include "hbci/hbci_antwort.h"
#include "hbci/protocol_log.h"
#include "platform/printf_format.h"
#include "wnd/gui_thread.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/html_ctrl.h"
#include "ui/markup_escape.h"

namespace online {

CHbciFehlerDlg::CHbciFehlerDlg(QWidget* parent) : CNewDialog(IDD_HBCI_FEHLER, parent) {}

bool CHbciFehlerDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (auto* view = GetControl<CNewHtmlCtrl>(IDC_VIEW))
    view->SetWindowText(platform::FormatPrintf(text::LangText(IDS_ERROR_TEXT), Message));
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
  if (messages.empty()) return false;
  int64_t code = 0;
  for (char c : messages.front()) {
    if (c < '0' || c > '9' || code >= hbci::kFirstErrorCode) break;
    code = code * 10 + (c - '0');
  }
  return code >= hbci::kFirstErrorCode;
}

std::string HbciErrorMessage(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& line : messages) text += ui::MarkupOutsideText(line) + "<br>";
  return text;
}

bool ShowHbciErrors(const CHbciKonto& record, QWidget* parent) {
  if (!HbciErrorsToShow(record.m_Messages)) return false;
  const std::string message = HbciErrorMessage(record.m_Messages);
  wnd::RunOnGuiThread([&]() -> int64_t {
    CHbciFehlerDlg dlg(parent ? parent : QApplication::activeModalWidget());
    dlg.Message = message;
    return dlg.DoModal();
  });
  return false;
}

}  // namespace online
