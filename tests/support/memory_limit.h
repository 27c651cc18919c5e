// For tests of what a piece of work costs in memory: RunUnderMemoryLimit runs
// it in a forked child (tests/support/child_run.h) whose address space may
// grow by at most the given number of bytes beyond what the child has when it
// starts (RLIMIT_AS), so a peak over the bound fails its allocation there.
// The address space alone does not see memory the child takes from the room
// its heap inherited: blocks the tests before it freed, which its allocator
// hands out again, large ones too. So the child also measures what it takes
// itself: its heap first gives back the free pages it inherited, and the
// pages the child then makes its own count, at their peak, against the same
// bound. Under AddressSanitizer, whose shadow memory and quarantine fill the
// address space, neither bound holds: the work still runs and its result and
// time count. Servers the test runs on other threads (the loopback bank) stay
// in the parent and serve the child from there. Header only.
#ifndef PENNARO_TESTS_SUPPORT_MEMORY_LIMIT_H_
#define PENNARO_TESTS_SUPPORT_MEMORY_LIMIT_H_

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "tests/support/child_run.h"
#include "tests/support/sanitized.h"

namespace testsupport {

// Whether the bound is set: under AddressSanitizer the address space holds the
// shadow memory and the allocator's quarantine, so a bound on it would say
// nothing of the work's own use.
inline bool MemoryLimitMeasuresTheWork() { return !kUnderAddressSanitizer; }

struct LimitedRun : ChildRun {
  int64_t peak_growth = -1;  // bytes, how far the child's address space rose at its peak
  int64_t peak_taken = -1;   // bytes the child took itself at its peak; -1 where not measured
};

namespace memory_limit_detail {

// Blocks of 128 KB and more are mapped and unmapped one by one in a program
// that uses this header (malloc would otherwise raise that size as blocks are
// freed and keep freed blocks in its heap): what the tests freed before a fork
// must not lie in the child's heap as room the bound does not see.
inline const bool kBlocksAreMapped = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;

// A field of /proc/self/status in bytes (its figure is kB); -1 without it.
inline int64_t StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size())) * 1024;
  }
  return -1;
}

// Sets the peak of the resident pages (VmHWM) to the pages resident now.
inline bool ResetResidentPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace memory_limit_detail

// work returns the child's exit code (0 to 123); an allocation that fails
// ends it with 126 at once, even where the work would catch the failure and go
// on: a result counts only when it was had within the bound. A child that
// took more than the bound itself, in room its address space already had,
// ends with 124.
inline LimitedRun RunUnderMemoryLimit(size_t growth_bytes, int timeout_s, const std::function<int()>& work) {
  LimitedRun run;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return run;
  static_cast<ChildRun&>(run) = RunInChild(timeout_s, [&] {
    ::close(pipe_fds[0]);
    // One arena: a thread the work starts must not reserve a heap of its own,
    // which would count against the limit without being used.
    mallopt(M_ARENA_MAX, 1);
    std::set_new_handler([] { ::_exit(126); });
    // A forked child's peak (VmPeak) starts at its size.
    const int64_t size0 = memory_limit_detail::StatusBytes("VmSize");
    const rlim_t limit = static_cast<rlim_t>(size0) + growth_bytes;
    const rlimit as = {limit, limit};
    int code = 125;
    int64_t peaks[2] = {-1, -1};  // the address space's growth, the pages taken
    if (size0 > 0 && (!MemoryLimitMeasuresTheWork() || ::setrlimit(RLIMIT_AS, &as) == 0)) {
      // Free pages of the inherited heap go back, so that using them again
      // makes them resident again.
      malloc_trim(0);
      const bool measured = MemoryLimitMeasuresTheWork() && memory_limit_detail::ResetResidentPeak();
      const int64_t resident0 = memory_limit_detail::StatusBytes("VmRSS");
      try {
        code = work();
      } catch (const std::bad_alloc&) {
        code = 126;
      }
      if (measured && resident0 > 0) peaks[1] = memory_limit_detail::StatusBytes("VmHWM") - resident0;
      if (code != 126 && peaks[1] > static_cast<int64_t>(growth_bytes)) code = 124;
    }
    peaks[0] = memory_limit_detail::StatusBytes("VmPeak") - size0;
    ssize_t written = ::write(pipe_fds[1], peaks, sizeof peaks);
    (void)written;
    return code;
  });
  ::close(pipe_fds[1]);
  int64_t peaks[2] = {-1, -1};
  if (run.exited && ::read(pipe_fds[0], peaks, sizeof peaks) == sizeof peaks) {
    run.peak_growth = peaks[0];
    run.peak_taken = peaks[1];
  }
  ::close(pipe_fds[0]);
  return run;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_MEMORY_LIMIT_H_
