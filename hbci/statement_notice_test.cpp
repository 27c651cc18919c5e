/*
 * Pins the notice lines byte for byte. The tables of the first two tests spell out whole single
 * lines with their number, date, amount and filing text. The list tests for codes 10006 and 10007
 * build most of their expectation from those same single-line functions, so they judge the order,
 * the bound and the counting lines, not the wording. A changed wording therefore shows in the
 * tables and a changed order in the list tests. The last two tests do both for amounts that are
 * not held, where no single-line function is called.
 */
#include "hbci/statement_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using hbci::StatementFiling;
using hbci::UnbalancedStatement;
using hbci::UnreadStatementPart;

// The literals are split behind \xFC and \xE4 wherever a letter from a to f follows. A hex escape
// takes in as many hex digits as it finds, so \xFC and "be" in one piece would be read as one
// character that does not fit.
const std::string kTakenOver =
    " Die gelesenen Ums\xE4tze wurden \xFC"
    "bernommen; bitte vergleichen Sie sie mit dem Kontoauszug Ihrer Bank.";
// Ends a 10007 line after a complete import. Where kTakenOver leaves the user to compare with the
// bank's statement, this one says that the missing bookings are asked for again.
const std::string kAskedAgain =
    " Die gelesenen Ums\xE4tze wurden \xFC"
    "bernommen; die n\xE4"
    "chste Aktualisierung fragt die fehlenden erneut bei der Bank ab.";
// After an import that stopped on a full disk: only what it filed.
std::string Stopped(int filed) {
  // Replaces kTakenOver and kAskedAgain alike, so a stopped import ends both kinds of line with
  // the same words. A count of 0 is written out too.
  return " Das Speichern der Ums\xE4tze wurde abgebrochen (neu gespeichert: " + std::to_string(filed) +
         "); die \xFC"
         "brigen ruft die n\xE4"
         "chste Aktualisierung erneut ab.";
}

TEST(StatementNotice, AStatementThatDoesNotAddUpIsNamedWithTheDifferenceInGerman) {
  struct Case {
    UnbalancedStatement statement;
    StatementFiling filing;
    std::string line;
  };
  // Shared by the first three rows, which differ only in their filing. The second date of the
  // statement does not show in the line.
  const std::string nr5 =
      "10006,Der Kontoauszug Nr. 5 vom 02.01.2023 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben "
      "5,00 EUR weniger als der Schlusssaldo.";
  // The difference is in cents and its sign turns into a word: 500 reads "5,00 EUR weniger",
  // -123456789 reads "1.234.567,89 USD mehr". A difference of 7 must keep its zeros as 0,07. With
  // number 0 the date alone still gives "Der Kontoauszug vom", and with neither the line starts
  // "Ein Kontoauszug". A currency of control characters is dropped together with its space, just
  // like an empty one.
  const Case cases[] = {
      {{5, {2, 1, 2023}, {1, 1, 2023}, 500, "EUR"}, {}, nr5 + kTakenOver},
      {{5, {2, 1, 2023}, {1, 1, 2023}, 500, "EUR"}, {true, 0}, nr5 + Stopped(0)},
      {{5, {2, 1, 2023}, {1, 1, 2023}, 500, "EUR"}, {true, 2}, nr5 + Stopped(2)},
      {{12, {31, 12, 2026}, {}, -123456789, "USD"},
       {},
       "10006,Der Kontoauszug Nr. 12 vom 31.12.2026 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben "
       "1.234.567,89 USD mehr als der Schlusssaldo." +
           kTakenOver},
      {{0, {3, 4, 2025}, {}, 7, "EUR"},
       {},
       "10006,Der Kontoauszug vom 03.04.2025 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben "
       "0,07 EUR weniger als der Schlusssaldo." +
           kTakenOver},
      {{3, {}, {}, -100000, "\r\n<"},
       {},
       "10006,Der Kontoauszug Nr. 3 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben 1.000,00 mehr als "
       "der Schlusssaldo." +
           kTakenOver},
      {{0, {}, {}, 99, ""},
       {},
       "10006,Ein Kontoauszug geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben 0,99 weniger als der "
       "Schlusssaldo." +
           kTakenOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(hbci::UnbalancedStatementLine(c.statement, c.filing), c.line);
  }
}

TEST(StatementNotice, APartNotReadNamesItsStatementAndDayAndWhatHappened) {
  using Kind = UnreadStatementPart::Kind;
  struct Case {
    UnreadStatementPart part;
    StatementFiling filing;
    std::string line;
  };
  // After a stop the bookings behind it are missing for certain ("fehlen"); after data passed over
  // they only may be ("können fehlen"). The two texts must not be swapped.
  const std::string stopped = " Das Lesen endete dort; die Ums\xE4tze danach fehlen.";
  const std::string passed =
      " Daten, die sich nicht lesen lie\xDF"
      "en, wurden \xFC"
      "bergangen; Ums\xE4tze darin k\xF6nnen fehlen.";
  // Number and day drop out independently of each other. Unlike the 10006 line, a part without a
  // number is "Ein Kontoauszug" even when its day is known.
  const Case cases[] = {
      {{Kind::kStopped, 5, {2, 1, 2023}},
       {},
       "10007,Der Kontoauszug Nr. 5 konnte ab dem 02.01.2023 nicht vollst\xE4ndig gelesen werden:" + stopped +
           kAskedAgain},
      {{Kind::kPassedOver, 5, {2, 1, 2023}},
       {},
       "10007,Der Kontoauszug Nr. 5 konnte ab dem 02.01.2023 nicht vollst\xE4ndig gelesen werden:" + passed +
           kAskedAgain},
      {{Kind::kStopped, 5, {2, 1, 2023}},
       {true, 1},
       "10007,Der Kontoauszug Nr. 5 konnte ab dem 02.01.2023 nicht vollst\xE4ndig gelesen werden:" + stopped +
           Stopped(1)},
      {{Kind::kPassedOver, 0, {31, 12, 2026}},
       {},
       "10007,Ein Kontoauszug konnte ab dem 31.12.2026 nicht vollst\xE4ndig gelesen werden:" + passed + kAskedAgain},
      {{Kind::kStopped, 7, {}},
       {},
       "10007,Der Kontoauszug Nr. 7 konnte nicht vollst\xE4ndig gelesen werden:" + stopped + kAskedAgain},
      {{Kind::kStopped, 0, {}},
       {},
       "10007,Ein Kontoauszug konnte nicht vollst\xE4ndig gelesen werden:" + stopped + kAskedAgain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(hbci::UnreadStatementLine(c.part, c.filing), c.line);
  }
}

// Numbers start at 1 because 0 stands for a statement without a number. With a number of its own
// in each line, a swapped or repeated statement changes the list.
std::vector<UnbalancedStatement> Off(size_t n) {
  std::vector<UnbalancedStatement> off(n);
  for (size_t k = 0; k < n; ++k) off[k] = {static_cast<int32_t>(k + 1), {2, 1, 2023}, {}, 100, "EUR"};
  return off;
}

// The day stays empty, so the number alone tells these lines apart.
std::vector<UnreadStatementPart> Unread(size_t n) {
  std::vector<UnreadStatementPart> parts(n);
  for (size_t k = 0; k < n; ++k) parts[k] = {UnreadStatementPart::Kind::kPassedOver, static_cast<int32_t>(k + 1), {}};
  return parts;
}

// Twenty of each kind are told one by one, the rest in one line that counts
// them, so that many small statements that are all off cannot flood the
// messages.
TEST(StatementNotice, TwentyOfEachKindAreToldAndTheRestCounted) {
  struct Case {
    size_t off, unread;
    size_t lines;
    std::vector<std::string> counted;  // the lines that count the rest
  };
  // Each kind has its own bound: 22 and 23 give 20 + 1 + 20 + 1 = 42 lines. The rows with 20 must
  // have no counting line at all, and those with 21 check the singular wording.
  const Case cases[] = {
      {20, 0, 20, {}},
      {21, 0, 21, {"10006,Ein weiterer Kontoauszug geht ebenfalls nicht auf."}},
      {25, 0, 21, {"10006,Weitere 5 Kontoausz\xFCge gehen ebenfalls nicht auf."}},
      {0, 20, 20, {}},
      {0, 21, 21, {"10007,An einer weiteren Stelle konnten die Kontoausz\xFCge ebenfalls nicht gelesen werden."}},
      {0, 25, 21, {"10007,An 5 weiteren Stellen konnten die Kontoausz\xFCge ebenfalls nicht gelesen werden."}},
      {22, 23, 42,
       {"10007,An 3 weiteren Stellen konnten die Kontoausz\xFCge ebenfalls nicht gelesen werden.",
        "10006,Weitere 2 Kontoausz\xFCge gehen ebenfalls nicht auf."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.off) + " off, " + std::to_string(c.unread) + " not read");
    const std::vector<UnbalancedStatement> off = Off(c.off);
    const std::vector<UnreadStatementPart> unread = Unread(c.unread);
    const std::vector<std::string> lines = hbci::StatementNoticeLines(off, unread);
    ASSERT_EQ(lines.size(), c.lines);
    std::vector<std::string> expected;
    for (size_t k = 0; k < unread.size() && k < 20; ++k) expected.push_back(hbci::UnreadStatementLine(unread[k]));
    // When both kinds overflow, counted holds the 10007 line before the 10006 line; when one does,
    // front and back are the same entry. The size checks keep both from being called on an empty
    // list.
    if (unread.size() > 20) expected.push_back(c.counted.front());
    for (size_t k = 0; k < off.size() && k < 20; ++k) expected.push_back(hbci::UnbalancedStatementLine(off[k]));
    if (off.size() > 20) expected.push_back(c.counted.back());
    EXPECT_EQ(lines, expected);
  }
}

// The parts not read lead, then the statements that do not add up; the
// filing reaches every line that names one.
TEST(StatementNotice, ThePartsNotReadComeFirstAndAllSayWhatWasFiled) {
  const std::vector<UnbalancedStatement> off = Off(2);
  const std::vector<UnreadStatementPart> unread = {{UnreadStatementPart::Kind::kStopped, 9, {4, 1, 2023}}};
  const StatementFiling stopped{true, 3};
  const std::vector<std::string> lines = hbci::StatementNoticeLines(off, unread, stopped);
  const std::vector<std::string> expected = {hbci::UnreadStatementLine(unread[0], stopped),
                                             hbci::UnbalancedStatementLine(off[0], stopped),
                                             hbci::UnbalancedStatementLine(off[1], stopped)};
  EXPECT_EQ(lines, expected);
  for (const std::string& line : lines) {
    EXPECT_TRUE(hbci::IsStatementNotice(line)) << line;
    // The text of a stopped import has a word with the same first letter ("übrigen"), so the
    // search is for the whole word that only the texts of a complete import contain.
    EXPECT_EQ(line.find("\xFC" "bernommen"), std::string::npos) << line;
  }
  EXPECT_TRUE(hbci::StatementNoticeLines({}, {}).empty());
  // The code must lie in the range and be followed by a comma: 10005 is just below it, 100060
  // merely begins like a notice code, and "10006" lacks the comma.
  for (const char* other : {"10005,Fehler", "100060,Fehler", "9050,Fehler", "10006", "1000,Hinweis", ""}) {
    EXPECT_FALSE(hbci::IsStatementNotice(other)) << other;
  }
}

// An amount no account holds is told by its sign and size, with the
// statement's number where it has one; many are counted past the first 20.
TEST(StatementNotice, AmountsNotHeldAreNamedAndCountedPastTheBound) {
  const std::string limit = ": Das Programm kann Betr\xE4ge nur bis 21.474.836,47 EUR speichern.";
  // Amounts are in cents and the limit is 2147483647. The first lies one below the smallest 32-bit
  // value and reads -21.474.836,49; the second far exceeds the range. Number 0 leaves out "im
  // Kontoauszug Nr.".
  std::vector<hbci::UnheldLine> lines = {{0, {2, 1, 2023}, -2147483649}, {7, {3, 1, 2023}, 9999999999999}};
  std::vector<std::string> told = hbci::UnheldAmountLines(false, 0, lines);
  const std::vector<std::string> expected = {
      "10008,Der Umsatz vom 02.01.2023 \xFC" "ber -21.474.836,49 EUR kann nicht gespeichert werden" + limit +
          " Er wurde nicht \xFC" "bernommen.",
      "10008,Der Umsatz vom 03.01.2023 \xFC" "ber 99.999.999.999,99 EUR im Kontoauszug Nr. 7 kann nicht gespeichert "
      "werden" + limit + " Er wurde nicht \xFC" "bernommen."};
  EXPECT_EQ(expected, told);
  for (const std::string& line : told) EXPECT_TRUE(hbci::IsStatementNotice(line)) << line;

  // The list grows to 25 by copies of its second line. The balance leads and does not use up one
  // of the twenty places: 1 + 20 + 1 = 22 lines, the last counting 25 - 20 = 5.
  lines.resize(25, lines[1]);
  told = hbci::UnheldAmountLines(true, -3000000000, lines);
  ASSERT_EQ(22u, told.size());
  EXPECT_EQ("10008,Der Saldo von -30.000.000,00 EUR kann nicht \xFC" "bernommen werden" + limit +
                " Das Konto zeigt weiter den Saldo der letzten Aktualisierung.",
            told.front());
  EXPECT_EQ("10008,5 weitere Ums\xE4tze konnten aus demselben Grund nicht gespeichert werden.", told.back());
  EXPECT_TRUE(hbci::UnheldAmountLines(false, 0, {}).empty());
}

// The count past the first 20 names one booking as one, and from two on as many.
TEST(StatementNotice, OneBookingPastTheBoundIsNamedAsOne) {
  struct Case {
    size_t lines;
    const char* last;
  };
  // With exactly 20 nothing is left to count, so the last line is an ordinary booking line, of
  // which only the start is given here.
  const Case cases[] = {
      {20, "10008,Der Umsatz vom 02.01.2023"},
      {21, "10008,1 weiterer Umsatz konnte aus demselben Grund nicht gespeichert werden."},
      {22, "10008,2 weitere Ums\xE4tze konnten aus demselben Grund nicht gespeichert werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::vector<hbci::UnheldLine> lines(c.lines, hbci::UnheldLine{0, {2, 1, 2023}, -2147483649});
    const std::vector<std::string> told = hbci::UnheldAmountLines(false, 0, lines);
    ASSERT_EQ(std::min<size_t>(c.lines, 21), told.size());
    // Position 0 asks for a prefix, so the count must stand directly behind the code.
    EXPECT_EQ(0u, told.back().find(c.last)) << told.back();
  }
}

}  // namespace
