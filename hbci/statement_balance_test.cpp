/*
 * Builds small MT940 texts, runs them through the real parser and gives its entries to
 * StatementBalanceCheck in their order. The expected results therefore depend on both: how the
 * parser reads numbers, dates and amounts, and how the check sums and pairs the balances. Amounts
 * are compared in cents.
 */
#include "hbci/statement_balance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hbci/mt940.h"

namespace {

using hbci::UnbalancedStatement;

// One statement of account 10020030/1234 (CR LF lines): its number, opening
// balance tag and content, the tags 61 and the closing balance tag and content
// (none when empty).
std::string Statement(const std::string& number, const std::string& opening, const std::vector<std::string>& lines,
                      const std::string& closing) {
  std::string s = ":20:X\r\n:25:10020030/1234\r\n:28C:" + number + "\r\n";
  if (!opening.empty()) s += opening + "\r\n";
  // The caller gives only dates, sign and amount; the booking key and reference are added here,
  // and a tag 86 follows each line.
  for (const std::string& line : lines) s += ":61:" + line + "NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20TEXT\r\n";
  if (!closing.empty()) s += closing + "\r\n";
  return s + "-\r\n";
}

std::vector<UnbalancedStatement> Judge(const std::string& mt940) {
  CMemStream data{std::string(mt940)};
  std::vector<CMt940Umsatz> entries;
  // A text from which the parser read nothing would also give no unbalanced statement, and the
  // cases that expect none would pass for the wrong reason.
  EXPECT_GT(CMt940Parser().Parse(data, entries), 0);
  hbci::StatementBalanceCheck check;
  for (const CMt940Umsatz& entry : entries) check.Take(entry);
  return check.Unbalanced();
}

// The expected result of one statement. The currency is left out because the cases all use EUR,
// which the loop checks itself.
struct Off {
  int32_t number;
  store::CDatum date;
  store::CDatum first_day;
  int64_t shortfall;
};

TEST(StatementBalance, EveryStatementWithBothBalancesIsJudged) {
  // These count as +500 and -250 cents, so the balanced case gives 10000 + 500 - 250 = 10250.
  const std::string kCredit5 = "2301020102C5,00";
  const std::string kDebit2 = "2301030103D2,50";
  struct Case {
    const char* name;
    std::string mt940;
    std::vector<Off> off;
  };
  // Dates are day, month, year. With debit balances the sum starts below zero: -5000 + 500 = -4500
  // against -4000 gives 500. In the second of several statements 10500 - 250 + 500 = 10750 against
  // 10500 gives -250. The last case shows that an error stays on its page: the first is off by
  // 10700 - 10500 = 200, and the second starts anew from 107,00 and balances at 104,50.
  const Case cases[] = {
      {"balanced", Statement("5", ":60F:C230101EUR100,00", {kCredit5, kDebit2}, ":62F:C230103EUR102,50"), {}},
      {"lines short by 5,00",
       Statement("5", ":60F:C230101EUR100,00", {kCredit5}, ":62F:C230102EUR110,00"),
       {{5, {2, 1, 2023}, {1, 1, 2023}, 500}}},
      {"lines long by 10,00",
       Statement("00005/001", ":60F:C230101EUR100,00", {kCredit5}, ":62F:C230102EUR95,00"),
       {{5, {2, 1, 2023}, {1, 1, 2023}, -1000}}},
      {"debit balances",
       Statement("6", ":60F:D230101EUR50,00", {kCredit5}, ":62F:D230102EUR40,00"),
       {{6, {2, 1, 2023}, {1, 1, 2023}, 500}}},
      {"no lines at all", Statement("7", ":60F:C230101EUR100,00", {}, ":62F:C230102EUR100,01"),
       {{7, {2, 1, 2023}, {1, 1, 2023}, 1}}},
      {"a line before the opening balance's day",
       Statement("8", ":60F:C230105EUR100,00", {kCredit5}, ":62F:C230105EUR100,00"),
       {{8, {5, 1, 2023}, {2, 1, 2023}, -500}}},
      {"several statements, the second bad",
       Statement("1", ":60F:C230101EUR100,00", {kCredit5}, ":62F:C230102EUR105,00") +
           Statement("2", ":60F:C230102EUR105,00", {kDebit2, kCredit5}, ":62F:C230103EUR105,00") +
           Statement("3", ":60F:C230103EUR105,00", {kDebit2}, ":62F:C230103EUR102,50"),
       {{2, {3, 1, 2023}, {2, 1, 2023}, -250}}},
      {"no closing balance", Statement("5", ":60F:C230101EUR100,00", {kCredit5}, ""), {}},
      {"no opening balance", Statement("5", "", {kCredit5}, ":62F:C230102EUR110,00"), {}},
      {"one without closing, the next without opening",
       Statement("1", ":60F:C230101EUR100,00", {kCredit5}, "") +
           Statement("2", "", {kCredit5}, ":62F:C230102EUR200,00"),
       {}},
      {"pages of one statement, each judged",
       Statement("5/1", ":60F:C230101EUR100,00", {kCredit5}, ":62M:C230102EUR105,00") +
           Statement("5/2", ":60M:C230102EUR105,00", {kDebit2}, ":62F:C230103EUR100,00"),
       {{5, {3, 1, 2023}, {2, 1, 2023}, -250}}},
      // The statement number is what tells a closing balance of another
      // statement from this one's.
      {"a closing balance after another statement number",
       ":20:X\r\n:25:10020030/1234\r\n:28C:5/1\r\n:60F:C230101EUR100,00\r\n:61:" + kCredit5 +
           "NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20TEXT\r\n:28C:6/1\r\n:62F:C230102EUR200,00\r\n-\r\n",
       {}},
      {"a first page that is off",
       Statement("5/1", ":60F:C230101EUR100,00", {kCredit5}, ":62M:C230102EUR107,00") +
           Statement("5/2", ":60M:C230102EUR107,00", {kDebit2}, ":62F:C230103EUR104,50"),
       {{5, {2, 1, 2023}, {1, 1, 2023}, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<UnbalancedStatement> got = Judge(c.mt940);
    // Must end the test on a difference, since the loop below indexes both vectors up to the size
    // of the first.
    ASSERT_EQ(got.size(), c.off.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].number, c.off[k].number);
      EXPECT_EQ(got[k].date, c.off[k].date);
      EXPECT_EQ(got[k].first_day, c.off[k].first_day);
      EXPECT_EQ(got[k].shortfall, c.off[k].shortfall);
      EXPECT_EQ(got[k].currency, "EUR");
    }
  }
}

// A tag 61 the reader cannot read is skipped, and its statement is told.
TEST(StatementBalance, AnUnreadableLineLeavesItsStatementOff) {
  // Only the 5,00 is added, so the sum is 105,00 and the closing balance of 112,00 leaves 700
  // cents. The second line's amount "XYZ" is what cannot be read.
  const std::vector<UnbalancedStatement> got =
      Judge(Statement("9", ":60F:C230101EUR100,00", {"2301020102C5,00", "2301020102CXYZ"}, ":62F:C230102EUR112,00"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].shortfall, 700);
}

}  // namespace
