#include "app/users.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/test_user_folder.h"
#include "app/user.h"
#include "app/user_global_daten.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "store/fake_store_ui.h"
#include "store/file_error_box.h"
#include "store/global_daten.h"
#include "store/paths.h"
#include "tests/support/child_run.h"
#include "tests/support/end_at_one_byte_write.h"
#include "tests/support/folder_snapshot.h"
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
  // Looking for users makes no file of them.
  EXPECT_FALSE(std::filesystem::exists(folder_.DataFile("user.dat")));
}

// The names of the used user records, as a walk lists them.
std::vector<std::string> UserNames() {
  std::vector<std::string> names;
  for (CUser user; user.Iterate(nullptr, false);) names.push_back(user.GetName());
  return names;
}

// The first save of "user.dat", that of the main administrator, ended before
// its used flag as a kill or a power cut ends it.
void CutTheFirstSave() {
  const testsupport::ChildRun run = testsupport::RunInChild(60, [] {
    if (!testsupport::EndAtFirstOneByteWrite()) return 3;
    return EnsureMainAdministrator() ? 1 : 2;
  });
  ASSERT_EQ(SIGSYS, run.signal) << run.Describe() << " (1: the save ended, 2: it failed, 3: no filter)";
}

// A "user.dat" without a used record is a data folder without users, whatever
// slots it holds: a first save cut before its used flag (the free flag this
// build writes first, or the zero byte an older build left there), a slot
// torn short, or users all freed. The start logs in user 1 without a dialog,
// the main administrator made then is number 1 in the first slot, once
// however often it is asked for, and the next user gets the next number the
// free slots leave; then the start asks who logs in.
TEST_F(UsersTest, AUserFileWithoutAUsedRecordIsADataFolderWithoutUsers) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    uintmax_t size;  // of "user.dat" so made
    int32_t slots;   // after the main administrator
    int32_t next;    // the number of the next user
  };
  const Case kCases[] = {
      {"the first save cut before its used flag", [](const std::string&) { CutTheFirstSave(); }, 128, 1, 2},
      {"the same, the flag as an older build left it",
       [](const std::string& path) {
         CutTheFirstSave();
         std::string bytes = banking::TestUserFolder::ReadPath(path);
         bytes[0] = '\0';
         banking::TestUserFolder::WritePath(path, bytes);
       },
       128, 1, 2},
      {"a slot torn short",
       [](const std::string& path) {
         CutTheFirstSave();
         fs::resize_file(path, 38);
       },
       38, 1, 2},
      {"three users, all freed",
       [](const std::string&) {
         for (const char* name : {"Anna", "Bernd", "Carla"}) {
           CUser u;
           u.SetName(name);
           ASSERT_TRUE(u.Append());
         }
         for (int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(CUser().Delete(n));
       },
       3 * 128, 3, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TestUserFolder folder;
    FakeLogin login;
    login.answer = 1;
    const std::string path = folder.DataFile("user.dat");
    c.make(path);
    ASSERT_EQ(c.size, fs::file_size(path));
    SetLoginComplete(false);
    EXPECT_TRUE(SelectUserAtStartup(login));
    EXPECT_EQ(0, login.runs);
    EXPECT_EQ(1, CurrentUser(-1));
    EXPECT_TRUE(IsLoginComplete());

    for (int opening = 0; opening < 3; ++opening) EXPECT_TRUE(EnsureMainAdministrator());
    EXPECT_EQ(std::vector<std::string>{"Administrator"}, UserNames());
    CUser admin;
    ASSERT_TRUE(admin.FindByNummer(1));
    EXPECT_EQ(0, admin.GetDnr());
    EXPECT_EQ(1, admin.IsAdmin());
    EXPECT_EQ(c.slots, GetUserBase().GetCount());
    EXPECT_EQ(c.next, AddUser("Erika", ""));

    SetLoginComplete(false);
    EXPECT_TRUE(SelectUserAtStartup(login));
    EXPECT_EQ(1, login.runs);
  }
}

// A walk of "user.dat" that cannot reach the end (another program holds a
// lock on a slot for longer than the store waits, 5 seconds) has not seen
// every user: the start ends with the file named, asks nobody and logs in
// nobody, rather than take the users it saw for all.
TEST_F(UsersTest, UsersThatCannotBeReadToTheEndEndTheStart) {
  AddUser("Administrator", "");  // alone and without a password: no dialog if all were seen
  const std::string path = folder_.DataFile("user.dat");
  int ready[2];
  ASSERT_EQ(0, ::pipe(ready));
  const pid_t holder = ::fork();
  if (holder == 0) {
    platform::PosixFile f;
    if (!f.Open(path, platform::PosixFile::Mode::kReadWrite, nullptr) || !f.TryLock(0, 128, nullptr)) ::_exit(1);
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    platform::SleepMs(7000);
    ::_exit(0);
  }
  ASSERT_GT(holder, 0);
  char c = 0;
  ASSERT_EQ(1, ::read(ready[0], &c, 1));
  platform::FileError error;
  EXPECT_FALSE(SelectUserAtStartup(login_, &error));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(0, login_.runs);
  EXPECT_FALSE(IsLoginComplete());
  EXPECT_EQ(platform::kFileSharingViolation, error.cause);
  EXPECT_EQ(path, error.path);
  // Once the lock is gone, the same file starts as before.
  EXPECT_TRUE(SelectUserAtStartup(login_));
  EXPECT_EQ(0, login_.runs);
}

// A new user's number is passed over while anything but an empty folder lies
// at the name of its folder: a file, a link, a folder that holds anything;
// one after another, however many. Nothing at those names is changed, and the
// new user's folder is made at the number given.
TEST_F(UsersTest, ANewUserPassesOverEveryNumberWhoseFolderNameIsTaken) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> names;  // below the data folder: "file", "folder", "link", "held"
    int32_t number;
  };
  const Case kCases[] = {
      {"an empty folder is free to take", {{"000003", "folder"}}, 3},
      {"a file at the name", {{"000003", "file"}}, 4},
      {"a link that leads nowhere", {{"000003", "link"}}, 4},
      {"a link to an empty folder", {{"000003", "link to folder"}}, 4},
      {"a folder with a user's file", {{"000003", "held"}}, 4},
      {"a folder with an empty folder in it", {{"000003", "folder"}, {"000003/alt", "folder"}}, 4},
      {"two folders with a user's file", {{"000003", "held"}, {"000004", "held"}}, 5},
      {"a file, a folder with a file, a link, then an empty folder",
       {{"000003", "file"}, {"000004", "held"}, {"000005", "link"}, {"000006", "folder"}},
       6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TestUserFolder folder;
    ASSERT_EQ(1, AddUser("Administrator", ""));
    ASSERT_EQ(2, AddUser("Anna", ""));
    const fs::path daten = folder.Root() / "daten";
    fs::create_directories(folder.Root() / "leer");
    for (const auto& [name, kind] : c.names) {
      const std::string k = kind;
      if (k == "file") banking::TestUserFolder::WritePath((daten / name).string(), "kein Ordner");
      if (k == "folder") fs::create_directories(daten / name);
      if (k == "link") fs::create_symlink(folder.Root() / "nirgends", daten / name);
      if (k == "link to folder") fs::create_symlink(folder.Root() / "leer", daten / name);
      if (k == "held") {
        fs::create_directories(daten / name);
        banking::TestUserFolder::WritePath((daten / name / "bankkont.dat").string(), "Giro");
      }
    }
    auto before = testsupport::FolderSnapshot(daten);
    before.erase("user.dat");
    EXPECT_EQ(c.number, AddUser("Neu", ""));
    ASSERT_TRUE(EnsureUserFolder(c.number));
    auto after = testsupport::FolderSnapshot(daten);
    after.erase("user.dat");
    char made[8];
    std::snprintf(made, sizeof made, "%06d", c.number);
    before[made] = "<folder>";
    EXPECT_EQ(before, after);
    EXPECT_TRUE(fs::is_empty(folder.Root() / "leer"));
  }
}

// A folder the program may not list may hold a user's files, even where it
// holds nothing: its number is passed over, also a second one after it. Root
// lists every folder, so the append runs as an ordinary user in a child.
TEST_F(UsersTest, ANewUserPassesOverAFolderThatCannotBeListed) {
  namespace fs = std::filesystem;
  for (const int closed : {1, 2}) {
    SCOPED_TRACE(std::to_string(closed) + " closed folders");
    TestUserFolder folder(testsupport::OrdinaryUserTempFolder());
    ASSERT_EQ(1, AddUser("Administrator", ""));
    ASSERT_EQ(2, AddUser("Anna", ""));
    const fs::path daten = folder.Root() / "daten";
    std::vector<fs::path> folders;
    for (int i = 0; i < closed; ++i) {
      folders.push_back(daten / ("00000" + std::to_string(3 + i)));
      fs::create_directories(folders.back());
    }
    ASSERT_TRUE(testsupport::HandToOrdinaryUser(folder.Root()));
    for (const fs::path& f : folders) fs::permissions(f, fs::perms::none);
    const testsupport::ChildRun run = testsupport::RunInChild(60, [&] {
      if (!testsupport::BecomeOrdinaryUser()) return 11;
      std::vector<platform::FolderEntry> entries;
      if (platform::ListFolder(folders[0].string(), &entries, nullptr)) return 12;  // not closed after all
      CUser u;
      u.SetName("Neu");
      if (!u.Append()) return 13;
      return u.GetNummer() == 3 + closed ? 0 : 20 + u.GetNummer();
    });
    EXPECT_TRUE(run.exited && run.code == 0) << run.Describe() << " (2x: the new user got x)";
    for (const fs::path& f : folders) {
      fs::permissions(f, fs::perms::owner_all);
      EXPECT_TRUE(fs::is_empty(f));
    }
  }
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

// A file of the user's that this process may not both read and write would
// let the program start and then fail each read or save of it ("Zugriff
// verweigert"). It ends the start by its name instead and keeps its bytes:
// the user's record and settings files, the item file of a collective order
// (named by the order's number), and the data folder's "user.dat" and
// "global.ini" (checked before either is read). Root reads and writes every
// file, so each case runs as an ordinary user in a child.
TEST_F(UsersTest, AFileTheUserMayNotReadAndWriteEndsTheStart) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;  // below the data folder
    fs::perms mode;
  };
  const Case cases[] = {{"000001/bankkont.dat", fs::perms::owner_read},
                        {"000001/bankkont.dat", fs::perms::owner_write},
                        {"000001/umsatz.dat", fs::perms::none},
                        {"000001/data.ini", fs::perms::owner_read},
                        {"000001/gruppen.txt", fs::perms::owner_write},
                        {"000001/sz000001.dat", fs::perms::owner_read},
                        {"000001/sz000001.dat", fs::perms::owner_write},
                        {"user.dat", fs::perms::owner_write},
                        {"user.dat", fs::perms::owner_read},
                        {"global.ini", fs::perms::owner_read},
                        {"global.ini", fs::perms::none}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.mode)));
    testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
    store::SetProgramFolder(dir.path().string());
    const fs::path daten = dir.path() / "daten";
    const fs::path file = daten / c.file;
    fs::create_directories(daten / "000001");
    // The order whose item file is sz000001.dat.
    banking::CSammelZahlung order;
    ASSERT_TRUE(order.Append());
    ASSERT_EQ(1, order.GetNummer());
    std::ofstream(file, std::ios::binary) << "Inhalt, der bleibt";
    ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
    fs::permissions(file, c.mode);
    const testsupport::ChildRun run = testsupport::RunInChild(60, [&] {
      if (!testsupport::BecomeOrdinaryUser()) return 11;
      platform::FileError error;
      if (SelectUserAtStartup(login_, &error)) return 12;
      if (error.cause != platform::kFileAccessDenied || error.path != file.string()) return 13;
      return IsLoginComplete() ? 14 : 0;
    });
    EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ("Inhalt, der bleibt", std::string(std::istreambuf_iterator<char>(in), {}));
    if (std::string(c.file) != "global.ini") {
      EXPECT_FALSE(fs::exists(daten / "global.ini"));
    }
  }
  store::SetProgramFolder(folder_.Root().string());
}

// The folder of the user who logged in is held as the data folder is: when
// it is renamed and an empty one takes its name while the program runs (or
// the data folder above it is), the next save fails with the file-error box,
// no folder is made or removed below a replaced data folder, and the folder
// that took the name stays as it was. The program is a child process; the
// test changes the folders under it.
TEST_F(UsersTest, AFolderReplacedWhileTheUserIsLoggedInGetsNothing) {
  namespace fs = std::filesystem;
  for (const bool data_folder_replaced : {false, true}) {
    SCOPED_TRACE(data_folder_replaced ? "data folder replaced" : "user folder replaced");
    testsupport::ScratchDir dir;
    store::SetProgramFolder(dir.path().string() + "/");
    const fs::path daten = dir.path() / "daten";
    const fs::path user_one = daten / "000001";
    int ready[2];
    int go[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(go));
    const pid_t program = ::fork();
    if (program == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      store::FakeStoreUi ui;
      DataFolderHold hold;
      banking::CZahlung first;
      first.SetName("Miete");
      first.SetAmount(1000);
      const char up = hold.Open(daten.string(), nullptr) == DataFolderHold::Result::kHeld &&
                      SelectUserAtStartup(login_, nullptr) && first.Append();
      char went = 0;
      if (::write(ready[1], &up, 1) != 1 || !up || ::read(go[0], &went, 1) != 1) ::_exit(1);
      banking::CZahlung late;
      late.SetName("Strom");
      late.SetAmount(2000);
      if (late.Append()) ::_exit(2);
      const platform::FileError refused{platform::kFileSharingViolation, 0, (user_one / "zahlung.dat").string()};
      if (ui.messages != std::vector<std::string>{store::FileExceptionText(refused.path, refused)}) ::_exit(3);
      CUserGlobalDaten settings;
      if (settings.WriteString("AKTIV", "1")) ::_exit(4);
      platform::FileError error;
      if (EnsureUserFolder(3, &error) == data_folder_replaced) ::_exit(5);
      if (data_folder_replaced && error.cause != platform::kFileSharingViolation) ::_exit(6);
      if (platform::RemoveFolder((daten / "000002").string(), nullptr) == data_folder_replaced) ::_exit(7);
      ::_exit(0);
    }
    ASSERT_GT(program, 0);
    char up = 0;
    ASSERT_EQ(1, ::read(ready[0], &up, 1));
    ASSERT_TRUE(up);
    const fs::path replaced = data_folder_replaced ? daten : user_one;
    const fs::path moved = replaced.string() + ".alt";
    const auto kept = testsupport::FolderSnapshot(replaced);
    ASSERT_EQ(1u, kept.count(data_folder_replaced ? "000001/zahlung.dat" : "zahlung.dat"));
    fs::rename(replaced, moved);
    fs::create_directories(user_one);
    fs::create_directories(daten / "000002");
    const auto before = testsupport::FolderSnapshot(daten);
    ASSERT_EQ(1, ::write(go[1], "g", 1));
    int status = 0;
    ASSERT_EQ(program, ::waitpid(program, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(fs::is_empty(user_one));
    if (data_folder_replaced) {
      EXPECT_EQ(before, testsupport::FolderSnapshot(daten));
      EXPECT_EQ(kept, testsupport::FolderSnapshot(moved));
    } else {
      // The data folder itself still takes its writes.
      EXPECT_TRUE(fs::is_directory(daten / "000003"));
      EXPECT_FALSE(fs::exists(daten / "000002"));
      EXPECT_EQ(kept, testsupport::FolderSnapshot(moved));
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
  }
  store::SetProgramFolder(folder_.Root().string() + "/");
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
