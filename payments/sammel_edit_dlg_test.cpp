/*
 * Drives the two dialogs of a collective order through the same modal calls the program uses. A
 * test first sets up OnShown with a callback for one dialog template, then calls EditDialog,
 * ConfirmDialog or ShowDetails; the callback works the controls and ends the dialog, which lets
 * the call return. What the callback reads goes into locals of the test, because the controls
 * can't be asked once the dialog has ended. The fixture's order_ is handed over by reference, so
 * the checks after the call see what the dialog did to it. Where a message box is expected, a
 * Boxes object collects its text.
 */
#include "payments/sammel_edit_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>

#include <memory>

#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "payments/payments_test_support.h"
#include "payments/ueberweisung_edit_dlg.h"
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

class CollectiveDialogTest : public payments_test::PaymentsTest {
 protected:
  // The order starts with 1000 + 2000 = 3000 cents in two items and without an own account. giro_
  // exists as an account but isn't entered in the order, and the read-only test relies on this for
  // its first, refused OK.
  void SetUp() override {
    giro_ = AddAccount("Giro", "4711", "12030000");
    order_.SetTyp(0);
    order_.SetName("MIETEN");
    for (int32_t cents : {1000, 2000}) {
      banking::CZahlung item;
      item.SetAmount(cents);
      item.GetAccountRef().SetInhaber("MIETER");
      item.SetPurpose1("MIETE");
      EXPECT_TRUE(order_.AddItem(item));
    }
  }
  // The item editor an "Add" opens: a payment of 10,50 to FRANZ MEIER, and OK.
  // Notes whether the item's own-account box is enabled.
  static std::unique_ptr<OnShown<CUeberweisungEditDlg>> AnswerItemEditor(int* account_enabled = nullptr) {
    // The pointer is captured by value, so the int it points to must outlive the returned object.
    // With null the state of the account box isn't noted.
    auto answer = [account_enabled](CUeberweisungEditDlg& dlg) {
      if (account_enabled) *account_enabled = dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX)->isEnabled();
      Type(dlg, IDC_BETRAG_EDIT, "10,50");
      Type(dlg, IDC_VERWENDUNGSZWECK_EDIT, "NACHZAHLUNG");
      Type(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT, "FRANZ MEIER");
      Type(dlg, IDC_KONTONUMMER_EDIT, "12345");
      Type(dlg, IDC_BANKLEITZAHL_EDIT, "10010010");
      payments_test::Click(dlg, wnd::IDOK);
    };
    // Handed out as an owning pointer so that the answer can stay in place in the test. The caller
    // keeps it in a local until after the click on Add, as that click is what opens the item
    // editor.
    return std::make_unique<OnShown<CUeberweisungEditDlg>>(IDD_UEBERWEISUNG_EDIT, answer);
  }
  // Reads the list's footer strip: column 0 holds the item count and column 2 the total, as the
  // tests below use them.
  static std::string Strip(CSammelEditDlg& dlg, int column) {
    return dlg.GetListCtrl(IDC_LIST)->Footer->GetColumnText(column);
  }
  banking::CSammelZahlung order_;
  int32_t giro_ = 0;
};

TEST_F(CollectiveDialogTest, AddingAnItemUpdatesCountAndTotalAtOnce) {
  ASSERT_EQ(2, order_.GetCount());
  ASSERT_EQ(3000, order_.GetTotal());
  std::string count, total;
  // Starts at -1, which is neither enabled nor disabled, so the check for 0 also fails if the item
  // editor never opened.
  int item_account_enabled = -1;
  // Must stand before the editor runs: the click on Add opens the item editor on top of it, and
  // count and total are read directly after that click.
  auto item_editor = AnswerItemEditor(&item_account_enabled);
  OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    payments_test::Click(dlg, IDC_SAMMEL_EDIT_ADD);
    count = Strip(dlg, 0);
    total = Strip(dlg, 2);
    QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&image);
    EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("collective_edit"))));
    dlg.EndDialog(wnd::IDCANCEL);
  });
  EXPECT_FALSE(EditDialog(order_, nullptr, false));
  EXPECT_EQ(W("3 Überweisung(en)"), count);
  // 10.00 + 20.00 from the fixture and the typed 10,50 make 40.50. The amount is typed with a
  // comma and shown with a point.
  EXPECT_EQ("40.50 EUR", total);
  EXPECT_EQ(0, item_account_enabled);
  EXPECT_EQ(3, order_.GetCount());  // the items changed even though the dialog was cancelled
}

TEST_F(CollectiveDialogTest, DeletingAllItemsLeavesNothing) {
  std::string count, total;
  int rows = -1;
  Boxes boxes;
  OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    // Both rows are selected before the one click, so a single question covers them and names the
    // number 2.
    list->SetRowSelected(0, true);
    list->SetRowSelected(1, true);
    payments_test::Click(dlg, IDC_DELETE);
    rows = list->GetItemCount();
    count = Strip(dlg, 0);
    total = Strip(dlg, 2);
    dlg.EndDialog(wnd::IDCANCEL);
  });
  EditDialog(order_, nullptr, false);
  EXPECT_EQ(std::vector<std::string>{W("Wollen Sie wirklich 2 Überweisung(en) löschen?")}, boxes.texts);
  EXPECT_EQ(0, rows);
  EXPECT_EQ(W("0 Überweisung(en)"), count);
  EXPECT_EQ("0.00 EUR", total);
  EXPECT_EQ(0, order_.GetCount());
  EXPECT_EQ(0, order_.GetTotal());
}

// More items than the order's list shows: an added one is reached by End,
// the wheel and the scroll bar; all but one deleted, that one stands at the
// top.
TEST_F(CollectiveDialogTest, AnAddedItemIsReachedAndTheLastOneLeftIsShown) {
  // 38 items on top of the fixture's two give 40; the one added in the dialog makes 41.
  for (int i = 0; i < 38; ++i) {
    banking::CZahlung item;
    item.SetAmount(100 + i);
    item.GetAccountRef().SetInhaber("MIETER " + std::to_string(i));
    ASSERT_TRUE(order_.AddItem(item));
  }
  auto item_editor = AnswerItemEditor();
  Boxes boxes;
  OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    auto* list = dynamic_cast<lists::CNewListCtrl3*>(dlg.GetListCtrl(IDC_LIST));
    ASSERT_NE(nullptr, list);
    payments_test::Click(dlg, IDC_SAMMEL_EDIT_ADD);
    ASSERT_EQ(41, list->GetItemCount());
    lists_test::ExpectTheLastRowReached(*list, dlg.widget(), list->HighlightBkColor, "collective_items_scroll_added");
    // Sets the state of each row, including row 0, so an earlier selection left by adding or
    // scrolling doesn't matter. Rows 1 to 40 are deleted and row 0 stays.
    for (int r = 0; r < 41; ++r) list->SetRowSelected(r, r != 0);
    payments_test::Click(dlg, IDC_DELETE);
    ASSERT_EQ(1, list->GetItemCount());
    lists_test::ExpectAllRowsShown(*list, dlg.widget(), list->HighlightBkColor, "collective_items_scroll_one_left");
    dlg.EndDialog(wnd::IDCANCEL);
  });
  EditDialog(order_, nullptr, false);
  // The checks inside the callback mean something only if it ran, so this asks for exactly one
  // showing of the editor.
  EXPECT_EQ(1, editor.seen());
  EXPECT_EQ(1, order_.GetCount());
}

// A debit order counts its items in the plural but for one of them; the
// transfer order's "Überweisung(en)" reads for both and is checked above.
TEST_F(CollectiveDialogTest, ACollectiveDebitOfOneItemNamesOneDebit) {
  // The fixture makes a transfer order; the kind has to change before the editor opens, since the
  // count text is chosen by it.
  order_.SetKind(banking::PaymentKind::kDirectDebit);
  std::vector<std::string> counts;
  Boxes boxes;
  OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    counts.push_back(Strip(dlg, 0));
    // Row 0 is the right one in both rounds, because the remaining item moves up after the first
    // deletion. The counts noted are 2 before the loop, then 1 and 0, with one question for each
    // deletion.
    for (int left = 2; left > 0; --left) {
      list->SetRowSelected(0, true);
      payments_test::Click(dlg, IDC_DELETE);
      counts.push_back(Strip(dlg, 0));
    }
    dlg.EndDialog(wnd::IDCANCEL);
  });
  EditDialog(order_, nullptr, false);
  EXPECT_EQ((std::vector<std::string>{"2 Lastschriften", "1 Lastschrift", "0 Lastschriften"}), counts);
  EXPECT_EQ(2u, boxes.texts.size());
}

TEST_F(CollectiveDialogTest, ReadOnlyFormChangesTheOwnAccountOnly) {
  // The flags start with the opposite of what is expected, so the test can't pass on values that
  // were never read.
  bool name_enabled = true, add_visible = true, delete_visible = true;
  Boxes boxes;
  OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    name_enabled = dlg.GetDlgItem(IDC_NAME_EDIT)->isEnabled();
    add_visible = dlg.GetDlgItem(IDC_SAMMEL_EDIT_ADD)->isVisible();
    delete_visible = dlg.GetDlgItem(IDC_DELETE)->isVisible();
    payments_test::Click(dlg, IDC_SAMMEL_EDIT_ADD);  // nothing happens
    // This OK is refused with a message and leaves the dialog open, which is why the same callback
    // can go on to choose an account and press OK again.
    payments_test::Click(dlg, wnd::IDOK);             // no own account yet
    // Index 1 is the Giro account, as the check of the order's account id shows.
    qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_ACCOUNT_COMBO))->setCurrentIndex(1);
    payments_test::Click(dlg, wnd::IDOK);
  });
  EXPECT_TRUE(EditDialog(order_, nullptr, true));
  EXPECT_FALSE(name_enabled);
  EXPECT_FALSE(add_visible);
  EXPECT_FALSE(delete_visible);
  EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_EIGENES_KONTO_WAEHLEN_BITTE)}, boxes.texts);
  EXPECT_EQ(giro_, order_.GetAccountId());
  EXPECT_EQ("MIETEN", order_.GetName());
  EXPECT_EQ(2, order_.GetCount());
}

TEST_F(CollectiveDialogTest, ExecutedOrderDetailsShowDateAndTanAndOnlyClose) {
  // The order is put into its executed state by hand, TAN and time of execution included, since
  // the details take these rows from it.
  order_.SetAccountId(giro_);
  order_.SetTan("654321");
  order_.MarkExecutedNow();
  order_.SetStatus(banking::CSammelZahlung::kExecuted);
  std::vector<std::string> rows;
  bool cancel_visible = true, tan_visible = true;
  std::string ok_text;
  OnShown<CSammelDetailsDlg> details(IDD_SAMMEL_DETAILS, [&](CSammelDetailsDlg& dlg) {
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    // Label and value are joined with a bar, so one comparison covers both cells of a row.
    for (int r = 0; r < list->GetItemCount(); ++r) rows.push_back(list->GetCellText(r, 0) + "|" + list->GetCellText(r, 1));
    cancel_visible = dlg.GetDlgItem(wnd::IDCANCEL)->isVisible();
    tan_visible = dlg.GetDlgItem(IDC_SAMMEL_DETAILS_TAN_EDIT)->isVisible();
    ok_text = payments_test::Text(dlg, wnd::IDOK);
    QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&image);
    EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("collective_details"))));
    payments_test::Click(dlg, wnd::IDOK);
  });
  EXPECT_TRUE(ShowDetails(order_, nullptr));
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(W("Ausgeführt:|15.12.2026  12:00 Uhr"), rows[4]);
  EXPECT_EQ("TAN:|654321", rows[5]);
  EXPECT_EQ("Konto:|Giro", rows[8]);
  EXPECT_FALSE(cancel_visible);
  EXPECT_FALSE(tan_visible);
  EXPECT_EQ(W("Schließen"), ok_text);
}

TEST_F(CollectiveDialogTest, ConfirmationRefusesAShortTan) {
  Boxes boxes;
  OnShown<CSammelDetailsDlg> details(IDD_SAMMEL_DETAILS, [&](CSammelDetailsDlg& dlg) {
    // Five characters are refused and the dialog stays open; the sixth makes the TAN acceptable.
    // One collected message proves that the first OK was turned down and the second was not.
    Type(dlg, IDC_SAMMEL_DETAILS_TAN_EDIT, "12345");
    payments_test::Click(dlg, wnd::IDOK);
    Type(dlg, IDC_SAMMEL_DETAILS_TAN_EDIT, "123456");
    payments_test::Click(dlg, wnd::IDOK);
  });
  EXPECT_TRUE(ConfirmDialog(order_, nullptr));
  EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_TAN_WRONG_TEXT)}, boxes.texts);
  EXPECT_EQ("123456", order_.GetTan());
}

// The two pages by keyboard: the strip is a stop of Tab, and Right on it
// shows the single payments.
TEST_F(CollectiveDialogTest, TheTabStripTakesTheFocusAndItsArrowsTurnThePage) {
  // After the dialog has ended these two pointers serve for comparing addresses and must not be
  // dereferenced.
  QWidget* focus_after_tab = nullptr;
  QWidget* tabs = nullptr;
  bool items_shown = false, overview_shown = true;
  OnShown<CSammelDetailsDlg> details(IDD_SAMMEL_DETAILS, [&](CSammelDetailsDlg& dlg) {
    tabs = dlg.GetDlgItem(IDC_TABS);
    // Starts from the overview list, so one step backwards with Shift+Tab has to land on the strip
    // if it is a stop at all.
    payments_test::MoveFocus(dlg, IDC_LIST);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    focus_after_tab = QApplication::focusWidget();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // Lets pending events run before the visibility of the two pages is read.
    QApplication::processEvents();
    items_shown = dlg.GetDlgItem(IDC_ITEMS)->isVisible();
    overview_shown = dlg.GetDlgItem(IDC_LIST)->isVisible();
    QImage image(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&image);
    EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("collective_details_items_by_keys"))));
    dlg.EndDialog(wnd::IDCANCEL);
  });
  EXPECT_FALSE(ConfirmDialog(order_, nullptr));
  EXPECT_EQ(tabs, focus_after_tab);
  EXPECT_TRUE(items_shown);
  EXPECT_FALSE(overview_shown);
}

}  // namespace
}  // namespace payments
