// For tests of a program that ends in the middle of its work: from
// EndAtFirstOneByteWrite on, the first positioned write (pwrite) of exactly
// one byte ends the process with SIGSYS before anything of it reaches the
// file, as a kill between two writes would. A seccomp filter does it, so the
// product needs no hook; the filter cannot be lifted, so call it only in a
// forked child (tests/support/child_run.h). Header only; Linux on x86-64 and
// AArch64.
#ifndef PENNARO_TESTS_SUPPORT_END_AT_ONE_BYTE_WRITE_H_
#define PENNARO_TESTS_SUPPORT_END_AT_ONE_BYTE_WRITE_H_

#include <cstddef>

#include "tests/support/seccomp_filter.h"

namespace testsupport {

// False when the filter could not be installed (the process then goes on
// unfiltered).
inline bool EndAtFirstOneByteWrite() {
  // The low half of the count: no write of 2^32 + 1 bytes happens in a test.
  constexpr unsigned kCountLow = offsetof(seccomp_data, args) + 2 * sizeof(__u64);
  return InstallCallFilter(CallFilter({
             BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 1, 0),
             BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
             BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kCountLow),
             BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 1, 0, 1),
             BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
             BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
         })) == 0;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_END_AT_ONE_BYTE_WRITE_H_
