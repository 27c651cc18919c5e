/*
 * Saves accounts in a test user folder, then checks what the current account and the choice lists
 * report about them.
 */
#include "app/current_account.h"

#include <gtest/gtest.h>

#include "app/test_user_folder.h"
#include "banking/bank_konto.h"

namespace app {
namespace {

class CurrentAccountTest : public ::testing::Test {
 protected:
  // The Nummer is read after Append, so it is that of the stored record; a failed save is reported
  // but does not stop the test.
  int32_t Add(const char* name, const char* number, int online, int synchronised, int transfer) {
    banking::CBankKonto k;
    k.SetName(name);
    k.SetBankCode("10020030");
    k.SetAccountNumber(number);
    k.SetOnlineEnabled(online);
    k.SetJobFlag(banking::kJobSynchronised, synchronised);
    k.SetJobFlag(banking::kJobTransfer, transfer);
    EXPECT_TRUE(k.Append());
    return k.GetNummer();
  }
  // The current account is shared by the whole process and would otherwise carry over into the
  // next test.
  void TearDown() override { SetCurrentAccount(-1); }
  TestUserFolder folder_;
};

TEST_F(CurrentAccountTest, SetCurrentAccount) {
  const int32_t giro = Add("Giro", "0001234567", 1, 0, 0);
  SetCurrentAccount(giro);
  EXPECT_EQ(giro, GetCurrentAccount());
  EXPECT_EQ("10020030", GetCurrentBankCode());
  EXPECT_EQ("1234567", GetCurrentAccountNumber());
  // Only one account was added, so giro + 10 matches none, and the valid selection before it must
  // be cleared.
  SetCurrentAccount(giro + 10);
  EXPECT_EQ(-1, GetCurrentAccount());
  EXPECT_EQ("", GetCurrentBankCode());
  EXPECT_EQ("", GetCurrentAccountNumber());
  // Selected again so that -1 has an account to clear.
  SetCurrentAccount(giro);
  SetCurrentAccount(-1);
  EXPECT_EQ(-1, GetCurrentAccount());
}

TEST_F(CurrentAccountTest, AccountChoicesByJob) {
  const int32_t unknown = Add("Neu", "1", 1, 0, 0);       // jobs not yet known
  const int32_t no_transfer = Add("Spar", "2", 1, 1, 0);  // synchronised, no transfer
  const int32_t transfer = Add("Giro", "3", 1, 1, 1);
  Add("Offline", "4", 0, 0, 0);                            // not for online banking
  auto numbers = [](const std::vector<AccountChoice>& list) {
    std::vector<int32_t> out;
    for (const AccountChoice& c : list) out.push_back(c.nummer);
    return out;
  };
  EXPECT_EQ((std::vector<int32_t>{unknown, no_transfer, transfer}), numbers(ListAccountChoices(kNoJob)));
  // "Neu" and "Spar" both have transfer flag 0; only "Spar" drops out, because it is synchronised.
  EXPECT_EQ((std::vector<int32_t>{unknown, transfer}), numbers(ListAccountChoices(banking::kJobTransfer)));
  EXPECT_EQ("Neu 1", ListAccountChoices(kNoJob)[0].text);
}

}  // namespace
}  // namespace app
