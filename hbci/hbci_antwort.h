// CHbciAntwort reads the bank's answers: it takes the envelope apart (or takes an
// answer without envelope whole when it carries HIRMG), logs the inner message
// with the PIN masked, reads its segments and turns what the client needs into
// variables of the job's store: "dialogid", "hirmg", "hirms0".."hirmsN" with
// "hirmscount", "hikom", "newitan", "9210", parameter versions, offered segment
// versions, further accounts, the customer system ID, the balance ("saldo"; a
// balance outside 32 bits as decimal cents in "saldonichtgehalten", else that
// is empty, hbci/unheld_amount.h), the
// continuation point ("aufsetzpunkt") and the MT940 data ("umsatz").
//
// Every operation returns false when the answer cannot be read (no HNHBK, broken
// envelope, no HIRMG, a segment the job needs missing, an amount past 2^40,
// more segments or elements than a message may hold) and when the cancel
// said stop while its segments were read; a bank error (HIRMG 9000 or more) is
// not a reading failure: the caller judges "hirmg". Holds nothing but the
// cancel; bank bytes are untrusted and read bounds-checked.
#ifndef PENNARO_HBCI_HBCI_ANTWORT_H_
#define PENNARO_HBCI_HBCI_ANTWORT_H_

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "hbci/hbci_variable.h"
#include "hbci/mem_stream.h"
#include "hbci/segment.h"

namespace hbci {

// Return codes of HIRMG and HIRMS: from kFirstErrorCode on the bank refused
// the message; kMoreDataCode says that more data follow, the code's fourth
// element holding the continuation point.
inline constexpr int32_t kFirstErrorCode = 9000;
inline constexpr int32_t kMoreDataCode = 3040;
// The client's own message lines carry five-digit codes from kFirstOwnCode on
// (hbci/hbci_client.h); the bank's have four digits.
inline constexpr int32_t kFirstOwnCode = 10001;

}  // namespace hbci

class CHbciAntwort {
 public:
  // cancelled, when given, is asked every few hundred segments while an
  // answer is read; true makes the operation fail.
  explicit CHbciAntwort(std::function<bool()> cancelled = {}) : cancelled_(std::move(cancelled)) {}

  // Writes the inner message into inner; sets "dialogid".
  bool Unpack(CMemStream& answer, CMemStream& inner, CHbciVariablen& vars);
  // Unpacks, logs, reads the inner segments into the list, reads return codes.
  bool Parse(CMemStream& answer, CHbciSegmentListe& segments, CHbciVariablen& vars);
  bool ParseDialogInit(CMemStream& answer, CHbciVariablen& vars);
  bool ParseDialogEnd(CMemStream& answer, CHbciVariablen& vars);
  bool ParseBalance(CMemStream& answer, CHbciVariablen& vars);
  bool ParseStatements(CMemStream& answer, CHbciVariablen& vars);
  // A debit/credit mark ("C" or "D", either case) and an amount with decimal
  // comma into signed cents; false for more than 2 decimals or a value past
  // 2^40 cents.
  static bool ParseCents(std::string_view mark, std::string_view text, int64_t* cents);
  bool AddFurtherAccount(const CHbciSegment& hiupd, CHbciVariablen& vars);

 private:
  void ReadHitans(const CHbciSegment& hitans, CHbciVariablen& vars);

  std::function<bool()> cancelled_;
};

#endif  // PENNARO_HBCI_HBCI_ANTWORT_H_
