#include "hbci/mt940.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "tests/support/memory_limit.h"

namespace {

using hbci::StatementEntryKind;
// Lines joined with CR LF, as banks send them.
std::string Lines(std::initializer_list<const char*> lines, const char* separator = "\r\n") {
  std::string out;
  for (const char* l : lines) {
    out += l;
    out += separator;
  }
  return out;
}

// text with each CR LF replaced by end.
std::string WithLineEnds(std::string text, std::string_view end) {
  for (size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + end.size())) {
    text.replace(i, 2, end);
  }
  return text;
}

std::vector<CMt940Umsatz> ParseText(const std::string& text) {
  CMemStream stream(text);
  std::vector<CMt940Umsatz> entries;
  const int32_t n = CMt940Parser().Parse(stream, entries);
  EXPECT_EQ(static_cast<size_t>(n), entries.size());
  return entries;
}

const std::initializer_list<const char*> kStatement = {
    ":20:STARTUMS",
    ":25:12030000/0001234567",
    ":28C:5/1",
    ":60F:C261230EUR1000,00",
    ":61:2612301230DR12,50NTRFNONREF",
    ":86:166?00GUTSCHRIFT?20Zeile eins?21Zeile",
    " zwei?30BYLADEM1001?31DE1234?32Max Muster?33mann",
    ":61:2701020102CR100,NTRFNONREF",
    ":86:051?00UEBERW?20Text",
    ":62F:C270102EUR1087,50",
    "-",
};

// The entries of a parse in one line: "B<balance>" for a balance,
// "L<day>.<month><amount>=<running balance>" and the purpose after a "/" for a
// statement line.
std::string Summary(const std::vector<CMt940Umsatz>& entries) {
  std::string out;
  for (const CMt940Umsatz& e : entries) {
    if (!out.empty()) out += ' ';
    if (e.kind == StatementEntryKind::kBalance) {
      out += "B" + std::to_string(e.balance);
      continue;
    }
    out += "L" + std::to_string(e.date.GetDay()) + "." + std::to_string(e.date.GetMonth()) +
           (e.amount >= 0 ? "+" : "") + std::to_string(e.amount) + "=" + std::to_string(e.balance);
    if (!e.purpose.empty()) out += "/" + e.purpose;
  }
  return out;
}

// The parts of a parse not read in one line: "P" (passed over) or "S"
// (stopped), the statement number, "@" and the day ("-" for none).
std::string Parts(const std::vector<hbci::UnreadStatementPart>& parts) {
  std::string out;
  for (const hbci::UnreadStatementPart& p : parts) {
    if (!out.empty()) out += ' ';
    out += p.kind == hbci::UnreadStatementPart::Kind::kStopped ? "S" : "P";
    out += std::to_string(p.number) + "@" + (p.day.IsEmpty() ? std::string("-") : p.day.FormatGerman());
  }
  return out;
}

// Data given in CR LF, in LF and in "@@".
std::vector<std::string> InEveryLineEnd(const std::string& crlf) {
  return {crlf, WithLineEnds(crlf, "\n"), "@@" + WithLineEnds(crlf, "@@")};
}

// The entries of a parse and its parts not read, as Parts gives them.
struct Parsed {
  std::vector<CMt940Umsatz> entries;
  std::string parts;
};

Parsed ParseWithParts(const std::string& data) {
  CMemStream stream(data);
  Parsed out;
  CMt940Parser parser;
  const int32_t n = parser.Parse(stream, out.entries);
  EXPECT_EQ(static_cast<size_t>(n), out.entries.size());
  out.parts = Parts(parser.Unread());
  return out;
}

}  // namespace

TEST(Mt940, StatementWithRunningBalanceAndSubfields) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  const std::vector<CMt940Umsatz> e = ParseText(Lines(kStatement));
  ASSERT_EQ(4u, e.size());
  EXPECT_EQ(StatementEntryKind::kBalance, e[0].kind);
  EXPECT_EQ(100000, e[0].balance);
  EXPECT_EQ("EUR", e[0].currency);
  EXPECT_EQ(store::CDatum(30, 12, 2026), e[0].date);
  EXPECT_EQ(5, e[0].statement_number);
  EXPECT_EQ("1234567", e[0].OwnAccount());
  EXPECT_EQ("12030000", e[0].OwnBankCode());

  EXPECT_EQ(StatementEntryKind::kStatementLine, e[1].kind);
  EXPECT_EQ(-1250, e[1].amount);
  EXPECT_EQ(0, e[1].credit);
  EXPECT_EQ(98750, e[1].balance);
  EXPECT_EQ(store::CDatum(30, 12, 2026), e[1].date);
  EXPECT_EQ(166, e[1].transaction_code);
  EXPECT_EQ("GUTSCHRIFT", e[1].posting_text);
  EXPECT_EQ("Zeile eins\nZeile zwei", e[1].purpose);
  EXPECT_EQ("BYLADEM1001", e[1].partner_bank_code);
  EXPECT_EQ("DE1234", e[1].partner_account);
  EXPECT_EQ("Max Muster mann", e[1].partner_name);
  EXPECT_EQ(5, e[1].statement_number);
  EXPECT_EQ("", e[1].currency);

  EXPECT_EQ(10000, e[2].amount);
  EXPECT_EQ(1, e[2].credit);
  EXPECT_EQ(108750, e[2].balance);
  EXPECT_EQ(store::CDatum(2, 1, 2027), e[2].date);

  EXPECT_EQ(StatementEntryKind::kBalance, e[3].kind);
  EXPECT_EQ(108750, e[3].balance);
  EXPECT_EQ(0, e[3].amount);
}

// Statement lines as banks send them: the tag 86 is optional, a tag may be
// empty, empty lines stand between statements and tags, and the transaction
// type may be any SWIFT code. Every line arrives once with its amount and date,
// nothing is invented, and the running balance reaches the closing balance.
TEST(Mt940, EveryLineArrivesOnceAndNothingIsInvented) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  const std::string head = Lines({":20:X", ":25:10020030/1234", ":60F:C230101EUR100,00"});
  struct Case {
    const char* name;
    std::string body;
    const char* entries;
  };
  const Case cases[] = {
      {"a line without details before the closing balance",
       Lines({":61:2301020102C5,00NTRFNONREF", ":62F:C230102EUR105,00"}), "B10000 L2.1+500=10500 B10500"},
      {"a line without details before the next line",
       Lines({":61:2301020102C5,00NTRFNONREF", ":61:2301020103D2,00NTRFNONREF", ":86:020?20B",
              ":62F:C230103EUR103,00"}),
       "B10000 L2.1+500=10500 L3.1-200=10300/B B10300"},
      {"a line without details before the next statement",
       Lines({":61:2301020102C5,00NTRFNONREF", "-", ":20:Y", ":25:10020030/99", ":60F:C230102EUR105,00",
              ":61:2301030103C1,00NTRFNONREF", ":62F:C230103EUR106,00", "-"}),
       "B10000 L2.1+500=10500 B10500 L3.1+100=10600 B10600"},
      {"a line at the end of the data", Lines({":61:2301020102C5,00NTRFNONREF"}), "B10000 L2.1+500=10500"},
      {"a tag 86 after the next statement's tag 20",
       Lines({":61:2301020102C5,00NTRFNONREF", "-", ":20:Y", ":86:166?20B", ":62F:C230102EUR105,00"}),
       "B10000 L2.1+500=10500 B10500"},
      {"an empty tag 86",
       Lines({":61:2301020102C5,00NTRFNONREF", ":86:", ":61:2301020102C7,00NTRFNONREF", ":86:166?20B",
              ":62F:C230102EUR112,00"}),
       "B10000 L2.1+500=10500 L2.1+700=11200/B B11200"},
      {"an empty tag 28 and an empty tag 61",
       Lines({":28C:", ":61:", ":86:020?20A", ":61:2301020102C5,00NTRFNONREF", ":62F:C230102EUR105,00"}),
       "B10000 L2.1+500=10500 B10500"},
      {"an empty line after the end line",
       Lines({":61:2301020102C5,00NTRFNONREF", ":86:166?20A", ":62F:C230102EUR105,00", "-", "", ":20:Y",
              ":25:10020030/1234", ":60F:C230102EUR105,00", ":62F:C230102EUR105,00", "-"}),
       "B10000 L2.1+500=10500/A B10500 B10500 B10500"},
      {"empty lines between tags and at the end",
       Lines({"", ":61:2301020102C5,00NTRFNONREF", "", ":86:166?20A", "", "", "", ":62F:C230102EUR105,00", "",
              "-", "", ""}),
       "B10000 L2.1+500=10500/A B10500"},
      {"a second tag 86 for one line",
       Lines({":61:2301020102C5,00NTRFNONREF", ":86:166?20A", ":86:166?20B", ":62F:C230102EUR105,00"}),
       "B10000 L2.1+500=10500/A B10500"},
      {"a tag 86 without a line", Lines({":86:166?20A", ":62F:C230101EUR100,00"}), "B10000 B10000"},
      {"a tag 86 after an unreadable line",
       Lines({":61:2301020102CNTRFNONREF", ":86:166?20A", ":62F:C230101EUR100,00"}), "B10000 B10000"},
      {"a tag 86 after a balance",
       Lines({":61:2301020102C5,00NTRFNONREF", ":62M:C230102EUR105,00", ":86:166?20A", ":62F:C230102EUR105,00"}),
       "B10000 L2.1+500=10500 B10500 B10500"},
      {"tags the parser does not read between a line and its details",
       Lines({":61:2301020102C5,00NTRFNONREF", ":NS:x", ":86:166?20A", ":62F:C230102EUR105,00"}),
       "B10000 L2.1+500=10500/A B10500"},
      {"S, F and N types",
       Lines({":61:2301020102C5,00S103NONREF", ":86:166?20S", ":61:2301020102D1,50FMSCNONREF",
              ":61:2301020102D0,50FTRFNONREF//B1", ":86:020?20F", ":61:2301020102CR2,NCHGNONREF",
              ":62F:C230102EUR105,00"}),
       "B10000 L2.1+500=10500/S L2.1-150=10350 L2.1-50=10300/F L2.1+200=10500 B10500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entries, Summary(ParseText(head + c.body)));
    // Inside a text, the line ends that empty lines keep are "@@" there.
    if (c.body.find("\r\n\r\n") != std::string::npos) continue;
    EXPECT_EQ(c.entries, Summary(ParseText("@@" + WithLineEnds(head + c.body, "@@"))));
  }
}

// What the bank meant: a "?" inside a text is text, a tag 86 without a code
// keeps its whole text, the account loses the currency after it, every line
// end ends a line without staying in a tag's content, and a line of a lone "-"
// inside a tag 86's text is text. Each case gives its bookings with their
// amounts, the texts of the first one and the account; where its data have CR
// LF line ends only, the same in LF and in CR CR LF. These rule over the older
// reading, which took every "?" as a subfield mark, the first three characters
// of every tag 86 as its code and LF alone as no line end.
TEST(Mt940, TextsAndLinesReadAsTheBankMeantThem) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  const std::string head = Lines({":20:X", ":25:10020030/1234", ":60F:C230101EUR100,00"});
  const std::string line = ":61:2301020102C5,00NTRFNONREF\r\n";
  const std::string line2 = ":61:2301020102C7,00NTRFNONREF\r\n";
  const std::string close = ":62F:C230102EUR112,00\r\n";
  struct Case {
    const char* name;
    std::string data;
    const char* entries;  // as Summary gives them, purposes left out
    int32_t code;         // of the first statement line, and its texts
    const char* posting;
    const char* purpose;
    const char* partner;
    const char* account = "1234";
  };
  const Case cases[] = {
      {"a ? in a subfield's text", head + line + ":86:166?00GUTSCHRIFT?20Fragen? Anruf?21C\r\n",
       "B10000 L2.1+500=10500", 166, "GUTSCHRIFT", "Fragen? Anruf\nC", ""},
      {"a ? in a mandate reference",
       head + line + ":86:105?00FOLGELASTSCHRIFT?20EREF+X?21MREF+?,3SQNd5?22CRED+DE1?32Erika?33 Muster\r\n",
       "B10000 L2.1+500=10500", 105, "FOLGELASTSCHRIFT", "EREF+X\nMREF+?,3SQNd5\nCRED+DE1", "Erika  Muster"},
      {"a ? at the end of a text", head + line + ":86:166?20Warum??21\r\n", "B10000 L2.1+500=10500", 166, "",
       "Warum?", ""},
      {"an unstructured text", head + line + ":86:basically some information\r\n", "B10000 L2.1+500=10500", 0, "",
       "basically some information", ""},
      {"a short word", head + line + ":86:Lorem\r\n", "B10000 L2.1+500=10500", 0, "", "Lorem", ""},
      {"a text of two characters", head + line + ":86:OK\r\n", "B10000 L2.1+500=10500", 0, "", "OK", ""},
      {"a text that begins with digits", head + line + ":86:2023 Nebenkosten\r\n", "B10000 L2.1+500=10500", 0, "",
       "2023 Nebenkosten", ""},
      {"three digits and text", head + line + ":86:020Miete\r\n", "B10000 L2.1+500=10500", 0, "", "020Miete", ""},
      {"code 999 and text", head + line + ":86:999Freier Text\r\n", "B10000 L2.1+500=10500", 999, "", "Freier Text",
       ""},
      {"a code alone", head + line + ":86:166\r\n", "B10000 L2.1+500=10500", 166, "", "", ""},
      {"a code and a ? that is no subfield", head + line + ":86:166?x\r\n", "B10000 L2.1+500=10500", 166, "", "?x",
       ""},
      {"the currency after the account",
       Lines({":20:X", ":25:20041111/369300900EUR", ":60F:C230101EUR100,00"}) + line, "B10000 L2.1+500=10500", 0,
       "", "", "", "369300900"},
      {"the currency after a blank", Lines({":20:X", ":25:20041111/0369300900 EUR", ":60F:C230101EUR100,00"}) + line,
       "B10000 L2.1+500=10500", 0, "", "", "", "369300900"},
      {"letters that are no currency", Lines({":20:X", ":25:20041111/ABCDEF", ":60F:C230101EUR100,00"}) + line,
       "B10000 L2.1+500=10500", 0, "", "", "", "ABCDEF"},
      {"CR LF LF after a line", head + line + "\n" + line2 + ":86:166?20B\r\n" + close,
       "B10000 L2.1+500=10500 L2.1+700=11200 B11200", 0, "", "", ""},
      {"CR LF LF after a text", head + line + ":86:166?20A\r\n\n" + line2 + close,
       "B10000 L2.1+500=10500 L2.1+700=11200 B11200", 166, "", "A", ""},
      {"an empty line after tag 25", Lines({":20:X", ":25:10020030/1234", "", ":60F:C230101EUR100,00"}) + line,
       "B10000 L2.1+500=10500", 0, "", "", ""},
      {"empty lines after an unstructured text", head + line + ":86:Miete\r\n\r\n\r\n\r\n" + close,
       "B10000 L2.1+500=10500 B11200", 0, "", "Miete", ""},
      {"a tag 86 of empty lines", head + line + ":86:\r\n\r\n\r\n\r\n\r\n" + close, "B10000 L2.1+500=10500 B11200",
       0, "", "", ""},
      {"@@ after an unstructured text",
       "@@:20:X@@:25:10020030/1234@@@@:60F:C230101EUR100,00@@:61:2301020102C5,00NTRFNONREF@@:86:Miete@@@@"
       ":62F:C230102EUR105,00@@",
       "B10000 L2.1+500=10500 B10500", 0, "", "Miete", ""},
      {"CR LF inside @@ data",
       "@@:20:X@@:25:10020030/1234\r\n:60F:C230101EUR100,00\r\n:61:2301020102C5,00NTRFNONREF\r\n:86:Miete@@",
       "B10000 L2.1+500=10500", 0, "", "Miete", ""},
      {"a - inside a text",
       head + line + ":86:166?20Teil eins\r\n-\r\nTeil zwei?21drei\r\n" + line2 + close + "-\r\n" + head +
           Lines({":62F:C230101EUR100,00", "-"}),
       "B10000 L2.1+500=10500 L2.1+700=11200 B11200 B10000 B10000", 166, "", "Teil eins-Teil zwei\ndrei", ""},
      {"a - inside an unstructured text", head + line + ":86:Miete\r\n-\r\nJanuar\r\n" + close,
       "B10000 L2.1+500=10500 B11200", 0, "", "Miete-Januar", ""},
      {"a - after a text before the next statement",
       head + line + ":86:166?20A\r\n-\r\n" + head + Lines({":62F:C230101EUR100,00", "-"}),
       "B10000 L2.1+500=10500 B10000 B10000", 166, "", "A", ""},
      // Empty lines around a "-" inside a text are what empty lines inside a
      // text are: a line end for every two, rounded up, which the subfields
      // drop and an unstructured text keeps as an LF.
      {"a - after a text before an empty line and text", head + line + ":86:166?20A\r\n-\r\n\r\nText\r\n" + close,
       "B10000 L2.1+500=10500 B11200", 166, "", "A-Text", ""},
      {"a - and an empty line between two subfields",
       head + line + ":86:166?00GUTSCHRIFT?20Teil eins\r\n-\r\n\r\n?21Teil zwei\r\n" + line2 + close,
       "B10000 L2.1+500=10500 L2.1+700=11200 B11200", 166, "GUTSCHRIFT", "Teil eins-\nTeil zwei", ""},
      {"empty lines before and after a - in a subfield",
       head + line + ":86:166?20Teil eins\r\n\r\n-\r\n\r\n\r\nTeil zwei\r\n" + line2 + close,
       "B10000 L2.1+500=10500 L2.1+700=11200 B11200", 166, "", "Teil eins-Teil zwei", ""},
      {"a - and an empty line inside an unstructured text", head + line + ":86:Miete\r\n-\r\n\r\nJanuar\r\n" + close,
       "B10000 L2.1+500=10500 B11200", 0, "", "Miete-\nJanuar", ""},
      {"a - and an empty line before the next statement",
       head + line + ":86:166?20A\r\n-\r\n\r\n" + head + Lines({":62F:C230101EUR100,00", "-"}),
       "B10000 L2.1+500=10500 B10000 B10000", 166, "", "A", ""},
      {"a - and empty lines at the end", head + line + ":86:166?20A\r\n-\r\n\r\n\r\n", "B10000 L2.1+500=10500", 166,
       "", "A", ""},
      {"a - after a text at the end", head + line + ":86:166?20A\r\n-", "B10000 L2.1+500=10500", 166, "", "A", ""},
      {"a - after a line before text", head + line + "-\r\nText\r\n" + close, "B10000 L2.1+500=10500", 0, "", "",
       ""},
      {"a - after a balance before text", head + "-\r\nText\r\n" + line, "B10000", 0, "", "", ""},
      // A line's end is no part of its content, however many CRs stand
      // before its LF, nor a lone "@" at the end of "@@" data.
      {"CR CR CR LF after the account",
       ":20:X\r\n:25:10020030/1234\r\r\r\n:60F:C230101EUR100,00\r\n" + line + ":86:166?20A\r\n",
       "B10000 L2.1+500=10500", 166, "", "A", ""},
      {"@@ data ending in one @",
       "@@:20:X@@:25:10020030/1234@@:60F:C230101EUR100,00@@:61:2301020102C5,00NTRFNONREF@@:86:Miete@",
       "B10000 L2.1+500=10500", 0, "", "Miete", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> forms = {c.data};
    if (c.data[0] != '@' && c.data.find("\r\n\n") == std::string::npos) {
      for (const char* end : {"\n", "\r\r\n"}) {
        forms.push_back(WithLineEnds(c.data, end));
      }
    }
    for (const std::string& data : forms) {
      SCOPED_TRACE(data);
      const std::vector<CMt940Umsatz> e = ParseText(data);
      std::string entries;
      for (const CMt940Umsatz& u : e) {
        CMt940Umsatz bare = u;
        bare.purpose.clear();
        entries += (entries.empty() ? "" : " ") + Summary({bare});
      }
      EXPECT_EQ(c.entries, entries);
      if (e.size() < 2) continue;
      EXPECT_EQ(c.code, e[1].transaction_code);
      EXPECT_EQ(c.posting, e[1].posting_text);
      EXPECT_EQ(c.purpose, e[1].purpose);
      EXPECT_EQ(c.partner, e[1].partner_name);
      EXPECT_EQ(c.account, e[1].OwnAccount());
    }
  }
}

// Nothing the data hold ends the parse without a word: lines that are no tag
// outside a statement are passed over up to the next statement, which is read,
// a tag 61 that cannot be read loses only its booking, and a running balance
// past 32 bits leaves its lines without a balance. Each place where a booking
// may be missing is a part not read, with its statement and the day from which
// bookings may be missing; parts of one statement, or without an entry between
// them, are one. These hold over the rule that such lines end the parse. The
// same in LF.
TEST(Mt940, WhatCannotBeReadIsPassedOverAndTold) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  auto Colonless = [](std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l[0] == ':' ? l + 1 : l) + "\r\n";
    return out;
  };
  auto Blanked = [](std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(" ") + l + "\r\n";
    return out;
  };
  auto Replaced = [](std::initializer_list<const char*> lines, const std::string& from, const std::string& to) {
    std::string out = Lines(lines);
    return out.replace(out.find(from), from.size(), to);
  };
  const std::initializer_list<const char*> first = {":20:X",       ":25:10020030/1234", ":28C:1/1",
                                                    ":60F:C230101EUR100,00", ":61:2301020102C5,00NTRFNONREF",
                                                    ":86:166?20A", ":62F:C230102EUR105,00", "-"};
  const std::initializer_list<const char*> second = {":20:Y", ":25:10020030/1234", ":28C:2/1",
                                                     ":60F:C230102EUR105,00", ":61:2301030103C1,00NTRFNONREF",
                                                     ":86:166?20B", ":62F:C230103EUR106,00", "-"};
  const std::string both = "B10000 L2.1+500=10500/A B10500 B10500 L3.1+100=10600/B B10600";
  struct Case {
    const char* name;
    std::string data;
    std::string entries;  // as Summary gives them
    const char* parts;    // as Parts gives them
  };
  const Case cases[] = {
      {"statements alone", Lines(first) + Lines(second), both, ""},
      // Lines outside a statement that begin no tag hold no booking: they are
      // passed over without a word, where they were told before.
      {"a page footer between statements", Lines(first) + Lines({"Seite 1 von 2"}) + Lines(second), both, ""},
      {"a footer and a page number between statements", Lines(first) + Lines({"Seite 1 von 2", "", "1"}) + Lines(second),
       both, ""},
      {"a file's header", Lines({"0001 Kontoauszug", "{1:F01TESTDEFFXXXX}"}) + Lines(first) + Lines(second), both,
       ""},
      {"what follows the last statement", Lines(first) + Lines({"-}"}), "B10000 L2.1+500=10500/A B10500", ""},
      // What may hold a booking is told.
      {"a footer and a booking outside a statement",
       Lines(first) + Lines({"Seite 1 von 2", ":61:2301020102C9,00NTRFNONREF", ":86:166?20C"}) + Lines(second), both,
       "P1@02.01.2023"},
      {"a header and a statement without its tag 20",
       Lines({"0001 Kontoauszug"}) + Lines(first).substr(Lines({":20:X"}).size()) + Lines(second),
       "B10500 L3.1+100=10600/B B10600", "P0@-"},
      // A tag of no number takes the lines after it, as any other tag does.
      {"a tag of no number of two lines inside a statement",
       Replaced(first, ":61:", ":NS:22Kontoauszug\r\nSeite 1\r\n:61:") + Lines(second), both, ""},
      {"a line of \":\" that is no tag between statements", Lines(first) + Lines({":Seite 1"}) + Lines(second), both,
       "P1@02.01.2023"},
      {"a tag 61 that cannot be read",
       Lines({":20:X", ":25:10020030/1234", ":28C:1/1", ":60F:C230101EUR100,00", ":61:2301020102C9999999999999,99NTRF",
              ":86:166?20A", ":61:2301020102C5,00NTRFNONREF", ":86:166?20B", ":62F:C230102EUR105,00", "-"}),
       "B10000 L2.1+500=10500/B B10500", "P1@01.01.2023"},
      // The day of the last entry read before it, not the statement's first.
      {"a tag 61 that cannot be read after a line",
       Lines({":20:X", ":25:10020030/1234", ":28C:1/1", ":60F:C230101EUR100,00", ":61:2301030103C5,00NTRFNONREF",
              ":86:166?20A", ":61:2301020102C9999999999999,99NTRF", ":62F:C230103EUR105,00", "-"}),
       "B10000 L3.1+500=10500/A B10500", "P1@03.01.2023"},
      {"three tags 61 of one statement that cannot be read",
       Lines({":20:X", ":25:10020030/1234", ":28C:1/1", ":60F:C230101EUR100,00", ":61:", ":61:2301020102CNTRF",
              ":61:2301020102C5,00NTRFNONREF", ":61:2301020102C9999999999999,99NTRF", ":62F:C230102EUR105,00", "-"}),
       "B10000 L2.1+500=10500 B10500", "P1@01.01.2023"},
      // Only the real gap is told, at its own day.
      {"a footer and a line that cannot be read in the next statement",
       Lines(first) + Lines({"Seite 1 von 2"}) +
           Lines({":20:Y", ":25:10020030/1234", ":28C:2/1", ":60F:C230103EUR105,00", ":61:2301040104CNTRF",
                  ":62F:C230104EUR106,00", "-"}),
       "B10000 L2.1+500=10500/A B10500 B10500 B10600", "P2@03.01.2023"},
      {"a running balance past 32 bits",
       Lines({":20:X", ":25:10020030/1234", ":60F:C230101EUR21474836,47", ":61:2301020102C0,01NTRFNONREF",
              ":86:166?20A", ":61:2301020102D0,02NTRFNONREF", ":86:166?20B", ":62F:C230102EUR21474836,46", "-"}) +
           Lines(second),
       "B2147483647 L2.1+1=0/A L2.1-2=2147483646/B B2147483646 B10500 L3.1+100=10600/B B10600", ""},
      // Each stretch passed over is told, with the day read before it.
      {"a footer and a booking after each of two statements",
       Lines(first) + Lines({"Seite 1 von 2", ":61:2301020102C9,00NTRFNONREF"}) + Lines(second) +
           Lines({"Seite 2 von 2", ":61:2301030103C9,00NTRFNONREF", ":86:166?20D"}),
       both, "P1@02.01.2023 P2@03.01.2023"},
      // Outside a statement a line that starts as a tag that lost its colon,
      // or with blanks before a tag, may hold a booking.
      {"a tag 61 that lost its colon between statements",
       Lines(first) + Lines({"61:2503010301DR7,00NMSCNONREF"}) + Lines(second), both, "P1@02.01.2023"},
      {"a tag 86 that lost its colon between statements", Lines(first) + Lines({"86:166?20C"}) + Lines(second), both,
       "P1@02.01.2023"},
      {"a tag 28C that lost its colon between statements", Lines(first) + Lines({"28C:3/1"}) + Lines(second), both,
       "P1@02.01.2023"},
      {"a tag with a blank before it between statements",
       Lines(first) + Lines({" :61:2301020102C9,00NTRFNONREF", ":86:166?20C"}) + Lines(second), both,
       "P1@02.01.2023"},
      {"a tag with blanks before it first", Lines({"  \t:20:W"}) + Lines(first) + Lines(second), both, "P0@-"},
      // A footer or a header is a line of its own: it does not take the line
      // after it into its text.
      {"a footer and a tag that lost its colon between statements",
       Lines(first) + Lines({"Seite 1 von 2", "61:2301020102C9,00NTRFNONREF"}) + Lines(second), both, "P1@02.01.2023"},
      {"a footer and a tag with a blank before it between statements",
       Lines(first) + Lines({"Seite 1 von 2", " :61:2301020102C9,00NTRFNONREF"}) + Lines(second), both,
       "P1@02.01.2023"},
      {"a header and a tag that lost its colon first",
       Lines({"0001 Kontoauszug", "{1:F01TESTDEFFXXXX}", "61:2301020102C9,00NTRFNONREF"}) + Lines(first) +
           Lines(second),
       both, "P0@-"},
      {"a footer and a tag that lost its colon after each of two statements",
       Lines(first) + Lines({"Seite 1 von 2", "61:2301020102C9,00NTRFNONREF"}) + Lines(second) +
           Lines({"-}", "86:166?20D"}),
       both, "P1@02.01.2023 P2@03.01.2023"},
      // Short of that it is a footer.
      {"one digit before a colon", Lines(first) + Lines({"6:30 Uhr"}) + Lines(second), both, ""},
      {"two digits and two letters before a colon", Lines(first) + Lines({"61XY:x"}) + Lines(second), both, ""},
      {"a blank before a footer", Lines(first) + Lines({" Seite 1 von 2"}) + Lines(second), both, ""},
      {"a blank before a colon that starts no tag", Lines(first) + Lines({" :Seite"}) + Lines(second), both, ""},
      {"a statement whose every tag lost its colon, after one read", Lines(first) + Colonless(second),
       "B10000 L2.1+500=10500/A B10500", "P1@02.01.2023"},
      {"a statement whose every line begins with a blank, after one read", Lines(first) + Blanked(second),
       "B10000 L2.1+500=10500/A B10500", "P1@02.01.2023"},
      // Of data that hold text nothing at all was read.
      {"booked data of text alone", Lines({"Kontoausz\xFCge zur Zeit nicht verf\xFCgbar.", "Bitte sp\xE4ter."}), "",
       "P0@-"},
      {"a statement whose every tag lost its colon", Colonless(first), "", "P0@-"},
      {"a statement whose every line begins with a blank", Blanked(first), "", "P0@-"},
      {"a footer alone", Lines({"Seite 1 von 1"}), "", "P0@-"},
      {"a tag of no number alone", Lines({":NS:Kontoausz\xFCge nicht verf\xFCgbar"}), "", "P0@-"},
      {"blanks and empty lines alone", Lines({"", "   ", "", "\t"}), "", ""},
      {"an end line alone", Lines({"-"}), "", ""},
      // A balance that cannot be read is told; the statement goes unchecked
      // without it. One past 32 bits is held by no account, and is no fault
      // of the data.
      {"an opening balance of a bad mark", Replaced(first, ":60F:C230101", ":60F:X230101") + Lines(second),
       "L2.1+500=500/A B10500 B10500 L3.1+100=10600/B B10600", "P1@-"},
      {"an opening balance of a bad date", Replaced(first, ":60F:C230101", ":60F:C231301") + Lines(second),
       "L2.1+500=500/A B10500 B10500 L3.1+100=10600/B B10600", "P1@-"},
      {"a closing balance of a bad amount", Lines(first) + Replaced(second, "EUR106,00", "EUR1.06,00"),
       "B10000 L2.1+500=10500/A B10500 B10500 L3.1+100=10600/B", "P2@03.01.2023"},
      {"a closing balance past 32 bits", Lines(first) + Replaced(second, "EUR106,00", "EUR21474836,48"),
       "B10000 L2.1+500=10500/A B10500 B10500 L3.1+100=10600/B", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& data : InEveryLineEnd(c.data)) {
      const Parsed read = ParseWithParts(data);
      EXPECT_EQ(c.entries, Summary(read.entries));
      EXPECT_EQ(c.parts, read.parts);
    }
  }
}

// Some banks write a "-" glued in front of a tag inside a statement: it is
// that tag, as the bank meant it, where it was text of the tag before. It
// ends the statement only as every tag 20 does. Each case in CR LF, LF and
// "@@", with the entries, the parts not read and the purposes of the lines.
TEST(Mt940, AMinusGluedInFrontOfATagIsThatTag) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  struct Case {
    const char* name;
    std::string data;
    const char* entries;  // as Summary gives them
    const char* account = "1234";  // of the last entry
  };
  const Case cases[] = {
      {"before tag 25", Lines({":20:STARTUMSE", "-:25:12030000/1019815776", ":28C:00000/002", ":60M:C181031EUR2776,22",
                               ":61:1811011101C5,00NTRFNONREF", ":86:166?20A", ":62M:C181101EUR2781,22", "-"}),
       "B277622 L1.11+500=278122/A B278122", "1019815776"},
      {"before tag 61 after a balance",
       Lines({":20:X", ":25:10020030/1234", ":60M:C140106EUR1,00", "-:61:1401060106CR5,00N062NONREF"}),
       "B100 L6.1+500=600"},
      {"before tag 61 in a whole statement",
       Lines({":20:X", ":25:10020030/1234", ":60F:C140106EUR1,00", "-:61:1401060106CR5,00N062NONREF", ":86:166?20A",
              ":62F:C140106EUR6,00", "-"}),
       "B100 L6.1+500=600/A B600"},
      {"before tag 61 after a tag 61 and after a tag 86",
       Lines({":20:X", ":25:10020030/1234", ":60F:C140106EUR1,00", ":61:1401060106C5,00NTRFNONREF",
              "-:61:1401070107C2,00NTRFNONREF", ":86:166?20B", "-:61:1401080108D1,00NTRFNONREF", ":86:166?20C",
              ":62F:C140108EUR7,00", "-"}),
       "B100 L6.1+500=600 L7.1+200=800/B L8.1-100=700/C B700"},
      {"before tags 86 and 62",
       Lines({":20:X", ":25:10020030/1234", ":60F:C140106EUR1,00", ":61:1401060106C5,00NTRFNONREF", "-:86:166?20A",
              "-:62F:C140106EUR6,00", "-"}),
       "B100 L6.1+500=600/A B600"},
      {"before tag 20 after a closing balance",
       Lines({":20:X", ":25:10020030/1234", ":60F:C140106EUR1,00", ":61:1401060106C5,00NTRFNONREF", ":86:166?20A",
              ":62F:C140106EUR6,00", "-:20:Y", "-:25:10020030/99", ":60F:C140106EUR6,00",
              ":61:1401070107C1,00NTRFNONREF", ":86:166?20B", ":62F:C140107EUR7,00", "-"}),
       "B100 L6.1+500=600/A B600 B600 L7.1+100=700/B B700", "99"},
      // Such a tag takes the lines after it as the same tag with its colon.
      {"before tags 61 and 86 that go on in a second line",
       Lines({":20:X", ":25:10020030/1234", ":60F:C140106EUR1,00", "-:61:1401060106C5,00NTRFNONREF", "//BANKREF",
              "-:86:166?20A", "?21B", ":62F:C140106EUR6,00", "-"}),
       "B100 L6.1+500=600/A\nB B600"},
      // A lone "-" in a tag 86 before a tag after a "-" ends the statement.
      {"a lone - in a tag 86 before a - glued to a tag 61",
       Lines({":20:X", ":25:10020030/1234", ":60F:C140106EUR1,00", ":61:1401060106C5,00NTRFNONREF", ":86:166?20A", "-",
              "-:61:1401070107C1,00NTRFNONREF", ":86:166?20B", ":62F:C140107EUR7,00", "-"}),
       "B100 L6.1+500=600/A L7.1+100=700/B B700"},
      // A "-" before anything else is what it was: an end line alone, text
      // of a tag 86 with more after it, text glued to what follows.
      {"a - before text in a tag 86",
       Lines({":20:X", ":25:10020030/1234", ":60F:C140106EUR1,00", ":61:1401060106C5,00NTRFNONREF", ":86:166?20A",
              "-?21B", "-:6:x", ":62F:C140106EUR6,00", "-"}),
       "B100 L6.1+500=600/A-\nB-:6:x B600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& data : InEveryLineEnd(c.data)) {
      const Parsed read = ParseWithParts(data);
      EXPECT_EQ(c.entries, Summary(read.entries));
      EXPECT_EQ("", read.parts);
      ASSERT_FALSE(read.entries.empty());
      EXPECT_EQ(c.account, read.entries.back().OwnAccount());
    }
  }
}

// What is passed over and told stays one part a statement however much of
// it there is, and the lines around it are read: a line after every one-line
// tag of a statement, or a statement of them; a part for each statement that
// has one, with its bookings between them.
TEST(Mt940, PartsPassedOverStayOneAStatement) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  const std::string lost = "61:2601020102D5,00NMSCNONREF\r\n";
  auto statement = [&lost](int lines_after_tags, int account = 1234) {
    std::string s = ":20:X\r\n" + lost + ":25:10020030/" + std::to_string(account) + "\r\n" + lost;
    for (int k = 0; k < lines_after_tags; ++k) s += ":28C:1/1\r\n" + lost;
    return s + ":60F:C260101EUR1,00\r\n" + lost + ":61:2601020102C5,00NTRFNONREF\r\n:86:166?20A\r\n" +
           ":62F:C260102EUR6,00\r\n" + lost + "-\r\n";
  };
  const Parsed one = ParseWithParts(statement(5000));
  EXPECT_EQ("B100 L2.1+500=600/A B600", Summary(one.entries));
  EXPECT_EQ("P0@-", one.parts);
  std::string many;
  for (int s = 0; s < 2000; ++s) many += statement(1, s);
  CMemStream stream(many);
  std::vector<CMt940Umsatz> entries;
  CMt940Parser parser;
  EXPECT_EQ(3 * 2000, parser.Parse(stream, entries));
  ASSERT_EQ(2000u, parser.Unread().size());
  EXPECT_EQ("P1@01.01.2026", Parts({parser.Unread().back()}));
}

// A bank may send one statement twice in one answer, in its next round say:
// the same account, number and page (tag 28) and the same entries are one
// statement, read once; alike bookings inside one statement stay apart, and a
// statement that differs in any of these is read.
TEST(Mt940, AStatementSentTwiceIsReadOnce) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  auto statement = [](const char* account, const char* number, const char* amount) {
    return Lines({":20:STARTUMS", account, number, ":60F:C230101EUR100,00"}) + ":61:2301020102C" + amount +
           "NTRFNONREF\r\n" + Lines({":86:166?20Miete", ":62F:C230102EUR105,00", "-"});
  };
  const std::string a = statement(":25:10020030/1234", ":28C:5/1", "5,00");
  const std::string b = statement(":25:10020030/1234", ":28C:6/1", "5,00");
  const std::string a_lf = WithLineEnds(a, "\n");
  const std::string twice_alike =
      Lines({":20:STARTUMS", ":25:10020030/1234", ":28C:7/1", ":60F:C230101EUR100,00", ":61:2301020102C5,00NTRF",
             ":86:166?20Miete", ":61:2301020102C5,00NTRF", ":86:166?20Miete", ":62F:C230102EUR110,00", "-"});
  const std::string one = "B10000 L2.1+500=10500/Miete B10500";
  // A statement without balances takes the running balance from before it.
  const std::string bare =
      Lines({":20:X", ":25:10020030/1234", ":28C:8/1", ":61:2301020102C5,00NTRF", ":86:166?20Miete", "-"});
  const std::string other = Lines({":20:X", ":25:10020030/99", ":28C:1/1", ":60F:C230101EUR195,00",
                                   ":61:2301020102C5,00NTRF", ":86:166?20Miete", ":62F:C230102EUR200,00", "-"});
  const std::string other_entries = "B19500 L2.1+500=20000/Miete B20000";
  // A statement of the account with one booking of the dates given, between
  // the balances given (none for ""), and the tag 28 given.
  auto dated = [](const char* number, const char* opening, const char* dates) {
    std::string s = Lines({":20:X", ":25:10020030/1234"});
    if (*number) s += Lines({number});
    if (*opening) s += Lines({opening});
    s += std::string(":61:") + dates + "C5,00NTRF\r\n" + Lines({":86:166?20Miete"});
    if (*opening) s += Lines({":62F:C230103EUR105,00"});
    return s + Lines({"-"});
  };
  struct Case {
    const char* name;
    std::string data;
    std::string entries;
  };
  const Case cases[] = {
      {"twice", a + a, one},
      {"three times, once in LF", a + a_lf + a, one},
      {"between another", a + b + a, one + " " + one},
      {"alike bookings inside it", twice_alike + twice_alike,
       "B10000 L2.1+500=10500/Miete L2.1+500=11000/Miete B11000"},
      {"another page", a + statement(":25:10020030/1234", ":28C:5/2", "5,00"), one + " " + one},
      {"another account", a + statement(":25:10020030/99", ":28C:5/1", "5,00"), one + " " + one},
      {"other bookings", a + statement(":25:10020030/1234", ":28C:5/1", "5,01"),
       one + " B10000 L2.1+501=10501/Miete B10500"},
      {"a copy without its closing balance", a + a.substr(0, a.find(":62F:")), one + " B10000 L2.1+500=10500/Miete"},
      {"without balances, at another running balance", a + bare + bare, one + " L2.1+500=11000/Miete"},
      // The lines after a copy dropped carry the balance the entries given make.
      {"a copy between others", a + other + a + bare, one + " " + other_entries + " L2.1+500=20500/Miete"},
      // A repeat is the same statement, days and all: the same bookings on
      // other days are other bookings, every one of them read.
      {"the same bookings on other days, without tag 28 and balances",
       dated("", "", "2301020102") + dated("", "", "2301030103") + dated("", "", "2401020102"),
       "L2.1+500=500/Miete L3.1+500=1000/Miete L2.1+500=1500/Miete"},
      {"the same bookings on other days, under one tag 28 with balances that agree",
       dated(":28C:5/1", ":60F:C230101EUR100,00", "2301020102") +
           dated(":28C:5/1", ":60F:C230101EUR100,00", "2301030103") +
           dated(":28C:5/1", ":60F:C230101EUR100,00", "2201020102"),
       "B10000 L2.1+500=10500/Miete B10500 B10000 L3.1+500=10500/Miete B10500 B10000 L2.1+500=10500/Miete B10500"},
      // Some banks give every statement of a month one number.
      {"one number for other statements, then one of them again",
       a + statement(":25:10020030/1234", ":28C:5/1", "6,00") + statement(":25:10020030/1234", ":28C:5/1", "7,00") +
           statement(":25:10020030/1234", ":28C:5/1", "6,00") + a,
       one + " B10000 L2.1+600=10600/Miete B10500 B10000 L2.1+700=10700/Miete B10500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entries, Summary(ParseText(c.data)));
    std::string at = c.data;
    for (size_t i = at.find('\n'); i != std::string::npos; i = at.find('\n', i + 1)) {
      at.replace(i - (i > 0 && at[i - 1] == '\r'), 1 + (i > 0 && at[i - 1] == '\r'), "@@");
    }
    EXPECT_EQ(c.entries, Summary(ParseText("@@" + at)));
  }
  // The bound counts the entries of a statement held back. Stopped in it, the
  // parse drops them when they are the start of a statement before with the
  // key, and gives them when not; the stop has the day of the last of them.
  const struct {
    const char* name;
    std::string data;
    size_t bound;
    int32_t count;
    std::string entries;
  } stops[] = {
      {"in a copy", a + a, 5, 3, one},
      {"in other bookings", a + statement(":25:10020030/1234", ":28C:5/1", "6,00"), 5, 5,
       one + " B10000 L2.1+600=10600/Miete"},
      {"in a copy after other bookings",
       a + statement(":25:10020030/1234", ":28C:5/1", "6,00") + statement(":25:10020030/1234", ":28C:5/1", "6,00"),
       8, 6, one + " B10000 L2.1+600=10600/Miete B10500"},
  };
  for (const auto& c : stops) {
    SCOPED_TRACE(c.name);
    CMemStream stream(c.data);
    std::vector<CMt940Umsatz> entries;
    CMt940Parser parser;
    const int32_t count = parser.Parse(stream, entries, c.bound);
    EXPECT_EQ(c.count, count);
    EXPECT_EQ(c.entries, Summary(entries));
    EXPECT_EQ("S5@02.01.2023", Parts(parser.Unread()));
  }
}

// Each line whose twin fields the former reading gave otherwise carries them
// as it gave them: the text cut at a "?", the first three characters taken as
// a code, a tag 61 swallowed by the bare LF before it, the text cut at a "-".
// A line it never gave, and a line it gave alike, carry nothing.
TEST(Mt940, LinesCarryTheFieldsTheFormerReadingGaveThem) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  const std::string head = Lines({":20:X", ":25:10020030/1234", ":60F:C230101EUR100,00"});
  const std::string line = ":61:2301020102C5,00NTRFNONREF\r\n";
  const std::string line2 = ":61:2301020102C7,00NTRFNONREF\r\n";
  struct Before {
    bool any;
    int32_t amount = 0;
    const char* purpose = "";
    const char* partner = "";
    const char* posting = "";
  };
  struct Case {
    const char* name;
    std::string data;
    std::vector<Before> lines;
  };
  const Case cases[] = {
      {"a ? in a text", head + line + ":86:166?00GUTSCHRIFT?20Fragen? Anruf?21C?32Erika\r\n",
       {{true, 500, "Fragen\nC", "Erika", "nruf"}}},
      {"a text without a code", head + line + ":86:basically some information\r\n" + line2 + ":86:166?20A\r\n",
       {{true, 500, "ically some information", "", ""}, {false}}},
      {"a text of two characters", head + line + ":86:OK\r\n", {{true, 500, "", "", ""}}},
      {"CR LF LF after a line", head + line + "\n" + line2 + ":86:166?20B\r\n",
       {{true, 500, "B", "", ""}, {false}}},
      {"CR LF LF after a text", head + line + ":86:166?20A\r\n\n" + line2 + ":62F:C230102EUR112,00\r\n",
       {{true, 500, "A:61:2301020102C7,00NTRFNONREF", "", ""}, {false}}},
      {"a - inside a text", head + line + ":86:166?20Teil eins\r\n-\r\nTeil zwei\r\n" + line2,
       {{true, 500, "Teil eins", "", ""}, {false}}},
      {"LF alone", Lines({":20:X", ":60F:C230101EUR100,00", ":61:2301020102C5,00NTRFNONREF", ":86:020?20A"}, "\n"),
       {{false}}},
      // The former reading ended at a first line without its second colon.
      {"a balance tag without its second colon first",
       ":60FC230101EUR100,00\r\n" + line + ":86:166?00GUTSCHRIFT?20Fragen? Anruf?21C?32Erika\r\n", {{false}}},
      // The former reading took it into the end line before it and ended.
      {"a balance tag without its second colon after an end line",
       head + line + ":86:166?20A\r\n-\r\n:60FC230102EUR105,00\r\n:NS:x\r\n" + line2 + ":86:166?20Fragen? Anruf\r\n",
       {{false}, {false}}},
      // The former reading took a tag after a "-" for text of the tag before.
      {"a - before a tag 61", head + line + ":86:166?20A\r\n-:61:2301020102C7,00NTRFNONREF\r\n:86:166?20B\r\n",
       {{true, 500, "A-:61:2301020102C7,00NTRFNONREF", "", ""}, {false}}},
      // The balance line without its second colon was text of the tag 86.
      {"a balance tag without its second colon",
       head + line + ":86:166?20A?32FREIBURG I.BR.\r\n:62FC230102EUR105,00\r\n-\r\n",
       {{true, 500, "A", "FREIBURG I.BR.:62FC230102EUR105,00", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CMt940Umsatz> lines;
    for (CMt940Umsatz& e : ParseText(c.data)) {
      if (e.kind == StatementEntryKind::kStatementLine) lines.push_back(std::move(e));
    }
    ASSERT_EQ(c.lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      const Before& b = c.lines[i];
      const CMt940Umsatz* before = lines[i].as_read_before.get();
      ASSERT_EQ(b.any, before != nullptr);
      if (!b.any) continue;
      EXPECT_EQ(b.amount, before->amount);
      EXPECT_EQ(lines[i].date, before->date);
      EXPECT_EQ(b.purpose, before->purpose);
      EXPECT_EQ(b.partner, before->partner_name);
      EXPECT_EQ(b.posting, before->posting_text);
    }
  }
}

// CR LF, LF, CR CR LF and "@@" (where the data begin with "@") end lines
// alike, mixed too.
TEST(Mt940, EveryLineEndGivesTheSameEntries) {
  const std::vector<CMt940Umsatz> crlf = ParseText(Lines(kStatement));
  ASSERT_EQ(4u, crlf.size());
  std::string mixed;
  const char* const ends[] = {"\n", "\r\n", "\r\r\n"};
  size_t k = 0;
  for (const char* l : kStatement) mixed += std::string(l) + ends[k++ % 3];
  const std::string forms[] = {"@@" + Lines(kStatement, "@@"), Lines(kStatement, "\n"), Lines(kStatement, "\r\r\n"),
                               mixed};
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    const std::vector<CMt940Umsatz> other = ParseText(form);
    ASSERT_EQ(crlf.size(), other.size());
    for (size_t i = 0; i < crlf.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(crlf[i].balance, other[i].balance);
      EXPECT_EQ(crlf[i].purpose, other[i].purpose);
      EXPECT_EQ(crlf[i].partner_name, other[i].partner_name);
      EXPECT_EQ(crlf[i].OwnAccount(), other[i].OwnAccount());
    }
  }
}

// A booking is never filed under another day, nor under none. A tag 61
// whose value date is no date (month 13 or 00, day 32 or 00) is not read and
// told as a part not read at the day read before it, as a tag 61 that cannot
// be read is, where it was read before with an empty date, a wrong year or
// the next month. An entry date that is no date beside a valid value date is
// passed over, the entry date being optional, and the booking has its value
// date. A day past the month's end but not past 31, as a bank's 30 February,
// is the month's last day.
TEST(Mt940, ABookingWhoseDateIsNoDateIsToldAndNeverFiledUnderAnotherDay) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  struct Case {
    const char* dates;  // value date YYMMDD and entry date MMDD of the middle line
    const char* entries;
    const char* parts;
    store::CDatum before = {};  // the middle line's date where the former reading gave another
  };
  const char* const unread = "B10000 L1.12+100=10100/A L12.12+300=10400/C B10900";
  const Case cases[] = {
      {"2613031303", unread, "P1@01.12.2026"},
      {"2600030003", unread, "P1@01.12.2026"},
      {"2612321232", unread, "P1@01.12.2026"},
      {"2612001200", unread, "P1@01.12.2026"},
      {"2613031203", unread, "P1@01.12.2026"},
      {"2612320102", unread, "P1@01.12.2026"},
      {"261232", unread, "P1@01.12.2026"},
      {"2612051305", "B10000 L1.12+100=10100/A L5.12+500=10600/B L12.12+300=10900/C B10900", ""},
      {"2612050005", "B10000 L1.12+100=10100/A L5.12+500=10600/B L12.12+300=10900/C B10900", ""},
      // The former reading took the 32nd for the month's last day; the line
      // carries that date for its stored twin.
      {"2612051232", "B10000 L1.12+100=10100/A L5.12+500=10600/B L12.12+300=10900/C B10900", "",
       store::CDatum(31, 12, 2026)},
      {"2612051200", "B10000 L1.12+100=10100/A L5.12+500=10600/B L12.12+300=10900/C B10900", ""},
      // Four characters that are not four digits are no entry date; the
      // former reading took the digits it found for one.
      {"2612051 12", "B10000 L1.12+100=10100/A L5.12+500=10600/B L12.12+300=10900/C B10900", "",
       store::CDatum(12, 1, 2027)},
      {"2602300230", "B10000 L1.12+100=10100/A L28.2+500=10600/B L12.12+300=10900/C B10900", ""},
      {"2402300230", "B10000 L1.12+100=10100/A L29.2+500=10600/B L12.12+300=10900/C B10900", ""},
      {"2612050431", "B10000 L1.12+100=10100/A L30.4+500=10600/B L12.12+300=10900/C B10900", ""},
      {"2612310101", "B10000 L1.12+100=10100/A L1.1+500=10600/B L12.12+300=10900/C B10900", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates);
    const std::string data =
        Lines({":20:X", ":25:10020030/1234", ":28C:1/1", ":60F:C261130EUR100,00", ":61:2612011201C1,00NTRF",
               ":86:166?20A"}) +
        ":61:" + c.dates + "C5,00NTRFNONREF\r\n" +
        Lines({":86:166?20B", ":61:2612121212C3,00NTRF", ":86:166?20C", ":62F:C261212EUR109,00", "-"});
    for (bool former_everywhere : {false, true}) {
      CMemStream stream(data);
      std::vector<CMt940Umsatz> entries;
      CMt940Parser parser;
      if (former_everywhere) parser.RunFormerReadingEverywhere();
      parser.Parse(stream, entries);
      EXPECT_EQ(c.entries, Summary(entries));
      EXPECT_EQ(c.parts, Parts(parser.Unread()));
      for (const CMt940Umsatz& e : entries) {
        EXPECT_FALSE(e.date.IsEmpty());
        const bool middle = e.amount == 500;
        EXPECT_EQ(middle && !c.before.IsEmpty(), e.as_read_before != nullptr);
        if (middle && e.as_read_before) {
          EXPECT_EQ(c.before, e.as_read_before->date);
        }
      }
    }
  }
}

// One bank writes its closing balance without the colon after "62F". A line
// of ":", a balance tag (60F, 60M, 62F, 62M, 64, 65) and a rest that is that
// tag's field whole is that tag; any other line that looks like it stays
// text of the tag before it.
TEST(Mt940, ABalanceTagWithoutItsSecondColonIsThatTag) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  struct Case {
    const char* line;
    bool tag;
    const char* entries;  // as Summary gives them; "C" after a closing balance
  };
  const char* const text = "B10000 L2.1+500=10500/A";
  const Case cases[] = {
      {":62FC230102EUR105,00", true, "B10000 L2.1+500=10500/A B10500C"},
      {":62MD230102EUR1234567,5", true, "B10000 L2.1+500=10500/A B-123456750C"},
      {":60FC230102EUR105,00", true, "B10000 L2.1+500=10500/A B10500"},
      {":60MC230102EUR105,", true, "B10000 L2.1+500=10500/A B10500"},
      {":64C230102EUR105,00", true, text},
      {":65C230103EUR105,00", true, text},
      // Only alike.
      {":62FC230102EUR105,00 Restbetrag", false, text},
      {":62FC230102EUR105", false, text},
      {":62FC230102EUR,00", false, text},
      {":62FC230102EUR1,0,0", false, text},
      {":62FC230102EUR1234567890123,45", false, text},
      {":62FX230102EUR105,00", false, text},
      {":62C230102EUR105,00", false, text},
      {":62fC230102EUR105,00", false, text},
      {":64FC230102EUR105,00", false, text},
      {":63FC230102EUR105,00", false, text},
      {":62FC231302EUR105,00", false, text},
      {":62FC2301EUR105,00", false, text},
      {":62FC230102Eur105,00", false, text},
      {":62FC230102EU105,00", false, text},
      {"62FC230102EUR105,00", false, text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string data = Lines({":20:X", ":25:10020030/1234", ":28C:1/1", ":60F:C230101EUR100,00",
                                    ":61:2301020102C5,00NTRFNONREF", ":86:166?20A?32FREIBURG I.BR.", c.line, "-"});
    const std::string lf = WithLineEnds(data, "\n");
    for (const std::string& form : {data, lf, "@@" + WithLineEnds(data, "@@")}) {
      for (bool former_everywhere : {false, true}) {
        CMemStream stream(form);
        std::vector<CMt940Umsatz> entries;
        CMt940Parser parser;
        if (former_everywhere) parser.RunFormerReadingEverywhere();
        parser.Parse(stream, entries);
        std::string summary = Summary(entries);
        if (!entries.empty() && entries.back().closing) summary += "C";
        EXPECT_EQ(c.entries, summary);
        EXPECT_EQ("", Parts(parser.Unread()));
        ASSERT_LE(2u, entries.size());
        const std::string as_text = std::string("FREIBURG I.BR.") + c.line;
        EXPECT_EQ(c.tag ? std::string("FREIBURG I.BR.") : as_text, entries[1].partner_name);
        // The former reading took the line for text, and its stored twin has
        // it so; of LF alone it read no line.
        if (form == lf) continue;
        ASSERT_EQ(c.tag, entries[1].as_read_before != nullptr);
        if (c.tag) {
          EXPECT_EQ(as_text, entries[1].as_read_before->partner_name);
        }
      }
    }
  }
}

// Tags 20, 25, 28, 60, 62, 64 and 65 take no further lines, with or without
// the second colon of a balance: a line after one of them that begins no tag
// (a tag 61 that lost its colon, a footer, a tag with a blank before it) is
// passed over and told at the day of the entry read before it, and the
// statement's next lines are read, where it was swallowed before and lost the
// balance or its tag 61 untold. A "-" there ends the statement, with what
// follows it on its line (the "-}" of a SWIFT block). Tags 61 and 86 keep the
// lines after them. In CR LF, LF and "@@".
TEST(Mt940, ALineAfterATagThatTakesNoneIsToldNotSwallowed) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  const std::vector<std::string> first = {
      ":20:X",        ":25:10020030/1234",     ":28C:1/1",
      ":60F:C230101EUR100,00", ":61:2301020102C5,00NTRFNONREF", ":86:166?20A",
      ":62M:C230102EUR105,00", ":60M:C230102EUR105,00", ":61:2301030103C2,00NTRFNONREF",
      ":86:166?20B",  ":62F:C230103EUR107,00", ":64:C230103EUR107,00",
      ":65:C230104EUR107,00",  "-"};
  const std::vector<std::string> second = {":20:Y",   ":25:10020030/1234", ":28C:2/1", ":60F:C230103EUR107,00",
                                           ":61:2301040104C1,00NTRFNONREF", ":86:166?20C", ":62F:C230104EUR108,00", "-"};
  const std::string all =
      "B10000 L2.1+500=10500/A B10500 B10500 L3.1+200=10700/B B10700 B10700 L4.1+100=10800/C B10800";
  struct Case {
    const char* after;    // the line the data take after
    size_t second = 0;    // of the second statement (1)
    const char* parts;    // as Parts gives them
    std::string entries = {};  // as Summary gives them, all when empty
    const char* colonless = nullptr;  // the same tag without its second colon
  };
  const Case cases[] = {
      {":20:X", 0, "P0@-"},
      {":25:10020030/1234", 0, "P0@-"},
      {":28C:1/1", 0, "P1@-"},
      {":60F:C230101EUR100,00", 0, "P1@01.01.2023", "", ":60FC230101EUR100,00"},
      {":62M:C230102EUR105,00", 0, "P1@02.01.2023", "", ":62MC230102EUR105,00"},
      {":60M:C230102EUR105,00", 0, "P1@02.01.2023", "", ":60MC230102EUR105,00"},
      {":62F:C230103EUR107,00", 0, "P1@03.01.2023", "", ":62FC230103EUR107,00"},
      {":64:C230103EUR107,00", 0, "P1@03.01.2023", "", ":64C230103EUR107,00"},
      {":65:C230104EUR107,00", 0, "P1@03.01.2023", "", ":65C230104EUR107,00"},
      {":20:Y", 1, "P1@03.01.2023"},
      {":60F:C230103EUR107,00", 1, "P2@03.01.2023"},
      // These keep the lines after them.
      {":61:2301020102C5,00NTRFNONREF", 0, ""},
      {":86:166?20A", 0, "", "B10000 L2.1+500=10500/A<told> B10500 B10500 L3.1+200=10700/B B10700 B10700 "
                             "L4.1+100=10800/C B10800"},
  };
  for (const char* told : {"61:2301030103D5,00NMSCNONREF", "Seite 1 von 2", " :61:2301030103D5,00NTRF"}) {
    for (const Case& c : cases) {
      for (const char* tag : {c.after, c.colonless}) {
        if (tag == nullptr) continue;
        SCOPED_TRACE(std::string(told) + " after " + tag);
        std::vector<std::string> lines = first;
        lines.insert(lines.end(), second.begin(), second.end());
        auto at = std::find(lines.begin() + (c.second ? first.size() : 0), lines.end(), c.after);
        ASSERT_NE(lines.end(), at);
        *at = tag;
        lines.insert(at + 1, told);
        std::string crlf;
        for (const std::string& l : lines) crlf += l + "\r\n";
        std::string entries = c.entries.empty() ? all : c.entries;
        for (size_t k = entries.find("<told>"); k != std::string::npos; k = entries.find("<told>")) {
          entries.replace(k, 6, told);
        }
        for (const std::string& data : InEveryLineEnd(crlf)) {
          const Parsed read = ParseWithParts(data);
          EXPECT_EQ(entries, Summary(read.entries));
          EXPECT_EQ(c.parts, read.parts);
        }
      }
    }
  }
  // A "-" with more on its line ends the statement untold.
  for (const char* end : {"-}", "-}{5:}", "-\x03", "--"}) {
    SCOPED_TRACE(end);
    std::vector<std::string> lines = first;
    lines.back() = end;
    lines.insert(lines.end(), second.begin(), second.end());
    std::string crlf;
    for (const std::string& l : lines) crlf += l + "\r\n";
    const Parsed read = ParseWithParts(crlf);
    EXPECT_EQ(all, Summary(read.entries));
    EXPECT_EQ("", read.parts);
  }
}

TEST(Mt940, TurnoverDatesMarksAndAmounts) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  struct Case {
    const char* content;
    bool ok;
    store::CDatum date;
    int64_t amount;
    int32_t credit;
  };
  const Case cases[] = {
      {"1001020103DR12,50NTRF", true, store::CDatum(3, 1, 2010), -1250, 0},
      {"1001020103RC12,50NTRF", true, store::CDatum(3, 1, 2010), -1250, 1},
      {"1001020103RD12,50NTRF", true, store::CDatum(3, 1, 2010), 1250, 0},
      {"1001021231C1,NTRF", true, store::CDatum(31, 12, 2009), 100, 1},
      {"0912310102C1,5NTRF", true, store::CDatum(2, 1, 2010), 150, 1},
      {"1001020000C1,5NTRF", true, store::CDatum(2, 1, 2010), 150, 1},
      {"100102C12,NTRFNONREF", true, store::CDatum(2, 1, 2010), 1200, 1},
      {"240315D5,00NMSC", true, store::CDatum(15, 3, 2024), -500, 0},
      // An entry date must be four digits; else the value date holds.
      {"1001021 01C1,NTRF", true, store::CDatum(2, 1, 2010), 100, 1},
      {"100102 1 5C1,NTRF", true, store::CDatum(2, 1, 2010), 100, 1},
      {"10010212\r1D1,NTRF", true, store::CDatum(2, 1, 2010), -100, 0},
      {"1001020103DR12,500NTRF", true, store::CDatum(3, 1, 2010), -1250, 0},
      {"1001020103DR12,505NTRF", false, store::CDatum(), 0, 1},
      // Every SWIFT transaction type: N..., S... (a SWIFT message number), F...
      {"2301020102C5,00S103NONREF", true, store::CDatum(2, 1, 2023), 500, 1},
      {"2301020102D7,10FMSCNONREF", true, store::CDatum(2, 1, 2023), -710, 0},
      {"2301020102CR1234,56FTRFREF//X", true, store::CDatum(2, 1, 2023), 123456, 1},
      {"1001020103DR12,50TRF", true, store::CDatum(3, 1, 2010), -1250, 0},
      {"2301020102C5,00", true, store::CDatum(2, 1, 2023), 500, 1},
      {"2301020102CNTRFNONREF", false, store::CDatum(), 0, 1},
      // Digits past the mark and the funds code are a reference, no amount.
      {"2301020102CNTRF12345//X", false, store::CDatum(), 0, 1},
      {"2301020102RCENTRF5,00", false, store::CDatum(), 0, 1},
      {"2301020102RCE5,00NTRF", true, store::CDatum(2, 1, 2023), -500, 1},
      // Past 32 bits a line is read, to be told as one no transaction holds;
      // past what 64-bit sums of its lines can take it is unreadable.
      {"1001020103D99999999,99NTRF", true, store::CDatum(3, 1, 2010), -9999999999, 0},
      {"1001020103C99999999999,99NTRF", true, store::CDatum(3, 1, 2010), 9999999999999, 1},
      {"1001020103D100000000000,00NTRF", false, store::CDatum(), 0, 1},
      {"100102010", false, store::CDatum(), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    CMt940Umsatz e;
    EXPECT_EQ(c.ok, CMt940Parser::ParseTurnover(c.content, e));
    if (!c.ok) continue;
    EXPECT_EQ(c.date, e.date);
    EXPECT_EQ(c.amount, e.amount);
    EXPECT_EQ(c.credit, e.credit);
  }
}

// A balance field is read whole or not at all: its mark C or D, a date
// YYMMDD (two-digit years get the current century; a 30 February is the
// month's last day), three letters and an amount of digits with at most one
// comma and two decimals. Anything else is no balance, where the older
// reading dropped what was no digit, read a balance without its date and
// took a line swallowed into the amount. One past 32 bits is held by no
// account: no balance either, but no fault of the data.
TEST(Mt940, BalanceFieldsAreReadWholeOrNotAtAll) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  using hbci::mt940::BalanceRead;
  struct Case {
    const char* content;
    BalanceRead read;
    store::CDatum date = {};
    int32_t cents = 0;
  };
  const Case cases[] = {
      {"D240131EUR1234,56", BalanceRead::kRead, store::CDatum(31, 1, 2024), -123456},
      {"C991231EUR0,", BalanceRead::kRead, store::CDatum(31, 12, 1999), 0},
      {"C260230EUR5,", BalanceRead::kRead, store::CDatum(28, 2, 2026), 500},
      {"c240131eur5,5", BalanceRead::kRead, store::CDatum(31, 1, 2024), 550},
      {"d240131EUR7", BalanceRead::kRead, store::CDatum(31, 1, 2024), -700},
      {"C240131EUR5,500", BalanceRead::kRead, store::CDatum(31, 1, 2024), 550},
      {"C240131EUR5,5000", BalanceRead::kRead, store::CDatum(31, 1, 2024), 550},
      {"C240131EUR1,230000000", BalanceRead::kRead, store::CDatum(31, 1, 2024), 123},
      {"C240131EUR,50", BalanceRead::kRead, store::CDatum(31, 1, 2024), 50},
      {"C240131EUR21474836,47", BalanceRead::kRead, store::CDatum(31, 1, 2024), 2147483647},
      {"C240131EUR21474836,48", BalanceRead::kUnheld},
      {"D240131EUR99999999999999,99", BalanceRead::kUnheld},
      {"C240131EUR1234567890123456789012345678901234567890,00", BalanceRead::kUnheld},
      {"C2", BalanceRead::kUnreadable},
      {"X240131EUR5,00", BalanceRead::kUnreadable},
      {"2301020102C5,00NTRFNONREF", BalanceRead::kUnreadable},
      {"C2401EUR5,", BalanceRead::kUnreadable},
      {"C261232EUR5,", BalanceRead::kUnreadable},
      {"C261301EUR5,", BalanceRead::kUnreadable},
      {"C261200EUR5,", BalanceRead::kUnreadable},
      {"C020315105000,00", BalanceRead::kUnreadable},
      {"C240131EU5,00", BalanceRead::kUnreadable},
      {"C240131EUR1.234,56", BalanceRead::kUnreadable},
      {"C240131EUR", BalanceRead::kUnreadable},
      {"C240131EUR,", BalanceRead::kUnreadable},
      {"C240131EUR5,001", BalanceRead::kUnreadable},
      {"C240131EUR5,0,0", BalanceRead::kUnreadable},
      {"C240131EUR-5,00", BalanceRead::kUnreadable},
      {"C240131EUR5,00 ", BalanceRead::kUnreadable},
      {"C240131EUR5,0061:2612021202D5,00NMSCNONREF", BalanceRead::kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    CMt940Umsatz e;
    EXPECT_EQ(c.read, hbci::mt940::ReadBalance(c.content, e));
    EXPECT_EQ(c.read == BalanceRead::kRead, CMt940Parser::ParseBalance(c.content, e));
    if (c.read != BalanceRead::kRead) {
      EXPECT_EQ(StatementEntryKind::kNone, e.kind);
      continue;
    }
    EXPECT_EQ(StatementEntryKind::kBalance, e.kind);
    EXPECT_EQ(c.date, e.date);
    EXPECT_EQ(c.cents, e.balance);
  }
}

TEST(Mt940, DetailsAndSubfields) {
  CMt940Umsatz e;
  ASSERT_TRUE(CMt940Parser::ParseDetails("999Unstrukturierter\rText", e));
  EXPECT_EQ(999, e.transaction_code);
  EXPECT_EQ("UnstrukturierterText", e.purpose);
  ASSERT_TRUE(CMt940Parser::ParseDetails("166?00A?00B?20x\ny?60z?34ignored?2", e));
  EXPECT_EQ("B", e.posting_text);
  EXPECT_EQ("xy\nz", e.purpose);

  std::string_view rest = "?20abc?21d?";
  int32_t n = 0;
  std::string_view text;
  ASSERT_TRUE(CMt940Parser::NextSubfield(rest, n, text));
  EXPECT_EQ(20, n);
  EXPECT_EQ("abc", text);
  ASSERT_TRUE(CMt940Parser::NextSubfield(rest, n, text));
  EXPECT_EQ("d?", text);
  EXPECT_TRUE(rest.empty());
  rest = "?20a?b?2?21c";  // a "?" without two digits is text
  ASSERT_TRUE(CMt940Parser::NextSubfield(rest, n, text));
  EXPECT_EQ("a?b?2", text);
  EXPECT_EQ("?21c", rest);
  rest = "?2";
  EXPECT_FALSE(CMt940Parser::NextSubfield(rest, n, text));
  EXPECT_EQ("?2", rest);
  rest = "abcd";
  EXPECT_FALSE(CMt940Parser::NextSubfield(rest, n, text));
  EXPECT_EQ("abcd", text);
}

// The parse keeps its lines and entries, never a second copy of the data: a
// bank's answer of 32 MB and a handful of entries, in every form the reader
// reads, leaves the parse a few megabytes, where a copy would take 32 more.
TEST(Mt940, ALargeAnswerIsReadWithoutACopyOfIt) {
  constexpr size_t kBytes = size_t{32} << 20;
  const std::string head = Lines({":20:X", ":25:10020030/1234", ":60F:C230101EUR100,00", ":61:2301020102C5,00NTRFNONREF"});
  struct Case {
    const char* name;
    std::string data;
  };
  std::string subfields = head + ":86:166";
  while (subfields.size() < kBytes) subfields += "?20Rechnung Nr. 4711 vom 2.1.\r\n";
  subfields += ":62F:C230102EUR105,00\r\n-\r\n";
  const std::string at_signs = "@@" + WithLineEnds(subfields, "@@");
  const Case cases[] = {{"one tag 86 of subfields", subfields}, {"the same in \"@@\" data", at_signs}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMemStream stream(c.data);
    const testsupport::LimitedRun run = testsupport::RunUnderMemoryLimit(size_t{8} << 20, 60, [&] {
      size_t count = 0;
      CMt940Parser().Parse(stream, [&count](CMt940Umsatz&&) { ++count; });
      return count == 3 ? 0 : 1;
    });
    EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
  }
}

// The line bound keeps a field this long from the statement parser, so the
// detail parser is given it directly: 16 MB of four-byte subfields, four
// million of them. Walked by index this takes under a second (a few under a
// sanitizer); a walk that cuts each subfield off the front of the rest moves
// some 30 TB and outlives the child's time limit by far. The text kept stays
// within its bound, whatever the field's length.
TEST(Mt940, DetailsOfMillionsOfSubfieldsAreWalkedInLinearTime) {
  constexpr size_t kSubfields = size_t{4} << 20;
  std::string content = "166";
  content.reserve(3 + 4 * kSubfields + 4);
  for (size_t i = 0; i < kSubfields; ++i) content += "?20x";
  content += "?32Z";
  const testsupport::LimitedRun run = testsupport::RunUnderMemoryLimit(size_t{64} << 20, 60, [&] {
    CMt940Umsatz e;
    if (!CMt940Parser::ParseDetails(content, e)) return 1;
    std::string purpose = "x";
    while (purpose.size() + 2 <= CMt940Parser::kMaxPurpose) purpose += "\nx";
    return e.transaction_code == 166 && e.purpose == purpose && e.partner_name == "Z" ? 0 : 2;
  });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

TEST(Mt940, AccountAndAmountForms) {
  std::string account, bank;
  EXPECT_TRUE(CMt940Parser::ParseAccount("12030000/0001234", account, bank));
  EXPECT_EQ("1234", account);
  EXPECT_EQ("12030000", bank);
  EXPECT_FALSE(CMt940Parser::ParseAccount("/123", account, bank));
  EXPECT_FALSE(CMt940Parser::ParseAccount("123/", account, bank));
  EXPECT_FALSE(CMt940Parser::ParseAccount("DE12120300000001234567", account, bank));
  struct Case {
    const char* text;
    bool ok;
    int32_t cents;
  };
  const Case cases[] = {{"12,5", true, 1250}, {"12,", true, 1200},        {"", true, 0},
                        {",05", true, 5},     {"7", true, 700},           {"1,234", false, 0},
                        {"21474836,47", true, 2147483647}, {"21474836,48", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t cents = -1;
    EXPECT_EQ(c.ok, CMt940Parser::ParseAmount(c.text, &cents));
    if (c.ok) {
      EXPECT_EQ(c.cents, cents);
    }
  }
}

TEST(Mt940, UnreadableLinesAndTheEndsOfAParse) {
  // Two statements: the running balance restarts at each opening balance.
  std::vector<CMt940Umsatz> e =
      ParseText(Lines({":60F:C100101EUR10,", ":61:1001010101C5,NTRF", ":86:020a", ":62F:C100101EUR15,", "-",
                       ":20:X", ":60F:D100102EUR1,", ":61:1001020102C2,NTRF", ":86:020b", ":62F:C100102EUR1,"}));
  ASSERT_EQ(6u, e.size());
  EXPECT_EQ(1500, e[1].balance);
  EXPECT_EQ(100, e[4].balance);

  // A line that is not a tag after an end line is passed over up to the
  // next statement; here there is none.
  e = ParseText(Lines({":60F:C100101EUR10,", "-", "garbage", ":62F:C100101EUR15,"}));
  EXPECT_EQ(1u, e.size());

  // A running balance that would leave 32 bits is no line's balance, and the
  // line is read.
  e = ParseText(Lines({":60F:C100101EUR21474836,47", ":61:1001010101C0,01NTRF", ":86:020x"}));
  ASSERT_EQ(2u, e.size());
  EXPECT_EQ(1, e[1].amount);
  EXPECT_EQ(0, e[1].balance);
  e = ParseText(Lines({":60F:C100101EUR21474836,47", ":61:1001010101C0,01NTRF"}));
  EXPECT_EQ(2u, e.size());

  EXPECT_TRUE(ParseText("").empty());
  EXPECT_TRUE(ParseText("@").empty());
  EXPECT_TRUE(ParseText(":61:").empty());
}

TEST(Mt940, ReadLineJoinsContinuationsAndStopsAtTags) {
  // A tag 61, a tag 86 and a tag the parser does not read take the lines
  // after them that begin no tag; tags 20, 25, 28, 60, 62, 64 and 65 are one
  // line each, with or without the second colon of a balance, and so is a
  // line that is no tag; a "-" glued in front of a tag begins a line as the
  // tag does.
  CMemStream s(std::string("abc\r\ndef\r\n:x\r\n:61:1\r\nzwei\r\n-\r\n:86:aq\rr-z\r\n-:61:2\r\n:20:a\r\nq\r\n"
                           "-:25:b\r\nc\r\n:28C:d\r\ne\r\n:60F:f\r\ng\r\n:62M:h\r\ni\r\n:64:j\r\n-x\r\n:65:k\r\nl\r\n"
                           ":62FC230102EUR1,00\r\nm\r\n:13D:n\r\no\r\n:21:p\r\nq\r\n:060:r\r\ns\r\n-"));
  CMt940Parser p;
  std::string line;
  for (const char* expected :
       {"abc", "def", ":x", ":61:1zwei", "-", ":86:aq\rr-z", "-:61:2", ":20:a", "q", "-:25:b", "c", ":28C:d", "e", ":60F:f", "g",
        ":62M:h", "i", ":64:j", "-x", ":65:k", "l", ":62FC230102EUR1,00", "m", ":13D:no", ":21:pq", ":060:r", "s", "-"}) {
    ASSERT_TRUE(p.ReadLine(s, line));
    EXPECT_EQ(expected, line);
  }
  EXPECT_FALSE(p.ReadLine(s, line));

  // Empty lines are skipped and never take the tag or end line after them;
  // inside a text a run of them adds a line end for every two, rounded up,
  // and no line ends in one.
  CMemStream e(std::string("\r\n\r\n:20:a\r\n\r\n:86:b\r\nc\r\n\r\nd\r\n\r\n\n\ne\r\n\n\r\r\n\r\n-\r\n\r\n\r\n"
                           ":61:f\r\n\r\n\r\n"));
  for (const char* expected : {":20:a", ":86:bc\r\nd\r\n\r\ne", "-", ":61:f"}) {
    ASSERT_TRUE(p.ReadLine(e, line));
    EXPECT_EQ(expected, line);
  }
  EXPECT_FALSE(p.ReadLine(e, line));
}

// The entry bound counts what the parser makes, however the tag is spelt: a
// tag number read as an integer (":086:" is tag 86) or a balance's letter.
TEST(Mt940, EntryBoundCountsEveryEntryTheParseMakes) {
  struct Case {
    const char* name;
    const char* line;
  };
  const Case cases[] = {
      {"line", ":61:1001010101C1,NTRF"},
      {"line and details", ":61:1001010101C1,NTRF\r\n:86:x"},
      {"line, leading zero, and details, leading zero", ":061:1001010101C1,NTRF\r\n:086:x"},
      {"line and details, letter", ":61:1001010101C1,NTRF\r\n:86X:x"},
      {"balance", ":60F:C100101EUR1,"}, {"balance, leading zero", ":060:C100101EUR1,"},
      {"closing balance, leading zero", ":062:C100101EUR1,"},
  };
  constexpr size_t kBound = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (size_t i = 0; i < kBound; ++i) text += std::string(c.line) + "\r\n";
    std::vector<CMt940Umsatz> entries;
    CMemStream at_bound(text);
    EXPECT_EQ(int32_t{kBound}, CMt940Parser().Parse(at_bound, entries, kBound));
    text += std::string(c.line) + "\r\n";
    CMemStream past_bound(text);
    CMt940Parser parser;
    EXPECT_EQ(int32_t{kBound}, parser.Parse(past_bound, entries, kBound));
    EXPECT_EQ(kBound, entries.size());
    ASSERT_EQ(1u, parser.Unread().size());
    EXPECT_EQ(hbci::UnreadStatementPart::Kind::kStopped, parser.Unread()[0].kind);
  }
  // Balances and statement lines count alike. Stopped, the parse gives what
  // it read before and tells the statement and the day of the last entry.
  CMemStream statement(Lines(kStatement));
  std::vector<CMt940Umsatz> entries;
  CMt940Parser parser;
  EXPECT_EQ(4, parser.Parse(statement, entries, 4));
  EXPECT_TRUE(parser.Unread().empty());
  statement.SeekToBegin();
  EXPECT_EQ(3, parser.Parse(statement, entries, 3));
  EXPECT_EQ(3u, entries.size());
  EXPECT_EQ("S5@02.01.2027", Parts(parser.Unread()));
}

// Fields longer than MT940 allows are cut to their bound, each text at its own,
// and what follows them is read as if they were short.
TEST(Mt940, OverlongFieldsAreCutAndTheParseGoesOn) {
  const std::string long_text(5000, 'a');
  struct Case {
    const char* name;
    std::string details;  // the content of the tag 86 after the code
    std::string CMt940Umsatz::*field;
    std::string kept;
  };
  const Case cases[] = {
      {"purpose of subfields", "?20" + long_text + "?21b", &CMt940Umsatz::purpose,
       std::string(CMt940Parser::kMaxPurpose, 'a')},
      {"purpose of many short subfields", [] {
         std::string d;
         for (int i = 0; i < 300; ++i) d += "?20abcdefgh";  // 300 subfields of 8
         return d;
       }(),
       &CMt940Umsatz::purpose, [] {
         std::string p = "abcdefgh";
         while (p.size() < CMt940Parser::kMaxPurpose) p += "\nabcdefgh";
         return p.substr(0, CMt940Parser::kMaxPurpose);
       }()},
      {"unstructured purpose", "x" + long_text, &CMt940Umsatz::purpose,
       ("166x" + long_text).substr(0, CMt940Parser::kMaxPurpose)},
      {"partner name", "?32" + long_text + "?33b", &CMt940Umsatz::partner_name,
       std::string(CMt940Parser::kMaxName, 'a')},
      {"posting text", "?00" + long_text, &CMt940Umsatz::posting_text, std::string(CMt940Parser::kMaxField, 'a')},
      {"partner account", "?31" + long_text, &CMt940Umsatz::partner_account,
       std::string(CMt940Parser::kMaxField, 'a')},
      {"partner bank code", "?30" + long_text + "?31DE12", &CMt940Umsatz::partner_bank_code,
       std::string(CMt940Parser::kMaxField, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CMt940Umsatz> e =
        ParseText(Lines({":60F:C100101EUR10,", ":61:1001010101C5,NTRF"}) + ":86:166" + c.details + "\r\n" +
                  Lines({":61:1001010101C2,NTRF", ":86:166?20zwei", ":62F:C100101EUR17,"}));
    ASSERT_EQ(4u, e.size());
    EXPECT_EQ(c.kept, e[1].*c.field);
    EXPECT_EQ("zwei", e[2].purpose);
    EXPECT_EQ(1700, e[2].balance);
  }
  // A tag 25 keeps 35 characters; a logical line keeps kMaxLine bytes, and the
  // tag after a longer one is found.
  std::vector<CMt940Umsatz> e =
      ParseText(":25:12030000/" + std::string(100, '1') + "\r\n:60F:C100101EUR10,\r\n:61:1001010101C0,NTRF\r\n:86:999" +
                std::string(3 * CMt940Parser::kMaxLine, 'b') + "\r\n:62F:C100101EUR10,\r\n");
  ASSERT_EQ(3u, e.size());
  EXPECT_EQ(std::string(35 - 9, '1'), e[0].OwnAccount());
  EXPECT_EQ(std::string(CMt940Parser::kMaxPurpose, 'b'), e[1].purpose);
  EXPECT_EQ(StatementEntryKind::kBalance, e[2].kind);
  CMt940Parser p;
  CMemStream s(":86:" + std::string(3 * CMt940Parser::kMaxLine, 'c') + "\r\n:20:x");
  std::string line;
  ASSERT_TRUE(p.ReadLine(s, line));
  EXPECT_EQ(CMt940Parser::kMaxLine, line.size());
  ASSERT_TRUE(p.ReadLine(s, line));
  EXPECT_EQ(":20:x", line);
}

// The account of a statement is held once and shared by its entries; the next
// statement's tag 25 gives its own.
TEST(Mt940, EntriesShareTheAccountOfTheirStatement) {
  const std::vector<CMt940Umsatz> e =
      ParseText(Lines({":25:12030000/0001234567", ":60F:C100101EUR10,", ":61:1001010101C1,NTRF", ":86:020a",
                       ":61:1001010101C1,NTRF", "-", ":25:50010517/99", ":60F:C100101EUR10,",
                       ":61:1001010101C1,NTRF"}));
  ASSERT_EQ(5u, e.size());
  EXPECT_EQ(e[0].konto.get(), e[2].konto.get());
  EXPECT_NE(e[2].konto.get(), e[3].konto.get());
  EXPECT_EQ(e[3].konto.get(), e[4].konto.get());
  EXPECT_EQ("1234567", e[1].OwnAccount());
  EXPECT_EQ("99", e[4].OwnAccount());
  EXPECT_EQ("50010517", e[4].OwnBankCode());
  EXPECT_EQ("", ParseText(Lines({":61:1001010101C1,NTRF"}))[0].OwnAccount());
}

TEST(Mt940, ACancelEndsTheParse) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += ":61:1001010101C1,NTRF\r\n";
  CMemStream stream(text);
  int asked = 0;
  int given = 0;
  const int32_t n = CMt940Parser().Parse(
      stream, [&given](CMt940Umsatz&&) { ++given; }, SIZE_MAX, [&asked] { return ++asked == 3; });
  EXPECT_EQ(CMt940Parser::kCancelled, n);
  EXPECT_EQ(3, asked);
  EXPECT_LT(given, 2000);
}
