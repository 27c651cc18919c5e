// Answers of the loopback bank (FakeBank) for scripts of the online client's
// tests: the inner segments of a successful initialisation, of a dialog end and
// of a statements answer, and MT940 data of one statement. Windows-1252 bytes.
#ifndef PENNARO_HBCI_TESTING_ANSWERS_H_
#define PENNARO_HBCI_TESTING_ANSWERS_H_

#include <string>

#include "hbci/testing/fake_bank.h"

namespace hbcitest {

// A reply of inner segments in the bank's envelope.
Reply Hbci(const std::string& inner);

// A successful initialisation answer: parameter data offering HKSAL 5 and 6 and
// HKKAZ 5 to 7, user parameter data version 3 with one account (upd_account),
// and the extra segments (HISYN, HIRMS 3920) of the case.
std::string InitOk(const std::string& extra = "", const std::string& upd_account = "0001234567");

// The bank's answer to the dialog end.
extern const char kEndOk[];

// One statement of one credit line: opening balance, the line of day (YYMMDD)
// with amount and purpose, closing balance (amounts as "12,50").
std::string Mt940(const std::string& day, const std::string& amount, const std::string& opening,
                  const std::string& closing, const std::string& purpose);

// A statements answer with HIKAZ carrying the MT940 data (none when empty) and,
// when continuation is not empty, the continuation point 3040.
std::string StatementsAnswer(const std::string& continuation, const std::string& mt940);

}  // namespace hbcitest

#endif  // PENNARO_HBCI_TESTING_ANSWERS_H_
