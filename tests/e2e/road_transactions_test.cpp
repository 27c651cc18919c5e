// Steps 5 and 6 of the road: the transactions of the updated account, their
// period, a second update, and the salary filed under "Gehalt".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QToolButton>

#include <string>
#include <vector>

#include "accounts/home_dlg.h"
#include "app/umsatz.h"
#include "frame/ie4bar.h"
#include "frame/main_child_frame.h"
#include "lists/column_wnd.h"
#include "online/hbci_dlg.h"
#include "online/pin_dlg.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/zeitraum_dlg.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/list_clicks.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_statements.h"
#include "tests/e2e/road_support.h"
#include "transactions/umsatz_dlg.h"
#include "transactions/umsatz_edit_dlg.h"

namespace e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// EditSalary compares this with the editor's Group after the choice. The same 1 ends the salary's
// line in that step's check of the stored records, where it is written out as text, so the two
// change together.
constexpr int kSalaryGroup = 1;

// Null while another view is shown, which lets OpenTransactions poll it. The main frame and its
// child frame are used without a check, so the main window must be up.
transactions::CUmsatzDlg* TransactionsView(const program::CpennaroApp& pennaro) {
  return dynamic_cast<transactions::CUmsatzDlg*>(pennaro.main_frame()->child_frame()->view());
}

// A missing footer, or one of another type, gives a text that no expected line equals, so the
// comparison fails readably instead of using a null pointer.
std::string StatusLine(transactions::CUmsatzDlg& view) {
  auto* footer = dynamic_cast<lists::CColumnWnd*>(wnd::WindowFromWidget(view.GetDlgItem(IDC_FOOTER)));
  return footer ? footer->GetColumnText(0) : "no status line";
}

// The overview's row of the road's account, double clicked: its
// transactions view, once it shows.
transactions::CUmsatzDlg* OpenTransactions(program::CpennaroApp& pennaro) {
  accounts::CHomeDlg* overview = Overview(pennaro);
  if (!overview || !DoubleClickRow(overview->List, FindRow(overview->List, 1, "1234567890"))) return nullptr;
  // The view is looked up again once the program is idle, so the caller gets the one shown then
  // and not one seen during the wait.
  if (!WaitUntil([&] { return TransactionsView(pennaro) != nullptr; }) || !SettleIdle()) return nullptr;
  return TransactionsView(pennaro);
}

// Step 5: the three new transactions, bold, then the period 01.12. to 05.12.
// with two of them; back in the overview a second "&Alle aktualisieren"
// brings the same lines, which are all stored already.
void TransactionsAndPeriod() {
  RoadBank road_bank;
  ASSERT_TRUE(road_bank.started());
  // The date is where step 4 left the account: its record then reads "from 12.12.2026".
  PushStatementUpdate(road_bank, true, "20261212");
  ModalAnswers answers;
  answers.Expect(IDD_ZEITRAUM, [](wnd::Dialog& period) {
    TypeInto(period.GetDlgItem(IDC_FROM_EDIT), "01.12.2026");
    TypeInto(period.GetDlgItem(IDC_TO_EDIT), "05.12.2026");
    EXPECT_TRUE(Shot(period.widget(), "5", "period"));
    Click(period.GetDlgItem(wnd::IDOK));
  });
  // An ASSERT that fails in the script leaves only the lambda, so the checks after the run are
  // still made.
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        transactions::CUmsatzDlg* view = OpenTransactions(pennaro);
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(QStringLiteral("Pennaro - [Umsätze]"), w->windowTitle());
        // The basic settings' last 30 days.
        const std::string header = wnd::GetWindowText(view->GetDlgItem(IDC_UMSATZ_HEADER));
        // The road's day is 15.12.2026, and 30 days before it is 15.11.2026. main fixes the
        // child's clock, so the real date does not matter.
        EXPECT_NE(std::string::npos, header.find("15.11.2026 - 15.12.2026")) << header;
        lists::CNewListCtrl2& list = view->list();
        ASSERT_EQ(3, list.GetItemCount());
        // rfind with position 0 tests the start only: it gives 0 for a cell that begins with the
        // bold mark, else npos.
        for (int row = 0; row < 3; ++row) EXPECT_EQ(0u, list.GetCellText(row, 0).rfind("<b>", 0)) << row;
        // 2500.00 - 750.00 - 42.17 = 1707.83. The text is turned into UTF-8 before it is compared,
        // because of the umlaut.
        EXPECT_EQ("3 neue Umsätze (1707.83 EUR)", wnd::ToQString(StatusLine(*view)).toStdString());
        frame::CIE4Bar* tools = pennaro.main_frame()->child_frame()->tool_bar();
        ASSERT_NE(nullptr, tools);
        ASSERT_NE(nullptr, tools->ButtonOf(ID_ZEITRAUM_WAEHLEN));
        EXPECT_EQ(QStringLiteral("Zeitraum"), tools->ButtonOf(ID_ZEITRAUM_WAEHLEN)->text());
        EXPECT_TRUE(Shot(w, "5", "transactions"));

        ASSERT_TRUE(ChooseMenu(w, "&Umsatz", "&Zeitraum wählen"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(SettleIdle());
        // The salary of 01.12. and the rent of 03.12. lie in the period, the purchase of 12.12.
        // does not.
        EXPECT_EQ(2, list.GetItemCount());
        EXPECT_GE(FindRowInAnyColumn(list, "GEHALT DEZEMBER"), 0);
        EXPECT_GE(FindRowInAnyColumn(list, "MIETE DEZEMBER"), 0);
        EXPECT_EQ(-1, FindRowInAnyColumn(list, "EINKAUF"));
        EXPECT_TRUE(Shot(w, "5", "transactions_period"));

        ASSERT_TRUE(ChooseMenu(w, "&Pennaro", "&Kontenübersicht"));
        ASSERT_TRUE(WaitUntil([&] { return Overview(pennaro) != nullptr; }));
        // Expected only now: registered at the start, it would have kept pending() above 0 and the
        // wait for the period dialog would have failed.
        answers.Expect(IDD_PIN, ShotAndCancel("5", "pin_second_account"));
        ASSERT_TRUE(ChooseMenu(w, "&Konten", "&Alle aktualisieren"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        // An answer that is no longer pending does not mean that its dialog has closed, so the
        // step also waits until no modal window is left.
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(SettleIdle());
        // The balance of 270783 cents that step 4 left: the repeated lines are not added to it
        // again.
        EXPECT_EQ("<b><r>Summe:  2707.83 EUR", OverviewSumLine(*Overview(pennaro)));
        EXPECT_TRUE(Shot(w, "5", "overview_updated_again"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_TRUE(BankDone(road_bank));
  // Step 4 ended with the same comparison, so the second fetch has neither doubled a record nor
  // changed its group.
  EXPECT_EQ(FiledStatementLines(), StoredTransactions());
}

// Step 6: the salary's row double clicked; in its edit dialog the group
// "Gehalt" (a sub-group of "Einnahmen") is chosen. The row shows it and the
// record holds it.
void EditSalary() {
  ModalAnswers answers;
  answers.Expect(IDD_UMSATZ_EDIT, [&answers](wnd::Dialog& editor) {
    EXPECT_TRUE(Shot(editor.widget(), "6", "transaction"));
    // Registered from within the editor's handler, before the click below opens the chooser on top
    // of the editor.
    answers.Expect(IDD_GRUPPE_WAEHLEN, [](wnd::Dialog& chooser) {
      auto& choice = dynamic_cast<settings::CGruppeWaehlenDlg&>(chooser);
      ASSERT_TRUE(ClickRow(*choice.main_list(), FindRow(*choice.main_list(), 0, "Einnahmen")));
      // The sub-groups are waited for after the click on the main group. The double click then
      // both chooses and ends the dialog, so no OK follows.
      ASSERT_TRUE(WaitUntil([&] { return FindRow(*choice.sub_list(), 0, "Gehalt") >= 0; }));
      ASSERT_TRUE(DoubleClickRow(*choice.sub_list(), FindRow(*choice.sub_list(), 0, "Gehalt")));
    });
    Click(editor.GetDlgItem(IDC_CHOOSE_GROUP));
    // Counted by dialog ID, because the editor's own answer is still running here.
    ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_GRUPPE_WAEHLEN) == 1; }));
    EXPECT_EQ(kSalaryGroup, dynamic_cast<transactions::CUmsatzEditDlg&>(editor).Group);
    EXPECT_TRUE(Shot(editor.widget(), "6", "transaction_salary"));
    Click(editor.GetDlgItem(wnd::IDOK));
  });
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        transactions::CUmsatzDlg* view = OpenTransactions(pennaro);
        ASSERT_NE(nullptr, view);
        lists::CNewListCtrl2& list = view->list();
        ASSERT_TRUE(DoubleClickRow(list, FindRowInAnyColumn(list, "GEHALT DEZEMBER")));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(SettleIdle());
        const int salary = FindRowInAnyColumn(list, "GEHALT DEZEMBER");
        // Without this stop, two failed searches would both give -1 and the comparison below would
        // pass.
        ASSERT_GE(salary, 0);
        EXPECT_EQ(salary, FindRowInAnyColumn(list, "Gehalt"));
        EXPECT_TRUE(Shot(w, "6", "transactions_salary"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  // Amounts are in cents and the last number is the group. Only the salary's is set by this step;
  // the rent keeps its 4 and the purchase its -1.
  EXPECT_THAT(StoredTransactions(), ElementsAre("01.12.2026 250000 GUTSCHRIFT | GEHALT DEZEMBER | 1",
                                                "03.12.2026 -75000 LASTSCHRIFT | MIETE DEZEMBER | 4",
                                                "12.12.2026 -4217 LASTSCHRIFT | EINKAUF | -1"));
}

// Runs before main, which looks the step up by name. The names must be those the road passes to
// Run, else the child ends with exit code 2. AddStep returns true, so && reaches the second call.
const bool kRegistered = AddStep("transactions", TransactionsAndPeriod) && AddStep("editing", EditSalary);

}  // namespace
}  // namespace e2e
