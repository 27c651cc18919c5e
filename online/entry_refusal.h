// How the PIN, PIN-change and TAN-list dialogs turn an entry down: the check's
// text in the message box (OK only), then the focus on the control to mend,
// so the dialog stays open. GUI thread.
#ifndef PENNARO_ONLINE_ENTRY_REFUSAL_H_
#define PENNARO_ONLINE_ENTRY_REFUSAL_H_

#include "online/pin_rules.h"
#include "wnd/dialog.h"

namespace online {

// True when the check accepted the entry; else tells the user and gives false.
bool AcceptOrTell(wnd::Dialog& dlg, const EntryCheck& check);

}  // namespace online

#endif  // PENNARO_ONLINE_ENTRY_REFUSAL_H_
