// What one entry of a statements answer is: a balance (tags 60 and 62) or a
// statement line (tag 61), by the number the parser and the job's result list
// have always given it.
#ifndef PENNARO_HBCI_STATEMENT_ENTRY_KIND_H_
#define PENNARO_HBCI_STATEMENT_ENTRY_KIND_H_

#include <cstdint>

namespace hbci {

enum class StatementEntryKind : int32_t {
  kNone = 0,  // a fresh entry, before the parser filled it
  kBalance = 1,
  kStatementLine = 2,
};

}  // namespace hbci

#endif  // PENNARO_HBCI_STATEMENT_ENTRY_KIND_H_
