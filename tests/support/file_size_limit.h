// For tests: a limit on the size of files this process writes, for the
// lifetime of the object. A write past it fails with "disk full" (EFBIG) for
// every user, root included, so tests of failed writes need no read-only
// folders, which root writes into anyway; a write that crosses it is cut
// short at the limit. RunUnderFileSizeLimit does the same in a forked child,
// and can instead let the child end at its first write past the limit, as a
// program ends in the middle of its work. Header only; one test at a time.
#ifndef PENNARO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
#define PENNARO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <functional>

#include "tests/support/child_run.h"

namespace testsupport {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_limit_;
    limit.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool IsSet() const { return set_; }

 private:
  struct rlimit old_limit_ {};
  void (*old_handler_)(int) = nullptr;
  bool set_ = false;
};

// What a write past the limit does in the child of RunUnderFileSizeLimit.
enum class PastTheLimit {
  kFails,         // it fails (EFBIG), the child goes on
  kEndsTheChild,  // SIGXFSZ ends the child there, without a core file
};

// Runs work in a forked child under the limit: the code work returns (0 to
// 124), 125 when the limit could not be set, 128 plus the signal that ended
// the child, or -1 when there was no child or it hung for two minutes.
inline int RunUnderFileSizeLimit(size_t bytes, PastTheLimit past, const std::function<int()>& work) {
  const ChildRun run = RunInChild(120, [&] {
    const struct rlimit no_core {};
    ::setrlimit(RLIMIT_CORE, &no_core);
    FileSizeLimit limit(bytes);
    if (past == PastTheLimit::kEndsTheChild) std::signal(SIGXFSZ, SIG_DFL);
    return limit.IsSet() ? work() : 125;
  });
  if (run.exited) return run.code;
  return run.signal != 0 ? 128 + run.signal : -1;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
