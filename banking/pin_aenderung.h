// CPinAenderung is a PIN-change request: the own account whose PIN changes (its
// Nummer), the new PIN as typed and the TAN that authorises the change. The
// account overview fills it from the PIN-change dialog and hands it to the
// online job, on whose caller's stack it lives for the job. A plain value; it
// clears the PIN's and TAN's bytes when it goes. One thread at a time.
#ifndef PENNARO_BANKING_PIN_AENDERUNG_H_
#define PENNARO_BANKING_PIN_AENDERUNG_H_

#include <cstdint>
#include <string>

namespace banking {

struct CPinAenderung {
  CPinAenderung() = default;
  ~CPinAenderung();
  CPinAenderung(const CPinAenderung&) = default;
  CPinAenderung& operator=(const CPinAenderung&) = default;

  int32_t Account = 0;
  std::string NewPin;
  std::string Tan;
};

}  // namespace banking

#endif  // PENNARO_BANKING_PIN_AENDERUNG_H_
