// The account dialogs as the user meets them: IDD_NEUES_KONTO for a new
// account, the sheet "Konto" with its two pages, and the choice of further
// accounts (IDD_NEU_KONTEN_AUSWAHL), each driven by typing and leaving fields.
#include "accounts/account_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "accounts/account_test_support.h"
#include "accounts/konto_option_page.h"
#include "accounts/konto_page.h"
#include "accounts/neu_konten_auswahl_dlg.h"
#include "accounts/neues_konto_dlg.h"
#include "dialog/property_sheet.h"
#include "lists/new_list_ctrl2.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "tests/support/alt_keys.h"
#include "ui/color_table.h"

namespace accounts {
namespace {

using accounts_test::Boxes;
using accounts_test::FocusId;
using accounts_test::FocusTo;
using accounts_test::Text;
using accounts_test::Type;

constexpr char kDkb[] = "Deutsche Kreditbank Berlin (DKB) AG";
constexpr char kDkbUrl[] = "https://banking-dkb.s-fints-pt-dkb.de/fints30";

// Gives "(none)" when the control is missing or is no combo box, so a wrong id fails the
// comparison instead of reading through a null pointer.
std::string ComboText(wnd::Dialog& dlg, int id) {
  auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(id));
  return combo ? combo->currentText().toStdString() : std::string("(none)");
}

class AccountDialogsTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so every test starts on its own folder with the
  // institute list copied in.
  accounts_test::UserFolder folder_;
};

// Walks the short form from an unknown bank code to OK. The callback works on the open dialog
// while NewAccountDialog is still waiting in DoModal, so the answerer has to exist before that
// call, and the record can be checked only after it.
TEST_F(AccountDialogsTest, NewAccountLooksTheBankUpAndTakesTheAccessData) {
  banking::CBankKonto account;
  account.Clear();
  boxes_test::DialogAnswerer<CNeuesKontoDlg> answer(IDD_NEUES_KONTO, [](CNeuesKontoDlg& dlg) {
    {
      // Lives for this block alone: the count of one covers just the unknown code, and later steps
      // are expected to raise no box.
      Boxes boxes;
      // Seven digits, one short of the code 12030000 used below, so leaving the field finds no
      // bank and the address stays empty.
      Type(dlg, IDC_NEUES_KONTO_BANK_CODE, "1203000");
      FocusTo(dlg, IDC_SERVER);
      FocusTo(dlg, IDC_NEUES_KONTO_BANK_CODE);
      FocusTo(dlg, IDC_SERVER);  // left again without a change: no second box
      ASSERT_EQ(1u, boxes.texts.size());
      EXPECT_NE(std::string::npos, boxes.texts[0].find("Bank nicht gefunden"));
      EXPECT_EQ("", Text(dlg, IDC_SERVER));
    }
    Type(dlg, IDC_NEUES_KONTO_BANK_CODE, "12030000");
    FocusTo(dlg, IDC_ACCOUNT_NUMBER);
    EXPECT_EQ(kDkbUrl, Text(dlg, IDC_SERVER));
    EXPECT_EQ("FinTS 3.0 PIN/TAN", ComboText(dlg, IDC_VERSION));
    EXPECT_EQ(IDC_ACCOUNT_NUMBER, FocusId());  // the move to the next field stays

    Type(dlg, IDC_ACCOUNT_NUMBER, "1234567890");
    FocusTo(dlg, IDC_CUSTOMER_ID);
    // Leaving the account number copied it into the user ID, which was still empty.
    EXPECT_EQ("1234567890", Text(dlg, IDC_NEUES_KONTO_USER_ID));
    Type(dlg, IDC_NEUES_KONTO_USER_ID, "kunde");
    Type(dlg, IDC_ACCOUNT_NUMBER, "0012345678");
    FocusTo(dlg, IDC_CUSTOMER_ID);
    EXPECT_EQ("kunde", Text(dlg, IDC_NEUES_KONTO_USER_ID));  // a user ID already typed stays

    // The field holds 30 characters: the expected text ends in 0 because the 31st, a 1, is
    // refused.
    Type(dlg, IDC_CUSTOMER_ID, "1234567890123456789012345678901");  // 31 characters
    EXPECT_EQ("123456789012345678901234567890", Text(dlg, IDC_CUSTOMER_ID));
    Type(dlg, IDC_NEUES_KONTO_BANK_CODE, "12a30b");
    EXPECT_EQ("1230", Text(dlg, IDC_NEUES_KONTO_BANK_CODE));  // digits only
    // A full code goes back in before the focus moves on to the PIN. Leaving the field with 1230
    // would look up an unknown bank and open a box that nothing here answers.
    Type(dlg, IDC_NEUES_KONTO_BANK_CODE, "12030000");
    Type(dlg, IDC_NEUES_KONTO_PIN, "12345");
    const QImage img = accounts_test::Render(dlg.widget(), "neues_konto_dlg");
    // The heading "Neues Konto anlegen" reads in the dialog's text colour;
    // colour 18, a pale fill, only goes around the content.
    const wnd::Rect heading = wnd::GetWindowRectInParent(dlg.GetDlgItem(IDC_NEUES_KONTO_HEADING));
    // Counts the pixels of the heading's rectangle with a grey value below 80. More than 40 of
    // them mean dark letters; a count, unlike a fixed picture, leaves room for differences in font
    // drawing.
    int dark = 0;
    for (int y = heading.top; y < heading.bottom; ++y)
      for (int x = heading.left; x < heading.right; ++x) dark += qGray(img.pixel(x, y)) < 80;
    EXPECT_GT(dark, 40);
    EXPECT_EQ(GetColor(ui::ColorSlot::kSheetBack), dlg.OuterColor);
    dlg.OnOK();
  });
  ASSERT_TRUE(NewAccountDialog(account, nullptr));
  EXPECT_EQ(1, answer.seen());
  EXPECT_EQ("12030000", account.GetBankCode());
  // The leading zeros survive: the number is kept as text, as typed.
  EXPECT_EQ("0012345678", account.GetAccountNumber());
  EXPECT_EQ("kunde", account.GetUserId());
  EXPECT_EQ("123456789012345678901234567890", account.GetCustomerId());
  EXPECT_EQ(kDkbUrl, account.GetUrl());
  EXPECT_EQ("12345", account.GetStoredPin());
  // 300 goes with the entry "FinTS 3.0 PIN/TAN" that the lookup chose; a cleared account starts at
  // 220, as the cancelled case below shows.
  EXPECT_EQ(300, account.GetHbciVersion());
}

TEST_F(AccountDialogsTest, ACancelledNewAccountChangesNothing) {
  banking::CBankKonto account;
  account.Clear();
  account.SetBankCode("10000000");
  boxes_test::DialogAnswerer<CNeuesKontoDlg> answer(IDD_NEUES_KONTO, [](CNeuesKontoDlg& dlg) {
    EXPECT_EQ("10000000", Text(dlg, IDC_NEUES_KONTO_BANK_CODE));
    // Moving on to the account number leaves the bank code, and 10000000 is not in the list. The
    // box this opens has to be noted and answered, or the callback would not get past it.
    Boxes boxes;
    Type(dlg, IDC_ACCOUNT_NUMBER, "42");  // leaves the unknown bank code
    EXPECT_EQ(1u, boxes.texts.size());
    dlg.EndDialog(wnd::IDCANCEL);
  });
  EXPECT_FALSE(NewAccountDialog(account, nullptr));
  EXPECT_EQ("", account.GetAccountNumber());
  // The value Clear left, since nothing in this test sets a version; the form's own is copied
  // after OK alone.
  EXPECT_EQ(220, account.GetHbciVersion());
}

// Return ends the dialog from the bank-code field without leaving it: OK
// looks the code up first, so the bank's address is there for the check.
TEST_F(AccountDialogsTest, ReturnInTheBankCodeFieldLooksTheBankUpBeforeTheCheck) {
  banking::CBankKonto account;
  account.Clear();
  // Spans the whole dialog, so a complaint from the check on OK would be noted too; the empty list
  // below shows that there was none.
  Boxes boxes;
  boxes_test::DialogAnswerer<CNeuesKontoDlg> answer(IDD_NEUES_KONTO, [](CNeuesKontoDlg& dlg) {
    // Typed first for two reasons: leaving it fills the user ID expected at the end, and the focus
    // then rests in the bank code when Return is pressed.
    Type(dlg, IDC_ACCOUNT_NUMBER, "1234567");
    Type(dlg, IDC_NEUES_KONTO_BANK_CODE, "12030000");
    QTest::keyClick(accounts_test::Edit(dlg, IDC_NEUES_KONTO_BANK_CODE), Qt::Key_Return);
    // Nothing in this callback ends the dialog, so Return alone must have closed it.
    ASSERT_FALSE(dlg.widget()->isVisible());
  });
  ASSERT_TRUE(NewAccountDialog(account, nullptr));
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(kDkbUrl, account.GetUrl());
  EXPECT_EQ(300, account.GetHbciVersion());
  EXPECT_EQ("1234567", account.GetUserId());
}

// Alt and a letter, no mnemonic of the dialog, types nothing into the address.
TEST_F(AccountDialogsTest, AltAndALetterTypesNothingIntoTheAddress) {
  testsupport::SteadyCursor steady;
  banking::CBankKonto account;
  account.Clear();
  boxes_test::DialogAnswerer<CNeuesKontoDlg> answer(IDD_NEUES_KONTO, [](CNeuesKontoDlg& dlg) {
    Type(dlg, IDC_SERVER, kDkbUrl);
    EXPECT_EQ("", testsupport::WhatAltKeysChanged(accounts_test::Edit(dlg, IDC_SERVER), {Qt::Key_Q, Qt::Key_Y}));
    dlg.EndDialog(wnd::IDCANCEL);
  });
  EXPECT_FALSE(NewAccountDialog(account, nullptr));
  EXPECT_EQ(1, answer.seen());
}

// Follows the lookup on the account page through four cases: seven digits change nothing, eight
// digits fill in the bank's data, the same code again leaves the user's edit alone, and another
// code replaces that edit.
TEST_F(AccountDialogsTest, TheAccountPageLooksUpEightDigitsOnceAndKeepsWhatTheUserChanged) {
  banking::CBankKonto account;
  account.Clear();
  account.SetName("Giro");
  account.SetBankName("Alte Bank");
  // -1 stands for no symbol and shows as "Kein Symbol"; it differs from the 7 expected after the
  // user's choice.
  account.SetSymbol(-1);
  boxes_test::DialogAnswerer<dialog::CBgPropertySheet> answer(
      dialog::kSheetTemplateId, [](dialog::CBgPropertySheet& sheet) {
        auto& page = *dynamic_cast<CKontoPage*>(sheet.GetPage(0));
        Boxes boxes;
        EXPECT_EQ("Kein Symbol", ComboText(page, IDC_SYMBOL));
        // With seven digits there is no lookup and no message, so the old bank name stays.
        Type(page, IDC_KONTO_PAGE_BANK_CODE, "1203000");
        FocusTo(page, IDC_KONTO_PAGE_NAME);
        EXPECT_EQ("Alte Bank", Text(page, IDC_BANK_NAME));

        Type(page, IDC_KONTO_PAGE_BANK_CODE, "12030000");
        FocusTo(page, IDC_KONTO_PAGE_NAME);
        EXPECT_EQ(kDkb, Text(page, IDC_BANK_NAME));
        EXPECT_EQ(kDkbUrl, Text(page, IDC_SERVER));
        EXPECT_EQ("FinTS 3.0 PIN/TAN", ComboText(page, IDC_VERSION));
        // The focus was sent to the name field but ends in the account number: a successful lookup
        // moves it on.
        EXPECT_EQ(IDC_ACCOUNT_NUMBER, FocusId());

        Type(page, IDC_BANK_NAME, "Meine Bank");
        // Enters the code field and leaves it unchanged, which must not bring back the listed name
        // over "Meine Bank".
        FocusTo(page, IDC_KONTO_PAGE_BANK_CODE);
        FocusTo(page, IDC_KONTO_PAGE_NAME);
        EXPECT_EQ("Meine Bank", Text(page, IDC_BANK_NAME));  // the same code is not looked up again

        Type(page, IDC_KONTO_PAGE_BANK_CODE, "10070024");
        FocusTo(page, IDC_KONTO_PAGE_NAME);
        // The literal is split after \xE4 because a hex escape takes in all hex digits that
        // follow, and the f would be one.
        EXPECT_EQ("Deutsche Bank Privat und Gesch\xE4" "ftskunde", Text(page, IDC_BANK_NAME));

        auto* symbols = qobject_cast<QComboBox*>(page.GetDlgItem(IDC_SYMBOL));
        symbols->setFocus();
        // End chooses the last entry by keyboard, as a user would; the record receives it as 7.
        QTest::keyClick(symbols, Qt::Key_End);
        EXPECT_EQ("Scheck", ComboText(page, IDC_SYMBOL));
        EXPECT_TRUE(boxes.texts.empty());  // the page never shows IDS_BANK_NICHT_GEFUNDEN_BITTE
        accounts_test::Render(sheet.widget(), "konto_page");

        // The page is turned before the visibility checks, since Qt reports a control on a hidden
        // page as not visible.
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto& options = *dynamic_cast<CKontoOptionPage*>(sheet.GetPage(1));
        // The cleared account has no synchronised flag, so the notice stands where the job list
        // would be.
        EXPECT_TRUE(options.GetDlgItem(IDC_NOT_SYNCHRONISED)->isVisible());
        EXPECT_FALSE(options.GetDlgItem(IDC_JOB_LIST)->isVisible());
        // There is no month 13. Leaving the field empties it, and after OK the record's date is
        // empty as well.
        Type(options, IDC_FETCH_FROM, "31.13.2024");
        FocusTo(options, IDC_ONLINE_USE);
        EXPECT_EQ("", Text(options, IDC_FETCH_FROM));
        accounts_test::Render(sheet.widget(), "konto_option_page");
        sheet.OnOK();
      });
  ASSERT_TRUE(EditAccountDialog(account, nullptr));
  EXPECT_EQ(1, answer.seen());
  EXPECT_EQ("10070024", account.GetBankCode());
  // The second lookup won over the typed "Meine Bank"; address and version come from it too.
  EXPECT_EQ("Deutsche Bank Privat und Gesch\xE4" "ftskunde", account.GetBankName());
  EXPECT_EQ("https://fints.deutsche-bank.de/", account.GetUrl());
  EXPECT_EQ(300, account.GetHbciVersion());
  EXPECT_EQ(7, account.GetSymbol());
  EXPECT_TRUE(account.GetFetchFromDate().IsEmpty());
  EXPECT_EQ("Giro", account.GetName());
}

TEST_F(AccountDialogsTest, TheOptionsPageListsTheOfferedJobsOfASynchronisedAccount) {
  banking::CBankKonto account;
  account.Clear();
  account.SetName("Giro");
  // The first flag makes the page show its list; the other two mark the balance and the statements
  // as offered.
  for (int job : {banking::kJobSynchronised, banking::kJobBalance, banking::kJobStatements}) account.SetJobFlag(job, 1);
  account.SetFetchFromDate(store::CDatum(1, 2, 2024));
  boxes_test::DialogAnswerer<dialog::CBgPropertySheet> answer(
      dialog::kSheetTemplateId, [](dialog::CBgPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto& options = *dynamic_cast<CKontoOptionPage*>(sheet.GetPage(1));
        EXPECT_FALSE(options.GetDlgItem(IDC_NOT_SYNCHRONISED)->isVisible());
        lists::CNewListCtrl2* list = options.GetListCtrl(IDC_JOB_LIST);
        ASSERT_NE(nullptr, list);
        // Jobs the bank does not offer are listed as well: only two job flags are set beside the
        // synchronised one, yet there are six rows. The third, the transfer, has no flag and reads
        // "Nein".
        ASSERT_EQ(6, list->GetItemCount());
        const std::pair<const char*, const char*> rows[] = {
            {"Saldo abrufen", "<green>Ja"}, {"Umsatz abrufen", "<green>Ja"}, {"\xDC" "berweisung", "<red>Nein"}};
        for (int r = 0; r < 3; ++r) {
          EXPECT_EQ(rows[r].first, list->GetCellText(r, 0));
          EXPECT_EQ(rows[r].second, list->GetCellText(r, 1));
        }
        EXPECT_EQ("Funktion", list->GetColumnTitle(0));
        // The date was built as day 1, month 2, which the field shows as 01.02., with zeros filled
        // in.
        EXPECT_EQ("01.02.2024", Text(options, IDC_FETCH_FROM));
        accounts_test::Render(sheet.widget(), "konto_option_page_synchronised");
        sheet.EndDialog(wnd::IDCANCEL);
      });
  EXPECT_FALSE(EditAccountDialog(account, nullptr));
  EXPECT_EQ(store::CDatum(1, 2, 2024), account.GetFetchFromDate());
}

// The control of a dialog or page that holds the focus, by id (a list's own
// parts count as the list).
int FocusControlId() {
  // Climbs from the focused widget until the parent is a dialog's own widget. The child reached
  // there is the control itself, so the inner view of a list yields the list's id.
  for (QWidget* w = QApplication::focusWidget(); w && w->parentWidget(); w = w->parentWidget()) {
    if (dynamic_cast<wnd::DialogWidget*>(w->parentWidget())) return wnd::GetDlgCtrlID(w);
  }
  // Reached when nothing has the focus or the focused widget lies in no dialog.
  return 0;
}

// Sends the key to whatever holds the focus now, so a row of calls walks on from control to
// control. The events are processed before returning, so the caller reads the new focus. A failed
// ASSERT leaves this helper alone; the calling test runs on.
void PressAtFocus(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* at = QApplication::focusWidget();
  ASSERT_NE(nullptr, at) << "nothing has the focus";
  QTest::keyClick(at, key, mods);
  QCoreApplication::processEvents();
}

// Ctrl+Tab from the first page turns to "Optionen" with the focus on its
// first control, drawn so; Tab then follows the page's script over the
// controls it shows (the job list only once the account was synchronised),
// then OK, Cancel and the row of tabs, and Shift+Tab walks back.
TEST_F(AccountDialogsTest, TabOnTheOptionsPageFollowsItsScriptOverTheShownControls) {
  struct Case {
    const char* name;
    bool synchronised;
    std::vector<int> tabs;  // where each Tab from the check box goes
  };
  // Both rows end on the check box where the walk starts, so each is one full circle: five stops
  // without the list, six with it.
  const Case kCases[] = {
      {"not synchronised: no list", false,
       {IDC_FETCH_FROM, wnd::IDOK, wnd::IDCANCEL, dialog::kSheetTabCtrlId, IDC_ONLINE_USE}},
      {"synchronised: the list after the date", true,
       {IDC_FETCH_FROM, IDC_JOB_LIST, wnd::IDOK, wnd::IDCANCEL, dialog::kSheetTabCtrlId, IDC_ONLINE_USE}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    banking::CBankKonto account;
    account.Clear();
    account.SetName("Giro");
    account.SetJobFlag(banking::kJobSynchronised, c.synchronised ? 1 : 0);
    // The callback holds a reference to the case, which stays valid because the answerer ends
    // within the same turn of the loop.
    boxes_test::DialogAnswerer<dialog::CBgPropertySheet> answer(
        dialog::kSheetTemplateId, [&c](dialog::CBgPropertySheet& sheet) {
          auto& page = *dynamic_cast<CKontoPage*>(sheet.GetPage(0));
          // Ctrl+Tab goes to the focused widget, so the focus first has to be on a control of page
          // 0.
          accounts_test::FocusTo(page, IDC_KONTO_PAGE_NAME);
          PressAtFocus(Qt::Key_Tab, Qt::ControlModifier);
          ASSERT_EQ(1, sheet.GetActiveIndex());
          auto& options = *dynamic_cast<CKontoOptionPage*>(sheet.GetPage(1));
          EXPECT_EQ(IDC_ONLINE_USE, FocusControlId());
          QWidget* check = options.GetDlgItem(IDC_ONLINE_USE);
          // Taken while the check box has the focus, to be compared with its look once Tab has
          // left it.
          const QImage focused = check->grab().toImage();
          accounts_test::Render(sheet.widget(), std::string("konto_option_page_tab_") +
                                                    (c.synchronised ? "synchronised" : "new"));
          std::vector<int> reached;
          for (size_t i = 0; i < c.tabs.size(); ++i) {
            PressAtFocus(Qt::Key_Tab);
            reached.push_back(FocusControlId());
            // Only the first Tab is compared, as the check box has just lost the focus there; the
            // last one brings it back.
            if (i == 0) {
              EXPECT_NE(focused, check->grab().toImage()) << "the check box looks the same without the focus";
            }
          }
          EXPECT_EQ(c.tabs, reached);
          std::vector<int> back;
          for (size_t i = 0; i < c.tabs.size(); ++i) {
            PressAtFocus(Qt::Key_Tab, Qt::ShiftModifier);
            back.push_back(FocusControlId());
          }
          // Turns the forward path round. rbegin() + 1 skips the check box, where the way back
          // begins, and the next line puts it at the end. Without the list, date, OK, Cancel,
          // tabs, check box becomes tabs, Cancel, OK, date, check box.
          std::vector<int> expected_back(c.tabs.rbegin() + 1, c.tabs.rend());
          expected_back.push_back(IDC_ONLINE_USE);
          EXPECT_EQ(expected_back, back);
          sheet.EndDialog(wnd::IDCANCEL);
        });
    EXPECT_FALSE(EditAccountDialog(account, nullptr));
    EXPECT_EQ(1, answer.seen());
  }
}

// Ctrl+Tab twice from the name field turns round to page "Konto" again, and
// its first field takes the focus as Tab gives it: "Giro" selected, so what
// the user types next replaces it.
TEST_F(AccountDialogsTest, CtrlTabBackToTheAccountPageSelectsTheNameAsTabDoes) {
  banking::CBankKonto account;
  account.Clear();
  account.SetName("Giro");
  boxes_test::DialogAnswerer<dialog::CBgPropertySheet> answer(
      dialog::kSheetTemplateId, [](dialog::CBgPropertySheet& sheet) {
        auto& page = *dynamic_cast<CKontoPage*>(sheet.GetPage(0));
        QLineEdit* name = accounts_test::Edit(page, IDC_KONTO_PAGE_NAME);
        ASSERT_NE(nullptr, name);
        accounts_test::FocusTo(page, IDC_KONTO_PAGE_NAME);
        PressAtFocus(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(1, sheet.GetActiveIndex());
        EXPECT_EQ(IDC_ONLINE_USE, FocusControlId());
        // With the page turned away nothing is selected, so the selection found after the second
        // turn is a new one and no leftover.
        EXPECT_EQ("", name->selectedText().toStdString());
        PressAtFocus(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(0, sheet.GetActiveIndex());
        EXPECT_EQ(IDC_KONTO_PAGE_NAME, FocusControlId());
        EXPECT_EQ("Giro", name->selectedText().toStdString());
        // The keys replace the selected "Giro"; without the selection the old name would remain
        // part of the text and the last check would fail.
        QTest::keyClicks(QApplication::focusWidget(), "Haushalt");
        sheet.OnOK();
      });
  ASSERT_TRUE(EditAccountDialog(account, nullptr));
  EXPECT_EQ("Haushalt", account.GetName());
}

// Makes three candidates of which the middle one, 222, is marked as not in use. That gap makes
// list rows and vector indexes differ: row 1 is candidate 2.
std::vector<banking::CBankKonto> Candidates() {
  std::vector<banking::CBankKonto> candidates(3);
  const char* numbers[] = {"111", "222", "333"};
  for (size_t i = 0; i < 3; ++i) {
    candidates[i].Clear();
    candidates[i].SetAccountNumber(numbers[i]);
    candidates[i].SetName("Neues Konto");
    candidates[i].SetBelegt(i == 1 ? 0 : 1);
  }
  return candidates;
}

// Runs the dialog on the caller's own vector and returns its end code. The pointer is set before
// DoModal, and the dialog leaves its result in the used marks, so the caller reads the choice from
// the vector afterwards.
int RunChoice(std::vector<banking::CBankKonto>* candidates, const std::function<void(CNeuKontenAuswahlDlg&)>& fn) {
  boxes_test::DialogAnswerer<CNeuKontenAuswahlDlg> answer(IDD_NEU_KONTEN_AUSWAHL, fn);
  CNeuKontenAuswahlDlg dlg;
  dlg.Candidates = candidates;
  return dlg.DoModal();
}

TEST_F(AccountDialogsTest, TheChoiceOfFurtherAccountsStartsCheckedAndUncheckedOnesStayOut) {
  std::vector<banking::CBankKonto> candidates = Candidates();
  EXPECT_EQ(wnd::IDOK, RunChoice(&candidates, [](CNeuKontenAuswahlDlg& dlg) {
              lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
              // 222 gets no row, since a candidate not in use is not offered.
              ASSERT_EQ(2, list->GetItemCount());
              EXPECT_EQ("111", list->GetCellText(0, 0));
              EXPECT_EQ("333", list->GetCellText(1, 0));
              EXPECT_EQ("Neues Konto", list->GetCellText(1, 1));
              EXPECT_TRUE(list->GetCheck(0) && list->GetCheck(1));
              accounts_test::Render(dlg.widget(), "neu_konten_auswahl_dlg");
              // Space acts on the selected row of the focused view, so selection and focus both
              // come before the key.
              list->SelectOnly(0);
              list->view()->setFocus();
              QTest::keyClick(list->view(), Qt::Key_Space);
              EXPECT_FALSE(list->GetCheck(0));
              dlg.OnOK();
            }));
  // OK has turned the unchecked row 0 into an unused candidate 0, while the checked row 1 keeps
  // candidate 2 in use.
  EXPECT_FALSE(candidates[0].IsUsed());
  EXPECT_FALSE(candidates[1].IsUsed());
  EXPECT_TRUE(candidates[2].IsUsed());

  // A new set is needed, because the run before changed the marks in the vector.
  candidates = Candidates();
  EXPECT_EQ(wnd::IDOK, RunChoice(&candidates, [](CNeuKontenAuswahlDlg& dlg) {
              lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
              for (int r = 0; r < list->GetItemCount(); ++r) list->SetCheck(r, false);
              dlg.OnOK();
            }));
  // OK with nothing checked is accepted; it ends as IDOK and leaves no candidate in use.
  for (const banking::CBankKonto& c : candidates) EXPECT_FALSE(c.IsUsed());

  candidates = Candidates();
  EXPECT_EQ(wnd::IDCANCEL, RunChoice(&candidates, [](CNeuKontenAuswahlDlg& dlg) {
              dlg.GetListCtrl(IDC_LIST)->SetCheck(0, false);
              dlg.EndDialog(wnd::IDCANCEL);
            }));
  // Cancel drops the change: row 0 was unchecked in the list, but its candidate is still in use.
  EXPECT_TRUE(candidates[0].IsUsed());
}

}  // namespace
}  // namespace accounts
