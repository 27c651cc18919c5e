// The road of a user without a mouse: from the side bar to the transfers, a
// transfer typed into its dialog, a collective order with two payments, every
// page of the reports and of both statistics and the other years, with keys
// pressed where the focus is and the focus checked at every step. Each window
// size is a run of its own in a fresh program folder; the pictures are
// "e2e-keys<width>x<height>-<nn>_<what>.png".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/current_user.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "controls/group_list.h"
#include "controls/tab_ctrl.h"
#include "dialog/new_dialog.h"
#include "frame/main_child_frame.h"
#include "lists/new_list_ctrl2.h"
#include "payments/sammel_dlg.h"
#include "payments/ueberweisung_dlg.h"
#include "wnd/window.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "reports/report_dlg.h"
#include "reports/stat_dlg.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "store/datum.h"
#include "store/paths.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr char kOwnAccount[] = "1122334455";

// The Tab order of a dialog as the user walks it: after each Tab, the id.
::testing::AssertionResult TabsThrough(const wnd::Window& window, const std::vector<int>& ids) {
  for (int id : ids) {
    Key(Qt::Key_Tab);
    if (FocusId(window) != id)
      return ::testing::AssertionFailure() << "after Tab the focus is on " << FocusId(window) << ", not " << id;
  }
  return ::testing::AssertionSuccess();
}

// The side bar has the focus on that entry (group, entry).
::testing::AssertionResult SideBarOn(const program::CpennaroApp& pennaro, int group, int entry) {
  controls::CNewGroupList* list = SideBarList(pennaro);
  if (!list) return ::testing::AssertionFailure() << "no side bar";
  if (QApplication::focusWidget() != list->widget()) return ::testing::AssertionFailure() << "the side bar has no focus";
  const controls::GroupItem item = list->focus_item();
  if (item != controls::GroupItem{group, entry})
    return ::testing::AssertionFailure() << "on " << item.group << "," << item.entry;
  if (list->group(group)->focus_item() != entry) return ::testing::AssertionFailure() << "the entry is not marked";
  return ::testing::AssertionSuccess();
}

template <class View>
View* Shown(const program::CpennaroApp& pennaro) {
  return dynamic_cast<View*>(ShownView(pennaro));
}

// Keys whose command comes through the event queue (a side-bar entry, a
// report tab): until the view of that kind is shown and settled.
template <class View>
View* AwaitView(const program::CpennaroApp& pennaro, const std::function<bool(View&)>& which = nullptr) {
  const bool shown = WaitUntil([&] {
    View* v = Shown<View>(pennaro);
    return v && (!which || which(*v));
  });
  if (!shown || !SettleIdle()) return nullptr;
  return Shown<View>(pennaro);
}

// A payment dialog as the keyboard meets it: the focus starts on its first
// field (the own account, or in a collective order the payee), each field is
// typed and Tab goes on in the dialog's order; Return saves.
void TypePayment(wnd::Dialog& dlg, bool in_collective, const QString& holder, const QString& account,
                 const QString& amount, const QString& purpose, const std::string& step, const std::string& shot) {
  ASSERT_TRUE(WaitUntil([&] { return FocusIn(dlg.widget()); }, 5000));
  if (!in_collective) {
    ASSERT_EQ(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX, FocusId(dlg));
    Key(Qt::Key_Down);  // from the prompt to the account
    EXPECT_NE(std::string::npos,
              wnd::GetWindowText(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX)).find(kOwnAccount));
    ASSERT_TRUE(TabsThrough(dlg, {IDC_NAME_DES_EMPFAENGERS_EDIT}));
  }
  ASSERT_EQ(IDC_NAME_DES_EMPFAENGERS_EDIT, FocusId(dlg));
  Type(holder);
  ASSERT_TRUE(TabsThrough(dlg, {IDC_PAYEE_BUTTON, IDC_KONTONUMMER_EDIT}));
  Type(account);
  ASSERT_TRUE(TabsThrough(dlg, {IDC_BANKLEITZAHL_EDIT}));
  Type("10010010");
  ASSERT_TRUE(TabsThrough(dlg, {IDC_BANK_NAME_EDIT, IDC_BETRAG_EDIT}));
  Type(amount);
  ASSERT_TRUE(TabsThrough(dlg, {IDC_VERWENDUNGSZWECK_EDIT}));
  Type(purpose);
  EXPECT_TRUE(Shot(dlg.widget(), step, shot));
  Key(Qt::Key_Return);  // the default button: "Speichern"
}

// An own account that may send payments, as a user who set it up without
// synchronising it has one; written before the program starts.
void PrepareAccount() {
  store::SetProgramFolder(fs::current_path().string() + "/");
  fs::create_directories(fs::current_path() / "daten" / "000001");
  app::CurrentUser(1);
  banking::CBankKonto account;
  account.Clear();
  account.SetName("Girokonto");
  account.SetBankCode("10010010");
  account.SetAccountNumber(kOwnAccount);
  account.SetUserId(kOwnAccount);
  account.SetOnlineEnabled(1);
  ASSERT_TRUE(account.Append());
}

void Payments(program::CpennaroApp& pennaro, const std::string& step) {
  QMainWindow* w = MainWindow(pennaro);
  // The overview has the focus; F6 takes it to the side bar's first entry.
  ASSERT_TRUE(FocusIn(ShownView(pennaro)->widget()));
  Key(Qt::Key_F6);
  ASSERT_TRUE(SideBarOn(pennaro, 0, 0));
  EXPECT_TRUE(Shot(w, step, "01_side_bar"));
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  ASSERT_TRUE(SideBarOn(pennaro, 0, 2));  // "Überweisungen"
  Key(Qt::Key_Return);
  auto* transfers = AwaitView<payments::CUeberweisungDlg>(pennaro);
  ASSERT_NE(nullptr, transfers);
  EXPECT_EQ(IDC_TABS, FocusId(*transfers));  // the new view's first control
  EXPECT_TRUE(Shot(w, step, "02_transfers"));

  ASSERT_TRUE(TabTo(*transfers, IDC_NEW_PAYMENT));
  Key(Qt::Key_Space);  // the dialog is typed in and saved before the key returns
  BackTo(w);
  ASSERT_TRUE(SettleIdle());
  lists::CNewListCtrl2* list = transfers->GetListCtrl(IDC_LIST);
  ASSERT_EQ(1, list->GetItemCount());
  EXPECT_EQ("VERMIETER GMBH", list->GetCellText(0, 1));
  EXPECT_EQ("750.00 EUR", list->GetCellText(0, 3));
  EXPECT_EQ(IDC_NEW_PAYMENT, FocusId(*transfers));  // back where it was
  EXPECT_TRUE(Shot(w, step, "04_transfer_saved"));

  // The other pages of the view: the executed transfers and the templates.
  ASSERT_TRUE(TabTo(*transfers, IDC_TABS));
  Key(Qt::Key_Right);
  EXPECT_EQ(payments::PaymentTab::kExecuted, transfers->current_tab());
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(payments::PaymentTab::kTemplates, transfers->current_tab());
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(payments::PaymentTab::kOpen, transfers->current_tab());
  EXPECT_EQ(IDC_TABS, FocusId(*transfers));

  Key(Qt::Key_F6);
  ASSERT_TRUE(SideBarOn(pennaro, 0, 2));  // where the side bar was left
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  ASSERT_TRUE(SideBarOn(pennaro, 0, 4));  // "Sammelüberweisung"
  Key(Qt::Key_Return);
  auto* orders = AwaitView<payments::CSammelDlg>(pennaro);
  ASSERT_NE(nullptr, orders);
  EXPECT_EQ(IDC_TABS, FocusId(*orders));
  ASSERT_TRUE(TabTo(*orders, IDC_NEW_ORDER));
  Key(Qt::Key_Space);
  BackTo(w);
  ASSERT_TRUE(SettleIdle());
  list = orders->GetListCtrl(IDC_LIST);
  ASSERT_EQ(1, list->GetItemCount());
  EXPECT_EQ("MIETEN JANUAR", list->GetCellText(0, 0));
  EXPECT_EQ("2", list->GetCellText(0, 2));
  EXPECT_EQ("1050.00 EUR", list->GetCellText(0, 3));
  EXPECT_EQ(IDC_NEW_ORDER, FocusId(*orders));
  EXPECT_TRUE(Shot(w, step, "08_collective_order_saved"));
}

void ExpectPaymentDialogs(ModalAnswers& answers, const std::string& step) {
  answers.Expect(IDD_UEBERWEISUNG_EDIT, [step](wnd::Dialog& dlg) {
    TypePayment(dlg, false, "VERMIETER GMBH", "9876543210", "750,00", "MIETE JANUAR", step, "03_transfer_typed");
  });
  answers.Expect(IDD_SAMMEL_EDIT, [step](wnd::Dialog& order) {
    ASSERT_TRUE(WaitUntil([&] { return FocusIn(order.widget()); }, 5000));
    ASSERT_EQ(IDC_NAME_EDIT, FocusId(order));
    Type("MIETEN JANUAR");
    ASSERT_TRUE(TabsThrough(order, {IDC_ACCOUNT_COMBO}));
    Key(Qt::Key_Down);
    // "&Zahlung hinzufügen" by its letter, twice.
    for (int item = 0; item < 2; ++item) {
      Key(Qt::Key_Z, Qt::AltModifier);
      BackTo(order.widget());
      EXPECT_EQ(IDC_SAMMEL_EDIT_ADD, FocusId(order));
    }
    auto* edit = dynamic_cast<dialog::CNewDialog*>(&order);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(2, edit->GetListCtrl(IDC_LIST)->GetItemCount());
    EXPECT_TRUE(Shot(order.widget(), step, "07_collective_order_typed"));
    ASSERT_TRUE(TabTo(order, wnd::IDOK));
    Key(Qt::Key_Space);
  });
  answers.Expect(IDD_UEBERWEISUNG_EDIT, [step](wnd::Dialog& dlg) {
    TypePayment(dlg, true, "STADTWERKE", "1111111111", "200,00", "STROM JANUAR", step, "05_first_item");
  });
  answers.Expect(IDD_UEBERWEISUNG_EDIT, [step](wnd::Dialog& dlg) {
    TypePayment(dlg, true, "HAUSVERWALTUNG", "2222222222", "850,00", "MIETE JANUAR", step, "06_second_item");
  });
}

reports::CReportDlg* AwaitReport(const program::CpennaroApp& pennaro, int type) {
  return AwaitView<reports::CReportDlg>(pennaro, [type](reports::CReportDlg& r) { return r.type() == type; });
}

void Reports(program::CpennaroApp& pennaro, const std::string& step) {
  QMainWindow* w = MainWindow(pennaro);
  Key(Qt::Key_F6);
  ASSERT_TRUE(SideBarOn(pennaro, 0, 4));
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Down);
  ASSERT_TRUE(SideBarOn(pennaro, 1, -1));  // the title "Auswertung"
  Key(Qt::Key_Down);
  ASSERT_TRUE(SideBarOn(pennaro, 1, 0));  // "Berichte"
  Key(Qt::Key_Return);
  reports::CReportDlg* report = AwaitReport(pennaro, 0);
  ASSERT_NE(nullptr, report);
  EXPECT_EQ(IDC_TAB, FocusId(*report));
  EXPECT_TRUE(Shot(w, step, "09_report_umsatz"));
  // Right on the tabs: "Einnahmen", "Ausgaben", "Eigene Berichte"; each a
  // new view whose tabs have the focus again.
  const char* names[] = {"", "10_report_einnahmen", "11_report_ausgaben", "12_report_own"};
  for (int type = 1; type <= 3; ++type) {
    Key(Qt::Key_Right);
    report = AwaitReport(pennaro, type);
    ASSERT_NE(nullptr, report) << type;
    EXPECT_EQ(type, report->GetControl<controls::CMyTabCtrl>(IDC_TAB)->GetCurSel());
    EXPECT_EQ(IDC_TAB, FocusId(*report));
    EXPECT_TRUE(Shot(w, step, names[type]));
  }
  Key(Qt::Key_Tab);
  EXPECT_EQ(IDC_REPORT_COMBO, FocusId(*report));
  Key(Qt::Key_Down);  // the next own report, in the same view
  EXPECT_EQ(4, report->type());
  // The page keys from the combo: round to "Umsatz", back to the own ones.
  Key(Qt::Key_Tab, Qt::ControlModifier);
  report = AwaitReport(pennaro, 0);
  ASSERT_NE(nullptr, report);
  EXPECT_EQ(IDC_TAB, FocusId(*report));
  Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  report = AwaitReport(pennaro, 4);  // the own report shown last
  ASSERT_NE(nullptr, report);
  Key(Qt::Key_PageUp, Qt::ControlModifier);
  report = AwaitReport(pennaro, 2);
  ASSERT_NE(nullptr, report);
  EXPECT_EQ(IDC_TAB, FocusId(*report));
}

std::string HeaderOf(const frame::CMainChildDlg& view, int id) { return wnd::GetWindowText(view.GetDlgItem(id)); }

void Statistics(program::CpennaroApp& pennaro, const std::string& step) {
  QMainWindow* w = MainWindow(pennaro);
  Key(Qt::Key_F6);
  ASSERT_TRUE(SideBarOn(pennaro, 1, 0));
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);  // "Gruppenstatistik"
  auto* groups = AwaitView<reports::CStat1Dlg>(pennaro);
  ASSERT_NE(nullptr, groups);
  EXPECT_EQ(IDC_SPIN, FocusId(*groups));
  Key(Qt::Key_Left);  // a month back
  EXPECT_EQ(store::CDatum(1, kRoadMonth - 1, kRoadYear), groups->stat.period.from);
  ASSERT_TRUE(TabsThrough(*groups, {IDC_TAB}));
  Key(Qt::Key_Right);
  EXPECT_EQ(1, groups->mode);
  EXPECT_NE(std::string::npos, HeaderOf(*groups, IDC_STAT_GROUPS_HEADER).find("Ausgaben"));
  EXPECT_TRUE(Shot(w, step, "13_group_statistics_expenses"));
  Key(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(0, groups->mode);
  EXPECT_EQ(IDC_TAB, FocusId(*groups));

  Key(Qt::Key_F6);
  ASSERT_TRUE(SideBarOn(pennaro, 1, 1));
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);  // "Jahresstatistik"
  auto* years = AwaitView<reports::CStat2Dlg>(pennaro);
  ASSERT_NE(nullptr, years);
  EXPECT_EQ(IDC_SPIN, FocusId(*years));
  EXPECT_EQ(kRoadYear, reports::CStat2Dlg::SharedYear());
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  EXPECT_EQ(kRoadYear - 2, reports::CStat2Dlg::SharedYear());
  Key(Qt::Key_Right);
  EXPECT_EQ(kRoadYear - 1, reports::CStat2Dlg::SharedYear());
  EXPECT_NE(std::string::npos, HeaderOf(*years, IDC_STAT_YEAR_HEADER).find(std::to_string(kRoadYear - 1)));
  EXPECT_TRUE(Shot(w, step, "14_year_statistics_last_year"));
  ASSERT_TRUE(TabsThrough(*years, {IDC_TAB}));
  const char* names[] = {"", "15_year_income", "16_year_expenses", "17_year_umsatz"};
  for (int mode = 1; mode <= 3; ++mode) {
    Key(Qt::Key_Right);
    EXPECT_EQ(mode, reports::CStat2Dlg::SharedMode());
    EXPECT_TRUE(Shot(w, step, names[mode]));
  }
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(0, reports::CStat2Dlg::SharedMode());
  EXPECT_EQ(IDC_TAB, FocusId(*years));
}

void KeyboardRoad(QSize size) {
  const std::string step = "keys" + std::to_string(size.width()) + "x" + std::to_string(size.height());
  PrepareAccount();
  ModalAnswers answers;
  ExpectPaymentDialogs(answers, step);
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        ASSERT_TRUE(ShowAtSize(MainWindow(pennaro), size));
        Payments(pennaro, step);
        if (::testing::Test::HasFatalFailure()) return;
        Reports(pennaro, step);
        if (::testing::Test::HasFatalFailure()) return;
        Statistics(pennaro, step);
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());

  // What the keys made is stored: the open transfer and the open order with
  // its two payments.
  std::vector<std::string> payments;
  for (banking::CZahlung payment; payment.Iterate();) {
    payments.push_back(std::to_string(payment.IsExecuted()) + " " + payment.GetAccountRef().GetInhaber() + " " +
                       std::to_string(payment.GetAmount()));
  }
  EXPECT_EQ(std::vector<std::string>{"0 VERMIETER GMBH 75000"}, payments);
  std::vector<std::string> orders;
  for (banking::CSammelZahlung order; order.Iterate();) {
    orders.push_back(order.GetName() + " " + std::to_string(order.GetCount()) + " " + std::to_string(order.GetTotal()));
  }
  EXPECT_EQ(std::vector<std::string>{"MIETEN JANUAR 2 105000"}, orders);
}

void KeyboardRoadSmall() { KeyboardRoad(QSize(800, 600)); }
void KeyboardRoadLarge() { KeyboardRoad(QSize(1600, 1000)); }

const bool kRegistered =
    AddStep("keyboard_800x600", KeyboardRoadSmall) && AddStep("keyboard_1600x1000", KeyboardRoadLarge);

TEST(KeyboardRoad, PaymentsReportsAndStatisticsByKeysAloneAtTwoSizes) {
  for (const char* step : {"keyboard_800x600", "keyboard_1600x1000"}) {
    SCOPED_TRACE(step);
    const ChildResult child = RunChildInFreshFolder(step, PENNARO_INSTITUTE_LIST, kParentWaitSeconds);
    EXPECT_TRUE(child.finished && child.exit_code == 0) << "exit code " << child.exit_code << ":\n" << child.output;
  }
}

}  // namespace
}  // namespace e2e
