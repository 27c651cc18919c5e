// The import of fetched statement lines into "umsatz.dat": each line of the
// result list (its statement lines; balances take no part) becomes a transaction
// of the account, lines already stored are dropped, each new one takes the
// group of the first matching rule of "regeln.dat", and the account's
// statements-from date moves to the day of the latest line, filed or a twin
// (today where it lies ahead; without a line it stays), but no further than
// the first day of a statement of the list that does not add up
// (CHbciUmsatzListe::Unbalanced) or the day of a part the reader passed over
// or stopped at (CHbciUmsatzListe::Unread), and never back before the date it
// had (where such a day lies before it, or a part has none, it stays).
//
// Store faults never leave a gap that the next fetch would not fill: when the
// walk over the stored transactions fails nothing is written, and the first
// write that fails stops the import; either way the from-date stays, so the
// next fetch brings the lines again and the duplicate test drops those already
// written. New slots are taken under the file's append lock, keeping Nummer
// (the account) and Extern (the transaction code).
//
// A cancel is honoured between two records, never inside one: it stops the
// import like a store fault (from-date unchanged), and the transactions written
// before it are whole ones, which the next fetch finds stored. Time is linear
// in the lines and the stored transactions: stored twins are looked up by
// hash, with the notion of the same booking of CUmsatz::IsSameBooking. A line
// the former statement reading gave otherwise (CHbciUmsatz::AsReadBefore) is
// the twin of a stored transaction that is the same booking as either form,
// so that bookings filed from the former reading do not come again; as many
// lines are taken as twins as can be, whatever the order of "umsatz.dat"
// (driver/twin_matching.h), within a bound of work that only shapes built
// against the matching reach (UncheckedLines).
//
// Runs on the online-job worker thread, which alone uses the files meanwhile.
#ifndef PENNARO_DRIVER_STATEMENT_IMPORT_H_
#define PENNARO_DRIVER_STATEMENT_IMPORT_H_

#include <cstdint>
#include <functional>

#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "hbci/hbci_umsatz.h"
#include "store/datum.h"

namespace driver {

enum class ImportResult : int32_t {
  kCancelled = -1,
  kStopped = 0,
  kDone = 1,
};

// The lines the twin matching's bound of work left undecided
// (TwinMatching::Verdict::kUnchecked): not filed, as some of them may be
// twins, and the from-date stays at the first day among them.
struct UncheckedLines {
  int32_t count = 0;
  store::CDatum first_day;
};

// What an import did. The caller hands it on whole to the notices
// (driver/online_driver.h), so that none of it is left untold.
struct ImportOutcome {
  // kDone when the import ran to its end (also for an empty list, which only
  // clears the new flags of the account's stored transactions), kStopped when
  // a store fault stopped it, kCancelled when cancelled returned true (both:
  // from-date unchanged).
  ImportResult result = ImportResult::kDone;
  int32_t count = 0;  // the transactions written
  UncheckedLines unchecked;  // set once the twins are known
};

// The cancel is asked every few dozen stored transactions, in the twin
// matching and before every write.
[[nodiscard]] ImportOutcome ImportStatements(banking::CBankKonto& account, const CHbciUmsatzListe& list,
                                             const std::function<bool()>& cancelled = {});

// The transaction of one statement line of the account (group -1). A German
// IBAN as the partner account gives the partner's bank code and account
// number; other texts are cut to their fields.
app::CUmsatz StatementLineToUmsatz(const banking::CBankKonto& account, const CHbciUmsatz& line);

}  // namespace driver

#endif  // PENNARO_DRIVER_STATEMENT_IMPORT_H_
