// For tests of a program that reads a file while something else writes it:
// RunWatchingReads runs work on a thread of its own, on which every
// positioned read (pread64) waits, before it runs, until on_read (the file's
// path and the offset) has run on the calling thread, which may change the
// file meanwhile. A seccomp filter that hands each such read to the calling
// thread does it, so the product needs no hook; the filter ends with the
// work's thread. Header only; Linux 5.5 or newer, x86-64 or AArch64.
#ifndef PENNARO_TESTS_SUPPORT_READ_WATCH_H_
#define PENNARO_TESTS_SUPPORT_READ_WATCH_H_

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/seccomp_filter.h"

namespace testsupport {

// False, with work not run, when the filter could not be installed.
inline bool RunWatchingReads(const std::function<void(const std::string& path, uint64_t offset)>& on_read,
                             const std::function<void()>& work) {
  const std::vector<sock_filter> code = CallFilter({
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pread64, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  });
  std::promise<int> listener_made;
  std::atomic<bool> done{false};
  // The filter binds the thread that installs it, and the threads it starts.
  std::thread worker([&] {
    const int fd = InstallCallFilter(code, SECCOMP_FILTER_FLAG_NEW_LISTENER);
    listener_made.set_value(fd);
    if (fd >= 0) work();
    done = true;
  });
  const int listener = listener_made.get_future().get();
  while (listener >= 0 && !done) {
    struct pollfd ready = {listener, POLLIN, 0};
    if (::poll(&ready, 1, 20) <= 0 || (ready.revents & POLLIN) == 0) continue;
    struct seccomp_notif request {};
    if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;
    char path[4096];
    const std::string fd_link = "/proc/self/fd/" + std::to_string(request.data.args[0]);
    const ssize_t n = ::readlink(fd_link.c_str(), path, sizeof path);
    on_read(n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(), request.data.args[3]);
    struct seccomp_notif_resp response {};
    response.id = request.id;
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
  }
  worker.join();
  if (listener >= 0) ::close(listener);
  return listener >= 0;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_READ_WATCH_H_
