// The statement reader's own oracle. From statements the reader reads whole,
// one change of the kinds a bank's data suffer on their way (a tag's colon
// lost, a stray "-" before a line, two lines joined, a line dropped, a line
// doubled, a byte changed, a blank before a line, a footer between
// statements) must give every booking with its amount and date, or a told
// part: a part not read (hbci/statement_gap.h, line 10007) or a statement
// that does not add up (hbci/statement_balance.h, line 10006).
//
// Two outcomes are neither and are right, and the oracle tells them apart: a
// byte changed in a tag 61 that makes another valid booking, as the changed
// line read alone gives it; and a statement the data hold twice, whose copy
// the rules read once, or read apart once the change made the two differ
// (which copies the rules still take for one is theirs to say, and
// Mt940.AStatementSentTwiceIsReadOnce holds them to it).
//
// Shared by the fuzz target (mt940_oracle_fuzz.cpp), which takes its recipe
// from the fuzzer's bytes, and the test of the normal tree
// (hbci/mt940_oracle_test.cpp), which takes it from fixed seeds. Header only;
// plain functions, nothing throws but std::bad_alloc.
#ifndef PENNARO_HBCI_FUZZ_MT940_ORACLE_H_
#define PENNARO_HBCI_FUZZ_MT940_ORACLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hbci/mem_stream.h"
#include "hbci/mt940.h"
#include "hbci/statement_balance.h"

namespace mt940_oracle {

enum class Change : uint8_t {
  kColonLost,
  kDashBefore,
  kLinesJoined,
  kLineDropped,
  kLineDoubled,
  kByteChanged,
  kBlankBefore,
  kFooterBetween,
};
inline constexpr size_t kChanges = 8;
inline constexpr const char* kChangeNames[kChanges] = {
    "colon lost", "dash before", "lines joined", "line dropped", "line doubled", "byte changed", "blank before",
    "footer between"};

enum class LineEnds : uint8_t { kCrLf, kLf, kAtSigns };
inline constexpr size_t kLineEnds = 3;

// Which fixture, in which line ends, changed how and where (taken modulo what
// there is: a line, a tag line, a place between statements, a byte), to
// which byte.
struct Recipe {
  size_t fixture = 0;
  LineEnds ends = LineEnds::kCrLf;
  Change change = Change::kColonLost;
  size_t where = 0;
  uint8_t byte = 0;
};

enum class Verdict {
  kWhole,         // every booking, nothing told
  kTold,          // a part told
  kOtherBooking,  // a byte made another valid booking of a tag 61
  kRepeat,        // a statement sent twice read once, or apart once it differs
  kFault,         // a booking lost, changed or added without a word
};
inline constexpr size_t kVerdicts = 5;

struct Outcome {
  Verdict verdict = Verdict::kWhole;
  std::string data;  // as changed
  std::string why;   // for a fault: the change, and what was read
};

struct Booking {
  int64_t cents = 0;
  store::CDatum day;
  bool operator==(const Booking& other) const { return cents == other.cents && day == other.day; }
};

using Statement = std::vector<std::string>;  // its lines

// Statements as German banks send them: subfields over several lines, a line
// without its tag 86, an unstructured tag 86, funds codes, RC, pages (60M,
// 62M) and the tags 64 and 65.
inline const Statement kRent = {
    ":20:STARTUMSE", ":25:12030000/1234567890", ":28C:00005/001", ":60F:C261130EUR1000,00",
    ":61:2612011201DR12,50NTRFNONREF", ":86:166?00LASTSCHRIFT?20EREF+4711?21SVWZ+Rechnung Nr. 1",
    "?22Kundennummer 0815?30BYLADEM1001?31DE12120300000001234567", "?32Max Mustermann",
    ":61:2612021202CR100,00NTRFNONREF//B1", ":86:051?00GUTSCHRIFT?20Miete Dezember?32Erika Muster",
    ":61:2612031203D7,10NMSCNONREF", ":61:2612041204RC3,00NCHGNONREF", ":86:Gebuehren Dezember",
    ":62F:C261204EUR1077,40", "-"};
inline const Statement kSalary = {
    ":20:STARTUMSE", ":25:12030000/1234567890", ":28C:00006/001", ":60F:C261204EUR1077,40",
    ":61:2612071207C2500,00NTRFNONREF",
    ":86:153?00GEHALT?20Gehalt Dezember?21Danke?30HELADEF1822?31DE99?32Firma GmbH",
    ":61:2612091209D42,17NTRFNONREF", ":86:005?00KARTENZAHLUNG?20EINKAUF 09.12.", "?21Markt Berlin?32MARKT",
    ":62F:C261209EUR3535,23", "-"};
inline const Statement kSaving = {
    ":20:STARTUMSE", ":25:12030000/1234567890", ":28C:00007/001", ":60M:C261209EUR3535,23",
    ":61:2612111211D1000,00NTRFNONREF", ":86:177?00UEBERWEISUNG?20Sparen?32Max Muster",
    ":62M:C261211EUR2535,23", ":64:C261211EUR2535,23", ":65:C261212EUR2535,23", "-"};
inline const char kFooter[] = "Seite 1 von 2";

// Two statements; the first sent twice; the last with pages.
inline const std::vector<std::vector<Statement>> kFixtures = {
    {kRent, kSalary}, {kRent, kRent, kSalary}, {kSalary, kSaving}};

// The data of lines with the line ends, and where each line's bytes begin.
inline std::string Join(const std::vector<std::string>& lines, LineEnds ends, std::vector<size_t>* starts = nullptr) {
  const char* end = ends == LineEnds::kCrLf ? "\r\n" : ends == LineEnds::kLf ? "\n" : "@@";
  std::string data = ends == LineEnds::kAtSigns ? "@@" : "";
  for (const std::string& line : lines) {
    if (starts) starts->push_back(data.size());
    data += line + end;
  }
  return data;
}

struct Reading {
  std::vector<CMt940Umsatz> entries;
  std::vector<Booking> bookings;
  bool told = false;
};

inline Reading Read(const std::string& data) {
  Reading r;
  CMemStream stream(data);
  CMt940Parser parser;
  parser.Parse(stream, r.entries);
  hbci::StatementBalanceCheck check;
  for (const CMt940Umsatz& e : r.entries) {
    check.Take(e);
    if (e.kind == hbci::StatementEntryKind::kStatementLine) r.bookings.push_back({e.amount, e.date});
  }
  r.told = !parser.Unread().empty() || !check.Unbalanced().empty();
  return r;
}

// The bookings of each statement of a fixture, read alone, read once.
inline const std::vector<std::vector<Booking>>& BookingsOf(size_t fixture) {
  static const std::vector<std::vector<std::vector<Booking>>> all = [] {
    std::vector<std::vector<std::vector<Booking>>> out;
    for (const std::vector<Statement>& statements : kFixtures) {
      out.emplace_back();
      for (const Statement& s : statements) out.back().push_back(Read(Join(s, LineEnds::kCrLf)).bookings);
    }
    return out;
  }();
  return all[fixture];
}

// The bookings of the statements in order, a statement dropped that repeats
// an earlier one line for line unless the change (in statement `changed`)
// made the two differ.
inline std::vector<Booking> Expected(const std::vector<Statement>& statements,
                                     const std::vector<std::vector<Booking>>& bookings, size_t changed) {
  std::vector<Booking> out;
  for (size_t j = 0; j < statements.size(); ++j) {
    bool repeat = false;
    for (size_t k = 0; k < j && !repeat; ++k) repeat = j != changed && k != changed && statements[k] == statements[j];
    if (!repeat) out.insert(out.end(), bookings[j].begin(), bookings[j].end());
  }
  return out;
}

inline std::string Describe(const std::vector<Booking>& bookings) {
  std::string out;
  for (const Booking& b : bookings) out += " " + std::to_string(b.cents) + "@" + b.day.FormatIso();
  return out;
}

// Whether the fixture reads whole: every booking of its statements, once for
// a statement sent twice, and nothing told, in every line end.
inline bool ReadsWhole(size_t fixture) {
  const std::vector<Statement>& statements = kFixtures[fixture];
  std::vector<std::string> lines;
  for (const Statement& s : statements) lines.insert(lines.end(), s.begin(), s.end());
  for (LineEnds ends : {LineEnds::kCrLf, LineEnds::kLf, LineEnds::kAtSigns}) {
    const Reading r = Read(Join(lines, ends));
    if (r.told || r.bookings != Expected(statements, BookingsOf(fixture), statements.size())) return false;
  }
  return true;
}

inline Outcome Judge(const Recipe& recipe) {
  const size_t fixture = recipe.fixture % kFixtures.size();
  const std::vector<Statement>& statements = kFixtures[fixture];
  std::vector<std::string> lines;
  std::vector<size_t> statement_of;  // of each line
  std::vector<size_t> first_line;    // of each statement
  for (size_t j = 0; j < statements.size(); ++j) {
    first_line.push_back(lines.size());
    for (const std::string& l : statements[j]) {
      lines.push_back(l);
      statement_of.push_back(j);
    }
  }
  const std::vector<std::vector<Booking>>& bookings = BookingsOf(fixture);
  const std::vector<Booking> before = Expected(statements, bookings, statements.size());

  size_t changed = statements.size();  // no statement
  std::vector<std::vector<Booking>> now = bookings;
  std::string data;
  const size_t at = recipe.where % lines.size();
  std::vector<std::string> edited = lines;
  switch (recipe.change) {
    case Change::kColonLost: {
      std::vector<size_t> tags;
      for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i][0] == ':') tags.push_back(i);
      }
      const size_t i = tags[recipe.where % tags.size()];
      edited[i].erase(0, 1);
      changed = statement_of[i];
      break;
    }
    case Change::kDashBefore:
    case Change::kBlankBefore:
      edited[at].insert(0, recipe.change == Change::kDashBefore ? "-" : " ");
      changed = statement_of[at];
      break;
    case Change::kLinesJoined: {
      const size_t i = recipe.where % (lines.size() - 1);
      edited[i] += edited[i + 1];
      edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      changed = statement_of[i];
      break;
    }
    case Change::kLineDropped:
      edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at));
      changed = statement_of[at];
      break;
    case Change::kLineDoubled:
      edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
      changed = statement_of[at];
      break;
    case Change::kFooterBetween: {
      const size_t j = 1 + recipe.where % (statements.size() - 1);
      edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(first_line[j]), kFooter);
      break;
    }
    case Change::kByteChanged:
      break;
  }
  if (recipe.change == Change::kByteChanged) {
    std::vector<size_t> starts;
    data = Join(lines, recipe.ends, &starts);
    const size_t pos = recipe.where % data.size();
    const char byte = data[pos] == static_cast<char>(recipe.byte) ? static_cast<char>(recipe.byte + 1)
                                                                   : static_cast<char>(recipe.byte);
    data[pos] = byte;
    // The line it falls in or ends; in "@@" data the first two bytes are a
    // line end before the first.
    size_t line = 0;
    for (size_t i = 1; i < lines.size() && starts[i] <= pos; ++i) line = i;
    changed = statement_of[line];
    // A tag 61 may make another booking: the one its changed line gives
    // alone, split or joined as the change made it.
    if (lines[line].rfind(":61:", 0) == 0) {
      size_t index = 0;  // of the booking in its statement
      for (size_t i = first_line[changed]; i < line; ++i) index += lines[i].rfind(":61:", 0) == 0;
      const size_t end = line + 1 < lines.size() ? starts[line + 1] : data.size();
      const Reading alone =
          Read((recipe.ends == LineEnds::kAtSigns ? "@@" : "") + data.substr(starts[line], end - starts[line]));
      if (alone.bookings.size() == 1) now[changed][index] = alone.bookings[0];
    }
  } else {
    data = Join(edited, recipe.ends);
  }

  const Reading r = Read(data);
  Outcome out;
  out.data = data;
  if (r.told) {
    out.verdict = Verdict::kTold;
  } else if (r.bookings == before) {
    out.verdict = Verdict::kWhole;
  } else if (r.bookings == Expected(statements, now, changed)) {
    out.verdict = now == bookings ? Verdict::kRepeat : Verdict::kOtherBooking;
  } else {
    out.verdict = Verdict::kFault;
    out.why = std::string(kChangeNames[static_cast<size_t>(recipe.change)]) + ": expected" + Describe(before) +
              ", read" + Describe(r.bookings);
  }
  return out;
}

}  // namespace mt940_oracle

#endif  // PENNARO_HBCI_FUZZ_MT940_ORACLE_H_
