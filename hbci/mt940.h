// CMt940Parser reads the booked statement data (SWIFT MT940) that statements
// answers carry: one CMt940Umsatz per balance (tags 60 and 62) and one per
// readable statement line (tag 61), with a running balance, in the order of the
// data. A tag 86 gives its texts to the tag 61 right before it (tags the parser
// does not read may stand between them); without one the line has empty texts,
// and a tag 86 without such a tag 61 is ignored. The amount of a tag 61 is the
// digits and commas after its mark and funds code, whatever transaction type
// (N..., S..., F...) follows.
//
// Lines end in CR LF, LF or CR CR LF, and also in "@@" when the data's first
// byte is "@"; a line that is not a tag continues the line before it, empty
// lines are skipped and never hide the tag or end line after them, no tag's
// content ends in a line end, and a tag may be empty. A line of a lone "-" ends
// the statement, except inside the text of a tag 86, where it is followed by
// a line that is no tag and is text like any continuation line. The parse ends
// at the end of the data, or at a line that is neither a tag nor the "-" end
// line.
//
// A tag 86 is structured when it begins with three digits, its transaction
// code, and a subfield ("?" and two digits; any other "?" is text); "999" and
// text, or three digits alone, give the code too. Any other tag 86 is a purpose
// whole, with code 0.
//
// Each statement line whose fields the reading before this one gave otherwise
// carries those fields too (as_read_before), so that its stored twin is found
// (see mt940_former.h).
//
// Bank data are untrusted: every read is bounds-checked, amounts and the running
// balance are computed in 64 bits, and an amount outside 32 bits makes its tag
// unreadable (a balance or statement line is skipped); a running balance
// that would leave 32 bits ends the parse. Two-digit years get the century rule
// of CDatum.
//
// What the parser keeps is bounded whatever the data hold, and the time is
// linear in the data: a logical line keeps at most kMaxLine bytes (the rest of
// a longer one is read and dropped), the account of tag 25 at most 35
// characters, every single text of a tag 86 at most 65 (one MT940 line), the
// purpose at most that of its 14 subfields (?20-?29, ?60-?63) and the partner
// name that of its two, each a whole line. MT940 allows 27 characters a
// subfield; real banks send up to 35 and tags 86 of up to 800 characters,
// which all stay whole, and a transaction stores less of each text still. The
// account of tag 25 is held once per statement and shared by its entries.
// Nothing throws but std::bad_alloc from the sink; a plain object, one thread
// at a time.
#ifndef PENNARO_HBCI_MT940_H_
#define PENNARO_HBCI_MT940_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hbci/mem_stream.h"
#include "hbci/statement_entry_kind.h"
#include "hbci/statement_gap.h"
#include "store/datum.h"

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
  int32_t amount = 0;       // cents; "C" and "RD" positive, "D" and "RC" negative
  int32_t balance = 0;      // cents: the balance, or the running balance after the line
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

class CMt940FormerReading;

class CMt940Parser {
 public:
  static constexpr size_t kMaxLine = 8192;
  static constexpr size_t kMaxAccount = 35;
  static constexpr size_t kMaxField = 65;
  static constexpr size_t kMaxPurpose = 14 * kMaxField + 13;
  static constexpr size_t kMaxName = 2 * kMaxField + 1;
  // Results of Parse besides the count of entries.
  static constexpr int32_t kTooManyEntries = -1;
  static constexpr int32_t kCancelled = -2;

  // Takes each entry as it is completed, in the order of the data; the entry
  // may be moved from.
  using Sink = std::function<void(CMt940Umsatz&& entry)>;

  // Parses the whole stream; returns the count of entries given to the sink,
  // 0 for empty or unreadable data, kTooManyEntries when the data would give
  // more than max_entries entries, balances and statement lines alike (the
  // parse stops at the first entry past the bound), and kCancelled when
  // cancelled, which is asked every few hundred tags, returned true.
  int32_t Parse(CMemStream& file, const Sink& take, size_t max_entries = SIZE_MAX,
                const std::function<bool()>& cancelled = {});
  // The same into entries (replaced); empty unless the result is a count.
  int32_t Parse(CMemStream& file, std::vector<CMt940Umsatz>& entries, size_t max_entries = SIZE_MAX);
  // The parts of the last Parse's data that it passed over or stopped at, in
  // the order of the data (see statement_gap.h).
  const std::vector<hbci::UnreadStatementPart>& Unread() const { return unread_; }

  // One logical line from the stream's position, without its line end; false
  // when no byte was left. Empty lines before a line are skipped; a run of
  // them inside a line adds a line end (CR LF, or "@@") for every two of them,
  // rounded up, as it always has, so that the texts of lines fetched again
  // stay the same.
  bool ReadLine(CMemStream& stream, std::string& line);
  // The next tag: its leading number (60 for "60F"), its text and its content.
  bool ReadTag(CMemStream& stream, int32_t& number, std::string& tag, std::string& content);

  // Bank code before the first "/", the account after it without its leading
  // zeros and without three letters (the currency) after its digits.
  static bool ParseAccount(std::string_view content, std::string& account, std::string& bank_code);
  static bool ParseNumber(std::string_view content, int32_t& number);
  static bool ParseBalance(std::string_view content, CMt940Umsatz& entry);
  static bool ParseTurnover(std::string_view content, CMt940Umsatz& entry);
  // The code and texts of a tag 86, structured or whole (see above); true.
  static bool ParseDetails(std::string_view content, CMt940Umsatz& entry);
  // Splits one subfield ("?" and two digits) off the front of rest; it ends at
  // the next such mark. text views rest's bytes.
  static bool NextSubfield(std::string_view& rest, int32_t& number, std::string_view& text);
  // Units and decimals around the first ","; false beyond 32 bits or with more
  // than 2 decimals that are not zeros.
  static bool ParseAmount(std::string_view text, int32_t* cents);

 private:
  // The length of the line end at pos, 0 for none.
  size_t LineEndAt(std::string_view data, size_t pos) const;
  // Where the line from pos ends: its line end, or the end of the data.
  size_t LineEnd(std::string_view data, size_t pos) const;
  size_t SkipEmptyLines(std::string_view data, size_t pos, size_t* count) const;
  bool StartsTag(std::string_view data, size_t pos) const;
  static bool IsTag(std::string_view line, int32_t number);
  static bool StartsSubfield(std::string_view text, size_t at);
  static void AttachFormerReading(CMt940FormerReading& former, size_t at, CMt940Umsatz& entry);

  char s1_ = '\r';  // the line end empty lines inside a text give
  char s2_ = '\n';
  bool at_signs_ = false;  // "@@" ends lines too
  size_t line_at_ = 0;     // where the last line ReadLine read begins
  std::string line_;       // ReadTag's line, kept for its room
  std::vector<hbci::UnreadStatementPart> unread_;
};

#endif  // PENNARO_HBCI_MT940_H_
