#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "platform/held_folder.h"
#include "tests/support/testdata.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Whether a new process gets the folder; the child reports by its exit code.
bool AnotherProcessGets(const std::string& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    FolderLock lock;
    ::_exit(lock.TryLock(folder, nullptr) ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the child did not end normally";
    return false;
  }
  return WEXITSTATUS(status) == 0;
}

// The lock is on the folder, not on a file in it: nothing done to its files
// frees it; only its holder does, by releasing it or by ending.
TEST(FolderLock, OneHolderAtATimeWhateverHappensToTheFiles) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "daten";
  fs::create_directories(folder);
  std::ofstream(folder / "a.lck") << "";

  FolderLock first;
  ASSERT_TRUE(first.TryLock(folder.string(), nullptr));
  EXPECT_TRUE(first.IsHeld());
  FolderLock second;
  FileError error;
  EXPECT_FALSE(second.TryLock(folder.string(), &error));  // another holder in this process
  EXPECT_EQ(kFileLockViolation, error.cause);
  EXPECT_EQ(folder.string(), error.path);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_FALSE(AnotherProcessGets(folder.string()));

  fs::remove(folder / "a.lck");
  std::ofstream(folder / "b.lck") << "";
  EXPECT_FALSE(AnotherProcessGets(folder.string()));
  // Through a link to the folder it is the same folder.
  fs::create_directory_symlink(folder, dir.path() / "link");
  EXPECT_FALSE(AnotherProcessGets((dir.path() / "link").string()));

  first.Release();
  EXPECT_FALSE(first.IsHeld());
  EXPECT_TRUE(AnotherProcessGets(folder.string()));
  EXPECT_TRUE(second.TryLock(folder.string(), nullptr));
}

TEST(FolderLock, WhatIsNoFolderIsRefused) {
  testsupport::ScratchDir dir;
  std::ofstream(dir.path() / "datei") << "x";
  struct Case {
    const char* name;
    int cause;
  };
  constexpr Case kCases[] = {{"fehlt", kFileNotFound}, {"datei", kFileBadPath}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FolderLock lock;
    FileError error;
    EXPECT_FALSE(lock.TryLock((dir.path() / c.name).string(), &error));
    EXPECT_EQ(c.cause, error.cause);
    EXPECT_EQ((dir.path() / c.name).string(), error.path);
    EXPECT_FALSE(lock.IsHeld());
  }
}

// Whether each way of writing at path gets through; reading always does.
struct Writes {
  bool open, create, replace, rename, remove, make_folder, remove_folder;
  bool operator==(const Writes&) const = default;
};

// Tries each write below folder; it holds the file "a" and the empty folder
// "leer" beforehand.
Writes TryWrites(const fs::path& folder, int* cause) {
  PosixFile f;
  FileError error;
  Writes w{};
  w.open = f.Open((folder / "konto.dat").string(), PosixFile::Mode::kReadWriteCreateNoLink, &error);
  *cause = error.cause;
  f.Close();
  w.create = f.Open((folder / "neu.dat").string(), PosixFile::Mode::kCreateNew, nullptr);
  f.Close();
  w.replace = WriteFileAtomic((folder / "data.ini").string(), "[GLOBAL]\r\n");
  w.rename = RenameFile((folder / "a").string(), (folder / "b").string(), nullptr);
  w.remove = RemoveFile((folder / "b").string(), nullptr);
  w.make_folder = MakeFolder((folder / "000002").string(), nullptr);
  w.remove_folder = RemoveFolder((folder / "leer").string(), nullptr);
  return w;
}

void Prepare(const fs::path& folder, const std::string& bytes) {
  fs::create_directories(folder / "leer");
  std::ofstream(folder / "a") << bytes;
}

constexpr Writes kAll{true, true, true, true, true, true, true};
constexpr Writes kNone{};

// A folder held for writes either way: by a lock that guards, or by a hold.
class AnyHold {
 public:
  explicit AnyHold(bool locked) : locked_(locked) {}
  bool Take(const fs::path& folder) {
    if (!locked_) return hold_.Hold(folder.string(), nullptr);
    if (!lock_.TryLock(folder.string(), nullptr)) return false;
    lock_.GuardWrites();
    return true;
  }
  void Release() {
    lock_.Release();
    hold_.Release();
  }

 private:
  bool locked_;
  FolderLock lock_;
  FolderHold hold_;
};

// Files are opened by path, so once the held folder is renamed or deleted
// and another folder takes its name (which another program may then hold),
// every write below that name fails rather than landing in the other folder.
TEST(FolderLock, AGuardingLockKeepsWritesOutOfAFolderThatTookItsName) {
  enum class Change { kRenamed, kDeleted, kDeletedAndNoneMade };
  for (const bool locked : {true, false}) {
    for (const Change change : {Change::kRenamed, Change::kDeleted, Change::kDeletedAndNoneMade}) {
      SCOPED_TRACE(std::string(locked ? "lock" : "hold") + " " + std::to_string(static_cast<int>(change)));
      testsupport::ScratchDir dir;
      const fs::path folder = dir.path() / "daten";
      Prepare(folder, "x");
      AnyHold hold(locked);
      ASSERT_TRUE(hold.Take(folder));
      int cause = 0;
      EXPECT_EQ(kAll, TryWrites(folder, &cause));

      if (change == Change::kRenamed) {
        fs::rename(folder, dir.path() / "daten.alt");
      } else {
        fs::remove_all(folder);
      }
      if (change != Change::kDeletedAndNoneMade) {
        Prepare(folder, "fremd");
        std::ofstream(folder / "konto.dat") << "fremd";
      }
      EXPECT_EQ(kNone, TryWrites(folder, &cause));
      EXPECT_EQ(change == Change::kDeletedAndNoneMade ? kFileNotFound : kFileSharingViolation, cause);
      if (change != Change::kDeletedAndNoneMade) {
        std::ifstream in(folder / "konto.dat");
        EXPECT_EQ("fremd", std::string(std::istreambuf_iterator<char>(in), {}));
        EXPECT_TRUE(fs::exists(folder / "a"));
        EXPECT_TRUE(fs::is_directory(folder / "leer"));
        EXPECT_FALSE(fs::exists(folder / "000002"));
        PosixFile reader;
        EXPECT_TRUE(reader.Open((folder / "konto.dat").string(), PosixFile::Mode::kRead, nullptr));
      }
      // A folder beside it whose name begins alike is not below it.
      Prepare(dir.path() / "daten2", "x");
      EXPECT_EQ(kAll, TryWrites(dir.path() / "daten2", &cause));

      // Released, the hold guards nothing.
      hold.Release();
      Prepare(folder, "x");
      EXPECT_EQ(kAll, TryWrites(folder, &cause));
    }
  }
}

// The user's folder is held below the held data folder: replaced, it takes
// no write while the data folder beside it still does; a replaced data folder
// takes none below it either, the user's folder included.
TEST(FolderLock, AHoldBelowAGuardingLockKeepsItsOwnFolder) {
  for (const bool data_folder_replaced : {false, true}) {
    SCOPED_TRACE(data_folder_replaced ? "data folder replaced" : "user folder replaced");
    testsupport::ScratchDir dir;
    const fs::path daten = dir.path() / "daten";
    const fs::path user = daten / "000001";
    Prepare(daten, "x");
    Prepare(user, "x");
    FolderLock lock;
    ASSERT_TRUE(lock.TryLock(daten.string(), nullptr));
    lock.GuardWrites();
    FolderHold hold;
    ASSERT_TRUE(hold.Hold(user.string() + "/", nullptr));
    EXPECT_TRUE(hold.IsHeld());
    int cause = 0;
    EXPECT_EQ(kAll, TryWrites(user, &cause));

    const fs::path replaced = data_folder_replaced ? daten : user;
    fs::rename(replaced, replaced.string() + ".alt");
    if (data_folder_replaced) Prepare(daten, "fremd");
    Prepare(user, "fremd");
    EXPECT_EQ(kNone, TryWrites(user, &cause));
    EXPECT_EQ(kFileSharingViolation, cause);
    EXPECT_EQ(data_folder_replaced ? kNone : kAll, TryWrites(daten, &cause));

    hold.Release();
    EXPECT_FALSE(hold.IsHeld());
    Prepare(user, "x");
    EXPECT_EQ(data_folder_replaced ? kNone : kAll, TryWrites(user, &cause));
  }
}

// A hold needs a folder to hold.
TEST(FolderLock, AHoldOfWhatIsNoFolderFails) {
  testsupport::ScratchDir dir;
  std::ofstream(dir.path() / "datei") << "x";
  for (const char* name : {"fehlt", "datei"}) {
    SCOPED_TRACE(name);
    FolderHold hold;
    FileError error;
    EXPECT_FALSE(hold.Hold((dir.path() / name).string(), &error));
    EXPECT_NE(kFileNone, error.cause);
    EXPECT_EQ((dir.path() / name).string(), error.path);
    EXPECT_FALSE(hold.IsHeld());
  }
}

// Only the lock asked to guard does; the guard goes with its lock.
TEST(FolderLock, ALockThatDoesNotGuardLeavesWritesAlone) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "daten";
  fs::create_directories(folder);
  FolderLock lock;
  ASSERT_TRUE(lock.TryLock(folder.string(), nullptr));
  fs::rename(folder, dir.path() / "daten.alt");
  Prepare(folder, "x");
  int cause = 0;
  EXPECT_EQ(kAll, TryWrites(folder, &cause));
}

}  // namespace
}  // namespace platform
