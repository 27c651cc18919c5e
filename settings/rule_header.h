// The header of the rule dialogs: control IDC_VIEW (the markup view) shows the
// text with bitmap IDB_RULE_HEADER as its "<hbmp>" picture. GUI thread only.
#ifndef PENNARO_SETTINGS_RULE_HEADER_H_
#define PENNARO_SETTINGS_RULE_HEADER_H_

#include <cstdint>

#include "dialog/new_dialog.h"

namespace settings {

void ShowRuleHeader(dialog::CNewDialog& dlg, uint32_t text_id);

}  // namespace settings

#endif  // PENNARO_SETTINGS_RULE_HEADER_H_
