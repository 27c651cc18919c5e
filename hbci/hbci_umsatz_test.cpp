/*
 * Checks the entry list on its own and together with the real MT940 parser. A small statement is
 * parsed and copied into a list, whose entries are then compared field by field. Further cases
 * cover resizing, the date format and amounts at the edge of 32 bits.
 */
#include "hbci/hbci_umsatz.h"

#include <gtest/gtest.h>

#include "hbci/mt940.h"
#include "platform/clock.h"
#include "text/lang_string.h"

TEST(HbciUmsatzListe, SizesAndEmpties) {
  CHbciUmsatzListe list;
  EXPECT_EQ(0, list.GetCount());
  EXPECT_EQ(0, list.GetBalance());
  EXPECT_EQ(nullptr, list.GetAt(0));
  ASSERT_TRUE(list.SetSize(3));
  EXPECT_EQ(3, list.GetCount());
  list.GetAt(2)->SetPurpose("x");
  // Resizing builds new entries instead of keeping the first two, so index 1 shows the values of
  // Reset: empty texts and credit mark 1.
  ASSERT_TRUE(list.SetSize(2));
  EXPECT_EQ("", list.GetAt(1)->GetPurpose());
  EXPECT_EQ(1, list.GetAt(1)->GetCredit());
  EXPECT_TRUE(list.RemoveAll());
  EXPECT_EQ(0, list.GetCount());
  EXPECT_EQ(nullptr, list.GetAt(-1));
}

TEST(HbciUmsatzListe, FilledFromAStatementFieldByField) {
  platform::ScopedFixedClock clock(2026, 6, 1);
  const std::string text =
      ":20:X\r\n:25:12030000/0001234\r\n:28C:7\r\n:60F:C260501EUR100,00\r\n"
      ":61:2605020502D10,00NTRFNONREF\r\n:86:005?00LASTSCHRIFT?20Strom?30BYLADEM1?31DE99?32Stadtwerke\r\n"
      ":61:2605030503C2,50NTRFNONREF\r\n:86:051?20Rueckzahlung\r\n:62F:C260503EUR92,50\r\n-\r\n";
  CMemStream stream(text);
  std::vector<CMt940Umsatz> entries;
  ASSERT_EQ(4, CMt940Parser().Parse(stream, entries));
  CHbciUmsatzListe list;
  ASSERT_TRUE(list.FillFrom(entries));
  ASSERT_EQ(4, list.GetCount());
  using hbci::StatementEntryKind;
  // The opening balance :60F: and the closing balance :62F: are entries too, around the two :61:
  // lines.
  const StatementEntryKind kinds[] = {StatementEntryKind::kBalance, StatementEntryKind::kStatementLine,
                                      StatementEntryKind::kStatementLine, StatementEntryKind::kBalance};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kinds[i], list.GetAt(i)->GetKind());
  const CHbciUmsatz& line = *list.GetAt(1);
  EXPECT_EQ(0, line.GetCredit());
  EXPECT_EQ("02.05.2026", line.GetDateText());
  EXPECT_EQ(-1000, line.GetAmount());
  // Balances run along in cents: 10000 at the opening, less 1000 is 9000, plus 250 is 9250, which
  // is the closing 92,50.
  EXPECT_EQ(9000, line.GetBalance());
  EXPECT_EQ(7, line.GetStatementNumber());
  EXPECT_EQ(5, line.GetTransactionCode());
  EXPECT_EQ("DE99", line.GetPartnerAccount());
  EXPECT_EQ("BYLADEM1", line.GetPartnerBankCode());
  EXPECT_EQ("Strom", line.GetPurpose());
  EXPECT_EQ("LASTSCHRIFT", line.GetPostingText());
  EXPECT_EQ("Stadtwerke", line.GetPartnerName());
  EXPECT_EQ(10000 - 1000 + 250, list.GetAt(2)->GetBalance());
  EXPECT_EQ("EUR", list.GetAt(3)->GetCurrency());
  EXPECT_EQ(9250, list.GetAt(3)->GetBalance());

  // The date text follows the date-format setting.
  SetDateFormatCode(3);
  // The parser's entries hold dates, not text, so filling a second list from the same entries
  // shows the new format without parsing again.
  CHbciUmsatzListe us;
  ASSERT_TRUE(us.FillFrom(entries));
  EXPECT_EQ("05/02/2026", us.GetAt(1)->GetDateText());
  // The setting does not belong to the list and would otherwise carry over into later tests.
  SetDateFormatCode(0);

  CHbciUmsatzListe empty;
  EXPECT_TRUE(empty.FillFrom({}));
  EXPECT_EQ(0, empty.GetCount());
}

// A line past 32 bits is no entry but one of Unheld, which the next fill
// empties; a former reading past them is left out of the line read now.
TEST(HbciUmsatzListe, ALinePastThirtyTwoBitsIsNamedAndNotAnEntry) {
  CMt940Umsatz line;
  line.kind = hbci::StatementEntryKind::kStatementLine;
  line.statement_number = 4;
  line.date = store::CDatum(2, 5, 2026);
  // One below the smallest 32-bit value. The held line sits exactly on that value, and its former
  // reading is one above the largest.
  line.amount = -2147483649;
  CMt940Umsatz held = line;
  held.amount = -2147483648;
  CMt940Umsatz former = held;
  former.amount = 2147483648;
  held.as_read_before = std::make_shared<const CMt940Umsatz>(former);
  CHbciUmsatzListe list;
  ASSERT_TRUE(list.FillFrom({line, held}));
  ASSERT_EQ(1, list.GetCount());
  EXPECT_EQ(-2147483648, list.GetAt(0)->GetAmount());
  // Only the former reading is dropped for its amount; the line that carried it is still filed.
  EXPECT_EQ(nullptr, list.GetAt(0)->AsReadBefore());
  ASSERT_EQ(1u, list.Unheld().size());
  EXPECT_EQ(4, list.Unheld()[0].number);
  EXPECT_EQ(store::CDatum(2, 5, 2026), list.Unheld()[0].day);
  EXPECT_EQ(-2147483649, list.Unheld()[0].cents);
  // A second fill starts from an emptied list, so the unheld line of the first one is gone.
  ASSERT_TRUE(list.FillFrom({held}));
  EXPECT_TRUE(list.Unheld().empty());
}
