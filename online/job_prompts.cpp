/*
 * Connects the online driver's prompt interface to the program's own dialogs and message boxes,
 * holding no state between calls.
 */
#include "online/job_prompts.h"

#include "banking/bank_konto.h"
#include "boxes/message_box.h"
#include "online/hbci_fehler_dlg.h"
#include "online/pin_dlg.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace online {

std::string IncompleteAccountText(const banking::CBankKonto& account) {
  std::string text;
  // The name is escaped before it is formatted in, so that characters in it are not read as markup
  // by the message box.
  FormatLangString(&text, IDS_FEHLER_IN_KONTODATEN_IHRE, ui::MarkupOutsideText(account.GetName()));
  return text;
}

// The online:: qualifier selects the free function; without it the name would resolve to this
// member.
bool CJobPrompts::AskPin(const banking::CBankKonto& account, std::string* pin) { return online::AskPin(account, pin); }

void CJobPrompts::ShowIncompleteAccount(const banking::CBankKonto& account) {
  ShowMessageText(IncompleteAccountText(account), wnd::MB_OK);
}

void CJobPrompts::ShowHbciErrors(const CHbciKonto& record) { online::ShowHbciErrors(record); }

}  // namespace online
