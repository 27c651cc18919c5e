/*
 * Drives the collective-order view the way its window would be driven, by commands, a list
 * notification and mouse clicks, and checks the rows shown, the boxes told and the files left in
 * the user folder. The dialogs opened on the way run modally, so their answers are set up as
 * OnShown objects before the command that opens them and must stay alive until it returns. Orders
 * come either from an imported file or from records the test stores itself, with Append for the
 * record and SaveItems for its items. Results are then read back through a new CSammelZahlung, so
 * that the stored state is checked and not only the view.
 */
#include "payments/sammel_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <filesystem>

#include "app/test_user_folder.h"
#include "boxes/file_dialogs.h"
#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "payments/sammel_edit_dlg.h"
#include "online/hbci_dlg.h"
#include "payments/payments_test_support.h"
#include "wnd/idle.h"
#include "wnd/qt_test_app.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "text/lang_string.h"

namespace payments {
namespace {

using banking::PaymentKind;
using payments_test::Boxes;
using payments_test::OnShown;
using payments_test::Type;

// Builds a path below the test data folder without checking that the file exists; the test of
// rejected files relies on this for its missing file.
std::string DtaFile(const char* name) {
  return (testsupport::TestDataDir() / "dtaus/tests/DTATest" / name).string();
}

// Open hands out the view but keeps its host widget here. A further Open replaces the host and so
// destroys the previous one; a view from an earlier call should be gone by then, as in the loop
// over window sizes, where each pass ends with its view.
class CollectiveViewTest : public payments_test::PaymentsTest {
 protected:
  // The one account gives the editor's combo box an entry at index 1, behind the prompt at index
  // 0. Its number is kept so that a stored order can be checked against it.
  void SetUp() override { giro_ = AddAccount("Giro", "4711", "12030000"); }
  // Takes the runner away again, so that a path chosen in one test does not answer a file dialog
  // in the next.
  void TearDown() override { boxes::SetFileDialogRunnerForTest(nullptr); }
  std::unique_ptr<CSammelDlg> Open(PaymentKind kind, QSize size = QSize(900, 620)) {
    host_ = std::make_unique<QWidget>();
    host_->resize(size);
    auto view = std::make_unique<CSammelDlg>(kind);
    EXPECT_TRUE(view->CreateView(view->TemplateId, view->MenuId, host_.get()));
    view->widget()->resize(size);
    host_->show();
    return view;
  }
  static lists::CNewListCtrl2* ListOf(CSammelDlg& v) { return v.GetListCtrl(IDC_LIST); }
  // Takes the text of every column the list has at the moment, so comparing it with a fixed vector
  // also checks the number of columns of the current tab.
  static std::vector<std::string> Row(CSammelDlg& v, int row) {
    std::vector<std::string> out;
    lists::CNewListCtrl2* list = ListOf(v);
    for (int c = 0; c < list->model().ColumnCount(); ++c) out.push_back(list->GetCellText(row, c));
    return out;
  }
  // Goes through the window's message dispatch instead of calling a handler directly. The command
  // id is in the low word and the notification code 0 in the high word, as for a menu command.
  static void Command(CSammelDlg& v, int id) {
    wnd::SendMessage(v.widget(), wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(id), 0));
  }
  // The path is captured by value because the runner is called later, when the import command
  // opens its dialog. Returning true stands for a user who confirmed the choice.
  static void Choose(const std::string& path) {
    boxes::SetFileDialogRunnerForTest([path](const boxes::FileDialogRequest&, std::string* chosen) {
      *chosen = path;
      return true;
    });
  }
  // The editor shown by an import: its rows, then an own account and OK (or Cancel).
  int editor_rows_ = -1;
  // The caller has to hold the returned object while the command runs. The row count is taken
  // before the click because the dialog is closed afterwards; editor_rows_ stays -1 if no editor
  // came up, which tells that case from an empty list.
  std::unique_ptr<OnShown<CSammelEditDlg>> AnswerEditor(bool ok) {
    return std::make_unique<OnShown<CSammelEditDlg>>(IDD_SAMMEL_EDIT, [this, ok](CSammelEditDlg& dlg) {
      editor_rows_ = dlg.GetListCtrl(IDC_LIST)->GetItemCount();
      qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_ACCOUNT_COMBO))->setCurrentIndex(1);
      payments_test::Click(dlg, ok ? wnd::IDOK : wnd::IDCANCEL);
    });
  }
  // A missing file counts as 0 bytes, just like an empty one. Tests that need the file to be
  // absent ask for its existence separately.
  uintmax_t Size(const char* name) {
    const std::string path = user_.UserFile(name);
    return std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
  }
  std::unique_ptr<QWidget> host_;
  int32_t giro_ = 0;
};

// A transfer file fits the transfers view, so the import has to finish without a box and the new
// order has to show up in the list at once, with its account, its two items and their sum.
TEST_F(CollectiveViewTest, ImportOfATransferFileAddsOneOrderWithItsItemFile) {
  SKIP_WITHOUT_TESTDATA();
  auto view = Open(PaymentKind::kTransfer);
  Choose(DtaFile("testParserTimestamp_teststring1.dta"));
  auto editor = AnswerEditor(true);
  Boxes boxes;
  Command(*view, ID_DTA_DATEI_IMPORTIEREN);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(2, editor_rows_);
  ASSERT_EQ(1, ListOf(*view)->GetItemCount());
  EXPECT_EQ((std::vector<std::string>{"DTA-Datei 15.12.2026 12:00 Uhr", "Giro 4711", "2", "1556.46 EUR"}),
            Row(*view, 0));
  // With a single order the footer's sum has to equal that order's amount; column 3 holds the
  // amounts on this tab.
  EXPECT_EQ("1556.46 EUR", ListOf(*view)->Footer->GetColumnText(3));
  EXPECT_EQ("Gesamt", ListOf(*view)->Footer->GetColumnText(0));
  EXPECT_GT(Size("sammel.dat"), 0u);
  // The first order stored gets Nummer 1, and its items lie in the file that carries this number.
  EXPECT_GT(Size("sz000001.dat"), 0u);
  QImage image(view->widget()->size(), QImage::Format_ARGB32);
  view->widget()->render(&image);
  EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath("collective_open"))));
}

// The kind of an order follows the file and not the view it was imported from. The list of
// transfers therefore stays empty, one box tells of the new order, and the record has to be looked
// up by its number to show that it was stored as a direct debit.
TEST_F(CollectiveViewTest, DirectDebitFileInTheTransfersViewIsStoredAndAnnounced) {
  SKIP_WITHOUT_TESTDATA();
  auto view = Open(PaymentKind::kTransfer);
  Choose(DtaFile("testParserBasicDebit_teststring1.dta"));
  auto editor = AnswerEditor(true);
  Boxes boxes;
  Command(*view, ID_DTA_DATEI_IMPORTIEREN);
  EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_NEUER_SAMMELAUFTRAG)}, boxes.texts);
  EXPECT_EQ(0, ListOf(*view)->GetItemCount());
  banking::CSammelZahlung order;
  ASSERT_TRUE(order.FindByNummer(1));
  EXPECT_EQ(PaymentKind::kDirectDebit, order.GetKind());
  EXPECT_EQ(2, order.GetCount());
}

// The two rows seen in the editor prove that the file was read and the cancel came after that.
// Neither the record nor the item file may exist then, since storing waits for the editor's OK.
TEST_F(CollectiveViewTest, CancelInTheEditorWritesNothing) {
  SKIP_WITHOUT_TESTDATA();
  auto view = Open(PaymentKind::kTransfer);
  Choose(DtaFile("testParserTimestamp_teststring1.dta"));
  auto editor = AnswerEditor(false);
  Command(*view, ID_DTA_DATEI_IMPORTIEREN);
  EXPECT_EQ(2, editor_rows_);
  EXPECT_EQ(0u, Size("sammel.dat"));
  EXPECT_FALSE(std::filesystem::exists(user_.UserFile("sz000001.dat")));
  EXPECT_EQ(0, ListOf(*view)->GetItemCount());
}

// The only own account is synchronised and its bank takes no collective
// orders for it: the editor of an imported file says so as it opens, and OK
// (by key, then by mouse) says it again instead of asking to choose from an
// empty list; the imported items stay in the editor until the user leaves
// it, and leaving stores nothing.
TEST_F(CollectiveViewTest, WithoutAnAccountThatMayPayAnImportSaysWhyAndKeepsItsItems) {
  SKIP_WITHOUT_TESTDATA();
  banking::CBankKonto giro;
  ASSERT_TRUE(giro.FindByNummer(giro_));
  // Marks the account as synchronised and gives it some jobs, but not the one for collective
  // transfers. The editor fills its combo box by that job, so this account is not offered.
  for (int job : {banking::kJobSynchronised, banking::kJobBalance, banking::kJobStatements, banking::kJobTransfer})
    giro.SetJobFlag(job, 1);
  ASSERT_TRUE(giro.Write());
  auto view = Open(PaymentKind::kTransfer);
  Choose(DtaFile("testParserTimestamp_teststring1.dta"));
  Boxes boxes;
  // Records the number of boxes told so far after the opening, after the Return key and after the
  // mouse click. The expected 1, 2, 3 shows that each of these steps added exactly one box, which
  // the final total alone would not prove.
  std::vector<size_t> boxes_seen;
  std::vector<int> rows;
  int choices = -1;
  bool open_after_ok = false;
  OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    boxes_seen.push_back(boxes.texts.size());
    rows.push_back(dlg.GetListCtrl(IDC_LIST)->GetItemCount());
    choices = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_ACCOUNT_COMBO))->count();
    // Return is pressed in the name field, so the key has to reach the default button from an edit
    // control and not only from the button itself.
    QTest::keyClick(dlg.GetDlgItem(IDC_NAME_EDIT), Qt::Key_Return);
    boxes_seen.push_back(boxes.texts.size());
    QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
    boxes_seen.push_back(boxes.texts.size());
    rows.push_back(dlg.GetListCtrl(IDC_LIST)->GetItemCount());
    open_after_ok = dlg.widget()->isVisible();
    QImage picture(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&picture);
    EXPECT_TRUE(picture.save(QString::fromStdString(testsupport::RenderPath("collective_no_account"))));
    EXPECT_GT(payments_test::InkOf(picture, dlg, IDC_LIST), 200);  // the two items' rows
    // Escape ends the modal dialog. OK has left it open both times, so without this key the import
    // command below would not return.
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  Command(*view, ID_DTA_DATEI_IMPORTIEREN);
  EXPECT_EQ((std::vector<size_t>{1, 2, 3}), boxes_seen);
  ASSERT_EQ(3u, boxes.texts.size());
  // The literal is split after the two bytes of the umlaut because a hex escape takes in all hex
  // digits that follow it; the b and e of the next part would otherwise be read as part of the
  // escape.
  for (const std::string& text : boxes.texts) EXPECT_TRUE(payments_test::SaysNoAccountFor(text, "Sammel\xC3\xBC" "berweisungen")) << text;
  EXPECT_EQ(1, choices);  // "Eigenes Konto wählen..." alone
  EXPECT_EQ((std::vector<int>{2, 2}), rows);
  EXPECT_TRUE(open_after_ok);
  EXPECT_EQ(0u, Size("sammel.dat"));
  EXPECT_EQ(0, ListOf(*view)->GetItemCount());
}

// Covers wrong check sums and counts, malformed records and a missing file, which all end in the
// same message. No answer for an editor is set up, since the import has to stop before one opens.
TEST_F(CollectiveViewTest, RejectedFilesAreNamedAndNothingIsStored) {
  SKIP_WITHOUT_TESTDATA();
  auto view = Open(PaymentKind::kTransfer);
  for (const char* name :
       {"testParserWrongCheckAmounts_teststring1.dta", "testParserWrongCheckCount_teststring1.dta",
        "testParserInvalidRecordLengthC_teststring1.dta", "testParserInvalidCreditTransactions_teststring1.dta",
        "no_such_file.dta"}) {
    SCOPED_TRACE(name);
    Choose(DtaFile(name));
    // New in each pass, so the comparison demands exactly one box for each file and not a growing
    // collection.
    Boxes boxes;
    Command(*view, ID_DTA_DATEI_IMPORTIEREN);
    EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_DTA_DATEI_NICHT_IMPORTIERBAR)}, boxes.texts);
  }
  EXPECT_EQ(0u, Size("sammel.dat"));
}

TEST_F(CollectiveViewTest, AnItemFileThatCannotBeWrittenLeavesNoOrder) {
  SKIP_WITHOUT_TESTDATA();
  // A directory with an entry in it takes the name of the item file. It cannot be opened for
  // writing, even by root, whom file permissions would not stop, and a plain remove cannot clear
  // it away because it is not empty.
  std::filesystem::create_directories(user_.UserFile("sz000001.dat") + "/blocked");
  auto view = Open(PaymentKind::kTransfer);
  Choose(DtaFile("testParserTimestamp_teststring1.dta"));
  auto editor = AnswerEditor(true);
  boxes_test::StoreMessagesAsBoxes store_boxes;
  Boxes boxes;
  Command(*view, ID_DTA_DATEI_IMPORTIEREN);
  EXPECT_EQ(std::vector<std::string>{boxes_test::FileErrorBoxText(user_.UserFile("sz000001.dat"), platform::kFileAccessDenied)},
            boxes.texts);
  EXPECT_EQ(0, ListOf(*view)->GetItemCount());
  // Walks the records in use instead of looking at the size of sammel.dat, because what counts is
  // that no order is left, whether or not the file itself has been created.
  banking::CSammelZahlung order;
  int used = 0;
  while (order.Iterate()) ++used;
  EXPECT_EQ(0, used);
}

// Stores LEER without items and VOLL with one item of 1.00 EUR, both open. Executing needs exactly
// one selected row; whether the order has items is checked only when the command runs, so LEER
// enables the command and is then refused with a box.
TEST_F(CollectiveViewTest, ExecuteOnlyForOneOpenOrderAndEmptyOrdersRefused) {
  for (int count : {0, 1}) {
    banking::CSammelZahlung order;
    order.SetTyp(0);
    order.SetName(count ? "VOLL" : "LEER");
    for (int i = 0; i < count; ++i) {
      banking::CZahlung item;
      item.SetAmount(100);
      ASSERT_TRUE(order.AddItem(item));
    }
    ASSERT_TRUE(order.Append());
    ASSERT_TRUE(order.SaveItems());
  }
  auto view = Open(PaymentKind::kTransfer);
  lists::CNewListCtrl2* list = ListOf(*view);
  ASSERT_EQ(2, list->GetItemCount());
  // Asks the view's update handler directly with a fresh CmdUI, so the answer reflects the
  // selection at this moment and does not wait for an idle update of the buttons.
  auto enabled = [&] {
    wnd::CmdUI ui(ID_AUSFUEHREN);
    view->OnUpdateCommand(ui);
    return ui.enabled();
  };
  EXPECT_FALSE(enabled());  // no row
  list->SetRowSelected(0, true);
  EXPECT_TRUE(enabled());
  list->SetRowSelected(1, true);
  EXPECT_FALSE(enabled());  // two rows
  // The order of the two rows is not taken for granted; the empty one is found by its name.
  list->SelectOnly(list->GetCellText(0, 0) == "LEER" ? 0 : 1);
  {
    Boxes boxes;
    Command(*view, ID_AUSFUEHREN);
    EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_LEERER_SAMMELAUFTRAG_DER)}, boxes.texts);
  }
  // Both orders are open, so the executed tab has no rows, and with nothing selected the command
  // is disabled again. The title of the first column shows that the tab brought its own columns.
  Command(*view, ID_AUSGEFUEHRTE);
  EXPECT_EQ(PaymentTab::kExecuted, view->current_tab());
  EXPECT_EQ("Datum", list->GetColumnTitle(0));
  EXPECT_EQ(0, list->GetItemCount());
  EXPECT_FALSE(enabled());
}

// More orders than the list shows, at the sizes people use: the open ones
// are reached by End, the wheel and the scroll bar, and the one executed
// order stands at the top, however far the open ones were scrolled.
TEST_F(CollectiveViewTest, EveryTabsOrdersAreReachedAndAShortTabShowsItsOrders) {
  // Stores 41 orders: numbers 0 to 39 are open and 40 is the executed one. The amounts run from
  // 1.00 to 1.40 EUR, so no two orders share one.
  for (int i = 0; i <= 40; ++i) {
    banking::CSammelZahlung order;
    order.SetTyp(0);
    order.SetName("AUFTRAG " + std::to_string(i));
    order.SetStatus(i == 40 ? banking::CSammelZahlung::kExecuted : banking::CSammelZahlung::kOpen);
    banking::CZahlung item;
    item.SetAmount(100 + i);
    ASSERT_TRUE(order.AddItem(item));
    ASSERT_TRUE(order.Append());
    ASSERT_TRUE(order.SaveItems());
  }
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = "collective_scroll_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    auto view = Open(PaymentKind::kTransfer, size);
    // The scroll helpers need the derived list class. If the view ever creates another kind of
    // list, the cast gives null and the test stops here instead of using it.
    auto* list = dynamic_cast<lists::CNewListCtrl3*>(ListOf(*view));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(40, list->GetItemCount());
    lists_test::ExpectTheLastRowReached(*list, host_.get(), list->HighlightBkColor, at + "_open");
    Command(*view, ID_AUSGEFUEHRTE);
    ASSERT_EQ(1, list->GetItemCount());
    lists_test::ExpectAllRowsShown(*list, host_.get(), list->HighlightBkColor, at + "_executed");
    // Going back from the tab with one row to the one with 40 checks that the list can be scrolled
    // to its end again after a short tab.
    Command(*view, ID_OFFENE);
    ASSERT_EQ(40, list->GetItemCount());
    lists_test::ExpectTheLastRowReached(*list, host_.get(), list->HighlightBkColor, at + "_open_again");
  }
}

TEST_F(CollectiveViewTest, DoubleClickEditsAnOpenOrderAndShowsAnExecutedOne) {
  // The open order is stored first and so gets Nummer 1, by which it is looked up after the edit.
  // Each tab then shows exactly one of the two orders, so row 0 is the right one on both.
  for (int status : {banking::CSammelZahlung::kOpen, banking::CSammelZahlung::kExecuted}) {
    banking::CSammelZahlung order;
    order.SetTyp(0);
    order.SetName(status ? "ALT" : "NEU");
    order.SetStatus(status);
    banking::CZahlung item;
    item.SetAmount(500);
    ASSERT_TRUE(order.AddItem(item));
    ASSERT_TRUE(order.Append());
    ASSERT_TRUE(order.SaveItems());
  }
  auto view = Open(PaymentKind::kTransfer);
  ListOf(*view)->SelectOnly(0);
  OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    Type(dlg, IDC_NAME_EDIT, "UMBENANNT");
    qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_ACCOUNT_COMBO))->setCurrentIndex(1);
    payments_test::Click(dlg, wnd::IDOK);
  });
  // Builds the notification by hand as the list would send it. SendMessage returns only after the
  // handler has run, so the local header may be passed by pointer; the wait afterwards lets queued
  // events run before the row is read.
  wnd::NmHdr hdr{ListOf(*view)->widget(), IDC_LIST, lists::NM_DBLCLK};
  wnd::SendMessage(view->widget(), wnd::WM_NOTIFY, IDC_LIST, reinterpret_cast<intptr_t>(&hdr));
  QTest::qWait(50);
  EXPECT_EQ((std::vector<std::string>{"UMBENANNT", "Giro 4711", "1", "5.00 EUR"}), Row(*view, 0));
  banking::CSammelZahlung stored;
  ASSERT_TRUE(stored.FindByNummer(1));
  EXPECT_EQ("UMBENANNT", stored.GetName());
  EXPECT_EQ(giro_, stored.GetAccountId());

  Command(*view, ID_AUSGEFUEHRTE);
  ASSERT_EQ(1, ListOf(*view)->GetItemCount());
  ListOf(*view)->SelectOnly(0);
  int details = 0;
  // The same command that edits an open order has to show an executed one in the details dialog,
  // and without a way to change it.
  OnShown<CSammelDetailsDlg> shown(IDD_SAMMEL_DETAILS, [&](CSammelDetailsDlg& dlg) {
    ++details;
    EXPECT_TRUE(dlg.ReadOnly);
    payments_test::Click(dlg, wnd::IDOK);
  });
  Command(*view, ID_AENDERN);
  EXPECT_EQ(1, details);
}

// "Ändern" on an open order whose item file cannot be used, as the ordinary
// user meets it (root reads and writes every file, so each case runs as that
// user): a file that cannot be read, or that is missing while the
// order counts items, is named in the file-error box and no editor opens; a
// read-only one opens, and OK names it as its save fails and leaves the order
// as stored. A missing file of an order that counts no items is an order
// without items. Where a box is told, the files keep their bytes.
TEST_F(CollectiveViewTest, AnItemFileThatCannotBeUsedIsNamedAndTheOrderKeptAsStored) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    int items;            // of the order as stored
    bool file;            // whether its item file is there
    fs::perms mode;       // of the item file
    int cause;            // of the box; kFileNone: no box
    bool editor;          // whether the editor opens
  };
  const Case cases[] = {
      {"unreadable", 1, true, fs::perms::owner_write, platform::kFileAccessDenied, false},
      {"read-only", 1, true, fs::perms::owner_read, platform::kFileAccessDenied, true},
      {"missing, one item counted", 1, false, fs::perms::none, platform::kFileNotFound, false},
      {"missing, no item counted", 0, false, fs::perms::none, platform::kFileNone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works in a folder of its own, which is why the account is added again and the
    // order is Nummer 1 every time.
    app::TestUserFolder user(testsupport::OrdinaryUserTempFolder());
    AddAccount("Giro", "4711", "12030000");
    banking::CSammelZahlung order;
    order.SetTyp(0);
    order.SetName("NEU");
    for (int i = 0; i < c.items; ++i) {
      banking::CZahlung item;
      item.SetAmount(500);
      ASSERT_TRUE(order.AddItem(item));
    }
    // Append stores the record with its item count, while the item file is written only by
    // SaveItems. Leaving the second step out gives an order that counts one item but has no file.
    ASSERT_TRUE(order.Append());
    const std::string items = user.UserFile("sz000001.dat");
    if (c.file) {
      ASSERT_TRUE(order.SaveItems());
    }
    ASSERT_TRUE(testsupport::HandToOrdinaryUser(user.Root()));
    // The mode is set after the handover, so that the owner bits apply to the ordinary user who
    // then runs the view.
    if (c.file) fs::permissions(items, c.mode);
    const std::string orders_before = banking::TestUserFolder::ReadPath(user.UserFile("sammel.dat"));
    const std::string items_before = banking::TestUserFolder::ReadPath(items);
    // Collects what went wrong as text, one line for each failed check, and returns it; the
    // comparison with an empty string outside then reports everything at once.
    const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
      auto view = Open(PaymentKind::kTransfer);
      ListOf(*view)->SelectOnly(0);
      int editors = 0, rows = -1;
      OnShown<CSammelEditDlg> editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
        ++editors;
        rows = dlg.GetListCtrl(IDC_LIST)->GetItemCount();
        Type(dlg, IDC_NAME_EDIT, "UMBENANNT");
        qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_ACCOUNT_COMBO))->setCurrentIndex(1);
        payments_test::Click(dlg, wnd::IDOK);
      });
      boxes_test::StoreMessagesAsBoxes store_boxes;
      Boxes boxes;
      Command(*view, ID_AENDERN);
      std::string found;
      const std::vector<std::string> told =
          c.cause == platform::kFileNone ? std::vector<std::string>{}
                                         : std::vector<std::string>{boxes_test::FileErrorBoxText(items, c.cause)};
      if (boxes.texts != told) found += "the boxes\n";
      // If the editor should open, it has to open exactly once and list as many rows as the order
      // has items; otherwise it must not open at all.
      if (editors != (c.editor ? 1 : 0) || (c.editor && rows != c.items)) found += "the editor\n";
      const std::string name = Row(*view, 0).at(0);
      if (name != (c.cause == platform::kFileNone ? "UMBENANNT" : "NEU")) found += "the row shows " + name + "\n";
      return found;
    });
    EXPECT_EQ("", faults);
    // Gives the owner read and write access back, since the bytes of the item file are compared
    // below.
    if (c.file) fs::permissions(items, fs::perms::owner_read | fs::perms::owner_write);
    banking::CSammelZahlung stored;
    ASSERT_TRUE(stored.FindByNummer(1));
    if (c.cause != platform::kFileNone) {
      EXPECT_EQ(orders_before, banking::TestUserFolder::ReadPath(user.UserFile("sammel.dat")));
      EXPECT_EQ(items_before, banking::TestUserFolder::ReadPath(items));
      EXPECT_EQ(c.file, fs::exists(items));
    } else {
      EXPECT_EQ("UMBENANNT", stored.GetName());
      // Saving an order without items leaves an item file of zero bytes. This also checks that the
      // file was created, since file_size throws for a missing one.
      EXPECT_EQ(0u, fs::file_size(items));
    }
  }
}

TEST_F(CollectiveViewTest, FailedExecutionIsToldAndLeavesTheOrderOpenAndUnchanged) {
  banking::CSammelZahlung order;
  order.SetTyp(0);
  order.SetName("AUFTRAG");
  order.SetAccountId(giro_);
  // The two amounts, 1000.00 and 556.46 EUR, give the total of 155646 cents expected at the end.
  for (int32_t cents : {100000, 55646}) {
    banking::CZahlung item;
    item.SetAmount(cents);
    ASSERT_TRUE(order.AddItem(item));
  }
  ASSERT_TRUE(order.Append());
  ASSERT_TRUE(order.SaveItems());
  const uintmax_t before = Size("sammel.dat");
  auto view = Open(PaymentKind::kTransfer);
  ListOf(*view)->SelectOnly(0);
  const std::vector<std::string> row = Row(*view, 0);
  int confirmations = 0, jobs = 0;
  // The TAN has six characters because the dialog's OK refuses any other length and would stay
  // open.
  OnShown<CSammelDetailsDlg> confirm(IDD_SAMMEL_DETAILS, [&](CSammelDetailsDlg& dlg) {
    ++confirmations;
    Type(dlg, IDC_SAMMEL_DETAILS_TAN_EDIT, "123456");
    payments_test::Click(dlg, wnd::IDOK);
  });
  OnShown<online::CHbciDlg> job(IDD_HBCI, [&](online::CHbciDlg&) { ++jobs; });  // it closes itself
  Boxes boxes;
  QWidget* button = view->GetDlgItem(IDC_EXECUTE_CMD);
  ASSERT_NE(nullptr, button);
  // Sets the button's state from the view's update handler. The click is a real mouse event, which
  // a disabled button would ignore.
  wnd::UpdateDialogControls(view->widget(), view.get(), false);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(1, confirmations);
  EXPECT_EQ(1, jobs);
  EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_SAMMEL_NOT_EXECUTED_TEXT)}, boxes.texts);
  EXPECT_NE(std::string::npos, text::LangText(IDS_SAMMEL_NOT_EXECUTED_TEXT).find("offener Sammelauftrag"));
  ASSERT_EQ(1, ListOf(*view)->GetItemCount());
  EXPECT_EQ(row, Row(*view, 0));
  EXPECT_EQ(before, Size("sammel.dat"));
  banking::CSammelZahlung stored;
  ASSERT_TRUE(stored.FindByNummer(order.GetNummer()));
  // The items lie in a file of their own, so finding the record does not bring them in; they are
  // loaded here to check that they survived too.
  ASSERT_TRUE(stored.LoadItems());
  EXPECT_EQ(banking::CSammelZahlung::kOpen, stored.GetStatus());
  EXPECT_EQ("AUFTRAG", stored.GetName());
  EXPECT_EQ(2, stored.GetCount());
  EXPECT_EQ(155646, stored.GetTotal());
  // The confirmation puts the typed TAN into the order in memory before the job runs. After a
  // failure it must not turn up in the stored record.
  EXPECT_EQ("", stored.GetTan());
}

}  // namespace
}  // namespace payments
