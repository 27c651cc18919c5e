/*
 * Exercises the user management and the user data dialog by clicks and keys, then compares list
 * rows, records, message boxes and folders on disk. The answerers must exist before the dialog
 * they wait for opens, since their callbacks run while DoModal or EditDialog blocks. Management
 * tests go through RunManagement, with a second answerer for the nested edit dialog where one
 * opens. The edit tests call EditDialog directly on a CUser in memory, so they judge the object
 * and not a stored record.
 */
#include "options/benutzer_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "app/current_user.h"
#include "app/user.h"
#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "options/options_test_support.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/render_path.h"
#include "options/user_edit_dlg.h"

namespace options {
namespace {

namespace fs = std::filesystem;
using options_test::AddUser;
using options_test::Boxes;
using options_test::Edit;
using options_test::Type;
using EditAnswer = boxes_test::DialogAnswerer<CUserEditDlg>;

// Runs the user management; `act` works in it, then it is closed.
void RunManagement(const std::function<void(CBenutzerDlg&)>& act) {
  // Made before the dialog below, because the callback has to be waiting when DoModal shows it.
  // The closing click follows act in the same callback, so act must leave no nested dialog open.
  boxes_test::DialogAnswerer<CBenutzerDlg> answer(IDD_BENUTZER, [&](CBenutzerDlg& dlg) {
    act(dlg);
    QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
  });
  CBenutzerDlg dlg;
  dlg.DoModal();
  // Without this check a dialog that never appeared would leave the assertions inside act unrun
  // and unnoticed.
  EXPECT_EQ(1, answer.seen());
}

// Gives each row as name, rights and record number, such as "Erika|Normaler Benutzer|2". Without a
// list control the result is empty.
std::vector<std::string> Rows(CBenutzerDlg& dlg) {
  std::vector<std::string> rows;
  lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
  for (int r = 0; list && r < list->GetItemCount(); ++r)
    rows.push_back(list->GetCellText(r, 0) + "|" + list->GetCellText(r, 1) + "|" + std::to_string(list->GetItemData(r)));
  return rows;
}

void Select(CBenutzerDlg& dlg, int row) { dlg.GetListCtrl(IDC_LIST)->SelectOnly(row); }
void Click(CBenutzerDlg& dlg, int id) { QTest::mouseClick(dlg.GetDlgItem(id), Qt::LeftButton); }

class UserManagementTest : public ::testing::Test {
 protected:
  // The folder name is the number padded to six digits: 2 gives "000002", which with its end mark
  // fits the eight characters.
  fs::path UserFolder(int n) const {
    char name[8];
    std::snprintf(name, sizeof name, "%06d", n);
    return folder_.Root() / "daten" / name;
  }
  app::TestUserFolder folder_;
};

TEST_F(UserManagementTest, WithoutRecordsTheMainAdministratorIsMadeAndANewUserGetsRecordAndFolder) {
  std::vector<std::string> before, after;
  EditAnswer edit(IDD_USER_EDIT, [](CUserEditDlg& dlg) {
    // The rights can be chosen because OnNewUser gives the unsaved user number 2; for number 1 the
    // combo is disabled.
    EXPECT_TRUE(dlg.GetDlgItem(IDC_RIGHTS_COMBO)->isEnabled());
    Type(dlg, IDC_NAME_EDIT, "Erika");
    Type(dlg, IDC_PASSWORD_EDIT, "geheim");
    // Differs from the password only in case, which must not count as a mismatch.
    Type(dlg, IDC_REPEAT_EDIT, "GEHEIM");
    EXPECT_TRUE(dlg.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("user_data"))));
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
  });
  RunManagement([&](CBenutzerDlg& dlg) {
    before = Rows(dlg);
    EXPECT_TRUE(dlg.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("user_management"))));
    Click(dlg, IDC_NEW_USER);
    after = Rows(dlg);
  });
  // Taken before the click: opening the management on an empty store has already made the
  // administrator.
  EXPECT_EQ((std::vector<std::string>{"Administrator|Administrator|1"}), before);
  EXPECT_EQ((std::vector<std::string>{"Administrator|Administrator|1", "Erika|Normaler Benutzer|2"}), after);
  app::CUser erika;
  ASSERT_TRUE(erika.FindByNummer(2));
  EXPECT_EQ("Erika", erika.GetName());
  EXPECT_TRUE(erika.CheckPassword("geheim"));
  EXPECT_TRUE(fs::is_directory(UserFolder(2)));
}

// More users than the list shows: a new one is reached by End, the wheel and
// the scroll bar.
TEST_F(UserManagementTest, ANewUserBelowAFullListIsReachedByEveryWayOfScrolling) {
  AddUser("Administrator", "", true);
  for (int i = 0; i < 25; ++i) AddUser("Benutzer " + std::to_string(i), "");
  EditAnswer edit(IDD_USER_EDIT, [](CUserEditDlg& dlg) {
    Type(dlg, IDC_NAME_EDIT, "Erika");
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
  });
  RunManagement([&](CBenutzerDlg& dlg) {
    auto* list = dynamic_cast<lists::CNewListCtrl3*>(dlg.GetListCtrl(IDC_LIST));
    ASSERT_NE(nullptr, list);
    Click(dlg, IDC_NEW_USER);
    // The administrator and 25 others make 26 rows, so the new user is the 27th, at index 26.
    ASSERT_EQ(27, list->GetItemCount());
    ASSERT_EQ("Erika", list->GetCellText(26, 0));
    lists_test::ExpectTheLastRowReached(*list, dlg.widget(), list->HighlightBkColor, "users_scroll_new");
  });
}

// A new user's folder that cannot be made, in a data folder closed to
// writing, says 287, and the user's record and row stay. Root writes into
// every folder, so the dialog runs as the ordinary user.
TEST_F(UserManagementTest, AFolderThatCannotBeMadeSays287AndTheUserStays) {
  // Stands in for the fixture's folder, because the ordinary user must be able to reach and own
  // what is in it.
  app::TestUserFolder folder(testsupport::OrdinaryUserTempFolder());
  AddUser("Administrator", "", true);
  const fs::path daten = folder.Root() / "daten";
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(folder.Root()));
  // The steps report their findings as text, and the single assertion on that text is made
  // outside; an empty string means that all of them held.
  const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
    // Mode 0500 lets the owner read and enter the folder but not create entries in it. The record
    // file exists already, so adding a user works while making its folder fails.
    if (::chmod(daten.c_str(), 0500) != 0) return std::string("no change of mode\n");
    Boxes boxes;
    EditAnswer edit(IDD_USER_EDIT, [](CUserEditDlg& dlg) {
      Type(dlg, IDC_NAME_EDIT, "Otto");
      QTest::keyClick(dlg.widget(), Qt::Key_Return);
    });
    std::vector<std::string> rows;
    RunManagement([&](CBenutzerDlg& dlg) {
      Click(dlg, IDC_NEW_USER);
      rows = Rows(dlg);
    });
    std::string found;
    // A second box would be a fault as well, so the count is tested along with the text.
    if (boxes.texts.size() != 1 || !boxes.Saw("Fehler beim Anlegen des Users")) found += "not the one box 287\n";
    if (rows != std::vector<std::string>{"Administrator|Administrator|1", "Otto|Normaler Benutzer|2"}) found += "rows\n";
    app::CUser otto;
    if (!otto.FindByNummer(2) || otto.GetName() != "Otto") found += "no record\n";
    if (fs::exists(daten / "000002")) found += "a folder\n";
    return found;
  });
  ::chmod(daten.c_str(), 0700);
  EXPECT_EQ("", faults);
}

// "Neuer Benutzer" by keys: Tab from the list to the button, Space, the name
// typed, Return, and Escape closes. The new user's number passes over a file
// at the name of its folder and over two folders that hold a user's files,
// one after the other: its row shows number 5 and its folder is made; nothing
// at the other names changes.
TEST_F(UserManagementTest, ByKeysANewUserPassesOverEveryTakenFolderName) {
  AddUser("Administrator", "", true);
  // Number 2 is blocked by a plain file, 3 and 4 by folders with an account file in them, which
  // leaves 5 as the first free number.
  banking::TestUserFolder::WritePath(UserFolder(2).string(), "kein Ordner");
  for (int n : {3, 4}) {
    fs::create_directories(UserFolder(n));
    banking::TestUserFolder::WritePath((UserFolder(n) / "bankkont.dat").string(), "Giro " + std::to_string(n));
  }
  // Taken after the obstacles are in place and before the dialog runs, so any change to them shows
  // up as a difference.
  const auto before = testsupport::FolderSnapshot(folder_.Root() / "daten");
  EditAnswer edit(IDD_USER_EDIT, [](CUserEditDlg& dlg) { options_test::EnterNameByKeys(dlg, "Erika"); });
  std::vector<std::string> rows;
  int row_ink = 0;
  boxes_test::DialogAnswerer<CBenutzerDlg> answer(IDD_BENUTZER, [&](CBenutzerDlg& dlg) {
    QWidget* top = dlg.widget();
    options_test::KeysOn(dlg, IDC_LIST, {Qt::Key_Tab});
    // Space opens the edit dialog, and edit's callback completes it before this call returns, so
    // the rows can be read right after.
    options_test::KeysOn(dlg, IDC_NEW_USER, {Qt::Key_Space});
    rows = Rows(dlg);
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    const QImage shot = list->view()->viewport()->grab().toImage();
    EXPECT_TRUE(top->grab().save(QString::fromStdString(testsupport::RenderPath("user_management_taken_names"))));
    // The new row is drawn: dark text in its band.
    const int h = list->view()->RowHeight();
    // Row 1 fills the band from one row height to two: with a height of 20 that is y 20 to 39.
    // Pixels darker than 100 count as text.
    for (int y = h; y < 2 * h && y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) row_ink += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    options_test::KeysOn(dlg, IDC_NEW_USER, {Qt::Key_Escape});
    // Ends the dialog by hand if Escape did not, so the failure is reported and DoModal does not
    // block for ever.
    if (top->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dlg.EndDialog(wnd::IDCANCEL);
    }
  });
  CBenutzerDlg dlg;
  dlg.DoModal();
  ASSERT_EQ(1, answer.seen());
  EXPECT_EQ(1, edit.seen());
  EXPECT_EQ((std::vector<std::string>{"Administrator|Administrator|1", "Erika|Normaler Benutzer|5"}), rows);
  EXPECT_GT(row_ink, 20);
  auto after = testsupport::FolderSnapshot(folder_.Root() / "daten");
  // The new folder must be there and is then taken out of the comparison, as it is an expected
  // difference.
  EXPECT_EQ("<folder>", after["000005"]);
  after.erase("000005");
  auto expected = before;
  // The record file changes with the added user, so it is left out on both sides; everything else
  // must be the same.
  expected.erase("user.dat");
  after.erase("user.dat");
  EXPECT_EQ(expected, after);
}

TEST_F(UserManagementTest, TheMainAdministratorAndTheCurrentUserCannotBeDeleted) {
  AddUser("Administrator", "", true);
  const int32_t boss = AddUser("Chef", "", true);
  // Passing a user's number makes that user current, which is what protects row 1 below.
  app::CurrentUser(boss);
  Boxes boxes;
  RunManagement([&](CBenutzerDlg& dlg) {
    Select(dlg, 0);
    // Row 0 is refused for its number 1, row 1 for being the current user.
    Click(dlg, IDC_DELETE_USER);
    Select(dlg, 1);
    Click(dlg, IDC_DELETE_USER);
    EXPECT_EQ(2u, Rows(dlg).size());
  });
  // The current user outlasts the test's folder, so it is set back to 1 for the tests that follow.
  app::CurrentUser(1);
  // Two refusals and no third box: the question about deleting was never reached.
  ASSERT_EQ(2u, boxes.texts.size());
  EXPECT_TRUE(boxes.Saw("Hauptadministrator kann nicht gelöscht werden"));
  EXPECT_TRUE(boxes.Saw("Eigener Benutzeraccount"));
  // The count includes freed slots, so it backs up the row check above but does not replace it.
  EXPECT_EQ(2, app::GetUserBase().GetCount());
}

TEST_F(UserManagementTest, DeletingAnotherUserFreesTheRecordAndDeletesItsFiles) {
  AddUser("Administrator", "", true);
  const int32_t erika = AddUser("Erika", "");
  const int32_t otto = AddUser("Otto", "");
  for (int32_t n : {erika, otto}) {
    fs::create_directories(UserFolder(n));
    banking::TestUserFolder::WritePath((UserFolder(n) / "umsatz.dat").string(), "x");
  }
  // Only Otto gets a sub-folder, which lets one test cover both a folder that disappears and one
  // that has to stay.
  fs::create_directories(UserFolder(otto) / "alt");
  banking::TestUserFolder::WritePath((UserFolder(otto) / "alt" / "sz000001.dat").string(), "y");

  {
    // The box is answered with 2, the Win32 value of IDCANCEL, so the question must end without
    // touching the files.
    Boxes cancel(2);
    RunManagement([&](CBenutzerDlg& dlg) {
      Select(dlg, 1);
      Click(dlg, IDC_DELETE_USER);
    });
    ASSERT_EQ(1u, cancel.texts.size());
    EXPECT_TRUE(cancel.Saw("Benutzer löschen"));
    EXPECT_TRUE(fs::exists(UserFolder(erika) / "umsatz.dat"));
  }

  Boxes ok;
  std::vector<std::string> rows;
  RunManagement([&](CBenutzerDlg& dlg) {
    // Deletes from the bottom up: taking row 1 first would move Otto from row 2 to row 1.
    for (int row : {2, 1}) {
      Select(dlg, row);
      Click(dlg, IDC_DELETE_USER);
    }
    rows = Rows(dlg);
  });
  EXPECT_EQ(2u, ok.texts.size());
  EXPECT_EQ((std::vector<std::string>{"Administrator|Administrator|1"}), rows);
  app::CUser gone;
  EXPECT_FALSE(gone.FindByNummer(erika));
  EXPECT_FALSE(gone.FindByNummer(otto));
  EXPECT_EQ(3, app::GetUserBase().GetCount());  // the slots stay, free
  EXPECT_FALSE(fs::exists(UserFolder(erika)));
  // A sub-folder stays, and with it the user's folder; no file is left.
  EXPECT_TRUE(fs::is_directory(UserFolder(otto) / "alt"));
  EXPECT_FALSE(fs::exists(UserFolder(otto) / "umsatz.dat"));
  // Files inside sub-folders are deleted too, even though the sub-folder itself remains.
  EXPECT_FALSE(fs::exists(UserFolder(otto) / "alt" / "sz000001.dat"));
}

TEST_F(UserManagementTest, ANameIsShownAsTextNeverAsMarkup) {
  AddUser("Administrator", "", true);
  AddUser("<b>Chef", "");
  std::vector<std::string> rows;
  std::string shown;
  RunManagement([&](CBenutzerDlg& dlg) {
    rows = Rows(dlg);
    shown = dlg.GetListCtrl(IDC_LIST)->GetDisplayText(1, 0);
  });
  // The angle brackets of "<b>" become the bytes 8B and 9B, so no markup is left to read. The
  // literal is split because "b" and "C" are hex digits and would otherwise be taken into the
  // escapes before them.
  EXPECT_EQ("\x8b" "b\x9b" "Chef|Normaler Benutzer|2", rows.at(1));
  EXPECT_EQ("\x8b" "b\x9b" "Chef", shown);
}

TEST_F(UserManagementTest, ChangingAUserWritesTheRecordAndRenewsItsRow) {
  AddUser("Administrator", "", true);
  AddUser("Erika", "");
  EditAnswer edit(IDD_USER_EDIT, [](CUserEditDlg& dlg) {
    Type(dlg, IDC_NAME_EDIT, "Erika Muster");
    // Index 1 is the administrator entry, as the row text and IsAdmin() below confirm.
    qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_RIGHTS_COMBO))->setCurrentIndex(1);
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
  });
  std::vector<std::string> rows;
  RunManagement([&](CBenutzerDlg& dlg) {
    Select(dlg, 1);
    Click(dlg, IDC_EDIT_USER);
    rows = Rows(dlg);
  });
  // The change appears in row 1 itself, so the edit renewed the row instead of adding another.
  EXPECT_EQ("Erika Muster|Administrator|2", rows.at(1));
  app::CUser erika;
  ASSERT_TRUE(erika.FindByNummer(2));
  EXPECT_EQ("Erika Muster", erika.GetName());
  EXPECT_EQ(1, erika.IsAdmin());
}

TEST_F(UserManagementTest, ADoubleClickEditsTheUser) {
  AddUser("Administrator", "", true);
  AddUser("Erika", "");
  std::string edited;
  EditAnswer edit(IDD_USER_EDIT, [&](CUserEditDlg& dlg) {
    edited = Edit(dlg, IDC_NAME_EDIT)->text().toStdString();
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  RunManagement([&](CBenutzerDlg& dlg) {
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    // One and a half row heights down is the middle of row 1: with a height of 20, y is 30.
    const QPoint row1(20, list->view()->RowHeight() * 3 / 2);
    // The single click comes first, as it does with a real mouse; editing works on the selected
    // row, so row 1 has to be selected.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, row1);
    // The double click only posts the edit command. Waiting here runs the event loop, so the
    // command is handled before RunManagement closes the dialog.
    QTest::qWait(50);
  });
  EXPECT_EQ(1, edit.seen());
  EXPECT_EQ("Erika", edited);
}

// Gives the edit dialog's tests a suite name of their own while keeping the fixture's temporary
// folder.
class UserEditTest : public UserManagementTest {};

TEST_F(UserEditTest, ThePasswordIsKeptChangedOrRemovedWithoutEverBeingShown) {
  struct Case {
    const char* name;
    std::function<void(CUserEditDlg&)> act;
    const char* accepted;  // a password the record then takes
    bool none;
  };
  // "keep" touches nothing, "change" fills both fields, and "remove" empties the first one. The
  // accepted "NEU" for a typed "neu" shows again that case is ignored; for "remove" the accepted
  // text is not used.
  const Case cases[] = {
      {"keep", [](CUserEditDlg&) {}, "alt", false},
      {"change", [](CUserEditDlg& d) {
         Type(d, IDC_PASSWORD_EDIT, "neu");
         Type(d, IDC_REPEAT_EDIT, "neu");
       }, "NEU", false},
      {"remove", [](CUserEditDlg& d) { Type(d, IDC_PASSWORD_EDIT, ""); }, "", true},
  };
  for (const Case& c : cases) {
    app::CUser user;
    user.SetName("Erika");
    user.SetNummer(2);
    ASSERT_TRUE(user.SetNewPassword("alt"));
    // The stored form is kept from before the dialog, to tell an untouched password from one that
    // was set again.
    const std::string stored = user.GetPassword();
    std::string shown;
    EditAnswer edit(IDD_USER_EDIT, [&](CUserEditDlg& dlg) {
      shown = Edit(dlg, IDC_PASSWORD_EDIT)->text().toStdString();
      c.act(dlg);
      QTest::keyClick(dlg.widget(), Qt::Key_Return);
    });
    ASSERT_TRUE(EditDialog(user, nullptr)) << c.name;
    // The search skips the first character, the mark of a hashed password, because the field does
    // show that mark as its placeholder. What must never appear is the rest of the stored value.
    EXPECT_EQ(std::string::npos, shown.find(stored.substr(1))) << c.name;
    EXPECT_NE(std::string::npos, shown.find('\x01')) << c.name;
    EXPECT_EQ(c.none, user.GetPassword().empty()) << c.name;
    if (!c.none) {
      EXPECT_TRUE(user.CheckPassword(c.accepted)) << c.name;
      // Both sides are truth values: the stored form must be unchanged for "keep" and changed for
      // "change". Wrapping one name in std::string compares the text and not the pointers.
      EXPECT_EQ(c.name == std::string("keep"), user.GetPassword() == stored) << c.name;
    }
  }
}

// Two passwords that differ, typed and confirmed by keys: the box asks for
// both again, so both fields are empty and the first has the focus; the next
// two alike are taken.
TEST_F(UserEditTest, AfterAMismatchBothFieldsAreEmptyAndTheFirstTakesTheNextTry) {
  app::CUser user;
  user.SetName("Erika");
  user.SetNummer(2);
  ASSERT_TRUE(user.SetNewPassword("alt"));
  Boxes boxes;
  // Filled while the dialog is open, because its controls cannot be asked once EditDialog has
  // returned.
  struct After {
    std::string password, repeated;
    int focus = 0;
  } after;
  EditAnswer edit(IDD_USER_EDIT, [&](CUserEditDlg& dlg) {
    QWidget* top = dlg.widget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    // Types into whatever has the focus, not into a named field, so the test also proves where the
    // dialog put the focus. The focus is asked for again before the closing key, in case typing
    // moved it.
    auto keys = [](const char* text, Qt::Key then) {
      QWidget* at = QApplication::focusWidget();
      ASSERT_NE(nullptr, at);
      if (*text) QTest::keyClicks(at, text);
      QTest::keyClick(QApplication::focusWidget(), then);
    };
    Edit(dlg, IDC_NAME_EDIT)->setFocus();
    keys("", Qt::Key_Tab);
    ASSERT_EQ(IDC_PASSWORD_EDIT, wnd::GetDlgCtrlID(QApplication::focusWidget()));
    keys("eins", Qt::Key_Tab);
    keys("zwei", Qt::Key_Return);
    ASSERT_EQ(1u, boxes.texts.size());
    ASSERT_TRUE(top->isVisible());
    after.password = Edit(dlg, IDC_PASSWORD_EDIT)->text().toStdString();
    after.repeated = Edit(dlg, IDC_REPEAT_EDIT)->text().toStdString();
    // Asks the dialog for its own focus widget, which is known even while its window is not
    // active.
    after.focus = wnd::GetDlgCtrlID(top->focusWidget());
    // The box that closed left no window active; the window system gives the
    // dialog back its activation, and its focus with it.
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    // No field is named here: "neu" reaches the password field only if the mismatch moved the
    // focus there.
    keys("neu", Qt::Key_Tab);
    keys("neu", Qt::Key_Return);
    if (top->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dlg.EndDialog(wnd::IDCANCEL);
    }
  });
  EXPECT_TRUE(EditDialog(user, nullptr));
  EXPECT_TRUE(boxes.Saw("Bitte wiederholen Sie beide Eingaben."));
  EXPECT_EQ("", after.password);
  EXPECT_EQ("", after.repeated);
  EXPECT_EQ(IDC_PASSWORD_EDIT, after.focus);
  // Still one box in all, so the second pair was accepted without a message.
  EXPECT_EQ(1u, boxes.texts.size());
  EXPECT_TRUE(user.CheckPassword("neu"));
  EXPECT_FALSE(user.CheckPassword("eins"));
}

// The emptied fields are a new start, not an empty password: OK on them
// keeps the password the user had.
TEST_F(UserEditTest, OkOnTheFieldsAMismatchEmptiedKeepsThePassword) {
  app::CUser user;
  user.SetName("Erika");
  user.SetNummer(2);
  ASSERT_TRUE(user.SetNewPassword("alt"));
  Boxes boxes;
  EditAnswer edit(IDD_USER_EDIT, [&](CUserEditDlg& dlg) {
    QWidget* top = dlg.widget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    Edit(dlg, IDC_PASSWORD_EDIT)->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "eins");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "zwei");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(1u, boxes.texts.size());
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    // Both fields are empty at this point, and Return must still succeed. This differs from the
    // "remove" case above, where the user empties the password field and so asks for the password
    // to be dropped.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (top->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dlg.EndDialog(wnd::IDCANCEL);
    }
  });
  EXPECT_TRUE(EditDialog(user, nullptr));
  EXPECT_EQ(1u, boxes.texts.size());
  // The old password still works, so neither the rejected entries nor the emptied fields reached
  // the user.
  EXPECT_TRUE(user.CheckPassword("alt"));
}

TEST_F(UserEditTest, AnEmptyNameOrDifferentPasswordsKeepTheDialogOpenAndCancelChangesNothing) {
  app::CUser admin;
  admin.SetName("Administrator");
  // Number 1 makes this the main administrator, whose rights combo must be disabled.
  admin.SetNummer(1);
  admin.SetAdmin(1);
  Boxes boxes;
  std::vector<int> focus;
  bool rights_enabled = true;
  EditAnswer edit(IDD_USER_EDIT, [&](CUserEditDlg& dlg) {
    rights_enabled = dlg.GetDlgItem(IDC_RIGHTS_COMBO)->isEnabled();
    Type(dlg, IDC_NAME_EDIT, "");
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
    // The focus is noted after each refusal, first for the empty name, then for the differing
    // passwords.
    focus.push_back(wnd::GetDlgCtrlID(dlg.widget()->focusWidget()));
    // A valid name is needed here, or the name check would stop the dialog again before the
    // passwords are compared.
    Type(dlg, IDC_NAME_EDIT, "Chef");
    Type(dlg, IDC_PASSWORD_EDIT, "eins");
    Type(dlg, IDC_REPEAT_EDIT, "zwei");
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
    focus.push_back(wnd::GetDlgCtrlID(dlg.widget()->focusWidget()));
    EXPECT_TRUE(dlg.widget()->isVisible());
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(EditDialog(admin, nullptr));
  EXPECT_FALSE(rights_enabled);
  ASSERT_EQ(2u, boxes.texts.size());
  EXPECT_TRUE(boxes.Saw("Bitte geben Sie den Namen des Benutzers ein."));
  EXPECT_TRUE(boxes.Saw("Die eingegebenen Kennwörter stimmen nicht überein."));
  EXPECT_EQ((std::vector<int>{IDC_NAME_EDIT, IDC_PASSWORD_EDIT}), focus);
  // "Chef" was typed and even went through a refused OK, yet after Escape the caller's object
  // still has its old name and no password.
  EXPECT_EQ("Administrator", admin.GetName());
  EXPECT_TRUE(admin.GetPassword().empty());
}

}  // namespace
}  // namespace options
