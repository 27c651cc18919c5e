// For tests: a limit on the size of files this process writes, for the
// lifetime of the object. A write past it fails with "disk full" (EFBIG) for
// every user, root included, so tests of failed writes need no read-only
// folders, which root writes into anyway. Header only; one test at a time.
#ifndef PENNARO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
#define PENNARO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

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

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
