// The road's last run, its second part: the login the second user brings,
// and the views the road itself does not show, each reached through the side
// bar and pictured, with the dialogs the statistics open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QMainWindow>

#include <string>

#include "app/current_user.h"
#include "boxes/message_box.h"
#include "dialog/property_sheet.h"
#include "options/anmelden_dlg.h"
#include "payments/sammel_dlg.h"
#include "payments/ueberweisung_dlg.h"
#include "wnd/window.h"
#include "program/pennaro_app.h"
#include "reports/stat_dlg.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/zeitraum_dlg.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_last_run.h"
#include "tests/e2e/road_support.h"
#include "text/lang_string.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// In an unnamed namespace, like kRegistered below, so the constants of the same names in the run
// before do not clash with these.
constexpr char kStep[] = "14";

// findText gives -1 for a name that is not in the box, which the ASSERT catches before it could
// clear the selection. A failed ASSERT returns only from here; the caller goes on with its next
// line.
void ChooseUser(wnd::Dialog& login, const QString& name, const QString& password) {
  auto* users = qobject_cast<QComboBox*>(login.GetDlgItem(IDC_USER_COMBO));
  ASSERT_NE(nullptr, users);
  const int at = users->findText(name);
  ASSERT_GE(at, 0) << name.toStdString();
  users->setCurrentIndex(at);
  TypeInto(login.GetDlgItem(IDC_PASSWORD_EDIT), password);
}

// Two users: the start asks who logs in. The second user's name with a
// wrong password is refused (IDS_KENNWORT_FALSCH_DAS), the administrator
// without one gets in.
void ExpectLogin(ModalAnswers& answers) {
  // Registered before the program is started, because the login comes up during the start, before
  // the script gets its turn.
  answers.Expect(IDD_ANMELDEN, [&answers](wnd::Dialog& login) {
    auto* users = qobject_cast<QComboBox*>(login.GetDlgItem(IDC_USER_COMBO));
    ASSERT_NE(nullptr, users);
    EXPECT_EQ(2, users->count());
    EXPECT_EQ("Administrator", users->currentText().toStdString());  // the last one who logged in
    ExpectBox(answers, IDS_KENNWORT_FALSCH_DAS, wnd::IDOK, kStep, "login_wrong_password");
    ChooseUser(login, kSecondUser, "falsch");
    EXPECT_TRUE(Shot(login.widget(), kStep, "login"));
    Click(login.GetDlgItem(wnd::IDOK));
    // The refusal has to come within the click on OK and leave the login open, since the second
    // attempt is made in the same dialog. Only one box is expected, so a refusal of the
    // administrator would show up among the unexpected ones.
    EXPECT_EQ(1, answers.answered(IDD_MESSAGE_BOX));
    EXPECT_TRUE(login.widget()->isVisible());
    ChooseUser(login, "Administrator", "");
    Click(login.GetDlgItem(wnd::IDOK));
  });
}

// The view of type T once the side bar's entry has shown it, settled.
template <class T>
T* ShowBySideBar(program::CpennaroApp& pennaro, const QString& entry) {
  // Null stands for each way to fail: no such entry, the view not shown in time, or the program
  // not settling. Callers check it with an ASSERT before they use the view.
  if (!ClickSideBarEntry(pennaro, entry)) return nullptr;
  if (!WaitUntil([&] { return dynamic_cast<T*>(ShownView(pennaro)) != nullptr; }) || !SettleIdle()) return nullptr;
  // Cast anew after settling, so the pointer is that of the view shown now, not of one replaced in
  // the meantime.
  return dynamic_cast<T*>(ShownView(pennaro));
}

std::string TextOf(const frame::CMainChildDlg& view, int id) { return wnd::GetWindowText(view.GetDlgItem(id)); }

// The period dialog of the group statistics, and the date picker of its
// from-date, both cancelled.
void ExpectPeriod(ModalAnswers& answers) {
  // The calendar's answer is registered inside the period dialog's handler, just before the button
  // that opens it. It is left by Escape, the period dialog by its Cancel button.
  answers.Expect(IDD_ZEITRAUM, [&answers](wnd::Dialog& period) {
    EXPECT_THAT(wnd::GetWindowText(period.GetDlgItem(IDC_FROM_EDIT)), HasSubstr("2026"));
    EXPECT_TRUE(Shot(period.widget(), kStep, "period"));
    answers.Expect(IDD_KALENDER, [](wnd::Dialog& calendar) {
      const auto* picker = dynamic_cast<settings::CKalenderDlg*>(&calendar);
      ASSERT_NE(nullptr, picker);
      ASSERT_NE(nullptr, picker->calendar());
      // The picker has to open at the year of the from-date, which was seen to hold 2026 above.
      EXPECT_EQ(2026, picker->calendar()->yearShown());
      EXPECT_TRUE(Shot(calendar.widget(), kStep, "calendar"));
      PressKey(calendar.widget(), Qt::Key_Escape);
    });
    Click(period.GetDlgItem(IDC_FROM_BUTTON));
    EXPECT_EQ(1, answers.answered(IDD_KALENDER));
    Click(period.GetDlgItem(wnd::IDCANCEL));
  });
}

// The login is answered first, then the script goes through the side bar view by view. Each view's
// pointer is used only until the next entry is clicked.
void RemainingViews() {
  ModalAnswers answers;
  ExpectLogin(answers);
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        // The administrator, who logged in at the second attempt, not the user whose password was
        // refused.
        EXPECT_EQ(1, app::CurrentUser(-1));
        QMainWindow* w = MainWindow(pennaro);

        // The type only tells which class of view is shown; the heading compared below tells that
        // it is set up for direct debits. The collective view after it is checked the same way.
        auto* debits = ShowBySideBar<payments::CUeberweisungDlg>(pennaro, "Lastschriften");
        ASSERT_NE(nullptr, debits);
        EXPECT_EQ(text::LangText(IDS_TITLE_NEUE_LASTSCHRIFT), TextOf(*debits, IDC_NEUE_UEBERWEISUNG_EINGEBEN));
        EXPECT_TRUE(Shot(w, kStep, "direct_debits"));

        auto* collective = ShowBySideBar<payments::CSammelDlg>(pennaro, "Sammellastschrift");
        ASSERT_NE(nullptr, collective);
        EXPECT_EQ(text::LangText(IDS_OFFENE_SAMMELLASTSCHRIFTEN), TextOf(*collective, IDC_SAMMEL_HEADER));
        EXPECT_TRUE(Shot(w, kStep, "collective_debits"));

        auto* groups = ShowBySideBar<reports::CStat1Dlg>(pennaro, "Gruppenstatistik");
        ASSERT_NE(nullptr, groups);
        EXPECT_THAT(TextOf(*groups, IDC_STAT_GROUPS_HEADER), HasSubstr("Alle Gruppen"));
        EXPECT_TRUE(Shot(w, kStep, "group_statistics"));
        // Here the sheet is expected to have a single page, so one picture name is given.
        answers.Expect(dialog::kSheetTemplateId, ShotPagesAndCancel(kStep, "Statistik", {"statistics_options"}));
        EXPECT_TRUE(ChooseMenu(w, "&Statistik", "&Statistikoptionen"));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ExpectPeriod(answers);
        EXPECT_TRUE(ChooseMenu(w, "&Statistik", "&Zeitraum wählen..."));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        // The period dialog has to be closed before the side bar can be clicked again; no pending
        // answer alone does not prove that.
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));

        auto* years = ShowBySideBar<reports::CStat2Dlg>(pennaro, "Jahresstatistik");
        ASSERT_NE(nullptr, years);
        EXPECT_THAT(TextOf(*years, IDC_STAT_YEAR_HEADER), HasSubstr("2026"));
        EXPECT_TRUE(Shot(w, kStep, "year_statistics"));
      },
      kChildLimitSeconds);
  // Looked at after the program has ended, so a dialog that came up while it was closing is caught
  // too.
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
}

// Enters this step at program start, as the run before does with its own.
const bool kRegistered = AddStep("remaining_views", RemainingViews);

}  // namespace
}  // namespace e2e
