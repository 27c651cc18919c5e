// The standard controls of a template dialog as a user and the dialog's data
// exchange meet them: group boxes, radio runs, check boxes, combo and list
// boxes; and what a bad template gives.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "wnd/dialog.h"
#include "wnd/list_boxes.h"
#include "wnd/resources.h"
#include "wnd/template_controls.h"
#include "wnd/template_diagnostics.h"
#include "wnd/window.h"

namespace wnd {
namespace {

// WS_GROUP cuts the controls into runs: 100 opens the one with radios 101 to 103, 110 the one with
// 111 and 112, and 120 the one with the single radio 121. Only 101 and 111 carry WS_TABSTOP in the
// first two runs. 120 and 121 lack the automatic style, and frame 160 covers the whole dialog, so
// clicks on the others must get past it.
constexpr char kStandardDialog[] = R"(
9103 DIALOGEX 0, 0, 220, 140
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "Zahlung",100,"Button",BS_GROUPBOX | WS_GROUP,4,4,100,60
    CONTROL "Bar",101,"Button",BS_AUTORADIOBUTTON | WS_TABSTOP,10,14,80,10
    CONTROL "Karte",102,"Button",BS_AUTORADIOBUTTON,10,28,80,10
    CONTROL "Scheck",103,"Button",BS_AUTORADIOBUTTON,10,42,80,10
    CONTROL "Zeitraum",110,"Button",BS_GROUPBOX | WS_GROUP,110,4,100,60
    CONTROL "Monat",111,"Button",BS_AUTORADIOBUTTON | WS_TABSTOP,116,14,80,10
    CONTROL "Jahr",112,"Button",BS_AUTORADIOBUTTON,116,28,80,10
    CONTROL "Von Hand",120,"Button",BS_CHECKBOX | WS_GROUP | WS_TABSTOP,4,70,60,10
    CONTROL "Eins",121,"Button",BS_RADIOBUTTON,70,70,60,10
    CONTROL "Konto",130,"ComboBox",CBS_DROPDOWNLIST | WS_TABSTOP,4,84,80,60
    CONTROL "",131,"ComboBox",CBS_DROPDOWN | WS_TABSTOP,90,84,80,60
    CONTROL "",140,"ListBox",LBS_NOTIFY | WS_TABSTOP,4,100,80,30
    CONTROL "",150,"Edit",ES_AUTOHSCROLL | WS_TABSTOP,90,100,80,12
    CONTROL "",160,"Static",SS_BLACKFRAME,0,0,220,140
END
)";

// Records what the controls report, in order of arrival, so a test can compare whole sequences and
// notice a missing or doubled notification.
class StandardDialog : public Dialog {
 public:
  StandardDialog() : Dialog(9103) {}
  std::vector<int> clicks;
  std::vector<int> focus_losses;
  bool OnCommand(uint32_t id, int code) override {
    if (code == BN_CLICKED) clicks.push_back(int(id));
    if (code == EN_KILLFOCUS) focus_losses.push_back(int(id));
    return true;
  }
};

// A shown dialog for one test. It waits until the window is exposed, because the clicks and focus
// changes that follow need a visible window, and its destructor destroys the window while dlg is
// still a whole object.
struct Built {
  StandardDialog dlg;
  Built() {
    // A local static runs its initializer once per process, so the template is parsed for the
    // first Built only and found in the store by later ones.
    static const bool registered = [] {
      std::string error;
      EXPECT_TRUE(RegisterDialogTemplates(kStandardDialog, &error)) << error;
      return true;
    }();
    (void)registered;
    EXPECT_TRUE(dlg.Create(9103, nullptr));
    dlg.widget()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.widget()));
  }
  ~Built() { dlg.DestroyWindow(); }
  QRadioButton* radio(int id) { return static_cast<QRadioButton*>(dlg.GetDlgItem(id)); }
  // A click where the user sees the control: at its centre, through whatever
  // lies above it.
  void ClickAtCentre(int id) {
    // The centre is in the dialog's coordinates. childAt gives the topmost widget there, skipping
    // those transparent for the mouse, and mapFrom turns the point into that widget's own
    // coordinates. A group box that took clicks would be the one returned, and the radio would
    // stay unchecked.
    const QPoint centre = dlg.GetDlgItem(id)->geometry().center();
    QTest::mouseClick(dlg.widget()->childAt(centre), Qt::LeftButton, {},
                      dlg.widget()->childAt(centre)->mapFrom(dlg.widget(), centre));
  }
};

TEST(StandardControls, ClicksReachRadiosInsideGroupBoxesAndEachRunIsItsOwnGroup) {
  Built b;
  // The group box and the frame lie above the radios in Z order.
  EXPECT_EQ(b.dlg.widget()->childAt(b.dlg.GetDlgItem(102)->geometry().center()), b.dlg.GetDlgItem(102));
  b.ClickAtCentre(102);
  EXPECT_TRUE(b.radio(102)->isChecked());
  b.ClickAtCentre(112);
  EXPECT_TRUE(b.radio(112)->isChecked());
  EXPECT_TRUE(b.radio(102)->isChecked());  // the other run keeps its choice
  b.ClickAtCentre(103);
  EXPECT_TRUE(b.radio(103)->isChecked());
  EXPECT_FALSE(b.radio(102)->isChecked());
  EXPECT_TRUE(b.radio(112)->isChecked());
  // One report for each click. Checking 103 also unchecks 102, but that adds no entry, since
  // reports hang on the clicked signal and not on toggled.
  EXPECT_EQ(b.dlg.clicks, (std::vector<int>{102, 112, 103}));
  // Tab reaches a run at its checked button.
  EXPECT_EQ(b.radio(103)->focusPolicy(), Qt::StrongFocus);
  // 101 is the first of its run and had the tab stop while nothing was checked. With 103 checked
  // it can be focused by the mouse only.
  EXPECT_EQ(b.radio(101)->focusPolicy(), Qt::ClickFocus);
}

TEST(StandardControls, AnEditTellsItsParentWhenItLosesTheFocus) {
  Built b;
  b.dlg.widget()->activateWindow();
  // Focus events reach a widget only while its window is active, so the dialog is activated before
  // 150 is given the focus.
  QApplication::setActiveWindow(b.dlg.widget());
  b.dlg.GetDlgItem(150)->setFocus();
  QApplication::processEvents();
  // Gaining the focus must report nothing; only the move to 131 below does.
  EXPECT_TRUE(b.dlg.focus_losses.empty());
  b.dlg.GetDlgItem(131)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(b.dlg.focus_losses, (std::vector<int>{150}));
}

TEST(StandardControls, ButtonsWithoutTheAutomaticStyleOnlyReportTheClick) {
  Built b;
  auto* check = static_cast<QCheckBox*>(b.dlg.GetDlgItem(120));
  b.ClickAtCentre(120);
  b.ClickAtCentre(121);
  EXPECT_FALSE(check->isChecked());
  EXPECT_FALSE(b.radio(121)->isChecked());
  // The state does not change, yet the click is still reported: skipping nextCheckState does not
  // hold back the clicked signal.
  EXPECT_EQ(b.dlg.clicks, (std::vector<int>{120, 121}));
  // The program sets the state itself.
  check->setChecked(true);
  // A click must not clear a state the program has set, just as it did not set one above.
  b.ClickAtCentre(120);
  EXPECT_TRUE(check->isChecked());
}

// Keeps each notification other than a click together with its code, so an unexpected extra one
// breaks the comparison too.
class FocusDialog : public StandardDialog {
 public:
  std::vector<std::pair<int, int>> commands;
  bool OnCommand(uint32_t id, int code) override {
    if (code != BN_CLICKED) commands.emplace_back(int(id), code);
    return true;
  }
};

TEST(StandardControls, ALineEditTellsWhenTheFocusMovesOn) {
  std::string error;
  ASSERT_TRUE(RegisterDialogTemplates(kStandardDialog, &error)) << error;
  FocusDialog dlg;
  ASSERT_TRUE(dlg.Create(9103, nullptr));
  dlg.widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.widget()));
  QWidget* edit = dlg.GetDlgItem(150);
  edit->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(edit, "ab");
  // Typing "ab" has changed the text and so reported EN_CHANGE. Those entries are dropped to leave
  // only what the focus move causes.
  dlg.commands.clear();
  dlg.GetDlgItem(131)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(dlg.commands, (std::vector<std::pair<int, int>>{{150, EN_KILLFOCUS}}));
  // A focus that leaves with the window is not the user moving on.
  edit->setFocus(Qt::MouseFocusReason);
  dlg.commands.clear();
  // Sent straight to the edit, so focusOutEvent sees Qt::ActiveWindowFocusReason without the
  // window really being deactivated.
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(edit, &away);
  EXPECT_TRUE(dlg.commands.empty());
  dlg.DestroyWindow();
}

// The starting values each load a different case: payment 2 is the third button counted from 101,
// thus 103; period -1 leaves its run unchecked; "Spar" is only the beginning of an item; "Neu"
// matches no item and goes to the edit field; "Miete" is a whole item of the list.
class ExchangeDialog : public StandardDialog {
 public:
  int payment = 2;
  int period = -1;
  std::string account = "Spar";
  intptr_t account_data = 0;
  int account_index = 0;
  std::string free_text = "Neu";
  std::string list_text = "Miete";
  int list_index = 0;
  void DoDataExchange(DataExchange& dx) override {
    DDX_Radio(dx, 101, payment);
    DDX_Radio(dx, 111, period);
    DDX_CBString(dx, 130, account);
    DDX_CBString(dx, 131, free_text);
    DDX_LimitText(dx, 131, 5);
    DDX_LBString(dx, 140, list_text);
    DDX_LimitText(dx, 150, 3);
  }
};

TEST(StandardControls, DataExchangeOfRadioRunsCombosAndLists) {
  std::string error;
  ASSERT_TRUE(RegisterDialogTemplates(kStandardDialog, &error)) << error;
  ExchangeDialog dlg;
  ASSERT_TRUE(dlg.Create(9103, nullptr));  // OnInitDialog loads
  QWidget* account = dlg.GetDlgItem(130);
  for (const char* s : {"Girokonto", "Sparbuch", "Kasse"}) AddString(account, s);
  // The numbers belong to positions: "Sparbuch" at 1 carries 4711 and "Kasse" at 2 carries 815.
  // "Girokonto" at 0 gets none.
  SetItemData(account, 1, 4711);
  SetItemData(account, 2, 815);
  QWidget* list = dlg.GetDlgItem(140);
  for (const char* s : {"Auto", "Miete", "Strom"}) AddString(list, s);
  AddString(dlg.GetDlgItem(131), "Bargeld");
  // A second load is needed because the one during Create ran while the boxes were still empty, so
  // no string could select an item then.
  ASSERT_TRUE(dlg.UpdateData(false));

  QRadioButton* scheck = static_cast<QRadioButton*>(dlg.GetDlgItem(103));
  EXPECT_TRUE(scheck->isChecked());
  EXPECT_FALSE(static_cast<QRadioButton*>(dlg.GetDlgItem(111))->isChecked());
  EXPECT_FALSE(static_cast<QRadioButton*>(dlg.GetDlgItem(112))->isChecked());
  EXPECT_EQ(GetCurSel(account), 1);  // "Spar" selects the first item it begins
  EXPECT_EQ(GetWindowText(dlg.GetDlgItem(131)), "Neu");  // no item: the edit text
  EXPECT_EQ(GetCurSel(list), 1);
  EXPECT_EQ(GetLimitText(dlg.GetDlgItem(131)), 5);
  EXPECT_EQ(GetLimitText(dlg.GetDlgItem(150)), 3);

  // What the user changes comes back.
  static_cast<QRadioButton*>(dlg.GetDlgItem(101))->click();
  static_cast<QRadioButton*>(dlg.GetDlgItem(112))->click();
  // "Kasse" is at 2 and "Auto" at 0, which are the strings the save below must bring back. The
  // radios give 101 as index 0 of its run and 112 as index 1.
  SetCurSel(account, 2);
  SetCurSel(list, 0);
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.payment, 0);
  EXPECT_EQ(dlg.period, 1);
  EXPECT_EQ(dlg.account, "Kasse");  // the selection, not the template's "Konto"
  EXPECT_EQ(dlg.list_text, "Auto");

  // Index and item data of the same drop-down list.
  DataExchange save(&dlg, true);
  // These calls use their own DataExchange and bypass DoDataExchange: true reads from the controls
  // into the variables, false writes to the controls. Item 2 is still selected, so the data is 815
  // and the index 2.
  DDX_ItemData(save, 130, dlg.account_data);
  DDX_CBIndex(save, 130, dlg.account_index);
  EXPECT_EQ(dlg.account_data, 815);
  EXPECT_EQ(dlg.account_index, 2);
  DataExchange load(&dlg, false);
  intptr_t wanted = 4711;
  DDX_ItemData(load, 130, wanted);
  EXPECT_EQ(GetCurSel(account), 1);
  wanted = 1;  // no item carries it: nothing selected
  DDX_ItemData(load, 130, wanted);
  EXPECT_EQ(GetCurSel(account), -1);
  // With nothing selected, saving overwrites the old 1 with CB_ERR, so a caller does not keep a
  // stale value.
  DDX_ItemData(save, 130, wanted);
  EXPECT_EQ(wanted, CB_ERR);
  // -1 clears a radio run.
  dlg.payment = -1;
  // The loading has to get past the exclusive QButtonGroup, in which a checked button does not let
  // itself be unchecked alone.
  dlg.UpdateData(false);
  EXPECT_FALSE(scheck->isChecked());
  EXPECT_FALSE(static_cast<QRadioButton*>(dlg.GetDlgItem(101))->isChecked());
  dlg.DestroyWindow();
}

TEST(ListBoxes, HelpersOnCombosAndListsAndOtherWidgets) {
  QComboBox combo;
  QListWidget list;
  QCheckBox other;
  // Only the list sorts, so the two boxes part ways in the loop: "Auto" goes before "Zins" at 0 in
  // the list and after it at 1 in the combo box.
  SetStyle(&list, LBS_SORT);
  for (QWidget* box : {static_cast<QWidget*>(&combo), static_cast<QWidget*>(&list)}) {
    SCOPED_TRACE(box == &combo ? "combo" : "list");
    EXPECT_EQ(AddString(box, "Zins"), 0);
    EXPECT_EQ(AddString(box, "Auto"), box == &list ? 0 : 1);
    // InsertString keeps the given place even in the sorted list. The list then reads Auto,
    // M\xE4rz, Zins and the combo box Zins, M\xE4rz, Auto, so the checks on item 1 hold for both.
    EXPECT_EQ(InsertString(box, 1, "M\xE4rz"), 1);
    EXPECT_EQ(GetCount(box), 3);
    EXPECT_EQ(GetItemText(box, 1), "M\xE4rz");
    // Positions run from 0 to 2 here. Reading past the end gives an empty text, and data that was
    // never set reads as 0.
    EXPECT_EQ(GetItemText(box, 3), "");
    EXPECT_EQ(GetItemData(box, 1), 0);
    EXPECT_TRUE(SetItemData(box, 1, -5));
    EXPECT_EQ(GetItemData(box, 1), -5);
    EXPECT_FALSE(SetItemData(box, 7, 1));
    EXPECT_EQ(GetItemData(box, -1), CB_ERR);
    // Case is ignored for the umlaut as well: the bytes \xC4 and \xE4 are its upper and lower case
    // in the Western single-byte code page.
    EXPECT_EQ(FindStringExact(box, -1, "m\xC4RZ"), 1);
    // The search begins after item 1, looks at 2 and 0, and comes back to find item 1 itself.
    EXPECT_EQ(FindString(box, 1, "m"), 1);  // going round from after the start
    EXPECT_EQ(FindString(box, -1, "x"), CB_ERR);
    EXPECT_EQ(SetCurSel(box, 2), 2);
    EXPECT_EQ(GetCurSel(box), 2);
    // A position that does not exist is refused and also clears the selection, so item 2 is no
    // longer selected.
    EXPECT_EQ(SetCurSel(box, 9), CB_ERR);
    EXPECT_EQ(GetCurSel(box), -1);
    ResetContent(box);
    EXPECT_EQ(GetCount(box), 0);
  }
  // A widget that is neither kind of box answers CB_ERR instead of being treated as one.
  EXPECT_EQ(GetCount(&other), CB_ERR);
  EXPECT_EQ(GetCurSel(&other), CB_ERR);
  EXPECT_EQ(AddString(&other, "x"), CB_ERR);
  EXPECT_FALSE(LimitText(&combo, 4));  // a drop-down list has no edit field
}

// The same faults in two templates: one built while the developers' switch is
// off (a user's run of a release build), one while it is on.
TEST(BadTemplates, UnknownClassesHiddenTabStopsAndRunsWithoutRadiosAreReportedOnceOnlyWhenAsked) {
  std::string error;
  // 9105 is built only in the branch with the switch off and 9104 only with it on, so neither
  // build can use up the other's reports.
  for (int id : {9104, 9105}) {
    // The id is joined to the front of the text. Control 10 has a class outside the known ones, 11
    // has a tab stop but is hidden, and 12 opens a group that holds no radio.
    ASSERT_TRUE(RegisterDialogTemplates(std::to_string(id) + R"( DIALOGEX 0, 0, 100, 50
STYLE DS_SETFONT | WS_CHILD
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",10,"RichEdit20A",WS_TABSTOP,4,4,60,12
    CONTROL "Aus",11,"Button",BS_PUSHBUTTON | WS_TABSTOP | NOT WS_VISIBLE,4,20,40,12
    CONTROL "Name",12,"Static",SS_LEFT | WS_GROUP,4,34,40,8
END
)", &error)) << error;
  }
  // Builds the dialog between the start and end of capturing stderr and returns what was printed.
  // DDX_Radio is called on 12 to meet the run without radios, and must leave value at 3. The
  // unknown class must still give a usable control.
  auto build = [](int id) {
    testing::internal::CaptureStderr();
    Dialog dlg(id);
    EXPECT_TRUE(dlg.Create(id, nullptr));
    EXPECT_TRUE(dynamic_cast<OwnerDrawWidget*>(dlg.GetDlgItem(10)));
    int value = 3;
    DataExchange dx(&dlg, true);
    DDX_Radio(dx, 12, value);
    EXPECT_EQ(value, 3);
    dlg.DestroyWindow();
    return testing::internal::GetCapturedStderr();
  };
  // A setting inherited from the shell would spoil the check of the switched-off state.
  unsetenv("PENNARO_DEBUG_TEMPLATES");
#ifdef NDEBUG
  EXPECT_FALSE(TemplateDiagnosticsWanted());
  EXPECT_EQ("", build(9105));
#else
  EXPECT_TRUE(TemplateDiagnosticsWanted());  // a debug build always reports
#endif
  setenv("PENNARO_DEBUG_TEMPLATES", "1", 1);
  EXPECT_TRUE(TemplateDiagnosticsWanted());
  // The second build has the same faults but must print nothing, because each was reported in the
  // first.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::string out = build(9104);
    if (round == 0) {
      EXPECT_NE(out.find("dialog template 9104, control 10: unknown window class \"RichEdit20A\""), std::string::npos) << out;
      EXPECT_NE(out.find("dialog template 9104, control 11: tab stop on a hidden control"), std::string::npos) << out;
      EXPECT_NE(out.find("dialog template 9104, control 12: the WS_GROUP run has no radio buttons"), std::string::npos)
          << out;
    } else {
      EXPECT_EQ(out, "");
    }
  }
  // The environment belongs to the whole process, so the switch is taken back for tests that run
  // later.
  unsetenv("PENNARO_DEBUG_TEMPLATES");
}

// The counter lives in the test and not in the object, so it can still be read once the view is
// gone.
class ClosingView : public Dialog {
 public:
  explicit ClosingView(int* destroyed) : Dialog(9103), destroyed_(destroyed) {}
  void OnDestroy() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(DialogLifetime, ADeletedViewLeavesNoWindowAndAWindowGoneLeavesNoObject) {
  std::string error;
  ASSERT_TRUE(RegisterDialogTemplates(kStandardDialog, &error)) << error;
  QWidget frame;
  frame.resize(400, 300);
  int destroyed = 0;
  auto* view = new ClosingView(&destroyed);
  ASSERT_TRUE(view->Create(9103, &frame));
  // QPointer turns null when the window is destroyed, so it can be asked after the view has gone.
  QPointer<QWidget> window = view->widget();
  frame.show();
  ASSERT_TRUE(window->isVisible());
  // Deleting the object must take its window along, although the frame is the window's Qt parent
  // and lives on.
  delete view;
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(frame.findChildren<QDialog*>().isEmpty());

  // The other way round: a view that deletes itself with its window.
  auto* self_deleting = new ClosingView(&destroyed);
  // After DestroyWindow the pointer dangles, so nothing below may use self_deleting.
  self_deleting->AutoDelete = true;
  ASSERT_TRUE(self_deleting->Create(9103, &frame));
  self_deleting->DestroyWindow();  // deletes the object (ASan would see it twice)
  // Only a window that goes first reaches the derived OnDestroy: a deleted
  // object is no longer the derived one when its window reports.
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace wnd
