// Feeds arbitrary bytes to the MT940 parser; the entries it gives belong to
// the two kinds, keep every text within its bound, and each statement line
// carries the balance before it plus its amount; the former reading a line
// carries keeps within the same bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hbci/hbci_umsatz.h"
#include "hbci/mt940.h"

using hbci::StatementEntryKind;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemStream stream(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<CMt940Umsatz> entries;
  const int32_t n = CMt940Parser().Parse(stream, entries);
  if (n < 0 || static_cast<size_t>(n) != entries.size()) __builtin_trap();
  int64_t running = 0;
  for (const CMt940Umsatz& e : entries) {
    if (e.kind != StatementEntryKind::kBalance && e.kind != StatementEntryKind::kStatementLine) __builtin_trap();
    if (e.kind == StatementEntryKind::kStatementLine && e.balance != running + e.amount) __builtin_trap();
    running = e.balance;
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
  CHbciUmsatzListe list;
  list.FillFrom(entries);
  if (list.GetCount() != n) __builtin_trap();
  return 0;
}
