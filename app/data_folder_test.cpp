// The data folder is held by one process at a time; the hold goes with the
// process, however it ends. Each holder here is a process of its own.
#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/testdata.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A child process that holds the folder until it is killed; its pid, or -1
// when it could not take the hold.
pid_t StartHolder(const std::string& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    DataFolderHold hold;
    const char held = hold.Open(folder, nullptr) == DataFolderHold::Result::kHeld ? 1 : 0;
    if (::write(ready[1], &held, 1) != 1 || !held) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char held = 0;
  const bool told = child > 0 && ::read(ready[0], &held, 1) == 1;
  ::close(ready[0]);
  if (child > 0 && (!told || !held)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), root).string()] =
        e.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
  }
  return files;
}

TEST(DataFolderHold, ASecondProcessIsRefusedUntilTheFirstDies) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "daten";
  const pid_t first = StartHolder(folder.string());
  ASSERT_GT(first, 0);
  struct stat st {};
  ASSERT_EQ(0, ::stat(folder.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  const auto before = Snapshot(folder);

  // The refused process changes nothing.
  EXPECT_EQ(-1, StartHolder(folder.string()));
  DataFolderHold second;
  EXPECT_EQ(DataFolderHold::Result::kInUse, second.Open(folder.string(), nullptr));
  EXPECT_FALSE(second.IsHeld());
  EXPECT_EQ(before, Snapshot(folder));

  // Killed, the first leaves no stale hold behind.
  ASSERT_EQ(0, ::kill(first, SIGKILL));
  ASSERT_EQ(first, ::waitpid(first, nullptr, 0));
  DataFolderHold after_crash;
  EXPECT_EQ(DataFolderHold::Result::kHeld, after_crash.Open(folder.string(), nullptr));
  EXPECT_TRUE(after_crash.IsHeld());
  EXPECT_EQ(-1, StartHolder(folder.string()));
}

TEST(DataFolderHold, HeldFolderLosesOnlyTheStaleTemporaryFiles) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "daten";
  fs::create_directories(folder / "000001");
  Write(folder / ".global.ini.Ab3dEf7hIj9K.tmp", "stale");
  Write(folder / "000001" / ".bankkont.dat.0123456789ab.tmp", "stale");
  Write(folder / "global.ini", "user=1\r\n");
  Write(folder / "000001" / "bankkont.dat", "konto");
  Write(folder / "000001" / ".notiz.tmp", "keep");

  // A refused start removes nothing, not even stale files.
  const pid_t first = StartHolder(folder.string());
  ASSERT_GT(first, 0);
  // The holder has already swept; put a stale file back for the refused start.
  Write(folder / ".global.ini.Ab3dEf7hIj9K.tmp", "stale");
  DataFolderHold refused;
  EXPECT_EQ(DataFolderHold::Result::kInUse, refused.Open(folder.string(), nullptr));
  EXPECT_TRUE(fs::exists(folder / ".global.ini.Ab3dEf7hIj9K.tmp"));
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);

  DataFolderHold hold;
  ASSERT_EQ(DataFolderHold::Result::kHeld, hold.Open(folder.string(), nullptr));
  const auto files = Snapshot(folder);
  EXPECT_EQ((std::map<std::string, std::string>{{"000001", "<folder>"},
                                                {"000001/.notiz.tmp", "keep"},
                                                {"000001/bankkont.dat", "konto"},
                                                {"global.ini", "user=1\r\n"},
                                                {kDataFolderLockName, ""}}),
            files);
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
