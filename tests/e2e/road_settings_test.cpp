// Step 2 of the road: the basic settings and the rule that files the rent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTest>

#include <string>
#include <vector>

#include "app/regel.h"
#include "dialog/property_sheet.h"
#include "frame/main_child_frame.h"
#include "lists/new_list_ctrl2.h"
#include "options/option_dlg.h"
#include "options/stamm_umsatz_page.h"
#include "wnd/window.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/regel_edit_dlg.h"
#include "settings/regeln_dlg.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/list_clicks.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"

namespace e2e {
namespace {

using ::testing::IsEmpty;

// The number of the sub-group "Miete". The stored rule at the end of this step and the rent line
// of FiledStatementLines spell the same 4 in their texts, so all of them change together.
constexpr int kRentGroup = 4;

// Gives null until the options view is in front, which the script uses as its wait condition.
options::COptionDlg* OptionsView(const program::CpennaroApp& pennaro) {
  return dynamic_cast<options::COptionDlg*>(pennaro.main_frame()->child_frame()->view());
}

// The sheet's display page: the list shows the last 30 days.
void ShowTheLastThirtyDays(wnd::Dialog& dialog) {
  // A cast to a reference throws when the dialog is of another class, so no null check is needed.
  auto& sheet = dynamic_cast<dialog::CBgPropertySheet&>(dialog);
  EXPECT_TRUE(Shot(sheet.widget(), "2", "basic_settings_groups"));
  PressKey(sheet.widget(), Qt::Key_Tab);  // into the page, where Ctrl+Tab turns it
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(nullptr, focus);
  // The key goes to the control that got the focus from Tab, not to the sheet, because the page
  // has to receive it.
  QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
  auto* page = dynamic_cast<options::CStammUmsatzPage*>(sheet.GetActivePage());
  ASSERT_NE(nullptr, page) << "the display page did not come to the front";
  auto* period = qobject_cast<QComboBox*>(page->GetDlgItem(IDC_DISPLAY_COMBO));
  ASSERT_NE(nullptr, period);
  period->setFocus();
  // End selects the last row of the combo box, so the step relies on the entry with the days being
  // the last one.
  QTest::keyClick(period, Qt::Key_End);
  EXPECT_EQ("Die letzten 30 Tag(e) anzeigen", period->currentText().toStdString());
  EXPECT_TRUE(page->GetDlgItem(IDC_DAYS_EDIT)->isVisible());
  // The step types no number: the 30 has to be there already, and it is what data.ini is checked
  // for after the run.
  EXPECT_EQ("30 Tag(e)", wnd::GetWindowText(page->GetDlgItem(IDC_DAYS_EDIT)));
  EXPECT_TRUE(Shot(sheet.widget(), "2", "basic_settings_display"));
  Click(sheet.GetDlgItem(wnd::IDOK));
}

// The rules list: a new rule, then Close.
void AddTheRentRule(ModalAnswers& answers, wnd::Dialog& dialog) {
  auto& rules = dynamic_cast<settings::CRegelnDlg&>(dialog);
  EXPECT_EQ(0, rules.list()->GetItemCount());
  EXPECT_TRUE(Shot(rules.widget(), "2", "rules_empty"));
  // The click on the new button opens a modal editor, so its answer has to be in place before the
  // click. The same holds for the group chooser, which is expected inside the editor's answer just
  // before its button is clicked.
  answers.Expect(IDD_REGEL_EDIT, [&answers](wnd::Dialog& editor) {
    TypeInto(editor.GetDlgItem(IDC_REGEL_EDIT_NAME), "Miete");
    Click(editor.GetDlgItem(IDC_TEXT_TERMS_ON));
    // The term field is enabled by the switch clicked above. Typing waits for that, since a
    // disabled field takes no keys.
    ASSERT_TRUE(WaitUntil([&] { return editor.GetDlgItem(IDC_TERM1)->isEnabled(); }));
    TypeInto(editor.GetDlgItem(IDC_TERM1), "MIETE");
    answers.Expect(IDD_GRUPPE_WAEHLEN, [](wnd::Dialog& chooser) {
      auto& choice = dynamic_cast<settings::CGruppeWaehlenDlg&>(chooser);
      // "Miete" is a sub-group of "Wohnung/Haus".
      ASSERT_TRUE(ClickRow(*choice.main_list(), FindRow(*choice.main_list(), 0, "Wohnung/Haus")));
      // The sub-groups appear after the main group is chosen. Waiting for the row makes sure that
      // FindRow gives a valid index for the double click.
      ASSERT_TRUE(WaitUntil([&] { return FindRow(*choice.sub_list(), 0, "Miete") >= 0; }));
      EXPECT_TRUE(Shot(choice.widget(), "2", "choose_group"));
      // The double click alone makes the choice and ends the chooser; no OK button is clicked.
      ASSERT_TRUE(DoubleClickRow(*choice.sub_list(), FindRow(*choice.sub_list(), 0, "Miete")));
    });
    Click(editor.GetDlgItem(IDC_GROUP_BUTTON));
    ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_GRUPPE_WAEHLEN) == 1; }));
    // Checks the group in the editor's own rule before OK, so a wrong choice shows here and not
    // first in the stored rule.
    EXPECT_EQ(kRentGroup, dynamic_cast<settings::CRegelEditDlg&>(editor).Rule.GetGroup());
    EXPECT_TRUE(Shot(editor.widget(), "2", "rule_editor"));
    Click(editor.GetDlgItem(wnd::IDOK));
  });
  Click(rules.GetDlgItem(IDC_NEW_BUTTON));
  ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_REGEL_EDIT) == 1; }));
  ASSERT_EQ(1, rules.list()->GetItemCount());
  // A search within the cell, because its text may hold more than the rule's name.
  EXPECT_NE(std::string::npos, rules.list()->GetCellText(0, 0).find("Miete"));
  EXPECT_TRUE(Shot(rules.widget(), "2", "rules"));
  Click(rules.GetDlgItem(wnd::IDOK));  // "&Schließen"
}

// Step 2: the options view; "Grundeinstellungen" from its list with the last
// 30 days shown, then "Umsatzregeln" from its menu with the rule "MIETE" ->
// "Miete". Both are on disk afterwards.
void BasicSettingsAndRule() {
  ModalAnswers answers;
  answers.Expect(dialog::kSheetTemplateId, ShowTheLastThirtyDays);
  // Wrapped in a lambda because AddTheRentRule needs the answers object as well, to expect the two
  // dialogs that open on top of the rules list.
  answers.Expect(IDD_REGELN, [&answers](wnd::Dialog& rules) { AddTheRentRule(answers, rules); });
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Pennaro", "&Grundeinstellungen"));
        ASSERT_TRUE(WaitUntil([&] { return OptionsView(pennaro) != nullptr; }));
        ASSERT_TRUE(SettleIdle());
        options::COptionDlg* options = OptionsView(pennaro);
        EXPECT_EQ(QStringLiteral("Pennaro - [Optionen]"), w->windowTitle());
        EXPECT_TRUE(Shot(w, "2", "options"));
        ASSERT_TRUE(ClickRow(options->list(), FindRow(options->list(), 0, "Grundeinstellungen")));
        // The rules list is still to come, so this waits for the sheet's own answer and not for
        // nothing pending.
        ASSERT_TRUE(WaitUntil([&] { return answers.answered(dialog::kSheetTemplateId) == 1; }));
        // A modal window blocks the main window's menu, so the sheet has to be gone before the
        // next menu choice.
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(ChooseMenu(w, "&Optionen", "Umsatz&regeln"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  const std::string ini = ReadFile("daten/000001/data.ini");
  // ReadFile reads in binary mode, so the line ends are compared as they are on disk. They also
  // keep a longer value such as 10 from passing as 1.
  EXPECT_NE(std::string::npos, ini.find("UMSATZANZEIGE=1\r\n")) << ini;
  EXPECT_NE(std::string::npos, ini.find("ANZEIGETAGE=30\r\n")) << ini;
  std::vector<std::string> rules;
  for (app::CRegel rule; rule.Iterate();) {
    rules.push_back(rule.GetName() + " " + rule.GetTerm1() + " " + std::to_string(rule.GetTextTermsOn()) + " " +
                    std::to_string(rule.GetGroup()));
  }
  // The parts are the name, the first term, the switch for the text terms and the group. Comparing
  // the whole list also shows a rule stored twice.
  EXPECT_EQ(std::vector<std::string>{"Miete MIETE 1 4"}, rules);
}

// Enters the step during static initialisation; the constant exists for the sake of that call.
const bool kRegistered = AddStep("settings", BasicSettingsAndRule);

}  // namespace
}  // namespace e2e
