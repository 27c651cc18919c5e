/*
 * Exercises the PIN dialog directly on the GUI thread and then through AskPin from a worker. In
 * both cases an answerer made beforehand acts as the user once the dialog for IDD_PIN is open, and
 * its seen() count tells that the dialog came up once. The worker tests also check what the caller
 * gets back and which window the prompt belongs to.
 */
#include "online/pin_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "online/dialog_test_support.h"
#include "online/pin_rules.h"
#include "wnd/gui_thread.h"
#include "wnd/qt_test_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace online {
namespace {

using online_test::Boxes;
using PinAnswer = boxes_test::DialogAnswerer<CPinDlg>;

// One dialog goes through a refusal and a success, which shows that a refused OK leaves it usable.
TEST(PinDialog, ShowsTheAccountAndTakesFiveOrSixCharactersOnly) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  PinAnswer answer(IDD_PIN, [&](CPinDlg& dlg) {
    EXPECT_EQ(wnd::GetWindowText(dlg.GetDlgItem(IDC_NAME_VALUE)), "<b>Girokonto \x8BHaushalt\x9B");
    EXPECT_EQ(wnd::GetWindowText(dlg.GetDlgItem(IDC_BANK_VALUE)), "Sparkasse Musterstadt");
    EXPECT_EQ(wnd::GetWindowText(dlg.GetDlgItem(IDC_BANK_CODE_VALUE)), "12345678");
    EXPECT_EQ(wnd::GetWindowText(dlg.GetDlgItem(IDC_ACCOUNT_NUMBER_VALUE)), "0012345678");
    EXPECT_EQ(online_test::FocusId(dlg), IDC_PIN_EDIT);
    EXPECT_EQ(online_test::Edit(dlg, IDC_PIN_EDIT)->echoMode(), QLineEdit::Password);

    // Four characters are one below the minimum, so OK must bring the message and return the focus
    // to the field.
    QTest::keyClicks(online_test::Edit(dlg, IDC_PIN_EDIT), "1234");
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], text::LangText(IDS_PIN_WRONG_TEXT));
    EXPECT_TRUE(dlg.widget()->isVisible());
    EXPECT_EQ(online_test::FocusId(dlg), IDC_PIN_EDIT);

    online_test::Type(dlg, IDC_PIN_EDIT, "1234567");
    // The field still held 1234 from the refused try. Typing 1234567 gives 123456 and not 123412,
    // so Type replaces the old content, and the limit then cuts off the 7.
    EXPECT_EQ(online_test::Edit(dlg, IDC_PIN_EDIT)->text(), "123456");
    const QImage shot = online_test::Render(dlg, "pin_dialog");
    // The name stands in bold ink right of its label; the PIN field shows six
    // masking dots and nothing of the digits.
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(dlg.GetDlgItem(IDC_NAME_VALUE))), 40);
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(dlg.GetDlgItem(IDC_KONTO))), 20);
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(online_test::Edit(dlg, IDC_PIN_EDIT))), 20);
    QTest::keyClick(online_test::Edit(dlg, IDC_PIN_EDIT), Qt::Key_Return);
  });
  CPinDlg dlg;
  dlg.Account = &account;
  EXPECT_EQ(dlg.DoModal(), wnd::IDOK);
  EXPECT_EQ(dlg.Pin, "123456");
  EXPECT_EQ(answer.seen(), 1);
  // The count stays at the one box from the refused try, so accepting the PIN showed none.
  EXPECT_EQ(boxes.texts.size(), 1u);
}

// Takes the shortest valid PIN, made of letters, and then both ways of cancelling.
TEST(PinDialog, FiveCharactersEndItAndCancelAlwaysDoes) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  {
    // The enclosing braces end this answerer before the loop below makes its own for the same
    // dialog.
    PinAnswer answer(IDD_PIN, [](CPinDlg& dlg) {
      QTest::keyClicks(online_test::Edit(dlg, IDC_PIN_EDIT), "abcde");
      online_test::Click(dlg, wnd::IDOK);
    });
    CPinDlg dlg;
    dlg.Account = &account;
    EXPECT_EQ(dlg.DoModal(), wnd::IDOK);
    EXPECT_EQ(dlg.Pin, "abcde");
  }
  for (bool by_escape : {false, true}) {
    PinAnswer answer(IDD_PIN, [by_escape](CPinDlg& dlg) {
      // Two characters would be refused by OK. Cancel and Escape must still close the dialog, as
      // neither goes through CheckPin.
      QTest::keyClicks(online_test::Edit(dlg, IDC_PIN_EDIT), "12");
      if (by_escape) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
      else online_test::Click(dlg, wnd::IDCANCEL);
    });
    CPinDlg dlg;
    dlg.Account = &account;
    EXPECT_EQ(dlg.DoModal(), wnd::IDCANCEL);
  }
  // Neither the accepted PIN nor the two cancelled entries may have shown a message.
  EXPECT_TRUE(boxes.texts.empty());
}

// Covers the return value and the output parameter for both answers. The same digits are typed
// each time, so only the button makes the difference.
TEST(PinDialog, AskPinRunsOnTheGuiThreadForAWorker) {
  const banking::CBankKonto account = online_test::TestAccount();
  for (bool give : {true, false}) {
    SCOPED_TRACE(give);
    PinAnswer answer(IDD_PIN, [give](CPinDlg& dlg) {
      // AskPin is called on the worker, yet the dialog code has to run on the GUI thread.
      EXPECT_TRUE(wnd::IsGuiThread());
      QTest::keyClicks(online_test::Edit(dlg, IDC_PIN_EDIT), "54321");
      online_test::Click(dlg, give ? wnd::IDOK : wnd::IDCANCEL);
    });
    // A recognisable old value: after a cancel it must still be there, which shows that AskPin
    // writes *pin only on OK.
    std::string pin = "alt";
    bool asked = false;
    boxes_test::RunOnWorker([&] { asked = AskPin(account, &pin); });
    EXPECT_EQ(answer.seen(), 1);
    EXPECT_EQ(asked, give);
    EXPECT_EQ(pin, give ? "54321" : "alt");
  }
}

// AskPin gives its dialog no parent, so this checks that the prompt is nevertheless owned by the
// modal window already open and is the active one.
TEST(PinDialog, AWorkersPromptStandsAboveTheModalJobWindow) {
  const banking::CBankKonto account = online_test::TestAccount();
  QWidget* owner = nullptr;
  bool topmost = false;
  PinAnswer answer(IDD_PIN, [&](CPinDlg& dlg) {
    // Owner and modal state are recorded here because the dialog no longer exists when AskPin
    // returns.
    owner = dlg.widget()->parentWidget();
    topmost = QApplication::activeModalWidget() == dlg.widget();
    QTest::keyClicks(online_test::Edit(dlg, IDC_PIN_EDIT), "54321");
    QTest::keyClick(online_test::Edit(dlg, IDC_PIN_EDIT), Qt::Key_Return);
  });
  QWidget* job_window = nullptr;
  std::string pin;
  bool asked = false;
  online_test::RunOnWorkerUnderModal([&](QWidget* window) {
    job_window = window;
    asked = AskPin(account, &pin);
  });
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_TRUE(asked);
  EXPECT_EQ(pin, "54321");
  // Guards the comparison below, which would also hold if both pointers had stayed null.
  ASSERT_NE(job_window, nullptr);
  EXPECT_EQ(owner, job_window);
  EXPECT_TRUE(topmost);
}

}  // namespace
}  // namespace online
