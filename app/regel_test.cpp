/*
 * Checks the rules from three sides: their stored bytes, their matching and their effect on the
 * record files. The Regel tests work on values in memory, with Booking supplying transactions and
 * Stored the serialised bytes that U32 and TextAt pick apart. The RegelFileTest tests append rules
 * and write bookings to a test user's files, then read the slots back to see which rule won and
 * where a new rule landed.
 */
#include "app/regel.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/test_user_folder.h"
#include "app/umsatz.h"
#include "store/record_buffer.h"

namespace app {
namespace {

// The buffer has room for 336 bytes, but only the GetLength() bytes written are returned, so the
// size of the result shows the record's true length.
std::vector<unsigned char> Stored(CRegel& r) {
  store::CRecordBuffer buf(336, store::CRecordBuffer::kStore);
  r.Serialize(buf);
  return std::vector<unsigned char>(buf.Data(), buf.Data() + buf.GetLength());
}

// Reads four bytes, lowest first: C6 11 00 00 gives 0x11C6 = 4550. The top byte is cast before the
// shift because shifting a plain int by 24 could reach the sign bit. The caller must keep at + 3
// inside the vector.
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Cuts the field at its first zero byte. Without one, find returns npos and the full width is
// kept.
std::string TextAt(const std::vector<unsigned char>& b, size_t at, size_t width) {
  std::string s(reinterpret_cast<const char*>(&b[at]), width);
  return s.substr(0, s.find('\0'));
}

// The account is fixed at 3, which the cases with an account condition rely on.
CUmsatz Booking(int32_t amount, const char* name, const char* purpose) {
  CUmsatz t;
  t.SetNummer(3);
  t.SetAmount(amount);
  t.SetPartnerName(name);
  t.SetPurpose(purpose);
  return t;
}

TEST(Regel, SerialisesExactlyItsControlSizeAndClearsToZero) {
  CRegel r;
  const std::vector<unsigned char> b = Stored(r);
  ASSERT_EQ(static_cast<size_t>(kRegelRecordSize), b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(i);
    // Two bytes of 0xFF are -1 in two's complement. A field that Clear misses, or one that moves,
    // shows up here with its offset.
    EXPECT_EQ((i == 51 || i == 52) ? 0xFF : 0, b[i]);  // only Symbol -1
  }
  EXPECT_EQ(0, r.GetGroup());  // a new rule files into the first category
}

TEST(Regel, RuleMadeFromABookingAndItsLayout) {
  // The purpose has three lines, but a rule holds two purpose terms, so "Maerz" must not turn up
  // in the record.
  const CUmsatz t = Booking(-4550, "Stadtwerke Musterstadt GmbH", "Abschlag Strom\nKunde 4711\nMaerz");
  CRegel r = MakeRuleFromBooking(&t, 3);
  EXPECT_EQ("Stadtwerke Musterstadt GmbH", r.GetName());
  const std::vector<unsigned char> b = Stored(r);
  ASSERT_EQ(296u, b.size());
  EXPECT_EQ(0u, U32(b, 1));                  // Nummer
  EXPECT_EQ(3u, U32(b, 5));                  // Extern: the account
  EXPECT_EQ("Stadtwerke Musterstadt GmbH", TextAt(b, 9, 40));
  // The amount is negative, hence direction 2, while the exact amount below is stored without its
  // sign as 4550.
  EXPECT_EQ(2, b[49]);                       // Typ: debits
  // 1 for the text terms, 2 for requiring both and 4 for the name term add up to 7.
  EXPECT_EQ(0x07, b[53]);                    // text terms, both terms, name term
  EXPECT_EQ("Abschlag Strom", TextAt(b, 54, 40));
  EXPECT_EQ("Kunde 4711", TextAt(b, 94, 40));
  EXPECT_EQ("Stadtwerke Musterstadt GmbH", TextAt(b, 134, 40));
  EXPECT_EQ(0x01, b[174]);                   // exact on only
  EXPECT_EQ(4550u, U32(b, 175));
  EXPECT_EQ(0u, U32(b, 179));
  EXPECT_EQ(0u, U32(b, 183));
  EXPECT_EQ(0u, U32(b, 187));
  for (size_t i = 191; i < 296; ++i) EXPECT_EQ(0, b[i]) << i;
  EXPECT_TRUE(r.Matches(t));

  store::CRecordBuffer buf(336, store::CRecordBuffer::kStore);
  r.Serialize(buf);
  // Rewinding and switching the direction lets the same Serialize read back the bytes it has just
  // written. The loaded rule must still match the booking it was made from.
  buf.Rewind();
  buf.SetDirection(store::CRecordBuffer::kLoad);
  CRegel back;
  back.Serialize(buf);
  EXPECT_EQ(r.GetTerm2(), back.GetTerm2());
  EXPECT_EQ(4550, back.GetExact());
  EXPECT_EQ(1, back.GetBothTerms());
  EXPECT_TRUE(back.Matches(t));
}

TEST(Regel, RuleFromBookingVariants) {
  // An empty partner name leaves the name term off and the default rule name in place. A single
  // purpose line fills only the first term, so both terms are not required.
  const CUmsatz one_line = Booking(1000, "", "Gehalt");
  CRegel r = MakeRuleFromBooking(&one_line, -1);
  EXPECT_EQ("Neue Regel", r.GetName());
  EXPECT_EQ(0, r.GetNameTermOn());
  EXPECT_EQ(1, r.GetTextTermsOn());
  EXPECT_EQ(0, r.GetBothTerms());
  EXPECT_EQ(1, r.GetTyp());
  EXPECT_EQ(0, r.GetExtern());  // no current account: all accounts

  // Without a booking the amount is taken as 0, which gives an exact amount of 0 and the credit
  // direction. The account is still carried over.
  CRegel none = MakeRuleFromBooking(nullptr, 4);
  EXPECT_EQ("Neue Regel", none.GetName());
  EXPECT_EQ(1, none.GetExactOn());
  EXPECT_EQ(0, none.GetExact());
  EXPECT_EQ(1, none.GetTyp());
  EXPECT_EQ(4, none.GetExtern());

  // Of the 54 characters 39 remain, in the name term as well as in the rule's own name. The empty
  // purpose leaves the text terms off.
  const CUmsatz long_name = Booking(5, std::string(54, 'N').c_str(), "");
  CRegel cut = MakeRuleFromBooking(&long_name, 0);
  EXPECT_EQ(39u, cut.GetNameTerm().size());
  EXPECT_EQ(39u, cut.GetName().size());
  EXPECT_EQ(0, cut.GetTextTermsOn());
}

// Each row changes a cleared rule through its setup function, so conditions it does not set stay
// off. The lambdas capture nothing, which is what lets them convert to plain function pointers.
TEST(Regel, MatchCases) {
  struct Case {
    const char* name;
    void (*setup)(CRegel&);
    int32_t amount;
    const char* partner;
    const char* purpose;
    bool match;
  };
  // The purpose and the partner name are searched as one text: "Abschlag" and "Stadtwerke" become
  // "ABSCHLAGSTADTWERKE", where "WERKE" is found. The name term sees the partner name alone, so
  // "Miete" in the purpose does not help it. In the last row the bytes FC and DC are the small and
  // the capital u umlaut in Windows-1252, which must compare equal.
  const Case cases[] = {
      {"minimum inclusive", [](CRegel& r) { r.SetMinimumOn(1); r.SetMinimum(10000); }, 10000, "", "", true},
      {"minimum by absolute amount", [](CRegel& r) { r.SetMinimumOn(1); r.SetMinimum(10000); }, -10000, "", "", true},
      {"below minimum", [](CRegel& r) { r.SetMinimumOn(1); r.SetMinimum(10000); }, 9999, "", "", false},
      {"maximum inclusive", [](CRegel& r) { r.SetMaximumOn(1); r.SetMaximum(500); }, -500, "", "", true},
      {"above maximum", [](CRegel& r) { r.SetMaximumOn(1); r.SetMaximum(500); }, 501, "", "", false},
      {"exact", [](CRegel& r) { r.SetExactOn(1); r.SetExact(1250); }, -1250, "", "", true},
      {"exact differs", [](CRegel& r) { r.SetExactOn(1); r.SetExact(1250); }, 1251, "", "", false},
      {"credits take 0", [](CRegel& r) { r.SetTyp(1); }, 0, "", "", true},
      {"credits refuse debits", [](CRegel& r) { r.SetTyp(1); }, -1, "", "", false},
      {"debits refuse 0", [](CRegel& r) { r.SetTyp(2); }, 0, "", "", false},
      {"debits take debits", [](CRegel& r) { r.SetTyp(2); }, -1, "", "", true},
      {"other account", [](CRegel& r) { r.SetExtern(4); }, 1, "", "", false},
      {"same account", [](CRegel& r) { r.SetExtern(3); }, 1, "", "", true},
      {"spaced letters", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm1("Miete"); }, 1, "", "M i e t e", true},
      {"term in capitals", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm1("MIETE"); }, 1, "", "Miete Juni", true},
      {"wildcard", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm1("RE-###"); }, 1, "", "Rechnung RE-123", true},
      {"wildcard needs digits", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm1("RE-###"); }, 1, "", "RE-12A", false},
      {"term found in the name", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm1("werke"); }, 1, "Stadtwerke", "Abschlag", true},
      {"or: second term", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm1("kino"); r.SetTerm2("juni"); }, 1, "", "Miete Juni", true},
      {"and: one missing", [](CRegel& r) { r.SetTextTermsOn(1); r.SetBothTerms(1); r.SetTerm1("kino"); r.SetTerm2("juni"); }, 1, "", "Miete Juni", false},
      {"and: both there", [](CRegel& r) { r.SetTextTermsOn(1); r.SetBothTerms(1); r.SetTerm1("miete"); r.SetTerm2("juni"); }, 1, "", "Miete Juni", true},
      {"and: empty second term", [](CRegel& r) { r.SetTextTermsOn(1); r.SetBothTerms(1); r.SetTerm1("miete"); r.SetTerm2("  "); }, 1, "", "Miete", true},
      {"or: empty second term", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm1("kino"); }, 1, "", "Miete", false},
      {"empty first term", [](CRegel& r) { r.SetTextTermsOn(1); r.SetTerm2("miete"); }, 1, "", "Miete", true},
      {"text terms off ignore terms", [](CRegel& r) { r.SetTerm1("kino"); }, 1, "", "Miete", true},
      {"name term", [](CRegel& r) { r.SetNameTermOn(1); r.SetNameTerm("stadt werke"); }, 1, "Stadtwerke\nGmbH", "", true},
      {"name term not in purpose", [](CRegel& r) { r.SetNameTermOn(1); r.SetNameTerm("Miete"); }, 1, "Meier", "Miete", false},
      {"empty name term never", [](CRegel& r) { r.SetNameTermOn(1); }, 1, "Meier", "", false},
      {"umlauts fold alike", [](CRegel& r) { r.SetNameTermOn(1); r.SetNameTerm("m\xFCller"); }, 1, "M\xDCLLER", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRegel r;
    c.setup(r);
    // Goes through CRegel::Matches, so the preparation of terms and texts is tested along with the
    // conditions.
    EXPECT_EQ(c.match, r.Matches(Booking(c.amount, c.partner, c.purpose)));
  }
}

// The fixture is built anew for each test, so the user folder is in place before the first record
// is touched and is not shared between tests.
class RegelFileTest : public ::testing::Test {
 protected:
  TestUserFolder user_;
};

TEST_F(RegelFileTest, ApplyRulesTakesTheFirstMatchingRule) {
  // The broad rule is appended first on purpose. "Miete Juni" contains both terms, and group 4
  // must win although the second rule fits more closely.
  CRegel broad;
  broad.SetTextTermsOn(1);
  broad.SetTerm1("miete");
  broad.SetGroup(4);
  ASSERT_TRUE(broad.Append());
  CRegel narrow;
  narrow.SetTextTermsOn(1);
  narrow.SetTerm1("miete juni");
  narrow.SetGroup(5);
  ASSERT_TRUE(narrow.Append());

  struct Row {
    const char* purpose;
    int32_t group_before;
    int32_t flags_deleted;
    int32_t group_after;
  };
  const Row rows[] = {
      {"Miete Juni", -1, 0, 4},   // both match: the first rule wins
      {"Miete Juni", 2, 0, 2},    // a category stays
      {"Miete Juli", -1, 1, 4},   // deleted ones are filed too
      {"Kino", -1, 0, -1},        // no rule matches
  };
  for (int i = 0; i < 4; ++i) {
    CUmsatz t = Booking(-50000, "", rows[i].purpose);
    t.SetBelegt(1);
    t.SetGroup(rows[i].group_before);
    t.SetFlag(kUmsatzFlagDeleted, rows[i].flags_deleted);
    // The slot is set by hand and the record written with Write, so row i lies in slot i and can
    // be read back by the same index below.
    t.SetDnr(i);
    ASSERT_TRUE(t.Write());
  }
  // Files rows 0 and 2. Row 1 already has a category, and "Kino" stays at -1, so the second call
  // below tries it again and still changes nothing.
  EXPECT_TRUE(ApplyRules());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CUmsatz t;
    ASSERT_TRUE(t.Read(i));
    EXPECT_EQ(rows[i].group_after, t.GetGroup());
  }
  EXPECT_FALSE(ApplyRules());  // nothing left to file
}

TEST_F(RegelFileTest, NewRuleTakesTheSlotOfADeletedOne) {
  for (int g = 1; g <= 3; ++g) {
    CRegel r;
    r.SetGroup(g);
    r.SetExtern(9);
    ASSERT_TRUE(r.Append());
  }
  // Deleting slot 0 frees the first place in the file, and the next Append must take it instead of
  // adding a fourth slot.
  CRegel first;
  ASSERT_TRUE(first.Read(0));
  ASSERT_TRUE(first.Delete());
  CRegel later;
  later.SetGroup(8);
  later.SetExtern(6);
  ASSERT_TRUE(later.Append());
  EXPECT_EQ(0, later.GetDnr());
  CRegel back;
  ASSERT_TRUE(back.Read(0));
  EXPECT_EQ(6, back.GetExtern());  // numbers are kept: the account condition survives
  const std::vector<CPreparedRegel> rules = LoadPreparedRules();
  // Two old rules and the new one remain. The new rule comes first, so it is now tried before the
  // older ones.
  ASSERT_EQ(3u, rules.size());
  EXPECT_EQ(8, rules[0].GetGroup());
}

}  // namespace
}  // namespace app
