// The client's own notice lines after a job that read its statements but
// found them wanting: line 10007 for each part the MT940 reader passed over or
// stopped at (hbci/statement_gap.h), line 10006 for each statement that does
// not add up (hbci/statement_balance.h). They lead the job's message lines,
// the 10007 lines first (bookings are missing there for certain, and a stop
// also leaves its statement unjudged), then the 10006 lines, then the bank's
// lines; each kind is told one by one up to kToldStatements and its rest in
// one line that counts them, so that an answer of many small faults cannot
// flood the messages. Line 10009 tells a balance that is no amount and line
// 10008 an amount that no account or transaction holds, after them; line
// 10010, which the import adds in front, lines it could not match with the
// stored transactions.
//
// A line names the statement (number, day) and says what the user must know:
// what was found, whether the bookings read were filed, and that the next
// update asks again. The lines are made with the job, when the bookings are
// still to be filed whole; an import that then stopped (a full disk) makes
// them anew with StatementFiling::stopped, so that they claim only what was
// filed.
//
// Texts in Windows-1252; plain functions, nothing throws but std::bad_alloc.
#ifndef PENNARO_HBCI_STATEMENT_NOTICE_H_
#define PENNARO_HBCI_STATEMENT_NOTICE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hbci/statement_balance.h"
#include "hbci/statement_gap.h"
#include "hbci/unheld_amount.h"
#include "store/datum.h"

namespace hbci {

// What became of the bookings read: filed whole, or an import stopped after
// filing `filed` new transactions.
struct StatementFiling {
  bool stopped = false;
  int32_t filed = 0;
};

// Of each kind at most this many are told one by one.
inline constexpr size_t kToldStatements = 20;

// "10006,Der Kontoauszug Nr. 5 vom 02.01.2023 geht nicht auf: ...": by how
// much the lines miss the closing balance (German amount with the currency),
// and what was filed; number and date are left out when it has none.
std::string UnbalancedStatementLine(const UnbalancedStatement& statement, const StatementFiling& filing = {});
// "10007,Der Kontoauszug Nr. 5 konnte ab dem 02.01.2023 nicht vollständig
// gelesen werden: ...": whether reading ended there or passed over data it
// could not read, what was filed, and that the next update asks again.
std::string UnreadStatementLine(const UnreadStatementPart& part, const StatementFiling& filing = {});
// Every notice line of a job in the order above.
std::vector<std::string> StatementNoticeLines(const std::vector<UnbalancedStatement>& unbalanced,
                                              const std::vector<UnreadStatementPart>& unread,
                                              const StatementFiling& filing = {});
// "10008,Der Saldo von 30.000.000,00 EUR kann nicht übernommen werden: ..."
// when the balance of the balance query is not held, then "10008,Der Umsatz
// vom 02.01.2023 über ... kann nicht gespeichert werden: ..." for each line
// not filed for its amount (hbci/unheld_amount.h), bounded as above. They
// follow the notices above.
std::vector<std::string> UnheldAmountLines(bool balance_unheld, int64_t balance, const std::vector<UnheldLine>& lines);
// "10009,Der Saldo „C:-5,00“ kann nicht übernommen werden: ..." when the
// balance of the balance query is no amount; sent is what the bank sent.
std::string UnreadableBalanceLine(const std::string& sent);
// The code of the import's own line for fetched lines that its twin matching
// left undecided at its bound of work (driver/statement_import.h), and the
// line: "10010,Der Abgleich der abgerufenen Umsätze ab dem 02.01.2023 ...",
// with how many were not filed.
inline constexpr int32_t kUncheckedTwinsCode = 10010;
std::string UncheckedTwinsLine(int32_t count, const store::CDatum& first_day);
// Whether a message line is one of these notices (code 10006 to 10010).
bool IsStatementNotice(std::string_view line);

}  // namespace hbci

#endif  // PENNARO_HBCI_STATEMENT_NOTICE_H_
