/*
 * Checks the bank access record: its start values, which field contents Validate accepts, how
 * Validate rewrites the holder name, which bytes MapHbciChar keeps, and the form saved as an array
 * of strings. The validation cases start from one valid record and change a single field, so an
 * unexpected result points at that field. Tests that reset or save the record run under a fixed
 * clock. The PIN stays out of the saved array in both directions.
 */
#include "hbci/hbci_konto.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// Sets just enough for Validate to succeed. Callers change the returned copy, so one case cannot
// affect the next.
CHbciKonto ValidRecord() {
  CHbciKonto k;
  k.SetBankCode("12030000");
  k.SetAccountNumber("1234567890");
  k.SetUserId("USER");
  k.SetPin("12345");
  return k;
}

}  // namespace

TEST(HbciKonto, ResetGivesTheStartValues) {
  platform::ScopedFixedClock clock(2026, 3, 17);
  CHbciKonto k;
  k.SetPin("secret");
  k.SetHbciVersion(300);
  k.SetProcedure(921);
  k.m_Messages.push_back("0010,x");
  k.m_Reinit = 1;
  k.Reset();
  EXPECT_EQ("", k.GetPin());
  EXPECT_EQ(220, k.GetHbciVersion());
  EXPECT_EQ(999, k.GetProcedure());
  EXPECT_EQ(5, k.GetKazVersion());
  EXPECT_EQ(5, k.GetSalVersion());
  EXPECT_EQ(0, k.GetBpdVersion());
  // CDatum takes day, month, year. With the clock fixed at 17 March 2026 the expected start date
  // is 1 March 2026.
  EXPECT_EQ(store::CDatum(1, 3, 2026), k.GetFromDate());
  EXPECT_TRUE(k.m_Messages.empty());
  EXPECT_EQ(0, k.m_Reinit);
}

TEST(HbciKonto, ValidateChecksInOrder) {
  struct Case {
    const char* name;
    void (*change)(CHbciKonto&);
    bool valid;
  };
  // The length cases sit on both sides of a limit where it matters: a user ID of 32 characters
  // passes and one of 33 fails. An account number may be empty, but if present it must not hold a
  // letter or 11 digits.
  const Case cases[] = {
      {"valid", [](CHbciKonto&) {}, true},
      {"bank code 7 digits", [](CHbciKonto& k) { k.SetBankCode("1203000"); }, false},
      {"bank code 9 digits", [](CHbciKonto& k) { k.SetBankCode("120300000"); }, false},
      {"bank code letter", [](CHbciKonto& k) { k.SetBankCode("1203000A"); }, false},
      {"empty account", [](CHbciKonto& k) { k.SetAccountNumber(""); }, true},
      {"account 11 digits", [](CHbciKonto& k) { k.SetAccountNumber("12345678901"); }, false},
      {"account letter", [](CHbciKonto& k) { k.SetAccountNumber("12x"); }, false},
      {"customer id 33", [](CHbciKonto& k) { k.SetCustomerId(std::string(33, 'c')); }, false},
      {"user id 32", [](CHbciKonto& k) { k.SetUserId(std::string(32, 'u')); }, true},
      {"user id 33", [](CHbciKonto& k) { k.SetUserId(std::string(33, 'u')); }, false},
      {"system id 33", [](CHbciKonto& k) { k.SetSystemId(std::string(33, 's')); }, false},
      {"pin 4", [](CHbciKonto& k) { k.SetPin("1234"); }, false},
      {"version 210", [](CHbciKonto& k) { k.SetHbciVersion(210); }, false},
      {"version 300", [](CHbciKonto& k) { k.SetHbciVersion(300); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHbciKonto k = ValidRecord();
    c.change(k);
    EXPECT_EQ(c.valid, k.Validate());
  }
}

TEST(HbciKonto, ValidateCutsAndCleansTheHolderName) {
  struct Case {
    std::string in;
    std::string out;
  };
  // A name of 27 characters stays whole, while one of 28 is cut to 26, not 27. Outer blanks, the
  // apostrophe and + : ? @ disappear, and umlauts become capitals. Some literals are split after a
  // hex escape because a following letter such as e would otherwise be read as part of the escape.
  const Case cases[] = {
      {std::string(27, 'A'), std::string(27, 'A')},
      {std::string(28, 'B'), std::string(26, 'B')},
      {"M\xFCller & S\xF6hne's", "M\xDCLLER & S\xD6HNES"},
      {"  a`b|c\td\xE9" "e+f:g?h@i  ", "ABCDEFGHI"},
      {"stra\xDF" "e \xA7 5 \xE4\xF6\xFC", "STRA\xDF" "E \xA7 5 \xC4\xD6\xDC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    CHbciKonto k = ValidRecord();
    k.SetHolderName(c.in);
    ASSERT_TRUE(k.Validate());
    EXPECT_EQ(c.out, k.GetHolderName());
  }
  // A failure before the name leaves it as it was.
  CHbciKonto bad = ValidRecord();
  bad.SetPin("1");
  bad.SetHolderName(std::string(30, 'x'));
  EXPECT_FALSE(bad.Validate());
  EXPECT_EQ(std::string(30, 'x'), bad.GetHolderName());
}

TEST(HbciKonto, MapHbciCharTable) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    char c = static_cast<char>(b);
    const bool kept = MapHbciChar(c);
    // The apostrophe and + : ? @ count as kept here, and ASCII letters keep their case. Their
    // removal and the capitals seen in the holder name test are therefore not the work of this
    // function.
    const bool expect_kept = (b >= 32 && b <= 125 && b != 96 && b != 124) || b == 196 || b == 228 || b == 214 ||
                             b == 246 || b == 220 || b == 252 || b == 223 || b == 167;
    EXPECT_EQ(expect_kept, kept);
    char expect = static_cast<char>(b);
    if (b == 228) expect = '\xC4';
    if (b == 246) expect = '\xD6';
    if (b == 252) expect = '\xDC';
    if (kept) {
      EXPECT_EQ(expect, c);
    }
  }
}

TEST(HbciKonto, StringArrayRoundTripWithoutThePin) {
  platform::ScopedFixedClock clock(2026, 3, 17);
  CHbciKonto k = ValidRecord();
  k.SetCustomerId("KID");
  k.SetSystemId("SYS");
  k.SetUrl("https://bank.example/fints");
  k.SetHolderName("HOLDER");
  k.SetHbciVersion(300);
  k.SetProcedure(921);
  k.SetKazVersion(7);
  k.SetSalVersion(6);
  k.SetBpdVersion(12);
  k.SetUpdVersion(-3);
  k.SetFromDate(store::CDatum(5, 2, 2026));
  k.SetBalance(-123456);
  std::vector<std::string> a;
  ASSERT_TRUE(k.SaveToStringArray(a));
  ASSERT_EQ(18u, a.size());
  EXPECT_EQ("", a[5]);
  for (const std::string& s : a) EXPECT_NE("12345", s);
  EXPECT_EQ("05.02.2026", a[16]);
  EXPECT_EQ("-123456", a[17]);

  // Index 5 is the PIN's place in the array. Text put there must not reach the loaded record.
  a[5] = "injected";
  CHbciKonto back;
  ASSERT_TRUE(back.LoadFromStringArray(a));
  EXPECT_EQ("", back.GetPin());
  EXPECT_EQ("12030000", back.GetBankCode());
  EXPECT_EQ("KID", back.GetCustomerId());
  EXPECT_EQ("https://bank.example/fints", back.GetUrl());
  EXPECT_EQ(921, back.GetProcedure());
  EXPECT_EQ(7, back.GetKazVersion());
  EXPECT_EQ(6, back.GetSalVersion());
  EXPECT_EQ(12, back.GetBpdVersion());
  EXPECT_EQ(-3, back.GetUpdVersion());
  EXPECT_EQ(store::CDatum(5, 2, 2026), back.GetFromDate());
  EXPECT_EQ(-123456, back.GetBalance());

  // One entry short of 18 makes loading fail. The bank code "x" set beforehand is gone afterwards,
  // so a failed load does not preserve the old record.
  a.resize(17);
  back.SetBankCode("x");
  EXPECT_FALSE(back.LoadFromStringArray(a));
  EXPECT_EQ("", back.GetBankCode());
}

TEST(HbciKonto, TestDataHasNoPin) {
  CHbciKonto k;
  k.FillTestData();
  EXPECT_EQ("", k.GetPin());
  EXPECT_EQ(8u, k.GetBankCode().size());
}
