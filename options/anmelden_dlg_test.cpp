/*
 * Drives the login dialog through app::SelectUserAtStartup with simulated keys and checks which
 * user ends up current. Each test writes user records into a temporary folder, sets up a
 * LoginAnswer whose callback acts inside the open dialog, and only then starts the selection,
 * which blocks until the dialog has closed. The login-complete flag and the current user live
 * outside the fixture, so the flag is reset before each selection.
 */
#include "options/anmelden_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/user.h"
#include "app/users.h"
#include "options/options_test_support.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "tests/support/render_path.h"
#include "wnd/qt_test_app.h"
#include "store/global_daten.h"

namespace options {
namespace {

using options_test::AddUser;
using options_test::Boxes;
using LoginAnswer = boxes_test::DialogAnswerer<CAnmeldenDlg>;

QComboBox* Combo(CAnmeldenDlg& dlg) { return qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_USER_COMBO)); }
QLineEdit* Edit(CAnmeldenDlg& dlg) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_PASSWORD_EDIT)); }

// A name missing from the list gives findText's -1, which leaves the combo without a selection.
void Choose(CAnmeldenDlg& dlg, const std::string& name) {
  QComboBox* combo = Combo(dlg);
  ASSERT_NE(nullptr, combo);
  combo->setCurrentIndex(combo->findText(QString::fromStdString(name)));
}

// Clears the field first, so a second try in the same dialog does not depend on the dialog having
// emptied it. Return then stands for the OK button.
void TypeAndLogIn(CAnmeldenDlg& dlg, const char* password) {
  QLineEdit* edit = Edit(dlg);
  ASSERT_NE(nullptr, edit);
  edit->clear();
  QTest::keyClicks(edit, password);
  QTest::keyClick(edit, Qt::Key_Return);
}

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override { app::SetLoginComplete(false); }
  void WriteGlobalUser(int32_t n) {
    store::CGlobalDaten ini;
    ini.SetFile("global.ini", false);
    ASSERT_TRUE(ini.WriteInt("user", n));
  }
  app::TestUserFolder folder_;
};

TEST_F(LoginTest, TheDialogRunsOnlyWhenAUserMustChooseOrTypeAPassword) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> users;
    bool dialog;
    const char* typed;  // for Administrator
  };
  // The dialog is expected when there is a password to type or more than one user to choose from.
  // No user at all, or a single one without a password, logs in silently.
  const Case cases[] = {
      {{}, false, ""},
      {{{"Administrator", ""}}, false, ""},
      {{{"Administrator", "geheim"}}, true, "geheim"},
      {{{"Administrator", ""}, {"Erika", ""}}, true, ""},
  };
  for (const Case& c : cases) {
    // This folder takes the place of the fixture's for one round, so each case starts without the
    // users of the case before.
    app::TestUserFolder folder;
    for (const auto& [name, password] : c.users) AddUser(name, password);
    LoginAnswer answer(IDD_ANMELDEN, [&c](CAnmeldenDlg& dlg) {
      Choose(dlg, "Administrator");
      TypeAndLogIn(dlg, c.typed);
    });
    app::SetLoginComplete(false);
    EXPECT_TRUE(app::SelectUserAtStartup(*LoginDialog())) << c.users.size();
    EXPECT_EQ(c.dialog ? 1 : 0, answer.seen()) << c.users.size();
    // Passing -1 reads the current user without changing it. With no records at all the result is
    // still 1, the main administrator.
    EXPECT_EQ(1, app::CurrentUser(-1));
  }
}

TEST_F(LoginTest, PasswordCaseDoesNotMatterAndAWrongOneKeepsTheDialogOpen) {
  AddUser("Administrator", "");
  const int32_t erika = AddUser("Erika", "geheim");
  Boxes boxes;
  bool focus_on_password = false;
  LoginAnswer answer(IDD_ANMELDEN, [&](CAnmeldenDlg& dlg) {
    Choose(dlg, "Erika");
    EXPECT_TRUE(dlg.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("login"))));
    TypeAndLogIn(dlg, "falsch");
    // Sampled between the two tries, since the second one closes the dialog.
    focus_on_password = dlg.widget()->focusWidget() == Edit(dlg);
    EXPECT_TRUE(dlg.widget()->isVisible());
    TypeAndLogIn(dlg, "GEHEIM");
  });
  EXPECT_TRUE(app::SelectUserAtStartup(*LoginDialog()));
  EXPECT_EQ(erika, app::CurrentUser(-1));
  // One box for two tries: the wrong password is reported, the right one in capitals is not.
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_NE(std::string::npos, boxes.texts[0].find("Kennwort falsch"));
  EXPECT_TRUE(focus_on_password);
}

TEST_F(LoginTest, NoUserChosenStaysOpenWithoutMessageAndCancelEndsTheStart) {
  AddUser("Erika", "");  // number 1 is Erika: the preselection holds none
  AddUser("Otto", "");
  Boxes boxes;
  // Starts at a value the callback never sets: 0 means the dialog was still open after Return, -1
  // that it had closed.
  int shown_index = -2;
  LoginAnswer answer(IDD_ANMELDEN, [&](CAnmeldenDlg& dlg) {
    Combo(dlg)->setCurrentIndex(-1);
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
    shown_index = dlg.widget()->isVisible() ? 0 : -1;
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(app::SelectUserAtStartup(*LoginDialog()));
  EXPECT_EQ(0, shown_index);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_FALSE(app::IsLoginComplete());
}

// Preselected, the user is chosen: the focus starts in the password field,
// for the first name of the sorted list as for a later one.
TEST_F(LoginTest, TheLastUserIsPreselectedWhileItsRecordExists) {
  AddUser("Administrator", "");
  for (const char* name : {"Zwei", "Drei", "Vier", "Fuenf"}) AddUser(name, "");
  // Numbers follow the order of adding: Administrator is 1, Zwei 2, Drei 3, Vier 4 and Fuenf 5.
  WriteGlobalUser(5);
  for (bool deleted : {false, true}) {
    if (deleted) {
      app::CUser five;
      ASSERT_TRUE(five.FindByNummer(5));
      ASSERT_TRUE(five.Delete());
    }
    std::string preselected;
    int place = -1;
    bool focus_in_password = false;
    LoginAnswer answer(IDD_ANMELDEN, [&](CAnmeldenDlg& dlg) {
      preselected = Combo(dlg)->currentText().toStdString();
      place = Combo(dlg)->currentIndex();
      focus_in_password = dlg.widget()->focusWidget() == Edit(dlg);
      QTest::keyClick(dlg.widget(), Qt::Key_Return);
    });
    app::SetLoginComplete(false);
    EXPECT_TRUE(app::SelectUserAtStartup(*LoginDialog()));
    EXPECT_EQ(deleted ? "Administrator" : "Fuenf", preselected);
    // The list is sorted as Administrator, Drei, Fuenf, Vier, Zwei, so Fuenf stands at index 2.
    // Once record 5 is deleted the preselection falls back to Administrator at index 0.
    EXPECT_EQ(deleted ? 0 : 2, place);
    EXPECT_TRUE(focus_in_password);
    EXPECT_EQ(deleted ? 1 : 5, app::CurrentUser(-1));
  }
}

TEST_F(LoginTest, APasswordKeptInTheClearIsHashedAfterTheLogin) {
  AddUser("Administrator", "admin");
  app::CUser legacy;
  legacy.SetName("Otto");
  legacy.SetPassword("Sesam");  // as records of earlier versions hold it
  ASSERT_TRUE(legacy.Append());
  LoginAnswer answer(IDD_ANMELDEN, [&](CAnmeldenDlg& dlg) {
    Choose(dlg, "Otto");
    // Typed in another case than the stored "Sesam", so the comparison with a clear password
    // ignores case too.
    TypeAndLogIn(dlg, "sesam");
  });
  EXPECT_TRUE(app::SelectUserAtStartup(*LoginDialog()));
  EXPECT_EQ(legacy.GetNummer(), app::CurrentUser(-1));
  app::CUser stored;
  ASSERT_TRUE(stored.FindByNummer(legacy.GetNummer()));
  ASSERT_FALSE(stored.GetPassword().empty());
  // The leading byte 1 marks a hashed password; the record is read afresh to show that the login
  // wrote it back.
  EXPECT_EQ('\x01', stored.GetPassword()[0]);
  EXPECT_EQ(app::LoginResult::kOk, app::CheckLogin(legacy.GetNummer(), "SESAM"));
}

}  // namespace
}  // namespace options
