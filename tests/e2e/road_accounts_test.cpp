// Step 3 of the road: the two accounts, one synchronised against the
// loopback bank, one left unsynchronised.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/home_dlg.h"
#include "accounts/neues_konto_dlg.h"
#include "banking/bank_konto.h"
#include "boxes/message_box.h"
#include "wnd/window.h"
#include "program/pennaro_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Step 3, the account at the road's bank: a bank code one digit short is
// refused (IDS_BANK_NICHT_GEFUNDEN_BITTE), the full one fills DKB's address
// and FinTS 3.0; the IDs and PIN typed, the address replaced by the loopback
// bank's; "sync now" answered OK synchronises it against the bank
// (IDS_ERFOLGREICH_SYNCHRONISIERT_DAS).
void SynchronisedAccount() {
  RoadBank road_bank;
  ASSERT_TRUE(road_bank.started());
  road_bank.PushSynchronisation();
  ModalAnswers answers(30000);
  ExpectBox(answers, IDS_BANK_NICHT_GEFUNDEN_BITTE, wnd::IDOK, "3", "bank_code_unknown");
  answers.Expect(IDD_NEUES_KONTO, [&](wnd::Dialog& dlg) {
    EXPECT_TRUE(Shot(dlg.widget(), "3", "new_account"));
    TypeInto(dlg.GetDlgItem(IDC_NEUES_KONTO_BANK_CODE), "1203000");
    Click(dlg.GetDlgItem(IDC_ACCOUNT_NUMBER));
    EXPECT_TRUE(WaitUntil([&] { return answers.answered(IDD_MESSAGE_BOX) == 1; }));
    TypeInto(dlg.GetDlgItem(IDC_NEUES_KONTO_BANK_CODE), "12030000");
    Click(dlg.GetDlgItem(IDC_ACCOUNT_NUMBER));
    EXPECT_EQ("https://banking-dkb.s-fints-pt-dkb.de/fints30", wnd::GetWindowText(dlg.GetDlgItem(IDC_SERVER)));
    EXPECT_EQ("FinTS 3.0 PIN/TAN", wnd::GetWindowText(dlg.GetDlgItem(IDC_VERSION)));
    TypeInto(dlg.GetDlgItem(IDC_ACCOUNT_NUMBER), "1234567890");
    TypeInto(dlg.GetDlgItem(IDC_NEUES_KONTO_USER_ID), "kunde1");
    TypeInto(dlg.GetDlgItem(IDC_CUSTOMER_ID), "kunde1");
    TypeInto(dlg.GetDlgItem(IDC_NEUES_KONTO_PIN), "geheim");
    TypeInto(dlg.GetDlgItem(IDC_SERVER), QString::fromStdString(road_bank.bank().Url()));
    EXPECT_TRUE(Shot(dlg.widget(), "3", "new_account_bank"));
    Click(dlg.GetDlgItem(wnd::IDOK));
  });
  ExpectBox(answers, IDS_JETZT_SYNCHRONISIEREN_BEVOR, wnd::IDOK, "3", "synchronise_now_ok");
  ExpectBox(answers, IDS_ERFOLGREICH_SYNCHRONISIERT_DAS, wnd::IDOK, "3", "synchronised", kInformationSign);
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Konten", "&Neues Konto"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }, 120000));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 60000));
        ASSERT_TRUE(SettleIdle());
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        ASSERT_EQ(1, overview->List.GetItemCount());
        EXPECT_NE(std::string::npos, overview->List.GetCellText(0, 0).find("Neues Konto"));
        EXPECT_EQ(std::string::npos, overview->List.GetCellText(0, 1).find("Synchronisieren"));
        EXPECT_TRUE(Shot(w, "3", "overview_synchronised"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_TRUE(BankDone(road_bank));
  EXPECT_EQ(std::string::npos, ReadFile("daten/000001/bankkont.dat").find("geheim"));
  banking::CBankKonto stored;
  std::vector<std::string> accounts;
  while (stored.Iterate()) {
    accounts.push_back(stored.GetAccountNumber() + " " + stored.GetBankCode() + " " + stored.GetUserId() + " " +
                       stored.GetCustomerId() + " " + stored.GetUrl());
    EXPECT_TRUE(stored.GetJobFlag(banking::kJobSynchronised));
    EXPECT_EQ("geheim", stored.GetStoredPin());
  }
  EXPECT_EQ(std::vector<std::string>{"1234567890 12030000 kunde1 kunde1 " + road_bank.bank().Url()}, accounts);
}

// Step 3, the account that stays unsynchronised: its bank code fills the
// bank's address from the institute list; OK before the account number is
// typed names it (IDS_EIGENE_KONTONUMMER_FEHLT) and the dialog stays; the
// account number becomes the user ID; Cancel on "sync now"
// (IDS_JETZT_SYNCHRONISIEREN_BEVOR) leaves a red "(Synchronisieren)" row.
void UnsynchronisedAccount() {
  ModalAnswers answers;
  ExpectBox(answers, IDS_EIGENE_KONTONUMMER_FEHLT, wnd::IDOK, "3", "account_number_missing");
  answers.Expect(IDD_NEUES_KONTO, [&](wnd::Dialog& dlg) {
    TypeInto(dlg.GetDlgItem(IDC_NEUES_KONTO_BANK_CODE), "10010010");
    Click(dlg.GetDlgItem(IDC_ACCOUNT_NUMBER));
    EXPECT_EQ("https://hbci.postbank.de/banking/hbci.do", wnd::GetWindowText(dlg.GetDlgItem(IDC_SERVER)));
    Click(dlg.GetDlgItem(wnd::IDOK));
    EXPECT_TRUE(WaitUntil([&] { return answers.answered(IDD_MESSAGE_BOX) == 1; }));
    EXPECT_TRUE(dlg.widget()->isVisible());
    EXPECT_EQ(dlg.GetDlgItem(IDC_ACCOUNT_NUMBER), dlg.widget()->focusWidget());
    TypeInto(dlg.GetDlgItem(IDC_ACCOUNT_NUMBER), "1122334455");
    Click(dlg.GetDlgItem(IDC_CUSTOMER_ID));
    EXPECT_EQ("1122334455", wnd::GetWindowText(dlg.GetDlgItem(IDC_NEUES_KONTO_USER_ID)));
    EXPECT_TRUE(Shot(dlg.widget(), "3", "new_account_filled"));
    Click(dlg.GetDlgItem(wnd::IDOK));
  });
  ExpectBox(answers, IDS_JETZT_SYNCHRONISIEREN_BEVOR, wnd::IDCANCEL, "3", "synchronise_now");
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Konten", "&Neues Konto"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(SettleIdle());
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        ASSERT_EQ(2, overview->List.GetItemCount());
        int row = 0;
        while (row < 2 && overview->List.GetCellText(row, 1).find("1122334455") == std::string::npos) ++row;
        ASSERT_LT(row, 2);
        EXPECT_EQ("<red>1122334455 (Synchronisieren)", overview->List.GetCellText(row, 1));
        EXPECT_EQ("<b><r>Summe:  0.00 EUR", OverviewSumLine(*overview));
        EXPECT_TRUE(Shot(w, "3", "overview_unsynchronised"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  // The record as stored: read back through the store, as the next run will.
  banking::CBankKonto stored;
  std::vector<std::string> accounts;
  while (stored.Iterate()) {
    accounts.push_back(stored.GetAccountNumber() + " " + stored.GetBankCode() + " " +
                       std::to_string(stored.GetJobFlag(banking::kJobSynchronised)));
  }
  EXPECT_EQ((std::vector<std::string>{"1234567890 12030000 1", "1122334455 10010010 0"}), accounts);
}

const bool kRegistered =
    AddStep("synchronised_account", SynchronisedAccount) && AddStep("unsynchronised_account", UnsynchronisedAccount);

}  // namespace
}  // namespace e2e
