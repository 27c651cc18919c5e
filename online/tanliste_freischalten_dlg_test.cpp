#include "online/tanliste_freischalten_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "online/dialog_test_support.h"
#include "online/neue_pin_dlg.h"
#include "online/pin_rules.h"
#include "text/lang_string.h"

namespace online {
namespace {

using online_test::Boxes;
using online_test::Type;
using TanListAnswer = boxes_test::DialogAnswerer<CTanlisteFreischaltenDlg>;

bool ListNumberShown(CTanlisteFreischaltenDlg& dlg) {
  const bool label = dlg.GetDlgItem(CTanlisteFreischaltenDlg::kListNumberLabel)->isVisible();
  EXPECT_EQ(dlg.GetDlgItem(kListNumberEdit)->isVisible(), label);
  return label;
}

TEST(TanListDialog, TwoTansEndItWithTheListNumberHidden) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  TanListAnswer answer(CTanlisteFreischaltenDlg::kTemplate, [&](CTanlisteFreischaltenDlg& dlg) {
    EXPECT_FALSE(ListNumberShown(dlg));
    EXPECT_EQ(wnd::GetWindowText(dlg.GetDlgItem(CTanlisteFreischaltenDlg::kAccountView)), AccountMarkup(account));
    EXPECT_EQ(online_test::FocusId(dlg), kTanEdit);
    Type(dlg, kTanEdit, "1112223");
    EXPECT_EQ(online_test::Edit(dlg, kTanEdit)->text(), "111222");
    // Tab goes from the new list's TAN to OK: the hidden field is not in the way.
    Type(dlg, kNewListTanEdit, "333444");
    QTest::keyClick(dlg.widget()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(online_test::FocusId(dlg), wnd::IDOK);
    online_test::Click(dlg, wnd::IDOK);
  });
  CTanlisteFreischaltenDlg dlg;
  dlg.Account = &account;
  EXPECT_EQ(dlg.DoModal(), wnd::IDOK);
  EXPECT_EQ(dlg.OldTan, "111222");
  EXPECT_EQ(dlg.NewTan, "333444");
  EXPECT_EQ(dlg.ListNumber, 0);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(TanListDialog, AShortNewListTanIsToldWithTheFocusOnIt) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  TanListAnswer answer(CTanlisteFreischaltenDlg::kTemplate, [&](CTanlisteFreischaltenDlg& dlg) {
    Type(dlg, kTanEdit, "111222");
    Type(dlg, kNewListTanEdit, "33344");
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], LangText(kTanWrongText));
    EXPECT_EQ(online_test::FocusId(dlg), kNewListTanEdit);
    EXPECT_TRUE(dlg.widget()->isVisible());
    online_test::Click(dlg, wnd::IDCANCEL);
  });
  CTanlisteFreischaltenDlg dlg;
  dlg.Account = &account;
  EXPECT_EQ(dlg.DoModal(), wnd::IDCANCEL);
}

TEST(TanListDialog, ARequiredListNumberMustBeAPositiveInteger) {
  const banking::CBankKonto account = online_test::TestAccount();
  Boxes boxes;
  TanListAnswer answer(CTanlisteFreischaltenDlg::kTemplate, [&](CTanlisteFreischaltenDlg& dlg) {
    EXPECT_TRUE(ListNumberShown(dlg));
    EXPECT_EQ(online_test::Edit(dlg, kListNumberEdit)->text(), "0");
    Type(dlg, kTanEdit, "111222");
    Type(dlg, kNewListTanEdit, "333444");
    // Shown, the field joins the tab order after the new list's TAN.
    QTest::keyClick(dlg.widget()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(online_test::FocusId(dlg), kListNumberEdit);
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], LangText(kListNumberMissingText));
    EXPECT_EQ(online_test::FocusId(dlg), kListNumberEdit);

    Type(dlg, kListNumberEdit, "7a");
    online_test::Click(dlg, wnd::IDOK);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "Bitte geben Sie eine ganze Zahl ein.");
    EXPECT_EQ(online_test::FocusId(dlg), kListNumberEdit);
    EXPECT_TRUE(dlg.widget()->isVisible());

    Type(dlg, kListNumberEdit, "17");
    const QImage shot = online_test::Render(dlg, "tan_list_dialog");
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(
                                         dlg.GetDlgItem(CTanlisteFreischaltenDlg::kListNumberLabel))),
              20);
    EXPECT_GT(online_test::Ink(shot, wnd::GetWindowRectInParent(online_test::Edit(dlg, kListNumberEdit))), 10);
    online_test::Click(dlg, wnd::IDOK);
  });
  CTanlisteFreischaltenDlg dlg;
  dlg.Account = &account;
  dlg.ListNumberRequired = true;
  EXPECT_EQ(dlg.DoModal(), wnd::IDOK);
  EXPECT_EQ(dlg.ListNumber, 17);
  EXPECT_EQ(boxes.texts.size(), 2u);
}

}  // namespace
}  // namespace online
