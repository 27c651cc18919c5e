// For tests that need a process to be refused: root may open, read and write
// everything, so when the test program runs as root, such work runs as an
// ordinary user: in the test program itself, which takes that user's
// effective ids for the work and root's back after it (RunAsOrdinaryUser), or
// in a forked child that becomes that user for good (BecomeOrdinaryUser).
// That user may not enter the folders above the checkout, the build folder or
// a private temp folder, so whatever its processes open or run (a program
// copied in, too) lies in a scratch folder that is handed to it. Run as any
// other user, the test program is that ordinary user itself and nothing
// changes hands. Header only.
#ifndef PENNARO_TESTS_SUPPORT_ORDINARY_USER_H_
#define PENNARO_TESTS_SUPPORT_ORDINARY_USER_H_

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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

// Runs work as the ordinary user, in this process: when root, every thread
// takes that user's effective user and group ids and no supplementary groups
// for the work, so every file it opens is checked as that user's, and root's
// ids come back after it. Not in a forked child: a child has none of the
// program's other threads, so a child of a Qt program that paints waits for
// ever on the painting threads the parent had. work returns what it found
// amiss, a line each, or nothing when all held; that is what this gives, or
// why the ids could not change. A work that outlives timeout_s ends the test
// program, so a hang ends the test too. Unlike a child's, what the work
// leaves in the program's memory stays: it tidies up as any test does.
inline std::string RunAsOrdinaryUser(int timeout_s, const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  const gid_t gid = ::getegid();
  std::vector<gid_t> groups(static_cast<size_t>(std::max(0, ::getgroups(0, nullptr))));
  if (::getgroups(static_cast<int>(groups.size()), groups.data()) != static_cast<int>(groups.size()))
    return "the groups could not be read\n";
  auto back_to_root = [&] {
    return ::seteuid(0) == 0 && ::setegid(gid) == 0 && ::setgroups(groups.size(), groups.data()) == 0;
  };
  if (::setgroups(0, nullptr) != 0 || ::setegid(kOrdinaryUser) != 0 || ::seteuid(kOrdinaryUser) != 0) {
    return back_to_root() ? "the ordinary user's ids could not be taken\n" : "root's ids did not come back\n";
  }
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (done_changed.wait_for(lock, std::chrono::seconds(timeout_s), [&] { return done; })) return;
    std::fputs("the work as the ordinary user outlived its time-out\n", stderr);
    std::_Exit(124);
  });
  const std::string faults = work();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  done_changed.notify_one();
  watchdog.join();
  if (!back_to_root()) {
    std::fputs("root's ids did not come back after the work as the ordinary user\n", stderr);
    std::_Exit(125);
  }
  return faults;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_ORDINARY_USER_H_
