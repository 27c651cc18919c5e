// The statement reader on the real statements of the test data: what it gave
// before stays as it was, what another reader makes of the same files agrees,
// and nothing is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hbci/mt940.h"
#include "platform/clock.h"
#include "tests/support/testdata.h"

namespace {

using hbci::StatementEntryKind;
struct Statement {
  std::string file;  // relative to the test data
  std::string text;  // line ends made CR LF, as banks send them
};

// Every statement of the test data, in the order of their names.
std::vector<Statement> Statements() {
  std::vector<Statement> out;
  for (const auto& item : std::filesystem::recursive_directory_iterator(testsupport::TestDataDir())) {
    const std::string ext = item.path().extension().string();
    const std::string name = item.path().filename().string();
    const bool corpus = item.path().string().find("/mt940/") != std::string::npos && (ext == ".sta" || ext == ".txt");
    // The recorded dialogs hold the statements of their answers beside them.
    const bool dialog = name.rfind("MT940_STATEMENT", 0) == 0;
    if (!item.is_regular_file() || !(corpus || dialog)) continue;
    Statement s;
    s.file = std::filesystem::relative(item.path(), testsupport::TestDataDir()).string();
    for (char c : testsupport::ReadTestData(s.file)) {
      if (c == '\r') continue;
      if (c == '\n') s.text += '\r';
      s.text += c;
    }
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const Statement& a, const Statement& b) { return a.file < b.file; });
  return out;
}

std::vector<CMt940Umsatz> Parse(const std::string& text) {
  CMemStream stream(text);
  std::vector<CMt940Umsatz> entries;
  CMt940Parser().Parse(stream, entries);
  return entries;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E || c == '\\' || c == '\t') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The entry as a line of mt940_lines_before.tsv: every field but the running
// balance of a statement line, which a line the reader used to lose changes.
std::string Row(const std::string& file, const CMt940Umsatz& e) {
  char date[16] = "";
  if (!e.date.IsEmpty()) std::snprintf(date, sizeof date, "%02d.%02d.%04d", e.date.GetDay(), e.date.GetMonth(), e.date.GetYear());
  std::string row = file;
  for (const std::string& field :
       {std::to_string(int32_t(e.kind)), std::string(date), std::to_string(e.amount), std::to_string(e.credit),
        e.kind == StatementEntryKind::kBalance ? std::to_string(e.balance) : std::string(),
        std::to_string(e.statement_number), std::to_string(e.transaction_code), Escaped(e.OwnBankCode()),
        Escaped(e.OwnAccount()), Escaped(e.partner_bank_code), Escaped(e.partner_account), Escaped(e.currency),
        Escaped(e.purpose), Escaped(e.partner_name), Escaped(e.posting_text)}) {
    row += '\t';
    row += field;
  }
  return row;
}

// A line of kind 2 with no date and no amount came of a tag 86 without a
// readable tag 61 before it; a balance without a date of a balance field
// that is none (its date run into its amount), which is told now.
bool Invented(const std::string& row) {
  std::istringstream fields(row);
  std::string file, kind, date, amount;
  std::getline(fields, file, '\t');
  std::getline(fields, kind, '\t');
  std::getline(fields, date, '\t');
  std::getline(fields, amount, '\t');
  return (kind == "2" && date.empty() && amount == "0") || (kind == "1" && date.empty());
}

// Just enough JSON for the other reader's results: objects, arrays, strings
// (an escape keeps the characters after its backslash as written), and
// numbers and literals as their text.
struct Json {
  std::string text;
  std::vector<Json> items;         // an array's, or an object's values ...
  std::vector<std::string> names;  // ... with these names
  bool is_null = true;

  const Json& operator[](const std::string& key) const {
    static const Json kNone;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == key) return items[i];
    }
    return kNone;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string text) : text_(std::move(text)) {}

  bool Read(Json& out) { return Value(out) && (Blanks(), at_ == text_.size()); }

 private:
  void Blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(char c) {
    Blanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    for (; at_ < text_.size() && text_[at_] != '"'; ++at_) {
      if (text_[at_] == '\\' && ++at_ == text_.size()) return false;
      out += text_[at_];
    }
    return Take('"');
  }
  bool Value(Json& out) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    out.is_null = false;
    if (c == '"') return String(out.text);
    if (c == '[' || c == '{') {
      ++at_;
      const char close = c == '[' ? ']' : '}';
      if (Take(close)) return true;
      do {
        if (c == '{') {
          out.names.emplace_back();
          if (!String(out.names.back()) || !Take(':')) return false;
        }
        out.items.emplace_back();
        if (!Value(out.items.back())) return false;
      } while (Take(','));
      return Take(close);
    }
    while (at_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos) {
      out.text += text_[at_++];
    }
    out.is_null = out.text == "null";
    return !out.text.empty();
  }

  std::string text_;
  size_t at_ = 0;
};

// "-4472049.09" in cents.
int64_t Cents(const std::string& amount) {
  const bool negative = !amount.empty() && amount[0] == '-';
  int64_t cents = 0;
  int decimals = -1;
  for (char c : amount) {
    if (c == '.') decimals = 0;
    if (c < '0' || c > '9') continue;
    cents = cents * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
  }
  for (decimals = std::max(decimals, 0); decimals < 2; ++decimals) cents *= 10;
  return negative ? -cents : cents;
}

// What the import compares of a row to know a stored twin: kind, date, amount,
// credit mark, purpose and partner name.
std::string TwinFields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
  fields.resize(16);
  return fields[1] + "|" + fields[2] + "|" + fields[3] + "|" + fields[4] + "|" + fields[13] + "|" + fields[14];
}

// The entry with the fields its former reading gave, where it gave others.
CMt940Umsatz AsReadBefore(const CMt940Umsatz& e) {
  CMt940Umsatz before = e;
  if (const auto& f = e.as_read_before) {
    before.date = f->date;
    before.amount = f->amount;
    before.credit = f->credit;
    before.purpose = f->purpose;
    before.partner_name = f->partner_name;
  }
  return before;
}

// The rows the reader rightly gives otherwise now: "was" and "now" lines in
// pairs.
std::map<std::string, std::string> ChangedRows() {
  std::map<std::string, std::string> changed;
  std::ifstream in(testsupport::SourceDir() / "hbci/testdata/mt940_lines_changed.tsv", std::ios::binary);
  std::string was;
  for (std::string row; std::getline(in, row);) {
    if (row.rfind("was\t", 0) == 0) was = row.substr(4);
    if (row.rfind("now\t", 0) == 0 && !was.empty()) changed[std::exchange(was, std::string())] = row.substr(4);
  }
  return changed;
}

}  // namespace

// Statements are fetched again for overlapping periods, and the import knows a
// booking it holds by its fields: every entry the reader gave before comes
// again, in the same order and with the same fields, between the lines it used
// to lose. Only the lines it invented are gone, and the lines that a "?" inside
// a text, a tag 86 without a code or the currency after the account made it
// misread are read as the bank meant them (mt940_lines_changed.tsv); for each
// of those the former reading still gives the fields the twin test compares,
// as they were.
TEST(Mt940Corpus, EntriesReadBeforeKeepEveryField) {
  SKIP_WITHOUT_TESTDATA();
  platform::ScopedFixedClock clock(2026, 12, 16);
  std::map<std::string, std::vector<std::string>> before;
  std::ifstream golden(testsupport::SourceDir() / "hbci/testdata/mt940_lines_before.tsv", std::ios::binary);
  ASSERT_TRUE(golden) << "hbci/testdata/mt940_lines_before.tsv";
  for (std::string row; std::getline(golden, row);) {
    if (!row.empty() && row[0] != '#') before[row.substr(0, row.find('\t'))].push_back(row);
  }
  ASSERT_GT(before.size(), 30u);
  std::map<std::string, std::string> changed = ChangedRows();
  EXPECT_GT(changed.size(), 10u);
  size_t kept = 0, invented = 0, added = 0, mended = 0;
  for (const Statement& s : Statements()) {
    SCOPED_TRACE(s.file);
    std::vector<std::string> now;
    std::vector<CMt940Umsatz> entries = Parse(s.text);
    for (const CMt940Umsatz& e : entries) now.push_back(Row(s.file, e));
    size_t at = 0;
    for (const std::string& row : before[s.file]) {
      if (Invented(row)) {
        ++invented;
        EXPECT_EQ(now.end(), std::find(now.begin(), now.end(), row)) << row;
        continue;
      }
      const auto change = changed.find(row);
      const std::string& expected = change == changed.end() ? row : change->second;
      const auto found = std::find(now.begin() + static_cast<std::ptrdiff_t>(at), now.end(), expected);
      if (found == now.end()) {
        // The entry of the same kind, date and amount that stands there now.
        const std::string twin = TwinFields(row);
        const std::string key = twin.substr(0, twin.find('|', twin.find('|', twin.find('|') + 1) + 1));
        std::string there;
        for (size_t k = at; k < now.size() && there.empty(); ++k) {
          if (TwinFields(now[k]).rfind(key, 0) == 0) there = now[k];
        }
        ADD_FAILURE() << "lost or changed:\nwas\t" << row << "\nnow\t" << there;
        continue;
      }
      at = static_cast<size_t>(found - now.begin()) + 1;
      const CMt940Umsatz& e = entries[at - 1];
      EXPECT_EQ(TwinFields(row), TwinFields(Row(s.file, AsReadBefore(e)))) << row;
      EXPECT_EQ(TwinFields(row) != TwinFields(expected), e.as_read_before != nullptr) << row;
      ++kept;
      mended += change != changed.end();
      if (change != changed.end()) changed.erase(change);
    }
    added += now.size();
  }
  for (const auto& [was, is] : changed) ADD_FAILURE() << "a changed row that is no row before: " << was;
  added -= kept;
  std::cout << "MT940 test data: " << kept - mended << " entries as before, " << mended << " read as meant, "
            << invented << " invented ones gone, " << added << " new\n";
  EXPECT_GT(kept, 250u);
}

// None may crash the parser, and where it takes a statement, the running
// balance after its last line equals the closing balance.
TEST(Mt940Corpus, RunningBalancesReachTheClosingBalances) {
  SKIP_WITHOUT_TESTDATA();
  std::vector<std::string> taken, not_taken;
  const std::vector<Statement> statements = Statements();
  for (const Statement& s : statements) {
    const std::vector<CMt940Umsatz> e = Parse(s.text);
    bool balanced = true;
    int closings = 0;
    for (size_t i = 1; i < e.size(); ++i) {
      if (e[i].kind == StatementEntryKind::kBalance && e[i - 1].kind == StatementEntryKind::kStatementLine) {
        ++closings;
        if (e[i].balance != e[i - 1].balance) balanced = false;
      }
    }
    if (balanced && closings > 0) {
      taken.push_back(s.file);
    } else {
      not_taken.push_back(s.file + (e.empty() ? " (no entries)" : closings == 0 ? " (no closing after lines)"
                                                                                : " (closing differs)"));
    }
  }
  EXPECT_GT(statements.size(), 40u);
  std::ostringstream report;
  for (const std::string& f : not_taken) report << "  not taken: " << f << "\n";
  std::cout << "MT940 test data: " << taken.size() << " taken, " << not_taken.size() << " not taken\n"
            << report.str();
  // The German statement of 97 lines balances.
  EXPECT_NE(taken.end(), std::find(taken.begin(), taken.end(), "mt940/mt940_tests/betterplace/sepa_mt9401.sta"));
  EXPECT_GE(taken.size(), 7u);
}

// What real banks send stays within every bound, so nothing of it is cut.
TEST(Mt940Corpus, RealStatementsStayWithinTheBounds) {
  SKIP_WITHOUT_TESTDATA();
  int entries = 0;
  for (const Statement& s : Statements()) {
    for (const CMt940Umsatz& e : Parse(s.text)) {
      SCOPED_TRACE(s.file);
      ++entries;
      EXPECT_LT(e.purpose.size(), CMt940Parser::kMaxPurpose);
      EXPECT_LT(e.partner_name.size(), CMt940Parser::kMaxName);
      EXPECT_LT(e.posting_text.size(), CMt940Parser::kMaxField);
      EXPECT_LT(e.partner_account.size(), CMt940Parser::kMaxField);
      EXPECT_LT(e.partner_bank_code.size(), CMt940Parser::kMaxField);
    }
  }
  EXPECT_GT(entries, 250);
}

// Another MT940 reader's results for the same files (the *.expected.json of the
// test data): every statement line with its amount and booking date, none
// more. That reader gives a reversed credit ("RC") as a credit; here it is the
// debit it is on the account. Five files open with a SWIFT header before their
// first tag, as exports do and statements answers never do: lines that begin
// no tag outside a statement hold no booking, so they are passed over without
// a word, and the statements after them are read. One holds no tag at all,
// only lines of digits: of text nothing was read from, which is told.
TEST(Mt940Corpus, StatementLinesAgreeWithAnotherReader) {
  SKIP_WITHOUT_TESTDATA();
  platform::ScopedFixedClock clock(2026, 12, 16);
  const std::set<std::string> headed = {
      "mt940/mt940_tests/jejik/abnamro.sta", "mt940/mt940_tests/jejik/ing.sta", "mt940/mt940_tests/mBank/mt940.sta",
      "mt940/mt940_tests/mBank/mt942.sta", "mt940/mt940_tests/mBank/with_newline_in_tnr.sta"};
  const std::string no_tag = "mt940/mt940_tests/self-provided/invalid_statement.sta";
  int agreeing = 0, lines = 0;
  for (const Statement& s : Statements()) {
    const std::string name = s.file.substr(0, s.file.rfind('.')) + ".expected.json";
    const std::string expected = testsupport::ReadTestData(name);
    if (expected.empty()) continue;
    SCOPED_TRACE(name);
    Json results;
    ASSERT_TRUE(JsonReader(expected).Read(results));
    std::vector<std::string> theirs, ours;
    for (const Json& t : results["transactions"].items) {
      const Json& entry_date = t["entry_date"];
      const int64_t cents = Cents(t["amount"]["amount"].text);
      theirs.push_back(std::to_string(t["status"].text == "RC" ? -cents : cents) + " " +
                       (entry_date.is_null ? t["date"].text : entry_date.text));
    }
    CMemStream stream(s.text);
    std::vector<CMt940Umsatz> entries;
    CMt940Parser parser;
    parser.Parse(stream, entries);
    for (const CMt940Umsatz& e : entries) {
      if (e.kind == StatementEntryKind::kStatementLine)
        ours.push_back(std::to_string(e.amount) + " " + e.date.FormatIso());
    }
    if (headed.count(s.file) == 1) {
      EXPECT_TRUE(parser.Unread().empty());
    }
    if (s.file == no_tag) {
      EXPECT_EQ(1u, parser.Unread().size());
    }
    EXPECT_EQ(theirs, ours);
    agreeing += theirs == ours;
    lines += static_cast<int>(ours.size());
  }
  std::cout << "MT940 test data: " << agreeing << " files with " << lines
            << " statement lines agree with another reader\n";
  EXPECT_GE(agreeing, 40);
}

namespace {

// The fields of a line's former reading, or "-" for none.
std::string FormerFields(const CMt940Umsatz& e) {
  const CMt940Umsatz* f = e.as_read_before.get();
  if (f == nullptr) return "-";
  return std::to_string(f->amount) + "|" + std::to_string(f->credit) + "|" + f->date.FormatIso() + "|" +
         std::to_string(f->transaction_code) + "|" + f->purpose + "|" + f->partner_name + "|" + f->posting_text +
         "|" + f->partner_account + "|" + f->partner_bank_code;
}

// Fails where the reading that runs the former reading only where the two can
// part gives another former reading than running it over all the data.
void ExpectTheFullFormerReading(const std::string& data) {
  CMemStream resting(data), full(data);
  std::vector<CMt940Umsatz> now, everywhere;
  CMt940Parser parser, everywhere_parser;
  everywhere_parser.RunFormerReadingEverywhere();
  parser.Parse(resting, now);
  everywhere_parser.Parse(full, everywhere);
  ASSERT_EQ(everywhere.size(), now.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(FormerFields(everywhere[i]), FormerFields(now[i])) << "entry " << i << " of " << Escaped(data);
  }
}

// Lines of the shapes where the two readings part, and of those where they
// read alike, to be strung together at random.
const char* const kPieces[] = {
    ":20:STARTUMS", ":25:12030000/0001234567", ":28C:1/1", ":28C:2/1", ":60F:C230101EUR100,00",
    ":61:2301020102C5,00NTRFNONREF", ":61:2301020103DR12,50NTRF", ":61:2301020102C99999999,99NTRF",
    ":61:2301020102C9999999999999,99NTRF", ":61:",
    ":86:166?00GUTSCHRIFT?20EREF+1?21SVWZ+Miete", "?22Januar?32Max Muster", ":86:166?20Fragen? Anruf",
    ":86:020Miete", ":86:Miete Januar", ":86:999Freier Text", ":86:166", ":86:", ":86:166?2", "?30BYLADEM1001",
    ":62F:C230102EUR105,00", ":62M:C230102EUR105,00", ":NS:x", "-", "", "Seite 1 von 2", "Teil zwei", "-x", ":x",
    ":20:", "@", "?21zwei", ":2", ":20", "-\r", "-:61:2301020102C7,00NTRF", "-:20:Y", "-:25:12030000/99",
    "-:86:166?20Minus", "61:2301020102D3,00NMSC", " :61:2301020102C1,00NTRF", "-}", ":60F:C230101EUR1.000,00",
};

}  // namespace

// The reader runs the former reading only over the tags where the two may
// read otherwise; every line carries just the former reading that running it
// over all the data gives: over the statements of the test data in every line
// end, and over statements strung together at random from lines of every
// shape, in every line end, mixed, and in "@@".
TEST(Mt940Corpus, TheFormerReadingIsThatOfItsFullRun) {
  platform::ScopedFixedClock clock(2026, 12, 16);
  auto forms = [](const std::string& crlf) {
    std::vector<std::string> out = {crlf};
    for (const char* end : {"\n", "\r\r\n", "@@"}) {
      std::string other = std::string(end[0] == '@' ? "@@" : "") + crlf;
      for (size_t i = other.find("\r\n"); i != std::string::npos; i = other.find("\r\n", i + strlen(end))) {
        other.replace(i, 2, end);
      }
      out.push_back(other);
    }
    return out;
  };
  size_t inputs = 0, told_otherwise = 0;
  auto check = [&](const std::string& crlf) {
    for (const std::string& data : forms(crlf)) {
      ExpectTheFullFormerReading(data);
      ++inputs;
    }
  };
  if (testsupport::HaveTestData()) {
    for (const Statement& s : Statements()) {
      SCOPED_TRACE(s.file);
      check(s.text);
    }
  }
  std::mt19937 random(60);
  const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\n", "\r\r\n", "\r"};
  for (int round = 0; round < 5000; ++round) {
    std::string crlf, mixed;
    const int lines = 5 + static_cast<int>(random() % 40);
    for (int k = 0; k < lines; ++k) {
      const char* piece = kPieces[random() % std::size(kPieces)];
      crlf += std::string(piece) + "\r\n";
      mixed += std::string(piece) + ends[random() % std::size(ends)];
    }
    SCOPED_TRACE(crlf);
    check(crlf);
    ExpectTheFullFormerReading(mixed);
    CMemStream stream(crlf);
    std::vector<CMt940Umsatz> entries;
    CMt940Parser().Parse(stream, entries);
    for (const CMt940Umsatz& e : entries) told_otherwise += e.as_read_before != nullptr;
    if (HasFailure()) break;
  }
  std::cout << "former reading: " << inputs << " inputs read alike, " << told_otherwise
            << " lines of the random ones read otherwise before\n";
  EXPECT_GT(told_otherwise, 500u);
}
