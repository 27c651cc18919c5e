// One entry of booked statement data (SWIFT MT940) as both readings of it
// make it (the reader, hbci/mt940.h, and the former reading,
// hbci/mt940_former.h): a balance or a statement line with its texts, and the
// bounds every text of an entry keeps. Plain values, one thread at a time.
#ifndef PENNARO_HBCI_MT940_ENTRY_H_
#define PENNARO_HBCI_MT940_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "hbci/statement_entry_kind.h"
#include "store/datum.h"

namespace hbci::mt940 {

// A logical line keeps at most this many bytes, the account of tag 25 at
// most 35 characters, every single text of a tag 86 at most 65 (one MT940
// line), the purpose at most its 14 subfields (?20-?29, ?60-?63) and the
// partner name its two, each a whole line.
inline constexpr size_t kMaxLine = 8192;
inline constexpr size_t kMaxAccount = 35;
inline constexpr size_t kMaxField = 65;
inline constexpr size_t kMaxPurpose = 14 * kMaxField + 13;
inline constexpr size_t kMaxName = 2 * kMaxField + 1;

}  // namespace hbci::mt940

// The own account of a statement (tag 25): bank code, and account number
// without its leading zeros.
struct CMt940Konto {
  std::string bank_code;
  std::string account;
};

class CMt940Umsatz {
 public:
  void Reset() { *this = CMt940Umsatz(); }

  // The account of the last tag 25 before the entry; empty before any.
  const std::string& OwnAccount() const;
  const std::string& OwnBankCode() const;

  hbci::StatementEntryKind kind = hbci::StatementEntryKind::kNone;
  int32_t credit = 1;       // statement line: 1 for "C" and "RC", 0 for "D" and "RD"
  store::CDatum date;       // balance date, or booking date of a statement line
  // Cents; "C" and "RD" positive, "D" and "RC" negative. Wider than a
  // transaction's amount, so that a booking no transaction can hold is read
  // and told as such (hbci/unheld_amount.h).
  int64_t amount = 0;
  // Cents: the balance, or the running balance after the line; 0 for a line
  // after which the running balance leaves 32 bits, which no transaction
  // can hold.
  int32_t balance = 0;
  int32_t statement_number = 0;
  int32_t transaction_code = 0;
  bool closing = false;     // balance: a closing one (tag 62), else an opening one (tag 60)
  std::shared_ptr<const CMt940Konto> konto;  // shared by the entries of one statement
  std::string partner_account;    // ?31
  std::string partner_bank_code;  // ?30
  std::string currency;           // balances only
  std::string purpose;            // ?20-?29, ?60-?63 joined by LF, or the whole unstructured text
  std::string partner_name;       // ?32, ?33 joined by a blank
  std::string posting_text;       // ?00
  // A statement line as the former reading gave it, where its amount, credit
  // mark, date, purpose or partner name differ from this reading; else null.
  std::shared_ptr<const CMt940Umsatz> as_read_before;
};

#endif  // PENNARO_HBCI_MT940_ENTRY_H_
