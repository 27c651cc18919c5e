// Step 4 of the road: the first update of all accounts against the loopback
// bank.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <string>
#include <vector>

#include "banking/bank_konto.h"
#include "online/hbci_dlg.h"
#include "online/pin_dlg.h"
#include "program/pennaro_app.h"
#include "res/ids/dialogs.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_statements.h"
#include "tests/e2e/road_support.h"

namespace e2e {
namespace {

using ::testing::IsEmpty;

// What an update may change in an account record.
std::string UpdateState(const banking::CBankKonto& k) {
  std::string s = std::to_string(k.GetBalance()) + " " + k.GetBalanceDate().FormatGerman() + " from " +
                  k.GetFetchFromDate().FormatGerman() + " id " + k.GetCustomerSystemId() + " upd " +
                  std::to_string(k.GetUpdVersion()) + " flags";
  for (int flag = banking::kJobSynchronised; flag <= banking::kJobCollectiveDebit; ++flag)
    s += " " + std::to_string(k.GetJobFlag(flag));
  return s;
}

// The walk goes to its end: the record file keeps one walk for all objects.
std::string StoredState(const std::string& account_number) {
  std::string state = "missing";
  for (banking::CBankKonto k; k.Iterate();) {
    if (k.GetAccountNumber() == account_number) state = UpdateState(k);
  }
  return state;
}

// Step 4: "&Alle aktualisieren". The synchronised account is fetched (it has
// no customer system ID yet, so the bank gives one on the way); the other
// account has no PIN, and its PIN dialog is cancelled: its record stays as it
// was. The overview shows the new balance and the rent went to "Miete".
void Update() {
  RoadBank road_bank;
  ASSERT_TRUE(road_bank.started());
  PushStatementUpdate(road_bank, false, "20261201");
  ModalAnswers answers;
  answers.Expect(IDD_HBCI, [](wnd::Dialog& job) { EXPECT_TRUE(Shot(job.widget(), "4", "online_job")); });
  answers.Expect(IDD_PIN, ShotAndCancel("4", "pin_second_account"));
  std::string second_before;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        second_before = StoredState("1122334455");
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Konten", "&Alle aktualisieren"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(SettleIdle());
        ExpectUpdatedAccount(pennaro);
        EXPECT_TRUE(Shot(w, "4", "overview_updated"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_TRUE(BankDone(road_bank));
  EXPECT_EQ(FiledStatementLines(), StoredTransactions());
  EXPECT_EQ("270783 15.12.2026 from 12.12.2026 id SYSNEU upd 3 flags 1 1 1 0 0 0 0", StoredState("1234567890"));
  // The job's protocol shows the fetch with the PIN masked.
  const std::string protocol = ReadFile("protokoll.txt");
  EXPECT_NE(std::string::npos, protocol.find("HKKAZ"));
  EXPECT_EQ(std::string::npos, protocol.find("geheim"));
  EXPECT_NE("missing", second_before);
  EXPECT_EQ(second_before, StoredState("1122334455"));
}

const bool kRegistered = AddStep("update", Update);

}  // namespace
}  // namespace e2e
