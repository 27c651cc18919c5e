/*
 * Plays the user of the TAN-list dialog, with the list number hidden and with it required. The
 * answerer's callback fills in the open dialog and closes it, and the test then reads the members.
 * Message boxes are collected in order, so a count that grows by one shows which attempt was
 * refused.
 */
#include "online/tanliste_freischalten_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "online/dialog_test_support.h"
#include "online/neue_pin_dlg.h"
#include "online/pin_rules.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace online {
namespace {

using online_test::Boxes;
using online_test::Type;
using TanListAnswer = boxes_test::DialogAnswerer<CTanlisteFreischaltenDlg>;

// Reports whether the list-number controls are on screen, and fails the test if label and field
// disagree. Qt calls a child visible only while its parents are, so this is meaningful only while
// the dialog is open.
bool ListNumberShown(CTanlisteFreischaltenDlg& dlg) {
  const bool label = dlg.GetDlgItem(IDC_LIST_NUMBER_LABEL)->isVisible();
  EXPECT_EQ(dlg.GetDlgItem(IDC_TANLISTENNUMMER_EDIT)->isVisible(), label);
  return label;
}

// With ListNumberRequired left false, a zero list number must not prevent OK.
TEST(TanListDialog, TwoTansEndItWithTheListNumberHidden) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  TanListAnswer answer(IDD_TANLISTE_FREISCHALTEN, [&](CTanlisteFreischaltenDlg& dlg) {
    EXPECT_FALSE(ListNumberShown(dlg));
    EXPECT_EQ(wnd::GetWindowText(dlg.GetDlgItem(IDC_ACCOUNT_VIEW)), AccountMarkup(account));
    EXPECT_EQ(online_test::FocusId(dlg), IDC_OLD_TAN_EDIT);
    Type(dlg, IDC_OLD_TAN_EDIT, "1112223");
    // The seventh character is refused by the field, so the old TAN arrives with exactly the six
    // that the check demands.
    EXPECT_EQ(online_test::Edit(dlg, IDC_OLD_TAN_EDIT)->text(), "111222");
    // Tab goes from the new list's TAN to OK: the hidden field is not in the way.
    Type(dlg, IDC_NEW_TAN_EDIT, "333444");
    QTest::keyClick(dlg.widget()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(online_test::FocusId(dlg), wnd::IDOK);
    online_test::Click(dlg, wnd::IDOK);
  });
  CTanlisteFreischaltenDlg dlg;
  dlg.Account = &account;
  EXPECT_EQ(dlg.DoModal(), wnd::IDOK);
  EXPECT_EQ(dlg.OldTan, "111222");
  EXPECT_EQ(dlg.NewTan, "333444");
  // The hidden field was loaded with 0 and read back on OK, so the number comes through unchanged.
  EXPECT_EQ(dlg.ListNumber, 0);
  EXPECT_TRUE(boxes.texts.empty());
}

// The old TAN is valid and the new one a character short, so the focus must go to the second
// field. The text is the same for both TANs; only the focus tells them apart.
TEST(TanListDialog, AShortNewListTanIsToldWithTheFocusOnIt) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  TanListAnswer answer(IDD_TANLISTE_FREISCHALTEN, [&](CTanlisteFreischaltenDlg& dlg) {
    Type(dlg, IDC_OLD_TAN_EDIT, "111222");
    Type(dlg, IDC_NEW_TAN_EDIT, "33344");
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], text::LangText(IDS_TAN_WRONG_TEXT));
    EXPECT_EQ(online_test::FocusId(dlg), IDC_NEW_TAN_EDIT);
    EXPECT_TRUE(dlg.widget()->isVisible());
    online_test::Click(dlg, wnd::IDCANCEL);
  });
  CTanlisteFreischaltenDlg dlg;
  dlg.Account = &account;
  EXPECT_EQ(dlg.DoModal(), wnd::IDCANCEL);
}

// Takes one dialog through three list numbers: 0, then 7a, then 17. The first two are refused at
// different stages, and the TANs typed at the start stay valid throughout.
TEST(TanListDialog, ARequiredListNumberMustBeAPositiveInteger) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  TanListAnswer answer(IDD_TANLISTE_FREISCHALTEN, [&](CTanlisteFreischaltenDlg& dlg) {
    EXPECT_TRUE(ListNumberShown(dlg));
    EXPECT_EQ(online_test::Edit(dlg, IDC_TANLISTENNUMMER_EDIT)->text(), "0");
    Type(dlg, IDC_OLD_TAN_EDIT, "111222");
    Type(dlg, IDC_NEW_TAN_EDIT, "333444");
    // Shown, the field joins the tab order after the new list's TAN.
    QTest::keyClick(dlg.widget()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(online_test::FocusId(dlg), IDC_TANLISTENNUMMER_EDIT);
    // The untouched 0 is a proper integer, so the data exchange succeeds and the refusal comes
    // from CheckTanListEntry, which wants a number above 0.
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], text::LangText(IDS_LIST_NUMBER_MISSING_TEXT));
    EXPECT_EQ(online_test::FocusId(dlg), IDC_TANLISTENNUMMER_EDIT);

    // 7a already fails in ParseListNumber during the exchange. The message is therefore the fixed
    // integer warning, and the missing-number text does not appear again.
    Type(dlg, IDC_TANLISTENNUMMER_EDIT, "7a");
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "Bitte geben Sie eine ganze Zahl ein.");
    EXPECT_EQ(online_test::FocusId(dlg), IDC_TANLISTENNUMMER_EDIT);
    EXPECT_TRUE(dlg.widget()->isVisible());

    Type(dlg, IDC_TANLISTENNUMMER_EDIT, "17");
    const QImage shot = online_test::Render(dlg, "tan_list_dialog");
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(
                                         dlg.GetDlgItem(IDC_LIST_NUMBER_LABEL))),
              20);
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(online_test::Edit(dlg, IDC_TANLISTENNUMMER_EDIT))), 10);
    online_test::Click(dlg, wnd::IDOK);
  });
  CTanlisteFreischaltenDlg dlg;
  dlg.Account = &account;
  dlg.ListNumberRequired = true;
  EXPECT_EQ(dlg.DoModal(), wnd::IDOK);
  EXPECT_EQ(dlg.ListNumber, 17);
  // Two boxes for two refusals: 17 was accepted silently.
  EXPECT_EQ(boxes.texts.size(), 2u);
}

}  // namespace
}  // namespace online
