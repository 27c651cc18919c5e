// The further accounts a synchronisation reported, as candidates for new own
// accounts: one per account number the bank listed (kept as text, compared
// with SameAccountNumber, so ten-digit numbers past the 32-bit range compare
// right), named "Neues Konto" with symbol 1. The synchronised account itself
// and, when the bank listed more than one, every account stored already at the
// same bank code are taken out (marked not in use). Pure functions.
#ifndef PENNARO_ACCOUNTS_SYNC_CANDIDATES_H_
#define PENNARO_ACCOUNTS_SYNC_CANDIDATES_H_

#include <string>
#include <vector>

#include "banking/bank_konto.h"

namespace accounts {

std::vector<banking::CBankKonto> MakeCandidates(const std::vector<std::string>& numbers, const std::string& name);

// Takes the synchronised account's own number out of the candidates; an
// account still called name takes the candidate's name and symbol.
void TakeOutSynchronised(std::vector<banking::CBankKonto>& candidates, banking::CBankKonto& account,
                         const std::string& name);

// For each stored account at the synchronised account's bank code, the first
// candidate in use with its number is taken out.
void TakeOutStored(std::vector<banking::CBankKonto>& candidates, const std::vector<banking::CBankKonto>& stored,
                   const std::string& bank_code);

// A new own account for a chosen candidate: the access (bank code, user and
// customer ID, stored PIN, server and its HBCI version) of the synchronised
// account, number, name and symbol of the candidate, the rest cleared.
banking::CBankKonto AccountFromCandidate(const banking::CBankKonto& candidate, const banking::CBankKonto& access);

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_SYNC_CANDIDATES_H_
