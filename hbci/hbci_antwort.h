// CHbciAntwort reads the bank's answers: it takes the envelope apart (or takes an
// answer without envelope whole when it carries HIRMG), logs the inner message
// with the PIN masked, reads its segments and turns what the client needs into
// variables of the job's store: "dialogid", "hirmg", "hirms0".."hirmsN" with
// "hirmscount", "hikom", "newitan", "9210", parameter versions, offered segment
// versions, further accounts, the customer system ID, the balance ("saldo"; a
// balance outside 32 bits as decimal cents in "saldonichtgehalten", one that
// is no amount as the bank sent mark and amount, "C:-5,00", in
// "saldonichtlesbar", else these are empty and "saldo" is 0; hbci/unheld_amount.h),
// the continuation point ("aufsetzpunkt") and the MT940 data ("umsatz").
//
// Every operation returns false when the answer cannot be read (no HNHBK, broken
// envelope, no HIRMG, a segment the job needs missing, more segments or
// elements than a message may hold) and when the cancel
// said stop while its segments were read; a bank error (HIRMG 9000 or more) is
// not a reading failure: the caller judges "hirmg". Holds nothing but the
// cancel; bank bytes are untrusted and read bounds-checked.
#ifndef PENNARO_HBCI_HBCI_ANTWORT_H_
#define PENNARO_HBCI_HBCI_ANTWORT_H_

#include <cstddef>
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
// A FinTS amount has at most this many characters, its comma included.
inline constexpr size_t kLongestAmount = 15;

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
  // A debit/credit mark ("C" or "D", either case) and an amount into signed
  // cents. An amount is what FinTS allows: digits with at most one decimal
  // comma after at least one of them and at most 2 decimals after it, at most
  // kLongestAmount characters; no sign (the mark carries it), no thousands
  // point, no blank. Anything else, the empty text too, is no amount: false.
  // A value past 32 bits is read.
  static bool ParseCents(std::string_view mark, std::string_view text, int64_t* cents);
  bool AddFurtherAccount(const CHbciSegment& hiupd, CHbciVariablen& vars);

 private:
  void ReadHitans(const CHbciSegment& hitans, CHbciVariablen& vars);

  std::function<bool()> cancelled_;
};

#endif  // PENNARO_HBCI_HBCI_ANTWORT_H_
