/*
 * Drives the rule list, the rule editor and the category choice as a user would, with clicks and
 * typed keys, and then checks the rules that result. The dialogs are modal, so each test first
 * registers an answerer per dialog template; its function runs while DoModal or EditDialog is
 * waiting and has to end the dialog itself. Answerers nest: a click inside one dialog's function
 * can open the next dialog, which is answered before the click returns. The seen() counter tells
 * which opening is being handled.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "app/regel.h"
#include "app/test_user_folder.h"
#include "banking/bank_konto.h"
#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/list_boxes.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/regel_edit_dlg.h"
#include "settings/regeln_dlg.h"
#include "settings/settings_test_support.h"
#include "ui/html_ctrl.h"
#include "ui/text_wnd.h"

namespace settings {
namespace {

using settings_test::BoxAnswer;
using settings_test::Click;
using settings_test::DialogAnswerer;
using EditAnswer = DialogAnswerer<CRegelEditDlg>;
using ListAnswer = DialogAnswerer<CRegelnDlg>;
using ChoiceAnswer = DialogAnswerer<CGruppeWaehlenDlg>;

// Category slots that the tests expect to be named "Miete" and "Strom" in the table of a new user
// folder.
constexpr int kRent = 4, kPower = 5;

std::string Text(dialog::CNewDialog& dlg, int id) {
  return wnd::FromQString(qobject_cast<QLineEdit*>(dlg.GetDlgItem(id))->text());
}

// Sends key events instead of setting the text, so that the field's length limit applies as it
// does to a user. The focus matters too: an amount is reformatted when its edit loses it.
void Type(dialog::CNewDialog& dlg, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

void ClickCheck(dialog::CNewDialog& dlg, int id) {
  Click(dlg, id);
  QCoreApplication::processEvents();  // the box tells the dialog by a posted message
}

bool Enabled(dialog::CNewDialog& dlg, int id) { return dlg.GetDlgItem(id)->isEnabled(); }

class RulesTest : public ::testing::Test {
 protected:
  // Returns the account's Nummer, the value a rule stores with SetExtern. The check is an EXPECT
  // because gtest's ASSERT macros can't be used in a function that returns a value.
  int32_t AddAccount(const char* name, const char* number, int online) {
    banking::CBankKonto k;
    k.SetName(name);
    k.SetBankCode("10020030");
    k.SetAccountNumber(number);
    k.SetOnlineEnabled(online);
    EXPECT_TRUE(k.Append());
    return k.GetNummer();
  }
  // Returns the record position, read after Append because storing the rule is what assigns it.
  int32_t AddRule(const char* name, int group) {
    app::CRegel r;
    r.SetName(name);
    r.SetGroup(group);
    EXPECT_TRUE(r.Append());
    return r.GetDnr();
  }
  // gtest builds a new fixture for each test, so the rules and accounts of one test don't show up
  // in the next.
  app::TestUserFolder folder_;
};

// Loads a rule with some conditions set, checks what the editor shows, changes nearly every field
// and compares the rule after OK. The direction and the first term are left alone to show that
// untouched fields survive the exchange.
TEST_F(RulesTest, TheEditorShowsAndTakesBackEveryCondition) {
  const int32_t giro = AddAccount("Giro", "123", 1);
  AddAccount("Bar", "9", 0);
  app::CRegel rule;
  rule.SetName("Miete");
  rule.SetExtern(giro);
  rule.SetTyp(2);
  rule.SetExactOn(1);
  rule.SetExact(65000);
  rule.SetTextTermsOn(1);
  rule.SetTerm1("MIETE");
  rule.SetGroup(kRent);
  // Runs later, when the editor's group button is clicked, and picks "Strom" from the
  // subcategories shown for the rule's current group.
  ChoiceAnswer choice(IDD_GRUPPE_WAEHLEN, [&](CGruppeWaehlenDlg& dlg) {
    // A selection message still waiting is handled here; arriving later, it would refill the
    // subcategory list and drop the row selected below.
    QCoreApplication::processEvents();
    lists::CNewListCtrl2* sub = dlg.sub_list();
    const int row = sub->FindRowByData(kPower);
    ASSERT_GE(row, 0);
    sub->SelectOnly(row);
    Click(dlg, wnd::IDOK);
  });
  EditAnswer edit(IDD_REGEL_EDIT, [&](CRegelEditDlg& dlg) {
    QWidget* accounts = dlg.GetDlgItem(IDC_REGEL_EDIT_ACCOUNT);
    // "Alle Konten" and the two accounts added above.
    ASSERT_EQ(3, wnd::GetCount(accounts));
    EXPECT_EQ("Alle Konten", wnd::GetItemText(accounts, 0));
    EXPECT_EQ("Bar 9", wnd::GetItemText(accounts, 2));  // offline accounts too
    // The selection is found by the account's number in the item data and not by its position.
    EXPECT_EQ("Giro 123", wnd::GetItemText(accounts, wnd::GetCurSel(accounts)));
    EXPECT_EQ("Gilt nur bei Ausgaben", wnd::GetItemText(dlg.GetDlgItem(IDC_DIRECTION), 2));
    EXPECT_EQ(2, wnd::GetCurSel(dlg.GetDlgItem(IDC_DIRECTION)));
    EXPECT_EQ("650.00 EUR", Text(dlg, IDC_EXACT));
    EXPECT_TRUE(Enabled(dlg, IDC_EXACT));
    EXPECT_FALSE(Enabled(dlg, IDC_MINIMUM));
    EXPECT_FALSE(Enabled(dlg, IDC_NAME_TERM));
    // One check box governs both purpose terms, so the second is enabled although it is empty.
    EXPECT_TRUE(Enabled(dlg, IDC_TERM2));
    auto* group = dlg.GetControl<CTextWnd>(IDC_GRUPPE_BUTTON);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ("Miete", group->GetText());
    auto* header = dlg.GetControl<CNewHtmlCtrl>(IDC_VIEW);
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->GetWindowText().find("Regel bearbeiten"), std::string::npos);
    const QImage shot = settings_test::SaveRender(dlg, "rule_edit_dialog");
    EXPECT_EQ(0, header->scroll_max());  // the text fits, nothing to scroll
    // The header's funnel picture, and the symbol of "Miete" (a white sheet
    // with dark lines) in the group's text window.
    const QRect head = header->widget()->geometry();
    EXPECT_GT(settings_test::CountColor(shot, QRect(head.left(), head.top(), 40, 40), qRgb(40, 77, 130)), 50);
    const QRect shown = group->widget()->geometry();
    EXPECT_GT(settings_test::CountColor(shot, QRect(shown.left(), shown.top(), 24, shown.height()), qRgb(40, 40, 60)), 10);

    // Switches the exact amount off. Its value is still expected to be 65000 at the end, since
    // only the flag changes.
    ClickCheck(dlg, IDC_EXACT_ON);
    EXPECT_FALSE(Enabled(dlg, IDC_EXACT));
    ClickCheck(dlg, IDC_MINIMUM_ON);
    ASSERT_TRUE(Enabled(dlg, IDC_MINIMUM));
    // One decimal after a comma: 100,5 is read as 10050 cents and shown again as "100.50 EUR".
    Type(dlg, IDC_MINIMUM, "100,5");
    dlg.GetDlgItem(IDC_REGEL_EDIT_NAME)->setFocus(Qt::TabFocusReason);  // leaving shows it again
    EXPECT_EQ("100.50 EUR", Text(dlg, IDC_MINIMUM));
    ClickCheck(dlg, IDC_NAME_TERM_ON);
    // Longer than the limit of 39 characters, so the typing is cut off after "GmbH".
    Type(dlg, IDC_NAME_TERM, "Hausverwaltung Schmidt und Partner GmbH Co KG");
    Type(dlg, IDC_TERM2, "JUNI");
    auto* join = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_BOTH_TERMS));
    join->setCurrentIndex(1);
    auto* combo = qobject_cast<QComboBox*>(accounts);
    // The first entry, "Alle Konten", is stored as account 0.
    combo->setCurrentIndex(0);
    Click(dlg, IDC_GROUP_BUTTON);
    // The window shows the new group at once, before the editor is closed with OK.
    EXPECT_EQ("Strom", group->GetText());
    Click(dlg, wnd::IDOK);
  });
  // The functions registered above run inside this call; the checks below see the rule as copied
  // back after OK.
  ASSERT_TRUE(EditDialog(rule, nullptr));
  EXPECT_EQ(1, choice.seen());
  EXPECT_EQ(0, rule.GetExtern());
  EXPECT_EQ(2, rule.GetTyp());
  EXPECT_EQ(0, rule.GetExactOn());
  EXPECT_EQ(65000, rule.GetExact());
  EXPECT_EQ(1, rule.GetMinimumOn());
  EXPECT_EQ(10050, rule.GetMinimum());
  EXPECT_EQ(1, rule.GetNameTermOn());
  EXPECT_EQ("Hausverwaltung Schmidt und Partner GmbH", rule.GetNameTerm());  // 39 characters
  EXPECT_EQ("MIETE", rule.GetTerm1());
  EXPECT_EQ("JUNI", rule.GetTerm2());
  EXPECT_EQ(1, rule.GetBothTerms());
  EXPECT_EQ(kPower, rule.GetGroup());
}

// Opens the editor twice on the same rule: the first time the new name is dropped with Escape, the
// second time it is taken with OK. The account number 77 has no entry in the combo and must
// survive both.
TEST_F(RulesTest, CancelLeavesTheRuleAndAMissingAccountIsKept) {
  app::CRegel rule;
  rule.SetName("Alt");
  rule.SetExtern(77);  // an account deleted since
  rule.SetGroup(-1);
  EditAnswer edit(IDD_REGEL_EDIT, [&](CRegelEditDlg& dlg) {
    EXPECT_EQ("Keine Gruppe", dlg.GetControl<CTextWnd>(IDC_GRUPPE_BUTTON)->GetText());
    // No entry matches 77, so nothing is selected; saving then skips SetExtern.
    EXPECT_EQ(-1, wnd::GetCurSel(dlg.GetDlgItem(IDC_REGEL_EDIT_ACCOUNT)));
    Type(dlg, IDC_REGEL_EDIT_NAME, "Neu");
    // seen() already counts the opening being handled, so it is 1 during the first one.
    if (edit.seen() == 1) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    else Click(dlg, wnd::IDOK);
  });
  EXPECT_FALSE(EditDialog(rule, nullptr));
  EXPECT_EQ("Alt", rule.GetName());
  EXPECT_TRUE(EditDialog(rule, nullptr));
  EXPECT_EQ("Neu", rule.GetName());
  EXPECT_EQ(77, rule.GetExtern());
}

// Uses two list dialogs one after the other on the same file. The first deletes "Miete" and must
// leave Changed off; the second adds a rule and renames another, which must set it.
TEST_F(RulesTest, NewAndChangedRulesSetTheChangedFlagDeletingDoesNot) {
  const int32_t first = AddRule("Strom", kPower);
  AddRule("Miete", kRent);
  EditAnswer edit(IDD_REGEL_EDIT, [&](CRegelEditDlg& dlg) {
    // The first opening comes from the button for a new rule, the second from the edit button. The
    // angle brackets test that a name isn't taken for markup in the list.
    Type(dlg, IDC_REGEL_EDIT_NAME, edit.seen() == 1 ? "Gehalt" : "Strom <neu>");
    Click(dlg, wnd::IDOK);
  });
  // Answers the delete question with OK and collects its texts, which are checked further down.
  BoxAnswer ok(wnd::IDOK);
  // Counts the openings of the list dialog, so that each DoModal below gets its own case.
  int step = 0;
  ListAnswer list(IDD_REGELN, [&](CRegelnDlg& dlg) {
    lists::CNewListCtrl2* l = dlg.list();
    ASSERT_NE(l, nullptr);
    switch (step++) {
      case 0:  // delete one: the flag stays off
        EXPECT_EQ(2, l->GetItemCount());
        EXPECT_EQ("Strom", l->GetCellText(0, 0));
        EXPECT_EQ("Strom", l->GetCellText(0, 1));
        EXPECT_EQ(12, l->GetItemImage(0));  // the symbol of "Strom"
        EXPECT_EQ("Miete", l->GetCellText(1, 1));
        settings_test::SaveRender(dlg, "rules_dialog");
        ASSERT_NE(dlg.GetControl<CNewHtmlCtrl>(IDC_VIEW), nullptr);
        EXPECT_EQ(0, dlg.GetControl<CNewHtmlCtrl>(IDC_VIEW)->scroll_max());  // the header's text fits
        // Row 1 is "Miete"; its record, at position 1, becomes the free slot that the second
        // dialog fills.
        l->SelectOnly(1);
        Click(dlg, IDC_DELETE_BUTTON);
        EXPECT_EQ(1, l->GetItemCount());
        EXPECT_FALSE(dlg.Changed);
        Click(dlg, wnd::IDOK);
        break;
      case 1:  // a new rule takes the freed slot; changing one renames its row
        Click(dlg, IDC_NEW_BUTTON);
        ASSERT_EQ(2, l->GetItemCount());
        EXPECT_EQ("Gehalt", l->GetCellText(1, 0));
        EXPECT_TRUE(dlg.Changed);
        l->SelectOnly(0);
        Click(dlg, IDC_EDIT_BUTTON);
        // The row shows single angle quotation marks in place of < and >, while the stored name
        // keeps the typed characters, as the last check confirms.
        EXPECT_EQ("Strom \x8Bneu\x9B", l->GetCellText(0, 0));
        Click(dlg, wnd::IDOK);
        break;
      default:
        // Closes an opening that the test doesn't plan for, so it can't wait forever.
        QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    }
  });
  CRegelnDlg deleting(nullptr);
  EXPECT_EQ(wnd::IDOK, deleting.DoModal());
  EXPECT_FALSE(deleting.Changed);
  ASSERT_EQ(1u, ok.texts.size());
  // The question states how many rules are selected, here one.
  EXPECT_NE(ok.texts[0].find("1 markierte"), std::string::npos);

  CRegelnDlg adding(nullptr);
  EXPECT_EQ(wnd::IDOK, adding.DoModal());
  EXPECT_TRUE(adding.Changed);
  app::CRegel stored;
  // "Gehalt" is read from position 1, which "Miete" held before it was deleted.
  ASSERT_TRUE(stored.Read(1));
  EXPECT_TRUE(stored.IsUsed());
  EXPECT_EQ("Gehalt", stored.GetName());
  EXPECT_EQ(0, stored.GetGroup());  // a new rule's group is the first category
  ASSERT_TRUE(stored.Read(first));
  EXPECT_EQ("Strom <neu>", stored.GetName());
}

// More rules than the list shows: a new one is reached by End, the wheel and
// the scroll bar; all but one deleted, that one stands at the top.
TEST_F(RulesTest, ANewRuleIsReachedAndTheLastOneLeftIsShown) {
  for (int i = 0; i < 30; ++i) AddRule(("Regel " + std::to_string(i)).c_str(), kRent);
  EditAnswer edit(IDD_REGEL_EDIT, [&](CRegelEditDlg& dlg) {
    Type(dlg, IDC_REGEL_EDIT_NAME, "Gehalt");
    Click(dlg, wnd::IDOK);
  });
  BoxAnswer ok(wnd::IDOK);
  ListAnswer list(IDD_REGELN, [&](CRegelnDlg& dlg) {
    // The scroll helpers need the derived list class, so the test stops here if the dialog's list
    // is of another type.
    auto* l = dynamic_cast<lists::CNewListCtrl3*>(dlg.list());
    ASSERT_NE(l, nullptr);
    Click(dlg, IDC_NEW_BUTTON);
    // 30 rules from the loop and the new one.
    ASSERT_EQ(31, l->GetItemCount());
    lists_test::ExpectTheLastRowReached(*l, dlg.widget(), l->HighlightBkColor, "rules_scroll_new");
    // Selects rows 1 to 30 and leaves row 0 out, so one click deletes 30 rules and exactly one
    // stays. This also exercises the deletion from the last row upwards.
    for (int r = 0; r < 31; ++r) l->SetRowSelected(r, r != 0);
    Click(dlg, IDC_DELETE_BUTTON);
    ASSERT_EQ(1, l->GetItemCount());
    lists_test::ExpectAllRowsShown(*l, dlg.widget(), l->HighlightBkColor, "rules_scroll_one_left");
    Click(dlg, wnd::IDOK);
  });
  CRegelnDlg dlg(nullptr);
  EXPECT_EQ(wnd::IDOK, dlg.DoModal());
  EXPECT_EQ(1, list.seen());
}

// "&Neue Regel" by its mnemonic: Alt+N wherever the focus is; the plain N
// only where the focused control takes no characters (not the list).
TEST_F(RulesTest, AltNMakesANewRuleAsTheButtonDoes) {
  EditAnswer edit(IDD_REGEL_EDIT, [&](CRegelEditDlg& dlg) {
    Type(dlg, IDC_REGEL_EDIT_NAME, "Gehalt");
    Click(dlg, wnd::IDOK);
  });
  ListAnswer list(IDD_REGELN, [&](CRegelnDlg& dlg) {
    lists::CNewListCtrl2* l = dlg.list();
    ASSERT_NE(l, nullptr);
    // Starts without rules, so the one row found later can only come from the shortcut.
    EXPECT_EQ(0, l->GetItemCount());
    // A test run alone starts with no active window, and keys go to the focus
    // of the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
    l->widget()->setFocus();
    // The list may pass the focus on to a child widget, and the keys have to go to the widget that
    // really holds it.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(nullptr, focus);
    ASSERT_TRUE(focus == l->widget() || l->widget()->isAncestorOf(focus));
    // Without Alt the list keeps the letter for itself, and the editor must not open.
    QTest::keyClick(focus, Qt::Key_N);
    EXPECT_EQ(0, edit.seen());
    QTest::keyClick(focus, Qt::Key_N, Qt::AltModifier);
    // The editor has been opened, answered and closed by the time keyClick returns, so its row can
    // be checked right away.
    EXPECT_EQ(1, edit.seen());
    ASSERT_EQ(1, l->GetItemCount());
    EXPECT_EQ("Gehalt", l->GetCellText(0, 0));
    Click(dlg, wnd::IDOK);
  });
  CRegelnDlg rules(nullptr);
  EXPECT_EQ(wnd::IDOK, rules.DoModal());
  EXPECT_TRUE(rules.Changed);
}

}  // namespace
}  // namespace settings
