/*
 * Builds the inner segments of scripted bank answers as plain text. Hbci marks such text for the
 * envelope, which FakeBank adds when it answers, since only then are the dialog ID and message
 * number known.
 */
#include "hbci/testing/answers.h"

namespace hbcitest {

Reply Hbci(const std::string& inner) { return {Reply::kHbci, inner, true, {}}; }

// The fixed segments end at number 11, and extra follows them. Both arguments go in as they stand,
// so syntax characters in their values must come escaped.
std::string InitOk(const std::string& extra, const std::string& upd_account) {
  return "HIRMG:2:2+0010::Nachricht entgegengenommen.'"
         "HIRMS:3:2:4+0020::Dialoginitialisierung erfolgreich.'"
         "HIBPA:4:3:4+7+280:12030000+Fakebank+1+1+300+0'"
         "HISALS:5:5:4+1+1'HISALS:6:6:4+1+1'"
         "HIKAZS:7:5:4+1+1+90:N:N'HIKAZS:8:6:4+1+1+90:N:N:N'HIKAZS:9:7:4+1+1+90:N:N:N'"
         "HIUPA:10:4:4+kunde1+3+0'"
         "HIUPD:11:6:4+" + upd_account + "::280:12030000++kunde1+1+EUR+MUSTER'" + extra;
}

const char kEndOk[] = "HIRMG:2:2+0100::Dialog beendet.'";

std::string Mt940(const std::string& day, const std::string& amount, const std::string& opening,
                  const std::string& closing, const std::string& purpose) {
  // Field :61: has the day twice, the second time without its year: 230102 gives 2301020102.
  return "\r\n:20:STARTUMSE\r\n:25:12030000/1234567890\r\n:28C:00001/001\r\n:60F:C" + day + "EUR" + opening +
         "\r\n:61:" + day + day.substr(2) + "CR" + amount + "N060NONREF\r\n:86:166?00GUTSCHRIFT?20" + purpose +
         "?32MAX MUSTER\r\n:62F:C" + day + "EUR" + closing + "\r\n-";
}

std::string StatementsAnswer(const std::string& continuation, const std::string& mt940) {
  std::string s = "HIRMG:2:2+" + std::string(continuation.empty() ? "0010" : "3060") + "::Hinweise.'";
  s += "HIRMS:3:2:3+0020::Die gebuchten Ums\xE4tze wurden \xFC" "bermittelt.";
  // The continuation point is not escaped here either.
  if (!continuation.empty()) s += "+3040::Es liegen weitere Informationen vor.:" + continuation;
  s += "'";
  if (!mt940.empty()) s += FakeBank::WithBinary("HIKAZ:4:5:3+", mt940);
  return s;
}

}  // namespace hbcitest
