// CMt940Parser reads the booked statement data (SWIFT MT940) that statements
// answers carry: one CMt940Umsatz per balance (tags 60 and 62) and one per
// statement line (a tag 61 completed by its tag 86), with a running balance, in
// the order of the data. Lines end in CR LF, or in "@@" when the data's first
// byte is "@"; a line that is not a tag continues the line before it.
//
// Bank data are untrusted: every read is bounds-checked, amounts and the running
// balance are computed in 64 bits, and an amount outside 32 bits makes its tag
// unreadable (a balance is skipped, a statement line reset); a running balance
// that would leave 32 bits ends the parse. Two-digit years get the century rule
// of CDatum. Nothing throws; a plain object, one thread at a time.
#ifndef PENNARO_HBCI_MT940_H_
#define PENNARO_HBCI_MT940_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hbci/mem_stream.h"
#include "store/datum.h"

class CMt940Umsatz {
 public:
  void Reset() { *this = CMt940Umsatz(); }

  int32_t kind = 0;         // 1 balance, 2 statement line
  int32_t credit = 1;       // statement line: 1 for "C" and "RC", 0 for "D" and "RD"
  store::CDatum date;       // balance date, or booking date of a statement line
  int32_t amount = 0;       // cents; "C" and "RD" positive, "D" and "RC" negative
  int32_t balance = 0;      // cents: the balance, or the running balance after the line
  int32_t statement_number = 0;
  int32_t transaction_code = 0;
  std::string own_account;
  std::string own_bank_code;
  std::string partner_account;    // ?31
  std::string partner_bank_code;  // ?30
  std::string currency;           // balances only
  std::string purpose;            // ?20-?29, ?60-?63 joined by LF, or the whole unstructured text
  std::string partner_name;       // ?32, ?33 joined by a blank
  std::string posting_text;       // ?00
};

class CMt940Parser {
 public:
  // Parses the whole stream into entries (replaced); returns their count, 0 for
  // empty or unreadable data, and -1 (entries empty) when the data would give
  // more than max_entries entries, balances and statement lines alike: the
  // parse stops at the first entry past the bound.
  int32_t Parse(CMemStream& file, std::vector<CMt940Umsatz>& entries, size_t max_entries = SIZE_MAX);

  // One logical line from the stream's position; false when no byte was left.
  bool ReadLine(CMemStream& stream, std::string& line);
  // The next tag: its leading number (60 for "60F"), its text and its content.
  bool ReadTag(CMemStream& stream, int32_t& number, std::string& tag, std::string& content);

  static bool ParseAccount(std::string_view content, std::string& account, std::string& bank_code);
  static bool ParseNumber(std::string_view content, int32_t& number);
  static bool ParseBalance(std::string_view content, CMt940Umsatz& entry);
  static bool ParseTurnover(std::string_view content, CMt940Umsatz& entry);
  static bool ParseDetails(std::string_view content, CMt940Umsatz& entry);
  // Splits one "?NN" subfield off the front of rest.
  static bool NextSubfield(std::string& rest, int32_t& number, std::string& text);
  // Units and decimals around the first ","; false beyond 32 bits or with more
  // than 2 decimals that are not zeros.
  static bool ParseAmount(std::string_view text, int32_t* cents);

 private:
  char s1_ = '\r';
  char s2_ = '\n';
};

#endif  // PENNARO_HBCI_MT940_H_
