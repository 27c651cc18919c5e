/*
 * Runs BankNameLookup against a bank table that the fixture fills with two entries, one of them
 * with a name longer than the field. The first test takes one lookup through a chain of leavings,
 * so each row depends on the state the earlier rows left and cannot be moved freely. The second
 * gives each case a fresh lookup and checks what becomes of a name that arrived together with its
 * code. The last works with no entries added.
 */
#include "banking/bank_name_lookup.h"

#include <gtest/gtest.h>

#include "banking/bank_blz.h"
#include "banking/payment_test_support.h"

namespace banking {
namespace {

class BankNameLookupTest : public testing::Test {
 protected:
  void SetUp() override {
    GetBankBlzBase().Reset();
    for (const auto& [code, name] : {std::pair{10010010, "Postbank Berlin mit einem sehr langen Namen"},
                                     std::pair{50010060, "Postbank Frankfurt"}}) {
      CBankBlz bank;
      bank.SetNummer(code);
      bank.SetName(name);
      ASSERT_TRUE(bank.Append());
    }
  }
  void TearDown() override { GetBankBlzBase().Reset(); }
  // As a member it is constructed before SetUp and destroyed after TearDown, so both resets of the
  // table happen while the folder exists.
  PaymentTestFolder folder_;
};

constexpr char kBerlin[] = "Postbank Berlin mit einem s";  // the table's name cut to 27

// One dialog's life: what the field shows after each leaving of the code.
TEST_F(BankNameLookupTest, ANameBelongsToItsCodeOrToTheUser) {
  using C = BankNameLookup::Change;
  struct Step {
    const char* what;
    const char* code;
    const char* typed;  // the name field before leaving; nullptr: as it stands
    const char* shown;
    C change;
  };
  const Step steps[] = {
      {"a short code looks nothing up", "1001001", nullptr, "", C::kNone},
      {"a listed code fills the name", "10010010", nullptr, kBerlin, C::kFilled},
      {"the same code again keeps it", "10010010", nullptr, kBerlin, C::kNone},
      {"an unlisted code clears the other bank's name", "12345678", nullptr, "", C::kCleared},
      {"and leaves the empty field alone", "12345678", nullptr, "", C::kNone},
      {"a name the user types for it stays", "12345678", "Volksbank Dorf", "Volksbank Dorf", C::kNone},
      {"also under another unlisted code", "87654321", nullptr, "Volksbank Dorf", C::kNone},
      {"a listed code replaces it", "50010060", nullptr, "Postbank Frankfurt", C::kFilled},
      {"the user's change to the looked-up name stays", "50010060", "Postbank FFM", "Postbank FFM", C::kNone},
      {"also when the code leaves the table", "99999999", nullptr, "Postbank FFM", C::kNone},
      {"an emptied name is looked up again", "50010060", "", "Postbank Frankfurt", C::kFilled},
  };
  BankNameLookup lookup;
  lookup.Open("", "");
  std::string name;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // A null typed carries over what the previous leaving showed; an empty string is a real edit
    // that empties the field, as the last row needs.
    if (s.typed) name = s.typed;
    EXPECT_EQ(s.change, lookup.Leave(s.code, &name));
    EXPECT_EQ(s.shown, name);
  }
}

// A record opened or a payee taken over brings its name with its code.
TEST_F(BankNameLookupTest, ANameThatCameWithItsCodeIsJudgedByTheTable) {
  struct Case {
    const char* what;
    bool adopt;  // taken from the book rather than opened
    const char* code;
    const char* name;
    const char* after_unlisted;  // the name after leaving with 12345678
  };
  const Case cases[] = {
      {"the table's name of the stored code", false, "10010010", kBerlin, ""},
      {"a name the user gave the stored code", false, "10010010", "Meine Bank", "Meine Bank"},
      {"a stored name of an unlisted code", false, "11111111", "Kleine Bank", "Kleine Bank"},
      {"a payee's table name", true, "50010060", "Postbank Frankfurt", ""},
      {"a payee's own name", true, "50010060", "Postbank", "Postbank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BankNameLookup lookup;
    // An adopted case opens with an empty code, so its own code does not count as looked up.
    // Leaving with 50010060 would then fill "Postbank Frankfurt" over the payee's "Postbank",
    // which is why the unchanged-code check below is limited to opened records.
    lookup.Open(c.adopt ? "" : c.code, c.adopt ? "" : c.name);
    if (c.adopt) lookup.Adopt(c.code, c.name);
    std::string name = c.name;
    // Leaving the field with the code unchanged keeps the name it came with.
    if (!c.adopt) {
      EXPECT_EQ(BankNameLookup::Change::kNone, lookup.Leave(c.code, &name));
    }
    EXPECT_EQ(c.name, name);
    lookup.Leave("12345678", &name);
    EXPECT_EQ(c.after_unlisted, name);
  }
}

TEST(BankNameLookup, WithoutATableNothingIsFilledOrCleared) {
  PaymentTestFolder folder;
  GetBankBlzBase().Reset();
  BankNameLookup lookup;
  // With no entry to compare against, "Postbank" is not taken for the table's name, so table_name_
  // stays empty and the unlisted code has nothing to clear.
  lookup.Open("10010010", "Postbank");
  std::string name = "Postbank";
  EXPECT_EQ(BankNameLookup::Change::kNone, lookup.Leave("12345678", &name));
  EXPECT_EQ("Postbank", name);
}

}  // namespace
}  // namespace banking
