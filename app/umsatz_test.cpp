/*
 * Checks the transaction record from its bytes up to its walk through a file. Most tests start
 * from the one transaction Booking builds and change a field or a filter condition, so their
 * expected values depend on its exact content. The layout tests compare stored bytes at fixed
 * offsets, which guards files already written against a change of format. The tests on
 * UmsatzFileTest write real records into a scratch user folder; the others work in memory.
 */
#include "app/umsatz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gruppen_tabelle.h"
#include "app/test_user_folder.h"
#include "store/record_buffer.h"

namespace app {
namespace {

// The callers pass a capacity of 576, more than the record's 512 bytes, so a record that grew
// would show in the returned length.
std::vector<unsigned char> Stored(store::CDataSet& record, int32_t capacity) {
  store::CRecordBuffer buf(capacity, store::CRecordBuffer::kStore);
  record.Serialize(buf);
  return std::vector<unsigned char>(buf.Data(), buf.Data() + buf.GetLength());
}

// Reads four bytes, low one first. The top byte is made unsigned before the shift because a value
// from 0x80 up would reach the sign bit of an int.
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The values are picked for the cases below: a negative amount, an umlaut and a sharp s in
// Windows-1252, and a line feed in the purpose. Changing one means going through the filter table,
// the byte layout and the column texts.
CUmsatz Booking() {
  CUmsatz t;
  t.SetBelegt(1);
  t.SetOrigin(UmsatzOrigin::kBank);
  t.SetNummer(3);
  t.SetExtern(5);
  t.SetName("GUTSCHRIFT");
  t.SetDate(store::CDatum(24, 12, 2010));
  t.SetAmount(-1250);
  t.SetOwnAccountNo("123456");
  t.SetOwnBlz("10020030");
  t.SetPartnerAccountNo("987654");
  t.SetPartnerBlz("50010060");
  t.SetPartnerName("Hans M\xFCller");
  // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
  // the e would become part of it.
  t.SetPurpose("Miete Dezember\nWohnung Stra\xDF" "e 5");
  t.SetNote("bezahlt");
  return t;
}

TEST(Umsatz, SerialisesExactlyItsControlSize) {
  CUmsatz t;
  EXPECT_EQ(kUmsatzRecordSize, static_cast<int32_t>(Stored(t, 576).size()));
}

TEST(Umsatz, ClearedLayout) {
  CUmsatz t;
  const std::vector<unsigned char> b = Stored(t, 576);
  ASSERT_EQ(512u, b.size());
  // Starts from all zeros and names just the exceptions, so a new field with a default other than
  // zero fails here until it is listed.
  std::vector<unsigned char> expected(512, 0);
  expected[51] = expected[52] = 0xFF;                            // Symbol -1
  for (size_t i = 418; i < 422; ++i) expected[i] = 0xFF;         // group -1
  expected[422] = 0x01;                                          // credit mark
  for (size_t i = 429; i < 433; ++i) expected[i] = 0xFF;         // reserved 2 = -1
  for (size_t i = 0; i < 512; ++i) {
    // Adds the byte's offset to a failure message, which leads straight to the field in the layout
    // list.
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], b[i]);
  }
}

TEST(Umsatz, FilledLayoutAndRoundTrip) {
  CUmsatz t = Booking();
  t.SetBalanceAfter(100000);
  t.SetCurrency("EUR");
  t.SetStatementNo(17);
  t.SetGroup(4);
  // Differs from the cleared default of 1, so the check after loading shows that the mark came
  // from the buffer.
  t.SetCreditMark(0);
  t.SetFlag(kUmsatzFlagNew, 1);
  const std::vector<unsigned char> b = Stored(t, 576);
  EXPECT_EQ(1, b[0]);
  EXPECT_EQ(3u, U32(b, 1));
  EXPECT_EQ(5u, U32(b, 5));
  EXPECT_EQ(std::string("GUTSCHRIFT"), std::string(reinterpret_cast<const char*>(&b[9])));
  EXPECT_EQ(1, b[49]);
  // Day 0x18 = 24, month 0x0C = 12, then the year low byte first: 0x07DA = 2010.
  EXPECT_EQ((std::vector<unsigned char>{0x18, 0x0C, 0xDA, 0x07}), std::vector<unsigned char>(b.begin() + 53, b.begin() + 57));
  EXPECT_EQ(static_cast<uint32_t>(-1250), U32(b, 57));
  EXPECT_EQ(100000u, U32(b, 61));
  EXPECT_EQ(std::string("123456"), std::string(reinterpret_cast<const char*>(&b[65])));
  EXPECT_EQ(std::string("10020030"), std::string(reinterpret_cast<const char*>(&b[76])));
  EXPECT_EQ(std::string("987654"), std::string(reinterpret_cast<const char*>(&b[85])));
  EXPECT_EQ(std::string("50010060"), std::string(reinterpret_cast<const char*>(&b[96])));
  EXPECT_EQ(std::string("Hans M\xFCller"), std::string(reinterpret_cast<const char*>(&b[105])));
  EXPECT_EQ(std::string("Miete Dezember\nWohnung Stra\xDF" "e 5"), std::string(reinterpret_cast<const char*>(&b[160])));
  EXPECT_EQ(std::string("bezahlt"), std::string(reinterpret_cast<const char*>(&b[330])));
  EXPECT_EQ(std::string("EUR"), std::string(reinterpret_cast<const char*>(&b[410])));
  EXPECT_EQ(17u, U32(b, 414));
  EXPECT_EQ(4u, U32(b, 418));
  EXPECT_EQ(0, b[422]);
  // Flag 1 alone sets bit 1; the deleted flag would add 0x01.
  EXPECT_EQ(0x02, b[423]);

  store::CRecordBuffer buf(576, store::CRecordBuffer::kStore);
  t.Serialize(buf);
  // Without the rewind, loading would go on behind the 512 bytes just stored instead of at their
  // start.
  buf.Rewind();
  buf.SetDirection(store::CRecordBuffer::kLoad);
  CUmsatz back;
  back.Serialize(buf);
  EXPECT_EQ(t.GetPurpose(), back.GetPurpose());
  EXPECT_EQ(-1250, back.GetAmount());
  EXPECT_EQ(1, back.GetFlag(kUmsatzFlagNew));
  EXPECT_EQ(0, back.GetCreditMark());
  EXPECT_TRUE(back.IsSameBooking(t));
}

// Each field keeps one byte for the closing zero: 80 gives 79 characters, 170 gives 169, 55 gives
// 54, 11 gives 10, and the currency's 4 turn "EURO" into "EUR".
TEST(Umsatz, TextSettersCutToTheirWidth) {
  CUmsatz t;
  t.SetNote(std::string(100, 'n'));
  t.SetPurpose(std::string(200, 'p'));
  t.SetPartnerName(std::string(60, 'a'));
  t.SetOwnAccountNo("12345678901234");
  t.SetCurrency("EURO");
  EXPECT_EQ(79u, t.GetNote().size());
  EXPECT_EQ(169u, t.GetPurpose().size());
  EXPECT_EQ(54u, t.GetPartnerName().size());
  EXPECT_EQ("1234567890", t.GetOwnAccountNo());
  EXPECT_EQ("EUR", t.GetCurrency());
}

TEST(UmsatzFilter, Cases) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so a row can change the filter,
    // the transaction or both.
    void (*setup)(CUmsatzFilter&, CUmsatz&);
    bool match;
  };
  // A row that expects true for an unusual value pins down an off value or a rule: account -1
  // switches that condition off, and an undated transaction passes both bounds. The last row shows
  // that the conditions add up: "miete" is in the purpose, but 99 does not agree with 1250. The
  // own bank code row fails even though its digits are also tried against the date and the code.
  const Case cases[] = {
      {"reset passes", [](CUmsatzFilter&, CUmsatz&) {}, true},
      {"deleted never passes", [](CUmsatzFilter&, CUmsatz& t) { t.SetFlag(kUmsatzFlagDeleted, 1); }, false},
      {"deleted with include", [](CUmsatzFilter& f, CUmsatz& t) { t.SetFlag(kUmsatzFlagDeleted, 1); f.include_deleted = 1; }, true},
      {"amount of the other sign", [](CUmsatzFilter& f, CUmsatz&) { f.amount = 1250; }, true},
      {"amount of the same sign", [](CUmsatzFilter& f, CUmsatz&) { f.amount = -1250; }, true},
      {"amount differs", [](CUmsatzFilter& f, CUmsatz&) { f.amount = 1251; }, false},
      {"account off at -1", [](CUmsatzFilter& f, CUmsatz&) { f.account = -1; }, true},
      {"other account", [](CUmsatzFilter& f, CUmsatz&) { f.account = 4; }, false},
      {"same account", [](CUmsatzFilter& f, CUmsatz&) { f.account = 3; }, true},
      {"origin", [](CUmsatzFilter& f, CUmsatz&) { f.origin = UmsatzOrigin(2); }, false},
      {"before from", [](CUmsatzFilter& f, CUmsatz&) { f.from = store::CDatum(25, 12, 2010); }, false},
      {"on from", [](CUmsatzFilter& f, CUmsatz&) { f.from = store::CDatum(24, 12, 2010); }, true},
      {"after to", [](CUmsatzFilter& f, CUmsatz&) { f.to = store::CDatum(23, 12, 2010); }, false},
      {"no date passes bounds", [](CUmsatzFilter& f, CUmsatz& t) { t.SetDate(store::CDatum()); f.from = store::CDatum(1, 1, 2010); f.to = store::CDatum(2, 1, 2010); }, true},
      {"group none", [](CUmsatzFilter& f, CUmsatz&) { f.group = -1; }, true},
      {"group other", [](CUmsatzFilter& f, CUmsatz&) { f.group = 0; }, false},
      {"m\xFCller small", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "m\xFCller"; }, true},
      {"M\xDCLLER capitals", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "M\xDCLLER"; }, true},
      {"mueller is not m\xFCller", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "mueller"; }, false},
      {"strasse finds Stra\xDF" "e", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "strasse"; }, true},
      {"across the line break", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "DezemberWohnung"; }, true},
      {"code 0005", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "0005"; }, true},
      {"code 0006", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "0006"; }, false},
      {"date text", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "24.12.2010"; }, true},
      {"partner account", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "98765"; }, true},
      {"partner bank code", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "5001006"; }, true},
      {"own account is not searched", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "10020030"; }, false},
      {"booking text", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "schrift"; }, true},
      {"note", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "BEZAHLT"; }, true},
      {"text and amount both", [](CUmsatzFilter& f, CUmsatz&) { f.search_text = "miete"; f.amount = 99; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh filter and transaction for each row keep one row's changes out of the next.
    CUmsatzFilter f;
    CUmsatz t = Booking();
    c.setup(f, t);
    EXPECT_EQ(c.match, t.Matches(f));
  }
}

TEST(UmsatzFilter, PreparedTextFollowsChanges) {
  CUmsatzFilter f;
  CUmsatz t = Booking();
  f.search_text = "miete";
  EXPECT_TRUE(t.Matches(f));
  // The same filter goes on with a new text. If PreparedText kept its old copy, the search would
  // still be for "MIETE" and pass.
  f.search_text = "kino";
  EXPECT_FALSE(t.Matches(f));
  f.Reset();
  EXPECT_TRUE(t.Matches(f));
  EXPECT_EQ(-2, f.group);
}

TEST(Umsatz, IsSameBooking) {
  struct Case {
    const char* name;
    void (*change)(CUmsatz&);
    bool same;
  };
  // The rows expecting true are the fields the comparison leaves out; a statement line imported
  // again may differ in them and still count as a duplicate. The purpose row changes just the case
  // of one letter.
  const Case cases[] = {
      {"identical", [](CUmsatz&) {}, true},
      {"booking text", [](CUmsatz& t) { t.SetName("LASTSCHRIFT"); }, true},
      {"transaction code", [](CUmsatz& t) { t.SetExtern(9); }, true},
      {"partner account", [](CUmsatz& t) { t.SetPartnerAccountNo("1"); }, true},
      {"note", [](CUmsatz& t) { t.SetNote("x"); }, true},
      {"balance after", [](CUmsatz& t) { t.SetBalanceAfter(5); }, true},
      {"currency", [](CUmsatz& t) { t.SetCurrency("USD"); }, false},
      {"amount", [](CUmsatz& t) { t.SetAmount(1250); }, false},
      {"date", [](CUmsatz& t) { t.SetDate(store::CDatum(23, 12, 2010)); }, false},
      {"own account", [](CUmsatz& t) { t.SetOwnAccountNo("1234567"); }, false},
      {"own bank code", [](CUmsatz& t) { t.SetOwnBlz("1"); }, false},
      {"purpose case", [](CUmsatz& t) { t.SetPurpose("miete Dezember\nWohnung Stra\xDF" "e 5"); }, false},
      {"partner name", [](CUmsatz& t) { t.SetPartnerName("Hans Mueller"); }, false},
      {"credit mark", [](CUmsatz& t) { t.SetCreditMark(0); }, false},
      {"origin", [](CUmsatz& t) { t.SetOrigin(UmsatzOrigin::kNone); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CUmsatz a = Booking();
    CUmsatz b = Booking();
    c.change(b);
    EXPECT_EQ(c.same, a.IsSameBooking(b));
  }
  // Another origin compares the credit mark only.
  CUmsatz x, y;
  // Both objects are cleared and have origin kNone, so amount and purpose are not looked at and
  // only the mark, 1 against 0, separates them.
  y.SetAmount(5);
  y.SetPurpose("anders");
  EXPECT_TRUE(x.IsSameBooking(y));
  y.SetCreditMark(0);
  EXPECT_FALSE(x.IsSameBooking(y));
}

TEST(Umsatz, ColumnTexts) {
  CGruppenTabelle groups("");
  // Group 4 gets its name "Miete" from these defaults, which the third expected text depends on.
  groups.SetDefaults();
  CUmsatz t = Booking();
  t.SetGroup(4);
  // Index is the column number. The ninth text is empty because CUmsatz leaves the own account
  // column to the view.
  const char* expected[] = {"0005", "24.12.2010", "Miete",
                            ("Hans M\xFCller\nMiete Dezember\nWohnung Stra\xDF" "e 5"),
                            "Kto: 987654\nBlz: 50010060", "<green>bezahlt", "GUTSCHRIFT", "<red>-12.50 EUR", ""};
  for (int c = 0; c < 9; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(expected[c], t.GetColumnText(c, groups));
  }
  CUmsatz plain;
  // 99 cents check the leading zero and, being positive, the missing red markup.
  plain.SetAmount(99);
  plain.SetPurpose("Zweck");
  // The table has no name for 300, and the group column must then stay empty.
  plain.SetGroup(300);
  EXPECT_EQ("Zweck", plain.GetColumnText(3, groups));
  EXPECT_EQ("", plain.GetColumnText(5, groups));
  EXPECT_EQ("0.99 EUR", plain.GetColumnText(7, groups));
  EXPECT_EQ("", plain.GetColumnText(2, groups));
  EXPECT_EQ("", plain.GetColumnText(1, groups));
  EXPECT_EQ("", plain.GetColumnText(-1, groups));
}

// The test framework builds a new fixture for each test, so the folder and login exist before the
// body runs and go away after it.
class UmsatzFileTest : public ::testing::Test {
 protected:
  TestUserFolder user_;
};

TEST_F(UmsatzFileTest, FindNextWalksMatchesAndMarksSeen) {
  for (int i = 0; i < 5; ++i) {
    CUmsatz t = Booking();
    t.SetAmount(100 * (i + 1));
    t.SetFlag(kUmsatzFlagNew, 1);
    if (i == 2) t.SetFlag(kUmsatzFlagDeleted, 1);
    // Sets the record number to write to, so record i holds the amount 100 * (i + 1) and record 2
    // is the deleted one with 300.
    t.SetDnr(i);
    ASSERT_TRUE(t.Write());
  }
  CUmsatzFilter f;
  f.mark_seen = 1;
  CUmsatz t;
  std::vector<int32_t> amounts;
  // The walk's position belongs to the object, so the same t has to be used until FindNext returns
  // false.
  while (t.FindNext(f)) {
    EXPECT_EQ(0, t.GetFlag(kUmsatzFlagNew));
    amounts.push_back(t.GetAmount());
  }
  EXPECT_EQ((std::vector<int32_t>{100, 200, 400, 500}), amounts);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Reads the records back from the file, since the flag seen in t during the walk does not
    // prove that it was written.
    ASSERT_TRUE(t.Read(i));
    EXPECT_EQ(i == 2 ? 1 : 0, t.GetFlag(kUmsatzFlagNew));  // the deleted one was not seen
    EXPECT_EQ(3, t.GetNummer());                           // account kept by explicit writes
  }
  // The walk ended; the next one starts again at the first record.
  f.mark_seen = 0;
  // Matches record 4 alone, the last one, so the following call finds nothing more and returns
  // false.
  f.amount = 500;
  ASSERT_TRUE(t.FindNext(f));
  EXPECT_EQ(4, t.GetDnr());
  EXPECT_FALSE(t.FindNext(f));
}

TEST_F(UmsatzFileTest, FileIsScrambled) {
  CUmsatz t = Booking();
  t.SetDnr(0);
  ASSERT_TRUE(t.Write());
  const std::string bytes = user_.ReadUserFile("umsatz.dat");
  // One record makes exactly 512 bytes, so the file has no header and record n starts at n * 512.
  EXPECT_EQ(512u, bytes.size());
  // The purpose begins with "Miete" and would be readable here if the record were stored as plain
  // bytes.
  EXPECT_EQ(std::string::npos, bytes.find("Miete"));
}

}  // namespace
}  // namespace app
