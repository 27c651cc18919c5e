// The last run of the road: the dialogs the road itself does not pass, each
// opened once and pictured.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include "banking/bank_konto.h"
#include "boxes/about_dlg.h"
#include "hbci/hbci_konto.h"
#include "online/hbci_fehler_dlg.h"
#include "online/neue_pin_dlg.h"
#include "online/pin_dlg.h"
#include "online/tanliste_freischalten_dlg.h"
#include "platform/qt/window.h"
#include "program/farben_dlg.h"
#include "program/pennaro_app.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"
#include "ui/mail_link.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// The last run: the dialogs the road does not pass, each opened once.
void RemainingDialogs() {
  ModalAnswers answers;
  answers.Expect(CMyInfoDlg::kTemplate, [](wnd::Dialog& about) {
    const std::string text = wnd::GetWindowText(about.GetDlgItem(CMyInfoDlg::kView));
    EXPECT_NE(std::string::npos, text.find("2.03")) << text;
    EXPECT_NE(std::string::npos, text.find("2026")) << text;  // the year of the road's day
    EXPECT_TRUE(Shot(about.widget(), "13", "about"));
    Click(about.GetDlgItem(wnd::IDCANCEL));  // the box's one button, "OK"
  });
  std::vector<QUrl> opened;
  SetUrlOpenerForTest([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Hilfe", "&Info über Pennaro..."));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        PressKey(w, Qt::Key_F1);
        EXPECT_TRUE(WaitUntil([&] { return !opened.empty(); }));

        // Dialogs the road does not reach, opened on their own.
        answers.Expect(program::CFarbenDlg::kTemplate, ShotAndCancel("13", "colour_scheme"));
        program::CFarbenDlg colours(w);
        EXPECT_EQ(wnd::IDCANCEL, colours.DoModal());

        // The online dialogs, for the account the road keeps unsynchronised.
        int32_t unsynchronised = -1;
        for (banking::CBankKonto walk; walk.Iterate();) {
          if (walk.GetAccountNumber() == "1122334455") unsynchronised = walk.GetNummer();
        }
        banking::CBankKonto account;
        ASSERT_TRUE(account.FindByNummer(unsynchronised));
        answers.Expect(online::CPinDlg::kTemplate, ShotAndCancel("13", "pin"));
        online::CPinDlg pin(w);
        pin.Account = &account;
        EXPECT_EQ(wnd::IDCANCEL, pin.DoModal());
        answers.Expect(online::CNeuePinDlg::kTemplate, ShotAndCancel("13", "pin_change"));
        online::CNeuePinDlg pin_change(w);
        pin_change.Account = &account;
        EXPECT_EQ(wnd::IDCANCEL, pin_change.DoModal());
        answers.Expect(online::CTanlisteFreischaltenDlg::kTemplate, ShotAndCancel("13", "tan_list"));
        online::CTanlisteFreischaltenDlg tan_list(w);
        tan_list.Account = &account;
        tan_list.ListNumberRequired = true;
        EXPECT_EQ(wnd::IDCANCEL, tan_list.DoModal());
        answers.Expect(online::CHbciFehlerDlg::kTemplate, ShotAndCancel("13", "bank_error"));
        CHbciKonto record;
        record.m_Messages = {"9800 Dialog abgebrochen", "9010 Nachricht fehlerhaft"};
        online::ShowHbciErrors(record, w);
        EXPECT_EQ(1, answers.answered(online::CHbciFehlerDlg::kTemplate));
      },
      kChildLimitSeconds);
  SetUrlOpenerForTest(nullptr);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(QUrl::fromLocalFile(QString::fromStdString(fs::absolute("handbuch/index.htm").string())), opened[0]);
}

const bool kRegistered = AddStep("remaining_dialogs", RemainingDialogs);

}  // namespace
}  // namespace e2e
