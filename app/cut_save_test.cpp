// A program that ends in the middle of saving a new account, a child process
// ended just before the account's used flag: after the restart the account is
// not there, reading every account by its position (as "Alle aktualisieren"
// does) brings it back neither and writes nothing, and the account entered
// again is there once.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/test_user_folder.h"
#include "banking/bank_konto.h"
#include "store/fake_store_ui.h"
#include "tests/support/child_run.h"
#include "tests/support/end_at_one_byte_write.h"

namespace app {
namespace {

// The names of the used accounts, read position by position.
std::vector<std::string> AccountsByPosition() {
  std::vector<std::string> names;
  banking::CBankKonto account;
  const int32_t positions = banking::GetBankKontoBase().GetCount();
  for (int32_t pos = 0; pos < positions; ++pos)
    if (account.Read(pos) && account.IsUsed()) names.push_back(account.GetName());
  return names;
}

std::vector<std::string> AccountsOfAWalk() {
  std::vector<std::string> names;
  banking::CBankKonto account;
  while (account.Iterate()) names.push_back(account.GetName());
  return names;
}

bool AppendAccount(const std::string& name) {
  banking::CBankKonto account;
  account.SetName(name);
  account.SetAccountNumber("1234567");
  return account.Append();
}

TEST(CutSave, AnAccountWhoseSaveWasCutIsNotThereUntilEnteredAgain) {
  TestUserFolder folder;
  store::FakeStoreUi ui;
  ASSERT_TRUE(AppendAccount("Giro"));
  const testsupport::ChildRun run = testsupport::RunInChild(60, [] {
    if (!testsupport::EndAtFirstOneByteWrite()) return 3;
    return AppendAccount("Tagesgeld") ? 1 : 2;
  });
  ASSERT_EQ(SIGSYS, run.signal) << run.Describe() << " (1: the save ended, 2: it failed, 3: no filter)";
  const std::string cut = folder.ReadUserFile("bankkont.dat");
  ASSERT_EQ(2 * banking::GetBankKontoBase().GetRecordSize(), cut.size());

  const std::vector<std::string> giro{"Giro"};
  EXPECT_EQ(giro, AccountsOfAWalk());
  EXPECT_EQ(giro, AccountsByPosition());
  EXPECT_TRUE(cut == folder.ReadUserFile("bankkont.dat")) << "the reads wrote to the file";
  EXPECT_EQ(giro, AccountsByPosition());

  ASSERT_TRUE(AppendAccount("Tagesgeld"));
  const std::vector<std::string> both{"Giro", "Tagesgeld"};
  EXPECT_EQ(both, AccountsOfAWalk());
  EXPECT_EQ(both, AccountsByPosition());
  EXPECT_EQ(cut.size(), folder.ReadUserFile("bankkont.dat").size());
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace app
