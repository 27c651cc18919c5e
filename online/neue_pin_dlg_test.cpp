/*
 * Drives the real PIN-change dialog through simulated typing and clicks. Each test creates an
 * answerer for IDD_NEUE_PIN and then calls DoModal; the answerer's callback works on the open
 * dialog and has to close it, after which the test checks the result and the members. Refusal
 * boxes are gathered in Boxes, so their texts can be compared with the string table.
 */
#include "online/neue_pin_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "online/dialog_test_support.h"
#include "online/pin_rules.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/html_ctrl.h"

namespace online {
namespace {

using online_test::Boxes;
using online_test::Type;
using NewPinAnswer = boxes_test::DialogAnswerer<CNeuePinDlg>;

// Covers the opening state and the typing limits, then leaves by Cancel, so the checks behind OK
// play no part here.
TEST(NewPinDialog, ShowsTheAccountAndTakesSixCharactersAtMost) {
  const banking::CBankKonto account = online_test::TestAccount();
  NewPinAnswer answer(IDD_NEUE_PIN, [&](CNeuePinDlg& dlg) {
    auto* view = dlg.GetControl<CNewHtmlCtrl>(IDC_ACCOUNT_VIEW);
    ASSERT_NE(view, nullptr);
    // \x8B and \x9B are the single angle quotation marks of Windows-1252, so the name part
    // contains no '<' or '>' that could be taken for a tag.
    EXPECT_EQ(view->GetWindowText(), "<strong>Girokonto \x8BHaushalt\x9B</strong><br>Kto: 0012345678<br>BLZ: 12345678");
    EXPECT_EQ(wnd::GetWindowText(dlg.GetDlgItem(IDC_INSTRUCTION)), text::LangText(IDS_NEW_PIN_INSTRUCTION_TEXT));
    EXPECT_EQ(online_test::FocusId(dlg), IDC_NEUE_PIN_EDIT);
    EXPECT_EQ(online_test::Edit(dlg, IDC_NEUE_PIN_EDIT)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(online_test::Edit(dlg, IDC_NOCHMAL_NEUE_PIN_EDIT)->echoMode(), QLineEdit::Password);
    for (int id : {IDC_NEUE_PIN_EDIT, IDC_NOCHMAL_NEUE_PIN_EDIT, IDC_NEUE_PIN_TAN_EDIT}) {
      // Seven characters are typed into a field limited to six, so the last one, 3, is dropped and
      // 987654 remains.
      Type(dlg, id, "9876543");
      EXPECT_EQ(online_test::Edit(dlg, id)->text(), "987654") << id;
    }
    const QImage shot = online_test::Render(dlg, "new_pin_dialog");
    // The account's name stands bold at the top of its view; the TAN can be read.
    const wnd::Rect v = wnd::GetWindowRectInParent(view->widget());
    EXPECT_GT(online_test::Ink(shot, {v.left, v.top, v.left + v.Width() / 2, v.top + 14}), 40);
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(online_test::Edit(dlg, IDC_NEUE_PIN_TAN_EDIT))), 30);
    online_test::Click(dlg, wnd::IDCANCEL);
  });
  CNeuePinDlg dlg;
  dlg.Account = &account;
  EXPECT_EQ(dlg.DoModal(), wnd::IDCANCEL);
  EXPECT_EQ(answer.seen(), 1);
}

// The PIN pair is valid at five characters, so the check goes on to the TAN, where five are one
// too few. After the correction the Return key has to act as OK.
TEST(NewPinDialog, AShortTanIsToldThenSixCharactersEndIt) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  NewPinAnswer answer(IDD_NEUE_PIN, [&](CNeuePinDlg& dlg) {
    Type(dlg, IDC_NEUE_PIN_EDIT, "abcde");
    Type(dlg, IDC_NOCHMAL_NEUE_PIN_EDIT, "abcde");
    Type(dlg, IDC_NEUE_PIN_TAN_EDIT, "12345");
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], text::LangText(IDS_TAN_WRONG_TEXT));
    EXPECT_TRUE(dlg.widget()->isVisible());
    EXPECT_EQ(online_test::FocusId(dlg), IDC_NEUE_PIN_TAN_EDIT);
    Type(dlg, IDC_NEUE_PIN_TAN_EDIT, "123456");
    QTest::keyClick(online_test::Edit(dlg, IDC_NEUE_PIN_TAN_EDIT), Qt::Key_Return);
  });
  CNeuePinDlg dlg;
  dlg.Account = &account;
  EXPECT_EQ(dlg.DoModal(), wnd::IDOK);
  EXPECT_EQ(dlg.NewPin, "abcde");
  EXPECT_EQ(dlg.Tan, "123456");
  // Still one box: the second attempt was accepted without a message.
  EXPECT_EQ(boxes.texts.size(), 1u);
}

// Either fault in the PIN pair gives the same text and the same focus.
TEST(NewPinDialog, ARepetitionInOtherCaseOrAShortPinIsTold) {
  const banking::CBankKonto account = online_test::TestAccount();
  // The first pair is long enough but differs in case; the second matches but has four characters.
  // Each therefore fails a different half of the condition in CheckNewPin.
  for (const auto& entry : {std::pair{"abcde", "ABCDE"}, std::pair{"abcd", "abcd"}}) {
    const char* pin = entry.first;
    const char* repeat = entry.second;
    SCOPED_TRACE(pin);
    Boxes boxes;
    NewPinAnswer answer(IDD_NEUE_PIN, [&](CNeuePinDlg& dlg) {
      Type(dlg, IDC_NEUE_PIN_EDIT, pin);
      Type(dlg, IDC_NOCHMAL_NEUE_PIN_EDIT, repeat);
      // A valid TAN leaves the PIN pair as the only possible cause of the refusal.
      Type(dlg, IDC_NEUE_PIN_TAN_EDIT, "123456");
      online_test::Click(dlg, wnd::IDOK);
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_EQ(boxes.texts[0], text::LangText(IDS_NEW_PIN_WRONG_TEXT));
      EXPECT_TRUE(dlg.widget()->isVisible());
      EXPECT_EQ(online_test::FocusId(dlg), IDC_NEUE_PIN_EDIT);
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    CNeuePinDlg dlg;
    dlg.Account = &account;
    EXPECT_EQ(dlg.DoModal(), wnd::IDCANCEL);
  }
}

}  // namespace
}  // namespace online
