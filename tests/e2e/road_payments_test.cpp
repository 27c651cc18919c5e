// Steps 8 and 9 of the road: a transfer from the unsynchronised account that
// the bank never sees, and a collective order imported from a DTAUS file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "banking/bank_konto.h"
#include "banking/dtaus_datei.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "dialog/new_dialog.h"
#include "frame/main_child_frame.h"
#include "lists/column_wnd.h"
#include "lists/new_list_ctrl2.h"
#include "online/hbci_dlg.h"
#include "payments/payment_check.h"
#include "payments/sammel_dlg.h"
#include "payments/sammel_edit_dlg.h"
#include "payments/ueberweisung_dlg.h"
#include "payments/ueberweisung_edit_dlg.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Neither step creates this account: it has to be stored already, and NummerOfAccount looks up its
// internal number when the results are checked. On screen it reads "Neues Konto 1122334455".
constexpr char kOwnAccount[] = "1122334455";

// Gives null while a view of another class is in front, so it serves as a wait condition after a
// click in the side bar. It needs a main frame with a child frame and does not test for them.
template <typename View>
View* ShownView(const program::CpennaroApp& pennaro) {
  return dynamic_cast<View*>(pennaro.main_frame()->child_frame()->view());
}

// The user picks the combo's row that names the account with the arrow keys
// (a closed combo box changes its choice on Up and Down); false when no row
// names it.
bool ChooseComboRow(QWidget* widget, const std::string& part) {
  auto* combo = qobject_cast<QComboBox*>(widget);
  if (!combo) return false;
  // A partial match lets the bare account number find the row "Neues Konto 1122334455". findText
  // gives -1 when no row holds the text.
  const int wanted = combo->findText(QString::fromStdString(part), Qt::MatchContains);
  if (wanted < 0) return false;
  while (combo->currentIndex() != wanted) {
    const int before = combo->currentIndex();
    PressKey(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    // A key press that leaves the choice where it was would otherwise keep the loop running for
    // ever.
    if (combo->currentIndex() == before) return false;
  }
  return true;
}

// A null widget or one that is not a combo box gives an empty list, so the mistake shows up in the
// comparison of the rows and not as a crash.
std::vector<std::string> ComboRows(QWidget* widget) {
  std::vector<std::string> rows;
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    for (int i = 0; i < combo->count(); ++i) rows.push_back(combo->itemText(i).toStdString());
  }
  return rows;
}

// Collects the first cells of a row as plain strings, so that a whole row is compared at once and
// a failure prints all of it. The callers check the item count before they read a row.
std::vector<std::string> Row(const lists::CNewListCtrl2& list, int row, int columns) {
  std::vector<std::string> cells;
  for (int c = 0; c < columns; ++c) cells.push_back(wnd::ToQString(list.GetCellText(row, c)).toStdString());
  return cells;
}

// The walk runs to its end: one left open would be continued by the next call.
int32_t NummerOfAccount(const std::string& account_number) {
  // Stays -1 when no account has the number. The test for a negative value below keeps the first
  // match even though the walk goes on.
  int32_t nummer = -1;
  for (banking::CBankKonto walk; walk.Iterate();) {
    if (nummer < 0 && walk.GetAccountNumber() == account_number) nummer = walk.GetNummer();
  }
  return nummer;
}

// The online-job dialog ends itself as soon as its job failed, before a
// modal answer could look at it: it is counted and pictured as it shows.
class JobDialogWatch : public QObject {
 public:
  // A filter on the application object sees the events of all its widgets, including dialogs that
  // are created later. The application object has to exist before the watch is made and has to
  // outlive it.
  explicit JobDialogWatch(std::string step) : step_(std::move(step)) { qApp->installEventFilter(this); }
  ~JobDialogWatch() override { qApp->removeEventFilter(this); }
  int shown() const { return shown_; }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    // Child controls get Show events of their own, so only top-level widgets are looked up. The
    // cast gives null for windows that are no dialogs.
    auto* dialog = widget->isWindow() ? dynamic_cast<wnd::Dialog*>(wnd::WindowFromWidget(widget)) : nullptr;
    if (dialog && dialog->template_id() == IDD_HBCI) {
      // Counts Show events, not dialogs: one that is hidden and shown again would count twice, and
      // Transfer expects exactly one.
      ++shown_;
      EXPECT_TRUE(Shot(widget, step_, "job_dialog"));
    }
    // Returning false passes the event on, so the dialog behaves as if nobody were watching.
    return false;
  }

 private:
  std::string step_;
  int shown_ = 0;
};

// Step 8: a new transfer from the unsynchronised account, sent at once. The
// client has no payment job, so the job dialog ends as failed without going
// online, the user is told, and the transfer stays as an open payment.
void Transfer() {
  RoadBank road_bank;  // every host leads here: a connection would show
  ASSERT_TRUE(road_bank.started());
  JobDialogWatch job_dialog("8");
  ModalAnswers answers;
  // Filled while the editor is open and compared after the run, when the dialog is long gone.
  std::vector<std::string> offered;
  answers.Expect(IDD_UEBERWEISUNG_EDIT, [&](wnd::Dialog& dlg) {
    EXPECT_TRUE(Shot(dlg.widget(), "8", "new_transfer"));
    offered = ComboRows(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX));
    EXPECT_TRUE(ChooseComboRow(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX), kOwnAccount));
    TypeInto(dlg.GetDlgItem(IDC_NAME_DES_EMPFAENGERS_EDIT), "VERMIETER GMBH");
    TypeInto(dlg.GetDlgItem(IDC_KONTONUMMER_EDIT), "9876543210");
    TypeInto(dlg.GetDlgItem(IDC_BANKLEITZAHL_EDIT), "10010010");
    TypeInto(dlg.GetDlgItem(IDC_BETRAG_EDIT), "750,00");
    TypeInto(dlg.GetDlgItem(IDC_VERWENDUNGSZWECK_EDIT), "MIETE JANUAR");
    // The amount is read after another field has been clicked: by then the typed "750,00" has to
    // stand there in the program's own form, "750.00 EUR".
    Click(dlg.GetDlgItem(IDC_UEBERWEISUNG_EDIT_EDIT));
    EXPECT_EQ("750.00 EUR", wnd::GetWindowText(dlg.GetDlgItem(IDC_BETRAG_EDIT)));
    EXPECT_TRUE(Shot(dlg.widget(), "8", "new_transfer_filled"));
    Click(dlg.GetDlgItem(IDC_EXECUTE_BUTTON));
  });
  // Both dialogs have to be expected before the run starts, because the script itself only waits
  // for them and never touches them.
  ExpectBox(answers, IDS_NOT_EXECUTED_TEXT, wnd::IDOK, "8", "payment_not_executed");
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ClickSideBarEntry(pennaro, "Überweisungen"));
        ASSERT_TRUE(WaitUntil([&] { return ShownView<payments::CUeberweisungDlg>(pennaro) != nullptr; }));
        ASSERT_TRUE(SettleIdle());
        payments::CUeberweisungDlg* view = ShownView<payments::CUeberweisungDlg>(pennaro);
        lists::CNewListCtrl2* list = view->GetListCtrl(IDC_LIST);
        ASSERT_NE(nullptr, list);
        // The list starts empty, which makes the single row found further down the transfer
        // entered here.
        EXPECT_EQ(0, list->GetItemCount());
        EXPECT_TRUE(Shot(w, "8", "transfers"));

        ASSERT_TRUE(ChooseMenu(w, "Über&weisen", "&Neue Überweisung"));
        // Nothing pending means that the editor and the message box have both had their answer. An
        // answered dialog may still be closing, hence the second wait for the last modal window to
        // go.
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(SettleIdle());
        // The script never turns the tab, so the view has to stand on the open payments by itself.
        EXPECT_EQ(payments::PaymentTab::kOpen, view->current_tab());
        ASSERT_EQ(1, list->GetItemCount());
        EXPECT_EQ((std::vector<std::string>{"Neues Konto " + std::string(kOwnAccount), "VERMIETER GMBH",
                                            "MIETE JANUAR", "750.00 EUR"}),
                  Row(*list, 0, 4));
        ASSERT_NE(nullptr, list->Footer);
        // Column 3 of the footer stands under the amounts. With one payment in the list the total
        // equals its amount.
        EXPECT_EQ("Gesamt: 750.00 EUR", wnd::ToQString(list->Footer->GetColumnText(3)).toStdString());
        EXPECT_TRUE(Shot(w, "8", "transfers_open"));

        // The direct debits are the same view of the other kind: the transfer
        // is not among them.
        ASSERT_TRUE(ClickSideBarEntry(pennaro, "Lastschriften"));
        // Transfers and direct debits share one view class, so a pointer that is not null proves
        // nothing here. The kind tells when the change has happened.
        ASSERT_TRUE(WaitUntil([&] {
          auto* debits = ShownView<payments::CUeberweisungDlg>(pennaro);
          return debits && debits->kind() == banking::PaymentKind::kDirectDebit;
        }));
        ASSERT_TRUE(SettleIdle());
        // The view is fetched again after the change, since the earlier pointer stands for the
        // transfers view.
        payments::CUeberweisungDlg* debits = ShownView<payments::CUeberweisungDlg>(pennaro);
        EXPECT_EQ(0, debits->GetListCtrl(IDC_LIST)->GetItemCount());
        EXPECT_TRUE(Shot(w, "8", "direct_debits"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_EQ(1, job_dialog.shown());
  // Together with the one job dialog above, this shows that the job failed before any connection
  // was made.
  EXPECT_EQ(0, road_bank.bank().connections());
  // A synchronised account offers no payments: only the other one is there.
  EXPECT_EQ((std::vector<std::string>{"Eigenes Konto wählen...", "Neues Konto " + std::string(kOwnAccount)}), offered);

  std::vector<std::string> stored;
  // Reads the payments back from the store once the program has ended, so the check does not
  // depend on what a view held in memory.
  for (banking::CZahlung payment; payment.Iterate();) {
    const auto& to = payment.GetAccountRef();
    // The three leading numbers of the expected line "0 0 1" are the payment's type, its executed
    // flag and whether it belongs to the own account. Amounts are in cents, so 750,00 becomes
    // 75000.
    stored.push_back(std::to_string(payment.GetTyp()) + " " + std::to_string(payment.IsExecuted()) + " " +
                     std::to_string(payment.GetExtern() == NummerOfAccount(kOwnAccount)) + " " + to.GetInhaber() +
                     " " + to.GetKonto() + " " + to.GetBlz() + " " + std::to_string(payment.GetAmount()) + " " +
                     payment.GetPurpose1());
  }
  EXPECT_EQ(std::vector<std::string>{"0 0 1 VERMIETER GMBH 9876543210 10010010 75000 MIETE JANUAR"}, stored);
}

// Two transfers of 100.00 and 250.00 EUR from the unsynchronised account.
bool WriteRoadDtausFile(const fs::path& path) {
  banking::CDtausDatei file;
  file.SetTextKey("51");
  file.GetSender().SetBlz("10010010");
  file.GetSender().SetKonto(kOwnAccount);
  file.GetSender().SetInhaber("HAUSHALT MUSTER");
  // The amounts are in cents. 10000 and 25000 add up to 35000, which Dtaus expects as the order's
  // total and as "350.00 EUR" in the list, so the three places have to change together.
  const struct {
    const char* holder;
    const char* account;
    const char* bank_code;
    int32_t cents;
    const char* purpose;
  } kItems[] = {{"STADTWERKE", "1111111111", "12030000", 10000, "ABSCHLAG DEZEMBER"},
                {"VERSICHERUNG AG", "2222222222", "10010010", 25000, "BEITRAG 2027"}};
  for (const auto& entry : kItems) {
    banking::CDtausItem item;
    item.GetBankVerbindung().SetInhaber(entry.holder);
    item.GetBankVerbindung().SetKonto(entry.account);
    item.GetBankVerbindung().SetBlz(entry.bank_code);
    item.SetAmount(entry.cents);
    item.SetPurpose1(entry.purpose);
    // One refused item ends the function before the write, so a file with fewer items than
    // expected never reaches the disk.
    if (!file.AddItem(item)) return false;
  }
  return file.Write(path.string());
}

// Step 9: a DTAUS file imported as a collective transfer. A copy cut short
// is refused (IDS_DTA_DATEI_NICHT_IMPORTIERBAR) and leaves nothing; the whole
// file opens the order's editor, where the own account is chosen, and OK
// stores the order with its item file.
void Dtaus() {
  const fs::path whole = RoadDtausFile();
  const fs::path cut = whole.parent_path() / "sammel_road_cut.dta";
  ASSERT_TRUE(WriteRoadDtausFile(whole));
  {
    const std::string bytes = ReadFile(whole);
    // A file of 300 bytes or less would be copied whole by substr, and the copy could then be
    // imported like the original.
    ASSERT_GT(bytes.size(), 300u);
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before the program opens the copy. Binary mode keeps them unchanged.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 300);
  }
  // The order matters: the first import gets the cut copy and has to fail, the second gets the
  // whole file.
  std::vector<fs::path> offered_files = {cut, whole};
  int file_dialogs = 0;
  // Stands in for the program's file dialog. The runner holds references to locals of this
  // function, so it has to be taken out again before they go out of scope.
  boxes::SetFileDialogRunnerForTest([&](const boxes::FileDialogRequest& request, std::string* path) {
    EXPECT_FALSE(request.save);
    // A request beyond the two files is answered with false and no path, which also keeps the
    // index inside the list.
    if (size_t(file_dialogs) >= offered_files.size()) return false;
    *path = offered_files[size_t(file_dialogs++)].string();
    return true;
  });
  ModalAnswers answers;
  ExpectBox(answers, IDS_DTA_DATEI_NICHT_IMPORTIERBAR, wnd::IDOK, "9", "dta_not_importable");
  std::vector<std::string> items;
  std::vector<std::string> offered_accounts;
  answers.Expect(IDD_SAMMEL_EDIT, [&](wnd::Dialog& dlg) {
    EXPECT_TRUE(Shot(dlg.widget(), "9", "collective_editor"));
    // The cast is unchecked and holds as long as the dialog with this template derives from
    // CNewDialog.
    if (auto* list = static_cast<dialog::CNewDialog&>(dlg).GetListCtrl(IDC_LIST)) {
      // The first column names the recipients. They are compared after the run, in the order in
      // which the file holds them.
      for (int row = 0; row < list->GetItemCount(); ++row) items.push_back(Row(*list, row, 1)[0]);
    }
    offered_accounts = ComboRows(dlg.GetDlgItem(IDC_ACCOUNT_COMBO));
    EXPECT_TRUE(ChooseComboRow(dlg.GetDlgItem(IDC_ACCOUNT_COMBO), kOwnAccount));
    EXPECT_TRUE(Shot(dlg.widget(), "9", "collective_editor_account"));
    Click(dlg.GetDlgItem(wnd::IDOK));
  });
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ClickSideBarEntry(pennaro, "Sammelüberweisung"));
        ASSERT_TRUE(WaitUntil([&] { return ShownView<payments::CSammelDlg>(pennaro) != nullptr; }));
        ASSERT_TRUE(SettleIdle());
        payments::CSammelDlg* view = ShownView<payments::CSammelDlg>(pennaro);
        EXPECT_EQ(banking::PaymentKind::kTransfer, view->kind());
        lists::CNewListCtrl2* list = view->GetListCtrl(IDC_LIST);
        ASSERT_NE(nullptr, list);
        EXPECT_TRUE(Shot(w, "9", "collective_transfers"));

        ASSERT_TRUE(ChooseMenu(w, "&Sammelauftrag", "&DTA-Datei importieren"));
        // Waits for the message box alone: the editor's answer stays pending until the second
        // import, so waiting for nothing pending would run into the time limit here.
        ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_MESSAGE_BOX) == 1; }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        // A refused import may leave no row, no item file and no stored order. The same file path
        // has to exist at the end of the step, which shows that this check looks in the right
        // place.
        EXPECT_EQ(0, list->GetItemCount());
        EXPECT_FALSE(fs::exists("daten/000001/sz000001.dat"));
        EXPECT_FALSE(banking::CSammelZahlung().Iterate());

        ASSERT_TRUE(ChooseMenu(w, "&Sammelauftrag", "&DTA-Datei importieren"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(SettleIdle());
        ASSERT_EQ(1, list->GetItemCount());
        // The first cell holds a day and a time, so it can only match while the run's clock is
        // fixed. The others are the own account, the number of items and their sum, 100.00 +
        // 250.00 = 350.00.
        EXPECT_EQ((std::vector<std::string>{"DTA-Datei 15.12.2026 12:00 Uhr", "Neues Konto " + std::string(kOwnAccount),
                                            "2", "350.00 EUR"}),
                  Row(*list, 0, 4));
        EXPECT_TRUE(Shot(w, "9", "collective_transfers_open"));

        ASSERT_TRUE(ClickSideBarEntry(pennaro, "Sammellastschrift"));
        // As with the single payments, both kinds use the same view class and only the kind shows
        // that the other view has come up.
        ASSERT_TRUE(WaitUntil([&] {
          auto* debits = ShownView<payments::CSammelDlg>(pennaro);
          return debits && debits->kind() == banking::PaymentKind::kDirectDebit;
        }));
        ASSERT_TRUE(SettleIdle());
        payments::CSammelDlg* debits = ShownView<payments::CSammelDlg>(pennaro);
        EXPECT_EQ(0, debits->GetListCtrl(IDC_LIST)->GetItemCount());
        EXPECT_TRUE(Shot(w, "9", "collective_debits"));
      },
      kChildLimitSeconds);
  // A failed ASSERT in the script leaves only the script's lambda, so this line is still reached
  // and the runner does not outlive the locals it refers to.
  boxes::SetFileDialogRunnerForTest(nullptr);
  EXPECT_EQ(0, code);
  EXPECT_EQ(2, file_dialogs);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_EQ((std::vector<std::string>{"STADTWERKE", "VERSICHERUNG AG"}), items);
  EXPECT_EQ((std::vector<std::string>{"Eigenes Konto wählen...", "Neues Konto " + std::string(kOwnAccount)}),
            offered_accounts);
  EXPECT_TRUE(fs::exists("daten/000001/sammel.dat"));
  EXPECT_TRUE(fs::exists("daten/000001/sz000001.dat"));

  // The order as the next run reads it.
  banking::CSammelZahlung order;
  // The refused import has used up no number: the first order stored is number 1.
  ASSERT_TRUE(order.FindByNummer(1));
  EXPECT_EQ(banking::PaymentKind::kTransfer, order.GetKind());
  EXPECT_EQ(banking::CSammelZahlung::kOpen, order.GetStatus());
  EXPECT_EQ(NummerOfAccount(kOwnAccount), order.GetAccountId());
  EXPECT_EQ(2, order.GetCount());
  EXPECT_EQ(35000, order.GetTotal());
  // Finding the order does not bring its items along. They are loaded separately before NextItem
  // hands them out one by one and returns false after the last.
  ASSERT_TRUE(order.LoadItems());
  std::vector<std::string> stored;
  for (banking::CZahlung item; order.NextItem(item);) {
    // Line 1 of a DTAUS item keeps the blanks that fill its field.
    std::string purpose = item.GetPurpose1();
    EXPECT_EQ(27u, purpose.size()) << purpose;
    // "BEITRAG 2027" has 12 characters and 15 blanks after it, 27 in all. The last character that
    // is no blank is at index 11, so everything from index 12 on is cut.
    purpose.erase(purpose.find_last_not_of(' ') + 1);
    stored.push_back(item.GetAccountRef().GetInhaber() + " " + item.GetAccountRef().GetKonto() + " " +
                     item.GetAccountRef().GetBlz() + " " + std::to_string(item.GetAmount()) + " " + purpose);
  }
  EXPECT_EQ((std::vector<std::string>{"STADTWERKE 1111111111 12030000 10000 ABSCHLAG DEZEMBER",
                                      "VERSICHERUNG AG 2222222222 10010010 25000 BEITRAG 2027"}),
            stored);
}

// Runs during static initialisation and enters both steps under the names by which FindStep finds
// them. AddStep returns true, so the && goes on to the second call.
const bool kRegistered = AddStep("transfer", Transfer) && AddStep("dtaus", Dtaus);

}  // namespace
}  // namespace e2e
