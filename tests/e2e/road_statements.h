// For the end-to-end runs: the road's bank statement and what it leaves on
// disk. The bank's answer to an update of the road's account is the balance
// 2707.83 and the December lines 01.12. +2500.00 "GEHALT DEZEMBER", 03.12.
// -750.00 "MIETE DEZEMBER" and 12.12. -42.17 "EINKAUF".
#ifndef PENNARO_TESTS_E2E_ROAD_STATEMENTS_H_
#define PENNARO_TESTS_E2E_ROAD_STATEMENTS_H_

#include <string>
#include <vector>

#include "tests/e2e/road_support.h"

namespace program {
class CpennaroApp;
}

namespace e2e {

// The messages of one update of the road's account. Without a customer
// system ID the update first synchronises on its own, then the fetch's
// dialog obtains the ID (HKSYN) and opens again with it; with the ID
// "SYSNEU" the update is one dialog. from is the statements' first day
// (YYYYMMDD).
void PushStatementUpdate(RoadBank& bank, bool account_has_system_id, const std::string& from);

// The stored transactions in file order, each as
// "<date> <amount in cents> <booking text> | <purpose> | <group>".
std::vector<std::string> StoredTransactions();

// The road's statement as an update files it, in StoredTransactions' form:
// the rent in "Miete" by the rule, the salary and the purchase in no group.
std::vector<std::string> FiledStatementLines();

// The synchronised account's overview row and the sum line after an update:
// the road's day and the bank's balance 2707.83.
void ExpectUpdatedAccount(const program::CpennaroApp& pennaro);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_ROAD_STATEMENTS_H_
