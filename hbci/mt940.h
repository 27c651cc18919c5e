// CMt940Parser reads the booked statement data (SWIFT MT940) that statements
// answers carry: one CMt940Umsatz (hbci/mt940_entry.h) per balance (tags 60
// and 62) and one per readable statement line (tag 61), with a running
// balance, in the order of the data. A tag 86 gives its texts to the tag 61
// right before it (tags the parser does not read may stand between them, but
// no end of a statement); without one the line has empty texts, and a tag 86
// without such a tag 61 is ignored. The amount of a tag 61 is the digits and
// commas after its mark and funds code, whatever transaction type (N..., S...,
// F...) follows.
//
// Lines end in CR LF, LF or CR CR LF, and also in "@@" when the data's first
// byte is "@"; a line that is not a tag continues the tag before it, empty
// lines are skipped and never hide the tag or end line after them, no tag's
// content ends in a line end, and a tag may be empty. Tags 20, 25, 28, 60, 62,
// 64 and 65 take no further lines: a line after one of them that is no tag is
// a line of its own, as is each line after a line that is no tag (a header, a
// footer). A line of a lone "-" ends the statement, except inside
// the text of a tag 86 when the next line that is not empty is no tag: then it
// is text like any continuation line, and the empty lines around it are what
// empty lines inside a text are. A "-" glued in front of a tag ("-:61:", as
// some banks write it) is that tag, which ends the statement only as any tag
// 20 does.
//
// A tag 86 is structured when it begins with three digits, its transaction
// code, and a subfield ("?" and two digits; any other "?" is text); "999" and
// text, or three digits alone, give the code too. Any other tag 86 is a purpose
// whole, with code 0.
//
// A balance tag written without its second colon (":62FC221018EUR1,00", as
// one bank sends it) is that tag when the rest of its line is a balance field
// whole (hbci::mt940::IsBalanceField) and its tag is 60F, 60M, 62F, 62M, 64
// or 65; any other such line is no tag.
//
// Nothing the data hold ends the parse before their end but the entry bound:
// lines that are no tag outside a statement (a file's header, a page's
// footer, what follows a statement's end line) and the tags after them are
// passed over up to the next statement (tag 20), which is read, and a running
// balance that leaves 32 bits is no balance of its lines (they keep 0) and is
// kept on in 64 bits. Every place where the parse passed over data that may
// hold a booking or stopped before the end is a part of Unread()
// (hbci/statement_gap.h), so that the client can tell it and fetch it again:
// a tag, a line of ":", a line that starts as a tag that lost its leading
// colon ("61:") or with blanks before a tag, so passed over; a line of a
// statement after a tag that takes no further lines; a tag 61 it could not
// read, among them one whose value date is no date; a balance it could not
// read (the statement then goes unchecked), but not one past 32 bits, which
// no account holds; and data that hold text of which nothing at all was read.
// Other lines outside a statement that begin with no ":" (a header, a footer,
// a page number) hold none and are passed over untold, and so is a line after
// a tag that takes no further lines that begins with "-": it ends the
// statement (the "-}" that closes a SWIFT block).
//
// A statement an answer holds twice (the same account, number and page, the
// same entries) is read once (hbci/mt940_repeats.h). Statements begin at a tag
// 20 or after an end line.
//
// Each statement line whose fields the reading before this one gave otherwise
// carries those fields too (as_read_before), so that its stored twin is found
// (see mt940_former.h). The former reading runs only from the tags where the
// two readings can part (a line end other than CR LF, "@@" data, an empty
// line after a tag, a "-" inside a text or before a CR, a line after an end
// line that starts no tag, a tag after a "-", a line after a tag that takes
// none, a line at the bound, a line that is no tag, a
// balance tag without its second colon, a statement's end while a tag 61
// waits, a tag 61 whose entry date has a day past 31, the tag 86 of a line
// when it is not a code and subfields alone) up to where it stands as the
// reader does again; elsewhere it rests.
//
// Bank data are untrusted: every read is bounds-checked, amounts and the running
// balance are computed in 64 bits, and an amount outside 32 bits makes its tag
// unreadable (a balance or statement line is skipped). Two-digit years get the
// century rule of CDatum.
//
// What the parser keeps is bounded whatever the data hold, and the time is
// linear in the data: a logical line keeps at most kMaxLine bytes (the rest of
// a longer one is read and dropped), and each text its bound
// (hbci/mt940_entry.h). MT940 allows 27 characters a subfield; real banks send
// up to 35 and tags 86 of up to 800 characters, which all stay whole, and a
// transaction stores less of each text still. The account of tag 25 is held
// once per statement and shared by its entries; Unread() holds at most one
// part a statement, never two without an entry between them, and the stop.
// Nothing throws but std::bad_alloc from the sink; a plain object, one thread
// at a time.
#ifndef PENNARO_HBCI_MT940_H_
#define PENNARO_HBCI_MT940_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hbci/mem_stream.h"
#include "hbci/mt940_entry.h"
#include "hbci/mt940_fields.h"
#include "hbci/statement_gap.h"

class CMt940FormerReading;

class CMt940Parser {
 public:
  static constexpr size_t kMaxLine = hbci::mt940::kMaxLine;
  static constexpr size_t kMaxAccount = hbci::mt940::kMaxAccount;
  static constexpr size_t kMaxField = hbci::mt940::kMaxField;
  static constexpr size_t kMaxPurpose = hbci::mt940::kMaxPurpose;
  static constexpr size_t kMaxName = hbci::mt940::kMaxName;
  // The result of a cancelled Parse.
  static constexpr int32_t kCancelled = -2;

  // Takes each entry as it is completed, in the order of the data; the entry
  // may be moved from.
  using Sink = std::function<void(CMt940Umsatz&& entry)>;

  // Parses the whole stream; returns the count of entries given to the sink
  // (0 for empty data), or kCancelled when cancelled, which is asked every
  // few hundred tags, returned true. The parse stops at the entry that would
  // be one past max_entries, balances and statement lines alike: the count is
  // that of the entries given before it, and the last part of Unread() tells
  // where. A statement held back there as a possible repeat is given as far
  // as it was read, unless that much of it is the start of a statement before
  // with its key.
  int32_t Parse(CMemStream& file, const Sink& take, size_t max_entries = SIZE_MAX,
                const std::function<bool()>& cancelled = {});
  // The same into entries (replaced).
  int32_t Parse(CMemStream& file, std::vector<CMt940Umsatz>& entries, size_t max_entries = SIZE_MAX);
  // Room to reserve for the entries of data: its tags 60, 61 and 62 (":6", or
  // ":06") at the start of the data or of a line, after an LF or "@@". A tag
  // written with more leading zeros is not counted; its entry only makes the
  // room grow.
  static size_t EntryTagCount(std::string_view data);
  // The parts of the last Parse's data that it passed over or stopped at, in
  // the order of the data (see statement_gap.h). Each part's day is the date
  // of the last dated entry read before it (given, or read in a repeat that
  // was dropped); empty when nothing dated was read before it. Parts in one
  // statement, or with no entry between them, are one part of the earliest
  // day.
  const std::vector<hbci::UnreadStatementPart>& Unread() const { return unread_; }

  // Runs the former reading over all data rather than only where the readings
  // can part, for the tests that hold both ways to the same lines.
  void RunFormerReadingEverywhere() { former_everywhere_ = true; }

  // One logical line from the stream's position, without its line end; false
  // when no byte was left. Empty lines before a line are skipped; a run of
  // them inside a line adds a line end (CR LF, or "@@") for every two of them,
  // rounded up, as it always has, so that the texts of lines fetched again
  // stay the same.
  bool ReadLine(CMemStream& stream, std::string& line);
  // The next tag: its leading number (60 for "60F"), its text and its content,
  // also of a tag with a "-" glued in front; false at the end of the data or
  // at a line that is no tag.
  bool ReadTag(CMemStream& stream, int32_t& number, std::string& tag, std::string& content);

  // Bank code before the first "/", the account after it without its leading
  // zeros and without three letters (the currency) after its digits.
  static bool ParseAccount(std::string_view content, std::string& account, std::string& bank_code);
  static bool ParseNumber(std::string_view content, int32_t& number);
  static bool ParseBalance(std::string_view content, CMt940Umsatz& entry) {
    return hbci::mt940::ParseBalance(content, entry);
  }
  static bool ParseTurnover(std::string_view content, CMt940Umsatz& entry) {
    return hbci::mt940::ParseTurnover(content, entry);
  }
  // The code and texts of a tag 86, structured or whole (see above); true.
  static bool ParseDetails(std::string_view content, CMt940Umsatz& entry);
  // Splits one subfield ("?" and two digits) off the front of rest; it ends at
  // the next such mark. text views rest's bytes.
  static bool NextSubfield(std::string_view& rest, int32_t& number, std::string_view& text);
  static bool ParseAmount(std::string_view text, int32_t* cents) { return hbci::mt940::ParseAmount(text, cents); }

 private:
  enum class TagRead { kTag, kNoTag, kEnd };
  TagRead NextTag(CMemStream& stream, int32_t& number, std::string& tag, std::string& content);
  // The length of the line end at pos, 0 for none.
  size_t LineEndAt(std::string_view data, size_t pos) const;
  // Where the line from pos ends: its line end, or the end of the data.
  size_t LineEnd(std::string_view data, size_t pos) const;
  // Past the empty lines at pos; counts them, and notes one that does not end
  // in CR LF as odd.
  size_t SkipEmptyLines(std::string_view data, size_t pos, size_t* count);
  // Notes a balance tag without its second colon as odd.
  bool StartsTag(std::string_view data, size_t pos);
  bool TagWithColonAt(std::string_view data, size_t pos) const;
  // "-" and a tag with its colon.
  bool DashedTagAt(std::string_view data, size_t pos) const;
  // Whether the line takes the lines after it that are no tag: a tag does,
  // but those that take none (see above); a line that is no tag does not.
  static bool TakesLines(std::string_view line);
  // Whether a line outside a statement that is no tag may hold a booking.
  bool MayHoldBooking(std::string_view line) const;
  static bool IsTag(std::string_view line, int32_t number);
  static bool StartsSubfield(std::string_view text, size_t at);
  // Whether both readings take a tag 86 of this content alike: a code and
  // subfields, every "?" the start of one.
  static bool PlainDetails(std::string_view content);
  static void AttachFormerReading(CMt940FormerReading& former, size_t at, CMt940Umsatz& entry);

  char s1_ = '\r';  // the line end empty lines inside a text give
  char s2_ = '\n';
  bool at_signs_ = false;  // "@@" ends lines too
  bool former_everywhere_ = false;
  size_t line_at_ = 0;     // where the last line ReadLine read begins
  size_t first_line_size_ = 0;  // of its first line, before the lines joined to it
  // Whether what the last ReadLine (or NextTag) read may read otherwise in
  // the former reading.
  bool odd_ = false;
  bool end_line_ = false;  // NextTag passed over a "-" end line
  std::string line_;       // ReadTag's line, kept for its room
  std::vector<hbci::UnreadStatementPart> unread_;
};

#endif  // PENNARO_HBCI_MT940_H_
