// The program's memory holds PINs while it runs; neither a crash nor another
// process of the same user may read it: no core file is written, and the
// process is not dumpable, so no one without the right to trace every process
// can attach with ptrace or read its memory through /proc. Called once at
// program start, before any PIN is read.
#ifndef PENNARO_PLATFORM_CORE_DUMP_H_
#define PENNARO_PLATFORM_CORE_DUMP_H_

namespace platform {

// Sets the core-file size limit of the process to zero (soft and hard);
// false when it could not be set.
bool DisableCoreDumps();

// Makes the process non-dumpable (PR_SET_DUMPABLE 0); false when it could not
// be set.
bool DisableDebuggerAttach();

}  // namespace platform

#endif  // PENNARO_PLATFORM_CORE_DUMP_H_
