// The built program as a user starts it, in a program folder of its own: from
// its first moments no other process of the same user may read its memory or
// its environment (the PINs it will hold), as /proc and ptrace allow for an
// ordinary process of that user. Root may read any process, so when the test
// runs as root, the program and the reader run as an ordinary user, the
// program a copy in a folder of that user's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store/paths.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/testdata.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::BecomeOrdinaryUser;

// A process the test started, killed and reaped however the test ends; it
// dies with the test program too.
class Child {
 public:
  // Runs program with args as the ordinary user, in folder, with home as
  // its home and configuration folder.
  Child(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
        const fs::path& home) {
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent || !BecomeOrdinaryUser() || ::chdir(folder.c_str()) != 0) ::_exit(120);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("TMPDIR");  // the test's may be closed to the user
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(121);
  }
  ~Child() {
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool Running() {
    if (pid_ > 0 && !ended_ && ::waitpid(pid_, nullptr, WNOHANG) != 0) ended_ = true;
    return pid_ > 0 && !ended_;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;  // reaped already
};

// Whether another process of the ordinary user can open the file of the
// process's /proc folder.
bool OrdinaryUserCanOpen(pid_t pid, const char* file) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + file;
  const pid_t reader = ::fork();
  if (reader == 0) {
    if (!BecomeOrdinaryUser()) ::_exit(2);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::_exit(fd >= 0 ? 0 : errno == EACCES || errno == EPERM ? 1 : 3);
  }
  int status = 0;
  if (reader < 0 || ::waitpid(reader, &status, 0) != reader || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    ADD_FAILURE() << "the reader of " << path << " failed: " << status;
    return false;
  }
  return WEXITSTATUS(status) == 0;
}

// The check in a scratch folder of the temp folder the test program has.
void ExpectTheRunningProgramUnread() {
  testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
  const fs::path folder = dir.path() / "programm";
  const fs::path home = dir.path() / "home";
  for (const fs::path& p : {folder, home / "config", home / "run"}) fs::create_directories(p);
  fs::permissions(home / "run", fs::perms::owner_all);
  // The program folder as installed: the build's may be out of the user's
  // reach, as are the folders above the checkout.
  const fs::path program = folder / fs::path(PENNARO_PROGRAM).filename();
  fs::copy_file(PENNARO_PROGRAM, program);
  fs::copy_file(PENNARO_INSTITUTE_LIST, folder / "fints_institute.csv");
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));

  // The way of looking works: a process of the user that does nothing about
  // it is open to the reader.
  Child plain("/bin/sleep", {"60"}, folder, home);
  ASSERT_GT(plain.pid(), 0);
  const auto wait_until = [](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
  };
  // Until its exec the child is the test program's copy; its command line
  // says when sleep runs.
  ASSERT_TRUE(wait_until([&] {
    char target[256] = {};
    const std::string exe = "/proc/" + std::to_string(plain.pid()) + "/exe";
    return ::readlink(exe.c_str(), target, sizeof target - 1) > 0 && std::string(target).find("sleep") != std::string::npos;
  }));
  EXPECT_TRUE(OrdinaryUserCanOpen(plain.pid(), "environ"));

  // The program: once it holds its data folder, its start is long past the
  // first lines of main.
  Child pennaro(program.string(), {}, folder, home);
  ASSERT_GT(pennaro.pid(), 0);
  ASSERT_TRUE(wait_until([&] { return fs::exists(folder / "daten" / store::kDataFolderLockName) || !pennaro.Running(); }));
  ASSERT_TRUE(pennaro.Running()) << "the program ended at its start";
  for (const char* file : {"environ", "mem"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(OrdinaryUserCanOpen(pennaro.pid(), file));
  }
}

// As the temp folder is, and where it is one that only root may enter.
TEST(ProgramProcess, NoOtherProcessOfTheUserReadsTheRunningProgram) {
  const char* temp = std::getenv("TMPDIR");
  const std::optional<std::string> kept = temp ? std::optional<std::string>(temp) : std::nullopt;
  testsupport::ScratchDir closed;
  fs::permissions(closed.path(), fs::perms::owner_all);
  for (const bool closed_temp : {false, true}) {
    SCOPED_TRACE(closed_temp ? "closed temp folder" : "temp folder");
    if (closed_temp) ::setenv("TMPDIR", closed.path().c_str(), 1);
    ExpectTheRunningProgramUnread();
    if (kept) ::setenv("TMPDIR", kept->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace e2e
