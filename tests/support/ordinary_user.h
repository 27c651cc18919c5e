// For tests that need a process to be refused: root may open, read and write
// everything, so when the test program runs as root, such a process runs in a
// forked child that becomes an ordinary user first. That user may not enter
// the folders above the checkout, the build folder or a private temp folder,
// so whatever its processes open or run (a program copied in, too) lies in a
// scratch folder that is handed to it. Run as any other user, the test program
// is that ordinary user itself and nothing changes hands. Header only.
#ifndef PENNARO_TESTS_SUPPORT_ORDINARY_USER_H_
#define PENNARO_TESTS_SUPPORT_ORDINARY_USER_H_

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "tests/support/child_run.h"

namespace testsupport {

inline constexpr uid_t kOrdinaryUser = 65534;  // nobody, and its group

// In a forked child: becomes the ordinary user when root; false when that
// fails. System calls only, so it is safe in the child of a threaded program.
inline bool BecomeOrdinaryUser() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kOrdinaryUser) == 0 && ::setuid(kOrdinaryUser) == 0;
}

// Whether the ordinary user may enter folder and every folder above it.
inline bool OrdinaryUserCanEnter(const std::filesystem::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(BecomeOrdinaryUser() && ::access(folder.c_str(), X_OK) == 0 ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where a ScratchDir for the ordinary user goes: the temp folder where that
// user may enter it, else /tmp, which every user may.
inline std::filesystem::path OrdinaryUserTempFolder() {
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  return OrdinaryUserCanEnter(temp) ? temp : std::filesystem::path("/tmp");
}

// Gives folder and everything below it to the ordinary user when the test
// runs as root; false when a change of owner fails.
inline bool HandToOrdinaryUser(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return true;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (::lchown(it->path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return false;
  }
  return !ec && ::lchown(folder.c_str(), kOrdinaryUser, kOrdinaryUser) == 0;
}

// Runs work in a forked child as the ordinary user (RunInChild). work returns
// what it found amiss, a line each, or nothing when all held; the child
// writes that to standard error. The description of a child that did not end
// well (it could not become the user, found a fault, crashed or hung), or ""
// for one that did.
inline std::string RunAsOrdinaryUser(int timeout_s, const std::function<std::string()>& work) {
  const ChildRun run = RunInChild(timeout_s, [&] {
    if (!BecomeOrdinaryUser()) return 2;
    const std::string faults = work();
    std::fputs(faults.c_str(), stderr);
    return faults.empty() ? 0 : 1;
  });
  return run.exited && run.code == 0 ? std::string() : run.Describe();
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_ORDINARY_USER_H_
