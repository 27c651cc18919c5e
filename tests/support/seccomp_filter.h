// For tests that filter the system calls of a thread with seccomp: the lines
// every such filter opens with (a call of another architecture passes, then
// the call's number is loaded for the lines that follow) and its installing.
// The filter binds the thread that installs it and the threads it starts
// afterwards, and cannot be lifted. Header only; Linux on x86-64 and AArch64.
#ifndef PENNARO_TESTS_SUPPORT_SECCOMP_FILTER_H_
#define PENNARO_TESTS_SUPPORT_SECCOMP_FILTER_H_

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace testsupport {

#if defined(__x86_64__)
inline constexpr unsigned kSeccompArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kSeccompArch = AUDIT_ARCH_AARCH64;
#endif

// The filter of on_number, which starts with the call's number loaded.
inline std::vector<sock_filter> CallFilter(std::initializer_list<sock_filter> on_number) {
  std::vector<sock_filter> code = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSeccompArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  code.insert(code.end(), on_number);
  return code;
}

// Installs code for the calling thread, with flags of seccomp(2); -1 when it
// could not be installed, else 0, or with SECCOMP_FILTER_FLAG_NEW_LISTENER
// the listener's descriptor.
inline int InstallCallFilter(std::vector<sock_filter> code, unsigned flags = 0) {
  struct sock_fprog program = {static_cast<unsigned short>(code.size()), code.data()};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return static_cast<int>(::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program));
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_SECCOMP_FILTER_H_
