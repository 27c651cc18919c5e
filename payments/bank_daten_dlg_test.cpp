/*
 * These tests drive the payee book and its editor through their controls and compare the result
 * with the stored records. An OnShown object is set up before the modal call, because that call
 * does not return until the dialog ends. Its callback types, clicks, notes what it sees in local
 * variables and sees to it that the dialog closes; most expectations are then checked after the
 * modal call. Where a test needs message boxes answered, a Boxes object supplies the answer and
 * collects their texts.
 */
#include "payments/bank_daten_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "payments/payments_test_support.h"
#include "wnd/qt_test_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "tests/support/render_path.h"
#include "text/lang_string.h"

namespace payments {
namespace {

using payments_test::Boxes;
using payments_test::OnShown;
using payments_test::Type;
using payments_test::W;

class PayeeTest : public payments_test::PaymentsTest {
 protected:
  // Writes the record directly, without the editor and its checks, so a payee may be stored
  // without a bank name. Returns the number of the new record.
  int32_t AddPayee(const char* name, const char* blz, const char* konto, const char* bank = "") {
    banking::CBankDaten payee;
    payee.SetName(name);
    payee.SetBlz(blz);
    payee.SetKonto(konto);
    payee.SetBank(bank);
    EXPECT_TRUE(payee.Append());
    return payee.GetDnr();
  }
  // Names come in the order of the store, not in that of the sorted list, and deleted records are
  // not among them.
  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    banking::CBankDaten payee;
    while (payee.Iterate()) names.push_back(payee.GetName());
    return names;
  }
};

TEST_F(PayeeTest, EditorRefusesInOrderAndKeepsTheFocusOnTheField) {
  struct Case {
    const char* holder;
    const char* blz;
    const char* konto;
    int text;
    int focus;
  };
  // The second case lacks all three entries and the third lacks two, which proves the order of the
  // checks: bank code, then account number, then holder. The last case is complete and expects no
  // box, marked by a text of 0.
  const Case kCases[] = {
      {"Meier", "1234567", "42", IDS_BLZ_FALSCH_BITTE_GEBEN, IDC_BANK_DATEN_EDIT_BANK_CODE},
      {"", "1234567", "", IDS_BLZ_FALSCH_BITTE_GEBEN, IDC_BANK_DATEN_EDIT_BANK_CODE},
      {"", "12345678", "", IDS_KONTONUMMER_FEHLT_BITTE_GEBEN, IDC_BANK_DATEN_EDIT_ACCOUNT},
      {"", "12345678", "42", IDS_KONTOINHABER_FEHLT_BITTE_GEBEN, IDC_BANK_DATEN_EDIT_HOLDER},
      {"Meier", "12345678", "42", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Boxes boxes;
    int focus = -1;
    int result = -1;
    OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
      Type(dlg, IDC_BANK_DATEN_EDIT_HOLDER, c.holder);
      Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, c.blz);
      Type(dlg, IDC_BANK_DATEN_EDIT_ACCOUNT, c.konto);
      payments_test::Click(dlg, wnd::IDOK);
      // Read while a refused editor is still open. In the accepted case the editor has already
      // closed, so the value is not checked there.
      focus = payments_test::FocusId(dlg);
      // A refusal leaves the editor open. Without this EditDialog would not return and the test
      // would hang.
      if (dlg.widget()->isVisible()) dlg.EndDialog(wnd::IDCANCEL);
    });
    banking::CBankDaten payee;
    result = EditDialog(payee, nullptr);
    if (c.text == 0) {
      EXPECT_TRUE(result);
      EXPECT_TRUE(boxes.texts.empty());
      EXPECT_EQ("Meier", payee.GetName());
      EXPECT_EQ("12345678", payee.GetBlz());
      EXPECT_EQ("42", payee.GetKonto());
      EXPECT_EQ("", payee.GetBank());  // the bank name may stay empty
    } else {
      EXPECT_FALSE(result);
      ASSERT_EQ(1u, boxes.texts.size());
      EXPECT_EQ(text::LangText(uint32_t(c.text)), boxes.texts[0]);
      EXPECT_EQ(c.focus, focus);
      EXPECT_EQ("", payee.GetName());  // cancelled: the record is untouched
    }
  }
}

TEST_F(PayeeTest, LeavingTheBankCodeFillsTheBankNameOnceAndKeepsATypedOne) {
  // The name is longer than the field holds, so the expected text ends after the first letter of
  // "sehr".
  AddBank(10010010, "Postbank Berlin mit einem sehr langen Namen");
  std::string first, second, third;
  int focus_after = 0;
  OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
    Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, "10010010");
    // Moving the focus to the holder makes the code field report that it was left. The name gets
    // filled, and the editor then sends the focus on to the account, which is why focus_after is
    // not the holder.
    payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_HOLDER);
    first = payments_test::Text(dlg, IDC_BANK_NAME);
    focus_after = payments_test::FocusId(dlg);
    Type(dlg, IDC_BANK_NAME, "Meine Bank");
    // The focus has to enter the code field again before it can leave it. The code is the same as
    // before, so this shows that a typed name survives a second visit.
    payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE);
    payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_HOLDER);
    second = payments_test::Text(dlg, IDC_BANK_NAME);
    Type(dlg, IDC_BANK_NAME, "");
    payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE);
    payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_HOLDER);
    third = payments_test::Text(dlg, IDC_BANK_NAME);
    dlg.EndDialog(wnd::IDCANCEL);
  });
  banking::CBankDaten payee;
  EditDialog(payee, nullptr);
  EXPECT_EQ("Postbank Berlin mit einem s", first);  // 27 characters
  EXPECT_EQ(IDC_BANK_DATEN_EDIT_ACCOUNT, focus_after);
  EXPECT_EQ("Meine Bank", second);
  EXPECT_EQ("Postbank Berlin mit einem s", third);  // emptied by hand: looked up again
}

// A stored payee of a listed bank gets an unlisted code: its name goes with
// the old code. A name the user types for the new code is kept.
TEST_F(PayeeTest, AnUnlistedCodeDropsTheNameOfTheCodeBeforeAndKeepsATypedOne) {
  AddBank(10010010, "Postbank");
  banking::CBankDaten payee;
  payee.SetName("Zander");
  payee.SetBlz("10010010");
  payee.SetKonto("777");
  payee.SetBank("Postbank");
  std::string cleared, typed;
  int focus = 0;
  {
    // The enclosing block ends this OnShown before another is set up for the same template, so the
    // second editor runs just its own steps.
    OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
      Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, "12345678");
      payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_HOLDER);
      cleared = payments_test::Text(dlg, IDC_BANK_NAME);
      focus = payments_test::FocusId(dlg);
      // The picture is taken before OK is clicked, while the editor still shows the emptied name.
      QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
      dlg.widget()->render(&image);
      EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("payee_editor_unlisted_code"))));
      payments_test::Click(dlg, wnd::IDOK);
    });
    ASSERT_TRUE(EditDialog(payee, nullptr));
  }
  EXPECT_EQ("", cleared);
  EXPECT_EQ(IDC_BANK_DATEN_EDIT_HOLDER, focus);  // the focus stays where the user put it
  EXPECT_EQ("12345678", payee.GetBlz());
  EXPECT_EQ("", payee.GetBank());

  // The payee now holds 12345678 and no bank name. The name is typed before the code is changed to
  // another unlisted one, so leaving the code field must not take it away.
  OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
    Type(dlg, IDC_BANK_NAME, "Volksbank Dorf");
    Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, "87654321");
    payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_HOLDER);
    typed = payments_test::Text(dlg, IDC_BANK_NAME);
    payments_test::Click(dlg, wnd::IDOK);
  });
  ASSERT_TRUE(EditDialog(payee, nullptr));
  EXPECT_EQ("Volksbank Dorf", typed);
  EXPECT_EQ("87654321", payee.GetBlz());
  EXPECT_EQ("Volksbank Dorf", payee.GetBank());
}

// Return closes the editor while the focus is still in the bank-code field:
// the name must be judged by the code all the same.
TEST_F(PayeeTest, ReturnInTheBankCodeFieldJudgesTheNameByTheCodeTyped) {
  AddBank(10010010, "Postbank");
  struct Case {
    const char* first;
    const char* last;
    const char* stored;
  };
  // The first code is judged by leaving the field, the last one is still being edited when Return
  // comes. In the first case "Postbank" is filled in and must go again; in the second no name is
  // found at first and "Postbank" must appear at the end.
  const Case kCases[] = {
      {"10010010", "12345678", ""},
      {"12345678", "10010010", "Postbank"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.last);
    OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
      Type(dlg, IDC_BANK_DATEN_EDIT_HOLDER, "Zander");
      Type(dlg, IDC_BANK_DATEN_EDIT_ACCOUNT, "777");
      Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, c.first);
      payments_test::MoveFocus(dlg, IDC_BANK_DATEN_EDIT_HOLDER);
      Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, c.last);
      // A key press, not a click on OK, keeps the focus in the code field. That leaves the judging
      // to the Leave call in OnOK.
      QTest::keyClick(payments_test::Edit(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE), Qt::Key_Return);
      // Closes an editor that Return did not close, so that a failure shows as a failed
      // ASSERT_TRUE instead of a hang.
      if (dlg.widget()->isVisible()) dlg.EndDialog(wnd::IDCANCEL);
    });
    banking::CBankDaten payee;
    ASSERT_TRUE(EditDialog(payee, nullptr));
    EXPECT_EQ(c.last, payee.GetBlz());
    EXPECT_EQ(c.stored, payee.GetBank());
  }
}

TEST_F(PayeeTest, BookListsSortedTakesOverTheChosenPayeeAndRendersIt) {
  // Stored in reverse order of name, so the order of the rows proves the sorting.
  AddPayee("Zander", "50010060", "777", "Postbank");
  AddPayee(W("Müller Franz").c_str(), "10010010", "12345", "Sparkasse");
  CBankDatenDlg book;
  std::vector<std::string> names;
  bool buttons_off = false, buttons_on = false;
  OnShown<CBankDatenDlg> shown(IDD_BANK_DATEN, [&](CBankDatenDlg& dlg) {
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    for (int r = 0; r < list->GetItemCount(); ++r) names.push_back(list->GetCellText(r, 0));
    // The list selects its focused row when it takes the focus with none
    // selected, which the dialog's activation may give it at any time here:
    // the selection is cleared once the dialog is active. The list posts its
    // changes of selection, so the buttons follow a turn of the event loop.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
    for (int r = 0; r < list->GetItemCount(); ++r) list->SetRowSelected(r, false);
    auto enabled = [&](int id) { return dlg.GetDlgItem(id)->isEnabled(); };
    buttons_off = QTest::qWaitFor([&] { return !enabled(wnd::IDOK) && !enabled(IDC_EDIT); }, 2000);
    // Row 0 is Müller Franz after sorting, and this is the payee the checks on Chosen expect.
    list->SelectOnly(0);
    buttons_on = QTest::qWaitFor([&] { return enabled(wnd::IDOK) && enabled(IDC_DELETE); }, 2000);
    QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&image);
    EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("payee_book"))));
    // A double click outside maintenance takes the payee over.
    wnd::NmHdr hdr{list->widget(), IDC_LIST, lists::NM_DBLCLK};
    // The header is a local variable, which is enough because SendMessage handles it before
    // returning. The handler merely posts IDOK, so the book closes after this callback has ended,
    // and DoModal returns IDOK without an EndDialog here.
    wnd::SendMessage(dlg.widget(), wnd::WM_NOTIFY, IDC_LIST, reinterpret_cast<intptr_t>(&hdr));
  });
  EXPECT_EQ(wnd::IDOK, book.DoModal());
  EXPECT_EQ((std::vector<std::string>{W("Müller Franz"), "Zander"}), names);
  EXPECT_TRUE(buttons_off);
  EXPECT_TRUE(buttons_on);
  EXPECT_EQ(W("Müller Franz"), book.Chosen.GetInhaber());
  EXPECT_EQ("10010010", book.Chosen.GetBlz());
  EXPECT_EQ("12345", book.Chosen.GetKonto());
  EXPECT_EQ("Sparkasse", book.Chosen.GetBank());
}

TEST_F(PayeeTest, MaintenanceDoubleClickEditsAndOnlyCloses) {
  AddPayee("Alt", "10010010", "12345");
  bool ok_hidden = false;
  std::string close_text;
  int editors = 0;
  // Set up before the book is opened, because the editor appears while the book's callback is
  // still waiting.
  OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
    ++editors;
    // Only the holder is retyped. Code and account come from the record and satisfy the checks in
    // OnOK.
    Type(dlg, IDC_BANK_DATEN_EDIT_HOLDER, "Neu");
    payments_test::Click(dlg, wnd::IDOK);
  });
  std::string row_after;
  OnShown<CBankDatenDlg> shown(IDD_BANK_DATEN, [&](CBankDatenDlg& dlg) {
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    ok_hidden = !dlg.GetDlgItem(wnd::IDOK)->isVisible();
    close_text = payments_test::Text(dlg, wnd::IDCANCEL);
    list->SelectOnly(0);
    wnd::NmHdr hdr{list->widget(), IDC_LIST, lists::NM_DBLCLK};
    wnd::SendMessage(dlg.widget(), wnd::WM_NOTIFY, IDC_LIST, reinterpret_cast<intptr_t>(&hdr));
    QTest::qWait(100);  // the posted command opens the editor
    row_after = list->GetCellText(0, 0);
    // Leaving with Cancel does not undo the edit: the record was written when the editor closed,
    // as StoredNames shows.
    dlg.EndDialog(wnd::IDCANCEL);
  });
  ShowPayeeBook(nullptr);
  EXPECT_TRUE(ok_hidden);
  EXPECT_EQ(payments_test::W("Schließen"), close_text);
  EXPECT_EQ(1, editors);
  EXPECT_EQ("Neu", row_after);
  EXPECT_EQ((std::vector<std::string>{"Neu"}), StoredNames());
}

TEST_F(PayeeTest, DeletingThreeSelectedAsksOnceAndRemovesThem) {
  for (const char* name : {"A", "B", "C", "D"}) AddPayee(name, "10010010", "1");
  // Cancel comes first and must leave all four payees, which the round with OK then needs.
  for (int answer : {wnd::IDCANCEL, wnd::IDOK}) {
    SCOPED_TRACE(answer);
    Boxes boxes(answer);
    int rows = -1;
    OnShown<CBankDatenDlg> shown(IDD_BANK_DATEN, [&](CBankDatenDlg& dlg) {
      lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
      // The rows are sorted by name, so these are A, B and C, and D is the one left.
      for (int r = 0; r < 3; ++r) list->SetRowSelected(r, true);
      payments_test::Click(dlg, IDC_DELETE);
      // The click returns after the question is answered and the rows are gone, so the count can
      // be read at once.
      rows = list->GetItemCount();
      dlg.EndDialog(wnd::IDCANCEL);
    });
    ShowPayeeBook(nullptr);
    EXPECT_EQ(1u, boxes.texts.size());
    if (answer == wnd::IDOK) {
      EXPECT_EQ(1, rows);
      EXPECT_EQ((std::vector<std::string>{"D"}), StoredNames());
    } else {
      EXPECT_EQ(4, rows);
    }
  }
}

TEST_F(PayeeTest, NewEntryIsAppendedAndListedAtTheEnd) {
  AddPayee("Zander", "10010010", "1");
  OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
    // "Anton" would sort before "Zander", so finding it last proves that a new entry is not sorted
    // in.
    Type(dlg, IDC_BANK_DATEN_EDIT_HOLDER, "Anton");
    Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, "12030000");
    Type(dlg, IDC_BANK_DATEN_EDIT_ACCOUNT, "99");
    payments_test::Click(dlg, wnd::IDOK);
  });
  std::vector<std::string> rows;
  OnShown<CBankDatenDlg> shown(IDD_BANK_DATEN, [&](CBankDatenDlg& dlg) {
    // The editor opens and closes within this click, so the rows read next include the new one.
    payments_test::Click(dlg, IDC_NEW);
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    for (int r = 0; r < list->GetItemCount(); ++r) rows.push_back(list->GetCellText(r, 0));
    dlg.EndDialog(wnd::IDCANCEL);
  });
  ShowPayeeBook(nullptr);
  EXPECT_EQ((std::vector<std::string>{"Zander", "Anton"}), rows);  // not sorted in
  EXPECT_EQ((std::vector<std::string>{"Zander", "Anton"}), StoredNames());
}

// More payees than the book shows: a new one is reached by End, the wheel
// and the scroll bar; all but one deleted, that one stands at the top.
TEST_F(PayeeTest, TheBooksRowsAreReachedAfterANewOneAndShownAfterDeleting) {
  // The names are given in the single-byte form the records hold; W turns the literal used in the
  // final check into the same form.
  for (int i = 0; i < 30; ++i) AddPayee(("Empf\xE4nger " + std::to_string(i)).c_str(), "10010010", "1");
  OnShown<CBankDatenEditDlg> editor(IDD_BANK_DATEN_EDIT, [&](CBankDatenEditDlg& dlg) {
    Type(dlg, IDC_BANK_DATEN_EDIT_HOLDER, "Anton");
    Type(dlg, IDC_BANK_DATEN_EDIT_BANK_CODE, "12030000");
    Type(dlg, IDC_BANK_DATEN_EDIT_ACCOUNT, "99");
    payments_test::Click(dlg, wnd::IDOK);
  });
  Boxes boxes(wnd::IDOK);
  OnShown<CBankDatenDlg> shown(IDD_BANK_DATEN, [&](CBankDatenDlg& dlg) {
    // HighlightBkColor, which the scroll checks need, is reached through the derived list class.
    auto* list = dynamic_cast<lists::CNewListCtrl3*>(dlg.GetListCtrl(IDC_LIST));
    ASSERT_NE(nullptr, list);
    payments_test::Click(dlg, IDC_NEW);
    ASSERT_EQ(31, list->GetItemCount());
    lists_test::ExpectTheLastRowReached(*list, dlg.widget(), list->HighlightBkColor, "payees_scroll_new");
    // Selects rows 1 to 29 and clears row 0, which the list may have selected by itself on taking
    // the focus. Row 30, the new entry, follows separately, so 30 of the 31 rows are deleted.
    for (int r = 0; r < 30; ++r) list->SetRowSelected(r, r != 0);
    list->SetRowSelected(30, true);
    payments_test::Click(dlg, IDC_DELETE);
    ASSERT_EQ(1, list->GetItemCount());
    lists_test::ExpectAllRowsShown(*list, dlg.widget(), list->HighlightBkColor, "payees_scroll_one_left");
    dlg.EndDialog(wnd::IDCANCEL);
  });
  ShowPayeeBook(nullptr);
  // Proves that the callback ran, since its checks would otherwise be skipped without notice.
  EXPECT_EQ(1, shown.seen());
  EXPECT_EQ((std::vector<std::string>{W("Empfänger 0")}), StoredNames());
}

}  // namespace
}  // namespace payments
