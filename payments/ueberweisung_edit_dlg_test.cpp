/*
 * Drives the payment editor and the details and confirmation dialog from outside and checks what
 * the user and the payment get from them. A test first registers a callback with OnShown for the
 * dialog's template, then calls EditDialog or ConfirmDialog, and the callback types, clicks and
 * reads while that call is still running. Each callback has to end its dialog, by a click that is
 * accepted or by EndDialog, before the call can return its result. Values read from the widgets
 * are copied into variables outside the callback and compared afterwards. Boxes stands in for the
 * user at message boxes: it gives the preset answer and keeps the texts.
 */
#include "payments/ueberweisung_edit_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <filesystem>

#include "banking/bank_daten.h"
#include "lists/new_list_ctrl2.h"
#include "payments/bank_daten_dlg.h"
#include "payments/payments_test_support.h"
#include "wnd/list_boxes.h"
#include "wnd/qt_test_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "text/lang_string.h"

namespace payments {
namespace {

using payments_test::Boxes;
using payments_test::OnShown;
using payments_test::Type;

// The defaults pass every check of the editor, so a test changes just the field it is about.
// Account row, amount, purpose, holder, account number and bank code are all filled; purpose2 may
// stay empty.
struct Typed {
  bool choose_account = true;
  const char* amount = "10,50";
  const char* purpose1 = "MIETE DEZEMBER";
  const char* purpose2 = "";
  const char* holder = "FRANZ MEIER";
  const char* account = "12345";
  const char* blz = "10010010";
};

// Types the whole input into the open editor, replacing what a test would otherwise repeat.
void Fill(CUeberweisungEditDlg& dlg, const Typed& t) {
  auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX));
  // Row 1 is the first account and row 0 the prompt, which counts as no choice. A combo that is
  // missing, disabled or hidden is left alone, so the same input also serves payments without an
  // own account.
  if (combo && combo->isEnabled() && combo->isVisible()) combo->setCurrentIndex(t.choose_account ? 1 : 0);
  Type(dlg, IDC_BETRAG_EDIT, t.amount);
  Type(dlg, IDC_VERWENDUNGSZWECK_EDIT, t.purpose1);
  Type(dlg, IDC_UEBERWEISUNG_EDIT_EDIT, t.purpose2);
  Type(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT, t.holder);
  Type(dlg, IDC_KONTONUMMER_EDIT, t.account);
  // The bank's name is not typed here, so a name found there later came from the look-up, the
  // payee book or the test itself.
  Type(dlg, IDC_BANKLEITZAHL_EDIT, t.blz);
}

// Run's callback writes focus_ and execute_visible_ while the dialog is open; the tests read them
// after Run has returned.
class PaymentDialogTest : public payments_test::PaymentsTest {
 protected:
  // The fixture stores one account before each test, so the combo has a row 1 to choose; its
  // number is kept to compare with GetExtern().
  void SetUp() override { giro_ = AddAccount("Giro", "4711", "12030000"); }
  // Runs the editor on the payment: fills it, presses OK (or the execute
  // button) and reports the focus, then leaves the dialog when it stays.
  EditResult Run(banking::CZahlung& payment, const Typed& typed, bool in_collective = false, int button = wnd::IDOK) {
    // Must be registered before EditDialog is called, because that call returns only when the
    // dialog has ended. The captured references stay valid until then, since editor lives in this
    // function.
    OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
      Fill(dlg, typed);
      // Read before the click: an accepted click closes the dialog, and the children of a closed
      // window are no longer visible.
      execute_visible_ = dlg.GetDlgItem(IDC_EXECUTE_BUTTON)->isVisible();
      payments_test::Click(dlg, button);
      // After a refused click this is the field to mend, which the tests compare with the field
      // they expect.
      focus_ = payments_test::FocusId(dlg);
      // A refused click leaves the dialog open, and EditDialog would wait on. This cancel is why a
      // refused input is reported as kCancelled.
      if (dlg.widget()->isVisible()) dlg.EndDialog(wnd::IDCANCEL);
    });
    return EditDialog(payment, nullptr, in_collective);
  }
  int32_t giro_ = 0;
  int focus_ = 0;
  // Starts true, so an EXPECT_FALSE on it passes only if the callback really ran and found the
  // button hidden.
  bool execute_visible_ = true;
};

// Several inputs have more than one mistake at once. The single box and the focus then show which
// check came first, so the order of the checks is tested along with their texts.
TEST_F(PaymentDialogTest, ChecksRefuseInTheirOrder) {
  struct Case {
    const char* what;
    Typed typed;
    int kind;
    std::vector<int> texts;
    int focus;
  };
  // The amount is wrong too, so the box about the account proves that the account is checked
  // before the amount.
  Typed no_account;
  no_account.choose_account = false;
  no_account.amount = "0";
  // Amount, purpose and holder are all missing; the amount must be the one reported.
  Typed zero;
  zero.amount = "0";
  zero.holder = "";
  zero.purpose1 = "";
  // The holder is missing as well, so the purpose has to be checked before the payee's data.
  Typed no_purpose;
  no_purpose.purpose1 = "";
  no_purpose.holder = "";
  // Holder and account number are both missing. They share one text for a transfer, so only the
  // focus tells which of the two was found first.
  Typed no_holder;
  no_holder.holder = "";
  no_holder.account = "";
  Typed no_account_number;
  no_account_number.account = "";
  // Seven digits, one short of a full bank code; the remaining fields are valid, so nothing else
  // can cause the box.
  Typed short_blz;
  short_blz.blz = "1001001";
  Typed bad_line1;
  bad_line1.purpose1 = "MIETE@HAUS";
  Typed bad_line2;
  bad_line2.purpose2 = "ZEILE|ZWEI";
  const Case kCases[] = {
      {"own account", no_account, 0, {IDS_EIGENES_KONTO_WAEHLEN_BITTE}, IDC_UEBERWEISEN_VON_KONTO_COMBOBOX},
      {"own account, debit", no_account, 1, {IDS_EIGENES_KONTO_WAEHLEN_LASTSCHRIFT}, IDC_UEBERWEISEN_VON_KONTO_COMBOBOX},
      {"amount before the payee", zero, 0, {IDS_BETRAG_EINGEBEN_BITTE_GEBEN}, IDC_BETRAG_EDIT},
      {"amount, debit", zero, 1, {IDS_BETRAG_EINGEBEN_LASTSCHRIFT}, IDC_BETRAG_EDIT},
      {"purpose", no_purpose, 0, {IDS_KEIN_VERWENDUNGSZWECK}, IDC_VERWENDUNGSZWECK_EDIT},
      {"holder", no_holder, 0, {IDS_EMPFAENGERDATEN_FEHLEN_BITTE}, IDC_NAME_DES_EMPFAENGERS_EDIT},
      {"holder, debit", no_holder, 1, {IDS_ZAHLUNGSPFLICHTIGER_ANGABEN}, IDC_NAME_DES_EMPFAENGERS_EDIT},
      {"account number", no_account_number, 0, {IDS_EMPFAENGERDATEN_FEHLEN_BITTE}, IDC_KONTONUMMER_EDIT},
      {"bank code of 7 digits", short_blz, 0, {IDS_BLZ_FALSCH_BITTE_GEBEN}, IDC_BANKLEITZAHL_EDIT},
      {"bank code of 7 digits, debit", short_blz, 1, {IDS_BLZ_FALSCH_BITTE_GEBEN}, IDC_BANKLEITZAHL_EDIT},
      {"characters of line 1", bad_line1, 0, {IDS_UNGUELTIGE_ZEICHEN_DAS_FELD}, IDC_VERWENDUNGSZWECK_EDIT},
      {"characters of line 2", bad_line2, 0, {IDS_UNGUELTIGE_ZEICHEN_DAS_FELD}, IDC_UEBERWEISUNG_EDIT_EDIT},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // No to the question about invalid characters leaves the line as typed and the dialog open. A
    // Yes would mend the line and let the payment through, as the next test shows.
    Boxes boxes(wnd::IDNO);
    banking::CZahlung payment;
    payment.SetTyp(c.kind);
    EXPECT_EQ(EditResult::kCancelled, Run(payment, c.typed));
    std::vector<std::string> expected;
    for (int id : c.texts) expected.push_back(text::LangText(uint32_t(id)));
    // The complete list is compared, so a second box after the expected one fails the case too.
    EXPECT_EQ(expected, boxes.texts);
    EXPECT_EQ(c.focus, focus_);
    EXPECT_EQ(0, payment.GetAmount());  // cancelled: unchanged
  }
}

TEST_F(PaymentDialogTest, AcceptedValuesReachThePaymentAndYesCorrectsBothLines) {
  // Yes removes the characters that are not allowed and lets the check go on: "MIETE@HAUS" becomes
  // "MIETEHAUS".
  Boxes boxes(wnd::IDYES);
  Typed typed;
  typed.purpose1 = "MIETE@HAUS";
  typed.purpose2 = "ZEILE|ZWEI";
  banking::CZahlung payment;
  EXPECT_EQ(EditResult::kSaved, Run(payment, typed));
  // One question for each bad line, not one for both.
  EXPECT_EQ(2u, boxes.texts.size());
  EXPECT_EQ("MIETEHAUS", payment.GetPurpose1());
  EXPECT_EQ("ZEILEZWEI", payment.GetPurpose2());
  // The typed "10,50" is stored in cents.
  EXPECT_EQ(1050, payment.GetAmount());
  EXPECT_EQ(giro_, payment.GetExtern());
  EXPECT_EQ("FRANZ MEIER", payment.GetAccountRef().GetInhaber());
  EXPECT_EQ("12345", payment.GetAccountRef().GetKonto());
  EXPECT_EQ("10010010", payment.GetAccountRef().GetBlz());
  EXPECT_TRUE(execute_visible_);
}

TEST_F(PaymentDialogTest, TemplateAndCollectiveItemNeedNoOwnAccount) {
  Boxes boxes;
  Typed typed;
  // In a payment of its own this prompt row would be refused with a box; here both runs must end
  // without one.
  typed.choose_account = false;
  banking::CZahlung model;
  model.SetTemplate(true);
  EXPECT_EQ(EditResult::kSaved, Run(model, typed));
  EXPECT_FALSE(execute_visible_);
  EXPECT_TRUE(model.IsTemplate());
  EXPECT_EQ("", model.GetName());  // a template may stay without a name
  banking::CZahlung item;
  // The item is an ordinary payment; just the third argument, in_collective, frees it from needing
  // an own account.
  EXPECT_EQ(EditResult::kSaved, Run(item, typed, true));
  EXPECT_FALSE(execute_visible_);
  EXPECT_TRUE(boxes.texts.empty());
}

// The execute button runs the same checks as OK but ends with kExecuteNow. The amount shows that
// the payment takes the dialog's values on this way as well.
TEST_F(PaymentDialogTest, ExecuteButtonAsksToSendNow) {
  Boxes boxes;
  banking::CZahlung payment;
  EXPECT_EQ(EditResult::kExecuteNow, Run(payment, Typed{}, false, IDC_EXECUTE_BUTTON));
  EXPECT_EQ(1050, payment.GetAmount());
}

TEST_F(PaymentDialogTest, BankCodeLookupFillsOnceAndMovesToTheAmount) {
  AddBank(10010010, "Postbank Berlin mit einem sehr langen Namen");
  std::string first, second;
  int focus = 0;
  OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
    Type(dlg, IDC_BANKLEITZAHL_EDIT, "10010010");
    // Leaving the bank-code field starts the look-up. The focus is sent to the holder but ends in
    // the amount field, because a code that was found moves it on.
    payments_test::MoveFocus(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT);
    first = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    focus = payments_test::FocusId(dlg);
    Type(dlg, IDC_BANK_NAME_EDIT, "Eigene");
    // The code has to be entered and left a second time to start another look-up; this one must
    // not overwrite the name typed by hand.
    payments_test::MoveFocus(dlg, IDC_BANKLEITZAHL_EDIT);
    payments_test::MoveFocus(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT);
    second = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    dlg.EndDialog(wnd::IDCANCEL);
  });
  banking::CZahlung payment;
  EditDialog(payment, nullptr, false);
  // The name is cut to 27 characters, which ends it after the "s" of "sehr".
  EXPECT_EQ("Postbank Berlin mit einem s", first);
  EXPECT_EQ(IDC_BETRAG_EDIT, focus);
  EXPECT_EQ("Eigene", second);
}

// Typing an unlisted code over a listed one drops the listed bank's name;
// a payee from the book brings its own name, which a typed code drops too
// when it is the table's name of the payee's code.
TEST_F(PaymentDialogTest, TheBankNameNeverStaysWithAnotherCode) {
  AddBank(10010010, "Postbank");
  banking::CBankDaten payee;
  payee.SetName("Zander");
  payee.SetBlz("10010010");
  payee.SetKonto("777");
  payee.SetBank("Postbank");
  // The payee carries the same code and the same name as the table. That makes the name one that a
  // newly typed code may drop, though it came from the book.
  ASSERT_TRUE(payee.Append());
  std::string filled, cleared, picked, picked_cleared, typed;
  int focus = 0;
  // This dialog opens from inside the editor's callback, when the payee button is clicked, so its
  // callback must be registered before EditDialog starts.
  OnShown<CBankDatenDlg> book(IDD_BANK_DATEN, [&](CBankDatenDlg& dlg) {
    // Row 0 must be the payee stored above.
    dlg.GetListCtrl(IDC_LIST)->SelectOnly(0);
    payments_test::Click(dlg, wnd::IDOK);
  });
  OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
    Fill(dlg, Typed{});
    payments_test::MoveFocus(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT);
    filled = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    // This code is not in the table: the look-up finds nothing, clears "Postbank" and leaves the
    // focus where it was sent, in the account number field.
    Type(dlg, IDC_BANKLEITZAHL_EDIT, "12345678");
    payments_test::MoveFocus(dlg, IDC_KONTONUMMER_EDIT);
    cleared = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    focus = payments_test::FocusId(dlg);
    QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&image);
    EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("payment_editor_unlisted_code"))));
    payments_test::Click(dlg, IDC_PAYEE_BUTTON);
    picked = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    // Another unlisted code, now over the payee's: the picked name must go just as the looked-up
    // one did.
    Type(dlg, IDC_BANKLEITZAHL_EDIT, "87654321");
    payments_test::MoveFocus(dlg, IDC_KONTONUMMER_EDIT);
    picked_cleared = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    // This name is not the table's name of the code before, so it counts as the user's own and has
    // to survive the change to 11223344.
    Type(dlg, IDC_BANK_NAME_EDIT, "Volksbank Dorf");
    Type(dlg, IDC_BANKLEITZAHL_EDIT, "11223344");
    payments_test::MoveFocus(dlg, IDC_KONTONUMMER_EDIT);
    typed = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    payments_test::Click(dlg, wnd::IDOK);
  });
  banking::CZahlung payment;
  ASSERT_EQ(EditResult::kSaved, EditDialog(payment, nullptr, false));
  EXPECT_EQ("Postbank", filled);
  EXPECT_EQ("", cleared);
  EXPECT_EQ(IDC_KONTONUMMER_EDIT, focus);
  EXPECT_EQ("Postbank", picked);
  EXPECT_EQ("", picked_cleared);
  EXPECT_EQ("Volksbank Dorf", typed);
  EXPECT_EQ("11223344", payment.GetAccountRef().GetBlz());
  EXPECT_EQ("Volksbank Dorf", payment.GetAccountRef().GetBank());
}

// Return sends the editor off while the focus is still in the bank-code
// field: the name the look-up gave the code before must not go with it.
TEST_F(PaymentDialogTest, ReturnInTheBankCodeFieldDropsTheNameOfTheCodeBefore) {
  AddBank(10010010, "Postbank");
  std::string filled;
  OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
    Fill(dlg, Typed{});
    payments_test::MoveFocus(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT);
    filled = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
    Type(dlg, IDC_BANKLEITZAHL_EDIT, "12345678");
    // The key goes to the bank-code field itself, with no MoveFocus before it, so the field has
    // not been left when the checks start. Saving therefore has to deal with the changed code on
    // its own.
    QTest::keyClick(payments_test::Edit(dlg, IDC_BANKLEITZAHL_EDIT), Qt::Key_Return);
    if (dlg.widget()->isVisible()) dlg.EndDialog(wnd::IDCANCEL);
  });
  banking::CZahlung payment;
  ASSERT_EQ(EditResult::kSaved, EditDialog(payment, nullptr, false));
  EXPECT_EQ("Postbank", filled);
  // The new code is kept even though the table does not know it; only the name of the old code is
  // dropped.
  EXPECT_EQ("12345678", payment.GetAccountRef().GetBlz());
  EXPECT_EQ("", payment.GetAccountRef().GetBank());
}

// The table the build made from the institute list, beside the program.
TEST_F(PaymentDialogTest, TheBuiltBankCodeTableNamesTheBankOfAListedCode) {
#ifndef PENNARO_BANKBLZ_FILE
  GTEST_SKIP() << "bankblz.dat was not built: no institute list in " << testsupport::TestDataDir() / "institutes"
               << "; set PENNARO_TESTDATA_DIR to run this test";
#else
  // copy_file throws when the target exists, so the user directory must not hold a bankblz.dat
  // yet. The copy comes before Reset, so that the look-ups that follow find the new table.
  std::filesystem::copy_file(PENNARO_BANKBLZ_FILE, user_.Root() / "bankblz.dat");
  banking::GetBankBlzBase().Reset();
  struct Case {
    const char* code;
    std::string name;
  };
  // Each code is typed into a fresh editor. The last one has no entry and must leave the name
  // empty.
  const Case kCases[] = {{"10010010", "Postbank"},
                         {"14051362", payments_test::W("Sparkasse Parchim-Lübz")},
                         {"10020890", "UniCredit Bank - HypoVerein"},  // cut to 27 characters
                         {"99999999", ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    std::string name;
    OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
      Type(dlg, IDC_BANKLEITZAHL_EDIT, c.code);
      payments_test::MoveFocus(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT);
      name = payments_test::Text(dlg, IDC_BANK_NAME_EDIT);
      dlg.EndDialog(wnd::IDCANCEL);
    });
    banking::CZahlung payment;
    EditDialog(payment, nullptr, false);
    EXPECT_EQ(c.name, name);
  }
  // The table base outlives this test, so it is reset again to keep the built table from naming
  // banks in later tests.
  banking::GetBankBlzBase().Reset();
#endif
}

TEST_F(PaymentDialogTest, DetailsOfASinglyExecutedPayment) {
  banking::CZahlung payment;
  payment.SetTyp(0);
  payment.SetExtern(giro_);
  payment.GetAccountRef().SetInhaber("FRANZ MEIER");
  payment.GetAccountRef().SetKonto("12345");
  payment.GetAccountRef().SetBlz("10010010");
  payment.SetAmount(1050);
  payment.SetPurpose1("MIETE");
  payment.SetTan("123456");
  // Executed and stored together make EditDialog show the details instead of the editor, so both
  // this and Append must come before the call.
  payment.SetExecuted(true);
  // The list is expected to show 15.12.2026, so the clock behind this call has to stand on that
  // day in the test.
  payment.MarkExecutedNow();
  ASSERT_TRUE(payment.Append());
  std::vector<std::string> descriptions;
  // Each flag starts with the opposite of what is expected below, so a callback that never ran
  // cannot pass.
  bool order_button = true, repeat = false, tan_hidden = false;
  OnShown<CUeberweisungDetailsDlg> details(IDD_UEBERWEISUNG_DETAILS, [&](CUeberweisungDetailsDlg& dlg) {
    // Each row becomes one string, description and value joined by "|". The marks for groups, bold
    // and red are part of the cell texts and are compared with them.
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    for (int r = 0; r < list->GetItemCount(); ++r)
      descriptions.push_back(list->GetCellText(r, 0) + "|" + list->GetCellText(r, 1));
    order_button = dlg.GetDlgItem(IDC_SHOW_ORDER)->isVisible();
    repeat = dlg.GetDlgItem(wnd::IDOK)->isVisible();
    tan_hidden = !dlg.GetDlgItem(IDC_UEBERWEISUNG_DETAILS_TAN_EDIT)->isVisible();
    QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&image);
    EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("payment_details"))));
    payments_test::Click(dlg, wnd::IDOK);  // "Nochmal ausführen" needs no TAN
  });
  EXPECT_EQ(EditResult::kExecuteAgain, EditDialog(payment, nullptr, false));
  const std::vector<std::string> expected = {
      "<group>" + payments_test::W("Überweisungsdaten") + "|",
      payments_test::W("Empfänger") + "|FRANZ MEIER",
      "Kto:|12345",
      "Blz:|10010010",
      "Verwendung:|MIETE",
      "Betrag:|<b><red>10.50 EUR",
      payments_test::W("Ausgeführt am:") + "|15.12.2026",
      "TAN:|123456",
      "|",
      "<group>Eigenes Konto|",
      "Name:|Giro",
      "Kto:|4711",
      "Blz:|12030000",
      "Bank:|",
  };
  EXPECT_EQ(expected, descriptions);
  // The payment was executed singly, so there is no collective order to show.
  EXPECT_FALSE(order_button);
  EXPECT_TRUE(repeat);
  EXPECT_TRUE(tan_hidden);
}

// Five characters are refused with a box and leave the dialog open; six end it and store the TAN.
// The accepted run comes second, on the same payment.
TEST_F(PaymentDialogTest, ConfirmationWantsATanOfSixCharacters) {
  banking::CZahlung payment;
  for (const char* tan : {"12345", "123456"}) {
    SCOPED_TRACE(tan);
    Boxes boxes;
    OnShown<CUeberweisungDetailsDlg> details(IDD_UEBERWEISUNG_DETAILS, [&](CUeberweisungDetailsDlg& dlg) {
      Type(dlg, IDC_UEBERWEISUNG_DETAILS_TAN_EDIT, tan);
      payments_test::Click(dlg, wnd::IDOK);
      // Closes the dialog after the refused TAN, which gives the kCancelled expected below.
      if (dlg.widget()->isVisible()) dlg.EndDialog(wnd::IDCANCEL);
    });
    const ConfirmResult result = ConfirmDialog(payment, nullptr);
    if (std::string(tan).size() == 6) {
      EXPECT_EQ(ConfirmResult::kConfirmed, result);
      EXPECT_EQ("123456", payment.GetTan());
      EXPECT_TRUE(boxes.texts.empty());
    } else {
      EXPECT_EQ(ConfirmResult::kCancelled, result);
      EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_TAN_WRONG_TEXT)}, boxes.texts);
    }
  }
}

TEST_F(PaymentDialogTest, EditorRendersForTransfersAndDirectDebits) {
  for (int kind : {0, 1}) {
    OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
      Fill(dlg, Typed{});
      QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
      dlg.widget()->render(&image);
      EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath(kind ? "debit_edit" : "transfer_edit"))));
      // The transfer's warm yellow, the direct debit's pink.
      const QColor back = image.pixelColor(image.width() - 25, 25);
      EXPECT_EQ(kind ? QColor(255, 215, 215) : QColor(254, 219, 137), back) << back.name().toStdString();
      // The title bar names the kind too.
      EXPECT_EQ(kind ? "Lastschrift" : "\xDC" "berweisung", wnd::GetWindowText(dlg.widget()));
      dlg.EndDialog(wnd::IDCANCEL);
    });
    banking::CZahlung payment;
    payment.SetTyp(kind);
    EditDialog(payment, nullptr, false);
  }
}

// The own account's combo shows the focus while it has it, though the
// dialog gave it its first focus without a key: the shown account on the
// highlight colour in a dotted frame. Tab takes the focus and the mark away.
TEST_F(PaymentDialogTest, TheOwnAccountComboShowsTheFocusWhileItHasIt) {
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind ? "direct debit" : "transfer");
    // No count can be -1, so the zeros expected after Tab prove that the second look was really
    // taken.
    int marked = -1, dotted = -1, left_marked = -1, left_dotted = -1;
    OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
      // A widget has the focus only while its window is active, so the test waits for that before
      // it asks the combo.
      ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
      auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX));
      ASSERT_NE(nullptr, combo);
      ASSERT_TRUE(combo->hasFocus());
      // On a closed combo the Down key moves the choice by one row, here from 0 to 1, without
      // opening the list.
      QTest::keyClick(combo, Qt::Key_Down);  // from the prompt to the account
      ASSERT_EQ(1, combo->currentIndex());
      // The field's pixels in the highlight colour, and the dots of the focus
      // rectangle along its top and bottom rows (the highlight inverted).
      const QColor highlight = combo->palette().color(QPalette::Highlight);
      // Inverts each channel: a highlight of (0, 120, 215) gives dots of (255, 135, 40).
      const QColor dot(255 - highlight.red(), 255 - highlight.green(), 255 - highlight.blue());
      // Saves a picture of the dialog, counts both kinds of pixel in the combo's text field and
      // returns that field's rectangle for the percentage.
      auto look = [&](const std::string& name, int* fill, int* dots) {
        // Lets the event loop repaint after the key; without the wait the picture could still show
        // the state before it.
        QTest::qWait(20);
        const QImage shot = dlg.widget()->screen()->grabWindow(dlg.widget()->winId()).toImage();
        shot.save(QString::fromStdString(testsupport::RenderPath(name)));
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        // The style gives the rectangle in the combo's coordinates, while the picture is that of
        // the dialog, so it is moved by the combo's position.
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                                .translated(combo->mapTo(dlg.widget(), QPoint(0, 0)));
        *fill = *dots = 0;
        for (int x = field.left(); x <= field.right(); ++x) {
          // The fill is counted over the whole field, the dots just in its top and bottom row: a
          // field 100 wide has at most 200 of them.
          for (int y = field.top(); y <= field.bottom(); ++y) *fill += shot.pixelColor(x, y) == highlight;
          *dots += (shot.pixelColor(x, field.top()) == dot) + (shot.pixelColor(x, field.bottom()) == dot);
        }
        return field;
      };
      const QRect field = look(kind ? "debit_combo_focus" : "transfer_combo_focus", &marked, &dotted);
      QTest::keyClick(combo, Qt::Key_Tab);
      EXPECT_FALSE(combo->hasFocus());
      look(kind ? "debit_combo_left" : "transfer_combo_left", &left_marked, &left_dotted);
      // Turned into percent once the field's size is known: 2100 marked pixels in a field of 150 x
      // 20 give 70. The max avoids a division by zero for an empty field.
      marked = marked * 100 / std::max(1, field.width() * field.height());
      dlg.EndDialog(wnd::IDCANCEL);
    });
    banking::CZahlung payment;
    payment.SetTyp(kind);
    EditDialog(payment, nullptr, false);
    // The account's text and the dotted frame cover part of the highlight, so more than half is
    // enough; after Tab not one pixel may be left.
    EXPECT_GT(marked, 50);  // percent of the field
    EXPECT_GT(dotted, 40);
    EXPECT_EQ(0, left_marked);
    EXPECT_EQ(0, left_dotted);
  }
}

}  // namespace
}  // namespace payments
