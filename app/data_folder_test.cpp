// The data folder is held by one process at a time; the hold goes with the
// process, however it ends, and with nothing else. Each holder here is a
// process of its own.
#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/user.h"
#include "platform/atomic_file.h"
#include "store/paths.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/testdata.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A child process that holds the folder until it is killed: by the test, by
// its own end when the test fails early, or by the kernel when the test
// program dies, so no holder outlives its test.
class Holder {
 public:
  explicit Holder(const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(1);
      DataFolderHold hold;
      const char held = hold.Open(folder, nullptr) == DataFolderHold::Result::kHeld ? 1 : 0;
      if (::write(ready[1], &held, 1) != 1 || !held) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    const bool told = pid_ > 0 && ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);
    held_ = told && held;
    if (!held_) Kill();
  }
  ~Holder() { Kill(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool held() const { return held_; }
  // Ends the holder as a crash would and waits for it.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

using testsupport::FolderSnapshot;

// A time of last change an hour before now, so that the file is older than
// any start to come.
void MakeOld(const fs::path& path) {
  struct timespec times[2] = {};
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
}

TEST(DataFolderHold, ASecondProcessIsRefusedUntilTheFirstDies) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "daten";
  Holder first(folder.string());
  ASSERT_TRUE(first.held());
  struct stat st {};
  ASSERT_EQ(0, ::stat(folder.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  const auto before = FolderSnapshot(folder);

  // The refused process changes nothing.
  EXPECT_FALSE(Holder(folder.string()).held());
  DataFolderHold second;
  EXPECT_EQ(DataFolderHold::Result::kInUse, second.Open(folder.string(), nullptr));
  EXPECT_FALSE(second.IsHeld());
  EXPECT_EQ(before, FolderSnapshot(folder));

  // Killed, the first leaves no stale hold behind.
  first.Kill();
  DataFolderHold after_crash;
  EXPECT_EQ(DataFolderHold::Result::kHeld, after_crash.Open(folder.string(), nullptr));
  EXPECT_TRUE(after_crash.IsHeld());
  EXPECT_FALSE(Holder(folder.string()).held());
}

// A user tidying up, a sync tool dropping empty files, a restore putting its
// own file in place: whatever becomes of the lock file, the folder stays held.
TEST(DataFolderHold, TheHoldOutlivesItsLockFile) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "daten";
  const fs::path lock_file = folder / store::kDataFolderLockName;
  Holder first(folder.string());
  ASSERT_TRUE(first.held());

  ASSERT_TRUE(fs::remove(lock_file));
  EXPECT_FALSE(Holder(folder.string()).held());
  DataFolderHold second;
  EXPECT_EQ(DataFolderHold::Result::kInUse, second.Open(folder.string(), nullptr));
  EXPECT_FALSE(fs::exists(lock_file));  // the refused start made none

  // A new file renamed over the name, as a replacement of the file does.
  Write(folder / "neu", "");
  fs::rename(folder / "neu", lock_file);
  EXPECT_FALSE(Holder(folder.string()).held());
  EXPECT_EQ(DataFolderHold::Result::kInUse, second.Open(folder.string(), nullptr));

  first.Kill();
  EXPECT_TRUE(Holder(folder.string()).held());
}

// What lies at the lock file's name is opened only when it is a file: a link
// is not followed (a dangling one would make its target), a FIFO is not
// waited on. The failure names the lock file and its cause.
TEST(DataFolderHold, ALinkFifoOrFolderAtTheLockFileFails) {
  struct Case {
    const char* what;
    int cause;
  };
  constexpr Case kCases[] = {{"dangling link", platform::kFileBadPath},
                             {"link to a file", platform::kFileBadPath},
                             {"fifo", platform::kFileAccessDenied},
                             {"folder", platform::kFileAccessDenied}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    testsupport::ScratchDir dir;
    const fs::path folder = dir.path() / "daten";
    fs::create_directories(folder);
    const fs::path lock_file = folder / store::kDataFolderLockName;
    const std::string kind = c.what;
    if (kind == "dangling link") fs::create_symlink(dir.path() / "ziel", lock_file);
    if (kind == "link to a file") {
      Write(dir.path() / "ziel", "");
      fs::create_symlink(dir.path() / "ziel", lock_file);
    }
    if (kind == "fifo") {
      ASSERT_EQ(0, ::mkfifo(lock_file.c_str(), 0600));
    }
    if (kind == "folder") fs::create_directory(lock_file);
    const auto before = FolderSnapshot(dir.path());

    DataFolderHold hold;
    platform::FileError error;
    EXPECT_EQ(DataFolderHold::Result::kFailed, hold.Open(folder.string(), &error));
    EXPECT_EQ(c.cause, error.cause);
    EXPECT_EQ(lock_file.string(), error.path);
    EXPECT_FALSE(hold.IsHeld());
    EXPECT_EQ(before, FolderSnapshot(dir.path()));
    // The failed start let go of the folder too.
    fs::remove(lock_file);
    EXPECT_TRUE(Holder(folder.string()).held());
  }
}

// A folder the user may not write into fails, with or without the lock file
// of an earlier run, writable or not. Root writes everywhere, so the check
// runs in a child process that root first turns into an ordinary user.
TEST(DataFolderHold, AReadOnlyFolderFails) {
  enum class LockFile { kNone, kWritable, kReadOnly };
  for (const LockFile lock_file : {LockFile::kNone, LockFile::kWritable, LockFile::kReadOnly}) {
    SCOPED_TRACE(static_cast<int>(lock_file));
    testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
    const fs::path folder = dir.path() / "daten";
    fs::create_directories(folder);
    const fs::path lock_path = folder / store::kDataFolderLockName;
    if (lock_file != LockFile::kNone) Write(lock_path, "");
    if (lock_file == LockFile::kReadOnly) fs::permissions(lock_path, fs::perms::owner_read);
    ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
    const pid_t child = ::fork();
    if (child == 0) {
      if (!testsupport::BecomeOrdinaryUser()) ::_exit(11);
      if (::chmod(folder.c_str(), 0500) != 0) ::_exit(12);
      DataFolderHold hold;
      platform::FileError error;
      if (hold.Open(folder.string(), &error) != DataFolderHold::Result::kFailed) ::_exit(13);
      if (error.cause != platform::kFileAccessDenied) ::_exit(14);
      if (error.path != folder.string()) ::_exit(15);
      if (hold.IsHeld()) ::_exit(16);
      ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(lock_file != LockFile::kNone, fs::exists(lock_path));
  }
}

// The sweep removes what a killed program left of its replacements: in the
// data folder and the users' folders, beside the file replaced, from before
// the start. Anything else of that shape is not the program's.
TEST(DataFolderHold, HeldFolderLosesOnlyTheStaleTemporaryFiles) {
  testsupport::ScratchDir dir;
  // The data folder is a link to a folder the user keeps elsewhere.
  const fs::path target = dir.path() / "anderswo";
  const fs::path folder = dir.path() / "daten";
  fs::create_directories(target / "000001" / "tiefer");
  fs::create_directories(target / "docs");
  fs::create_directory_symlink(target, folder);
  const std::map<std::string, std::string> files = {
      {"global.ini", "user=1\r\n"},
      {".global.ini.Ab3dEf7hIj9K.tmp", "stale"},
      {"000001/bankkont.dat", "konto"},
      {"000001/.bankkont.dat.0123456789ab.tmp", "stale"},
      {"000001/.notiz.tmp", "keep"},
      {"000001/.zahlung.dat.0123456789ab.tmp", "no target beside it"},
      {"000001/tiefer/a", "a"},
      {"000001/tiefer/.a.ZZZZZZZZZZZZ.tmp", "below a user folder"},
      {"docs/report.odt", "report"},
      {"docs/.report.odt.AbCdEf123456.tmp", "the user's"},
  };
  for (const auto& [name, bytes] : files) {
    Write(target / name, bytes);
    MakeOld(target / name);
  }
  // Left by a replacement still under way when the start began: not stale.
  Write(target / "000001" / ".bankkont.dat.XXXXXXXXXXXX.tmp", "new");
  struct timespec later[2] = {};
  ::clock_gettime(CLOCK_REALTIME, &later[0]);
  later[0].tv_sec += 3600;
  later[1] = later[0];
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, (target / "000001" / ".bankkont.dat.XXXXXXXXXXXX.tmp").c_str(), later, 0));

  // A refused start removes nothing, not even stale files.
  Holder first(folder.string());
  ASSERT_TRUE(first.held());
  // The holder has already swept; put a stale file back for the refused start.
  Write(target / ".global.ini.Ab3dEf7hIj9K.tmp", "stale");
  MakeOld(target / ".global.ini.Ab3dEf7hIj9K.tmp");
  DataFolderHold refused;
  EXPECT_EQ(DataFolderHold::Result::kInUse, refused.Open(folder.string(), nullptr));
  EXPECT_TRUE(fs::exists(target / ".global.ini.Ab3dEf7hIj9K.tmp"));
  first.Kill();

  DataFolderHold hold;
  ASSERT_EQ(DataFolderHold::Result::kHeld, hold.Open(folder.string(), nullptr));
  std::map<std::string, std::string> expected = files;
  expected.erase(".global.ini.Ab3dEf7hIj9K.tmp");
  expected.erase("000001/.bankkont.dat.0123456789ab.tmp");
  expected["000001/.bankkont.dat.XXXXXXXXXXXX.tmp"] = "new";
  expected[store::kDataFolderLockName] = "";
  for (const char* sub : {"000001", "000001/tiefer", "docs"}) expected[sub] = "<folder>";
  EXPECT_EQ(expected, FolderSnapshot(target));
}

// A user renames or deletes daten/ while the program runs, and a second
// program makes and holds a new daten/. The first may no longer write by the
// old paths: each save fails with the file-error box, and the second
// program's folder gets nothing of it.
TEST(DataFolderHold, AfterTheFolderIsRenamedOrDeletedItsHolderWritesNothingIntoTheNewOne) {
  for (const bool renamed : {true, false}) {
    SCOPED_TRACE(renamed ? "renamed" : "deleted");
    testsupport::ScratchDir dir;
    store::SetProgramFolder(dir.path().string());
    const fs::path folder = dir.path() / "daten";
    int ready[2];
    int go[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(go));
    const pid_t first = ::fork();
    if (first == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      DataFolderHold hold;
      CUser user;
      user.SetName("Anna");
      const char held = hold.Open(folder.string(), nullptr) == DataFolderHold::Result::kHeld && user.Append();
      char went = 0;
      if (::write(ready[1], &held, 1) != 1 || !held || ::read(go[0], &went, 1) != 1) ::_exit(1);
      CUser late;
      late.SetName("Bernd");
      if (late.Append()) ::_exit(2);
      if (platform::WriteFileAtomic(store::GetDataFilePath("global.ini"), "user=1\r\n")) ::_exit(3);
      ::_exit(0);
    }
    ASSERT_GT(first, 0);
    char held = 0;
    ASSERT_EQ(1, ::read(ready[0], &held, 1));
    ASSERT_TRUE(held);
    const fs::path elsewhere = dir.path() / "daten.alt";
    if (renamed) {
      fs::rename(folder, elsewhere);
    } else {
      fs::remove_all(folder);
    }
    Holder second(folder.string());
    ASSERT_TRUE(second.held());
    const auto before = FolderSnapshot(folder);
    ASSERT_EQ(1, ::write(go[1], "g", 1));
    int status = 0;
    ASSERT_EQ(first, ::waitpid(first, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(before, FolderSnapshot(folder));
    if (renamed) {
      EXPECT_EQ(kUserRecordSize, fs::file_size(elsewhere / "user.dat"));
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
  }
}

TEST(DataFolderHold, AFolderThatCannotBeMadeFails) {
  testsupport::ScratchDir dir;
  platform::FileError error;
  DataFolderHold hold;
  EXPECT_EQ(DataFolderHold::Result::kFailed, hold.Open((dir.path() / "fehlt" / "daten").string(), &error));
  EXPECT_NE(platform::kFileNone, error.cause);
  EXPECT_FALSE(hold.IsHeld());
}

}  // namespace
}  // namespace app
