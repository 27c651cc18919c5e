#include "app/users.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/test_user_folder.h"
#include "app/user.h"
#include "app/user_global_daten.h"
#include "store/global_daten.h"
#include "store/paths.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/testdata.h"

namespace app {
namespace {

class FakeLogin : public ILoginDialog {
 public:
  bool Run(int32_t preselected, int32_t* chosen) override {
    ++runs;
    seen_preselected = preselected;
    if (!accept) return false;
    *chosen = answer;
    return true;
  }
  int runs = 0;
  int32_t seen_preselected = -1;
  bool accept = true;
  int32_t answer = 2;
};

class UsersTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLoginComplete(false); }
  int32_t AddUser(const char* name, const char* password) {
    CUser u;
    u.SetName(name);
    EXPECT_TRUE(u.SetNewPassword(password));
    EXPECT_TRUE(u.Append());
    return u.GetNummer();
  }
  void WriteGlobalUser(int32_t n) {
    SetLoginComplete(true);
    EXPECT_TRUE(WriteLastUser(n));
    SetLoginComplete(false);
  }
  TestUserFolder folder_;
  FakeLogin login_;
};

TEST_F(UsersTest, NoUserRecordsStartAsUserOneWithoutDialog) {
  std::filesystem::remove_all(folder_.Root() / "daten" / "000001");
  EXPECT_TRUE(SelectUserAtStartup(login_));
  EXPECT_EQ(1, CurrentUser(-1));
  EXPECT_EQ(0, login_.runs);
  EXPECT_TRUE(IsLoginComplete());
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Root() / "daten" / "000001"));
}

TEST_F(UsersTest, OneUserWithoutPasswordStartsWithoutDialog) {
  AddUser("Administrator", "");
  EXPECT_TRUE(SelectUserAtStartup(login_));
  EXPECT_EQ(1, CurrentUser(-1));
  EXPECT_EQ(0, login_.runs);
}

TEST_F(UsersTest, OneUserWithPasswordShowsTheDialog) {
  AddUser("Administrator", "geheim");
  login_.answer = 1;
  EXPECT_TRUE(SelectUserAtStartup(login_));
  EXPECT_EQ(1, login_.runs);
}

TEST_F(UsersTest, TwoUsersShowTheDialogWithTheLastUserPreselected) {
  AddUser("Administrator", "");
  const int32_t erika = AddUser("Erika", "");
  WriteGlobalUser(erika);
  login_.answer = erika;
  EXPECT_TRUE(SelectUserAtStartup(login_));
  EXPECT_EQ(1, login_.runs);
  EXPECT_EQ(erika, login_.seen_preselected);
  EXPECT_EQ(erika, CurrentUser(-1));
}

TEST_F(UsersTest, LastUserThatNoLongerExistsPreselectsUserOne) {
  AddUser("Administrator", "");
  AddUser("Erika", "");
  WriteGlobalUser(5);
  login_.answer = 1;
  EXPECT_TRUE(SelectUserAtStartup(login_));
  EXPECT_EQ(1, login_.seen_preselected);
}

TEST_F(UsersTest, CancelledLoginWritesNoSettings) {
  AddUser("Administrator", "a");
  AddUser("Erika", "b");
  login_.accept = false;
  EXPECT_FALSE(SelectUserAtStartup(login_));
  EXPECT_FALSE(IsLoginComplete());
  // What the main window's destruction would write is refused.
  EXPECT_FALSE(WriteLastUser(2));
  EXPECT_FALSE(WriteActiveAccount(7));
  EXPECT_FALSE(CUserGlobalDaten().WriteListDays(10));
  EXPECT_FALSE(std::filesystem::exists(folder_.DataFile("global.ini")));
  EXPECT_FALSE(std::filesystem::exists(folder_.UserFile("data.ini")));
}

// The caller learns why, so that it can say so; a cancelled login is no
// folder failure.
TEST_F(UsersTest, UserOneFolderThatCannotBeMadeEndsStartUpWithTheCause) {
  namespace fs = std::filesystem;
  const fs::path daten = folder_.Root() / "daten";
  const fs::path user_one = daten / "000001";
  struct Case {
    const char* what;
    int cause;
  };
  const Case cases[] = {{"no data folder", platform::kFileNotFound},
                        {"dangling link", platform::kFileBadPath}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(daten);
    if (c.cause == platform::kFileBadPath) {
      fs::create_directories(daten);
      fs::create_symlink(folder_.Root() / "nirgends", user_one);
    }
    platform::FileError error;
    EXPECT_FALSE(SelectUserAtStartup(login_, &error));
    EXPECT_EQ(0, login_.runs);
    EXPECT_EQ(c.cause, error.cause);
    EXPECT_EQ(user_one.string(), error.path);
    EXPECT_FALSE(fs::exists(folder_.Root() / "nirgends"));
  }
  fs::remove_all(daten);
  fs::create_directories(user_one);
  AddUser("Administrator", "a");
  AddUser("Erika", "b");
  login_.accept = false;
  platform::FileError error;
  EXPECT_FALSE(SelectUserAtStartup(login_, &error));
  EXPECT_EQ(platform::kFileNone, error.cause);
}

// The folder of the user who logs in must hold the user's data: a file where
// the folder should be, or anything but a file at a data file's name, ends the
// start with the path and the cause, and no login is complete.
TEST_F(UsersTest, TheFolderOfTheUserWhoLogsInMustKeepTheData) {
  namespace fs = std::filesystem;
  AddUser("Administrator", "a");
  AddUser("Erika", "b");  // user 2, chosen in the login
  const fs::path erika = folder_.Root() / "daten" / "000002";
  struct Case {
    const char* what;
    const char* named;  // below the user's folder; "" for the folder itself
    int cause;
  };
  const Case cases[] = {{"a file at the folder", "", platform::kFileBadPath},
                        {"a folder at the payments file", "zahlung.dat", platform::kFileAccessDenied},
                        {"a link at the transactions file", "umsatz.dat", platform::kFileAccessDenied},
                        {"a link at the categories file", "gruppen.txt", platform::kFileAccessDenied},
                        {"all well", nullptr, platform::kFileNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(erika);
    const std::string what = c.what;
    if (what == "a file at the folder") {
      std::ofstream(erika) << "kein Ordner";
    } else {
      fs::create_directories(erika);
      std::ofstream(erika / "bankkont.dat") << "";
    }
    if (what.find("folder at") != std::string::npos) fs::create_directories(erika / c.named);
    if (what.find("link at") != std::string::npos) fs::create_symlink(erika / "bankkont.dat", erika / c.named);
    platform::FileError error;
    EXPECT_EQ(c.named == nullptr, SelectUserAtStartup(login_, &error));
    EXPECT_EQ(c.named == nullptr, IsLoginComplete());
    EXPECT_EQ(c.cause, error.cause);
    if (c.named != nullptr) {
      EXPECT_EQ((*c.named ? erika / c.named : erika).string(), error.path);
    }
  }
}

// Root writes everywhere, so a folder closed to writing is tried by an
// ordinary user in a child process.
TEST_F(UsersTest, AFolderTheUserMayNotWriteIntoEndsTheStart) {
  namespace fs = std::filesystem;
  testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
  store::SetProgramFolder(dir.path().string());
  const fs::path user_one = dir.path() / "daten" / "000001";
  fs::create_directories(user_one);
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
  const pid_t child = ::fork();
  if (child == 0) {
    if (!testsupport::BecomeOrdinaryUser() || ::chmod(user_one.c_str(), 0500) != 0) ::_exit(11);
    platform::FileError error;
    if (SelectUserAtStartup(login_, &error)) ::_exit(12);
    if (error.cause != platform::kFileAccessDenied || error.path != user_one.string()) ::_exit(13);
    ::_exit(IsLoginComplete() ? 14 : 0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  ::chmod(user_one.c_str(), 0700);
  store::SetProgramFolder(folder_.Root().string());
}

TEST_F(UsersTest, LoginCheckAndLegacyPasswordMigration) {
  AddUser("Administrator", "Admin");
  CUser legacy;
  legacy.SetName("Otto");
  legacy.SetPassword("Sesam");
  ASSERT_TRUE(legacy.Append());
  EXPECT_EQ(LoginResult::kOk, CheckLogin(1, "ADMIN"));
  EXPECT_EQ(LoginResult::kWrongPassword, CheckLogin(1, "Admi"));
  EXPECT_EQ(LoginResult::kNoUser, CheckLogin(9, "x"));
  EXPECT_EQ(LoginResult::kNoUser, CheckLogin(-1, "x"));

  EXPECT_EQ(2, MigrateLegacyPasswords());
  const std::string file = folder_.ReadDataFile("user.dat");
  std::string raw = file.substr(128, 128);
  store::UnscrambleBytes(reinterpret_cast<unsigned char*>(raw.data()), 128);
  EXPECT_EQ('\x01', raw[53]);
  EXPECT_EQ(LoginResult::kOk, CheckLogin(legacy.GetNummer(), "sesam"));
}

TEST_F(UsersTest, RightsRuleAndMainAdministrator) {
  EXPECT_TRUE(EnsureMainAdministrator());
  CUser admin;
  ASSERT_TRUE(admin.FindByNummer(1));
  EXPECT_EQ("Administrator", admin.GetName());
  EXPECT_EQ(1, admin.IsAdmin());
  EXPECT_TRUE(EnsureMainAdministrator());
  EXPECT_EQ(1, GetUserBase().GetCount());

  const int32_t normal = AddUser("Kind", "");
  CUser boss;
  boss.SetName("Chef");
  boss.SetAdmin(1);
  ASSERT_TRUE(boss.Append());
  CurrentUser(1);
  EXPECT_TRUE(HasAdminRights());
  CurrentUser(normal);
  EXPECT_FALSE(HasAdminRights());
  CurrentUser(boss.GetNummer());
  EXPECT_TRUE(HasAdminRights());
  CurrentUser(77);  // no record
  EXPECT_FALSE(HasAdminRights());
  CurrentUser(0);
  EXPECT_TRUE(HasAdminRights());
  CurrentUser(1);
}

}  // namespace
}  // namespace app
