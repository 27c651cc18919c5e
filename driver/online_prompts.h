// COnlinePrompts is how the online driver reaches the user: the PIN entry, the
// box for incomplete account data and the bank's error dialog. The driver runs
// on the online-job worker thread; an implementation that shows windows runs
// them on the GUI thread and waits for the answer (the GUI thread only runs the
// job dialog's modal loop meanwhile). Tests hand in a double. No Qt here.
#ifndef PENNARO_DRIVER_ONLINE_PROMPTS_H_
#define PENNARO_DRIVER_ONLINE_PROMPTS_H_

#include <string>

class CHbciKonto;

namespace banking {
class CBankKonto;
}

namespace driver {

class COnlinePrompts {
 public:
  virtual ~COnlinePrompts() = default;

  // Asks for the PIN of the account's access; true with the PIN typed (at
  // least 5 characters), false when the user cancelled.
  virtual bool AskPin(const banking::CBankKonto& account, std::string* pin) = 0;
  // Says that the account's own data are incomplete (text IDS_FEHLER_IN_KONTODATEN_IHRE with its name).
  virtual void ShowIncompleteAccount(const banking::CBankKonto& account) = 0;
  // The bank's message lines of a failed exchange, or of a fetch that read a
  // statement which does not add up or could not be read whole (the client's
  // notice lines 10007 and 10006 first); shows them only when the first
  // line's code is 9000 or higher.
  virtual void ShowHbciErrors(const CHbciKonto& record) = 0;
};

}  // namespace driver

#endif  // PENNARO_DRIVER_ONLINE_PROMPTS_H_
