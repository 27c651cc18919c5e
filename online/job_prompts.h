// The program's side of the online driver's prompts: the PIN dialog, the box
// of text IDS_FEHLER_IN_KONTODATEN_IHRE and the bank's error dialog, each run
// on the GUI thread while the calling worker waits (RunOnGuiThread); without
// an application object the PIN prompt cancels and the boxes go to standard
// error.
#ifndef PENNARO_ONLINE_JOB_PROMPTS_H_
#define PENNARO_ONLINE_JOB_PROMPTS_H_

#include "driver/online_prompts.h"

namespace online {

class CJobPrompts : public driver::COnlinePrompts {
 public:
  bool AskPin(const banking::CBankKonto& account, std::string* pin) override;
  void ShowIncompleteAccount(const banking::CBankKonto& account) override;
  void ShowHbciErrors(const CHbciKonto& record) override;
};

// The message of text IDS_FEHLER_IN_KONTODATEN_IHRE for the account's name
// (escaped).
std::string IncompleteAccountText(const banking::CBankKonto& account);

}  // namespace online

#endif  // PENNARO_ONLINE_JOB_PROMPTS_H_
