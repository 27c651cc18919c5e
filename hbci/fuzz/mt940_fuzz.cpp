// Feeds arbitrary bytes to the MT940 parser; the entries it gives belong to
// the two kinds, keep every text within its bound, and each statement line
// carries the balance before it plus its amount (none past 32 bits); the
// former reading a line carries keeps within the same bounds and is the one
// that running the former reading over all the data gives. Unread parts are
// at most one a line, and none a stop without a bound.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "hbci/hbci_umsatz.h"
#include "hbci/mt940.h"

using hbci::StatementEntryKind;

namespace {

bool SameFormerReading(const CMt940Umsatz& a, const CMt940Umsatz& b) {
  const CMt940Umsatz* x = a.as_read_before.get();
  const CMt940Umsatz* y = b.as_read_before.get();
  if (x == nullptr || y == nullptr) return x == y;
  return x->amount == y->amount && x->credit == y->credit && x->date == y->date && x->purpose == y->purpose &&
         x->partner_name == y->partner_name && x->posting_text == y->posting_text &&
         x->transaction_code == y->transaction_code && x->partner_account == y->partner_account &&
         x->partner_bank_code == y->partner_bank_code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CMemStream stream(bytes);
  std::vector<CMt940Umsatz> entries;
  CMt940Parser parser;
  const int32_t n = parser.Parse(stream, entries);
  if (n < 0 || static_cast<size_t>(n) != entries.size()) __builtin_trap();
  int64_t running = 0;
  for (const CMt940Umsatz& e : entries) {
    if (e.kind != StatementEntryKind::kBalance && e.kind != StatementEntryKind::kStatementLine) __builtin_trap();
    if (e.kind == StatementEntryKind::kStatementLine) {
      running += e.amount;
      const bool fits =
          running >= std::numeric_limits<int32_t>::min() && running <= std::numeric_limits<int32_t>::max();
      if (e.balance != (fits ? running : 0)) __builtin_trap();
    } else {
      running = e.balance;
    }
    for (const CMt940Umsatz* t : {&e, e.as_read_before.get()}) {
      if (t == nullptr) continue;
      if (t->purpose.size() > CMt940Parser::kMaxPurpose || t->partner_name.size() > CMt940Parser::kMaxName ||
          t->posting_text.size() > CMt940Parser::kMaxField || t->partner_account.size() > CMt940Parser::kMaxField ||
          t->partner_bank_code.size() > CMt940Parser::kMaxField || t->OwnAccount().size() > CMt940Parser::kMaxAccount)
        __builtin_trap();
    }
    if (e.as_read_before && (e.kind != StatementEntryKind::kStatementLine || e.as_read_before->as_read_before))
      __builtin_trap();
  }
  const std::vector<hbci::UnreadStatementPart>& unread = parser.Unread();
  // Each part begins a line of its own (a repeat dropped tells its own, its
  // entries gone), and data of which nothing was read tell one.
  size_t lines = 1;
  for (const char c : bytes) lines += c == '\n' || c == '\r' || c == '@';
  if (unread.size() > lines) __builtin_trap();
  for (const hbci::UnreadStatementPart& p : unread) {
    if (p.kind != hbci::UnreadStatementPart::Kind::kPassedOver) __builtin_trap();
  }

  CMemStream again(bytes);
  std::vector<CMt940Umsatz> everywhere;
  CMt940Parser full;
  full.RunFormerReadingEverywhere();
  if (full.Parse(again, everywhere) != n) __builtin_trap();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!SameFormerReading(entries[i], everywhere[i])) __builtin_trap();
  }

  CHbciUmsatzListe list;
  list.FillFrom(entries);
  // A line past 32 bits is named apart, not made an entry.
  if (static_cast<size_t>(list.GetCount()) + list.Unheld().size() != static_cast<size_t>(n)) __builtin_trap();
  for (const hbci::UnheldLine& line : list.Unheld()) {
    if (hbci::HoldsCents(line.cents)) __builtin_trap();
  }
  return 0;
}
