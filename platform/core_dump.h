// The program's memory holds PINs while it runs; a crash must not write it to
// disk. Called once at program start, before any PIN is read.
#ifndef PENNARO_PLATFORM_CORE_DUMP_H_
#define PENNARO_PLATFORM_CORE_DUMP_H_

namespace platform {

// Sets the core-file size limit of the process to zero (soft and hard);
// false when it could not be set.
bool DisableCoreDumps();

}  // namespace platform

#endif  // PENNARO_PLATFORM_CORE_DUMP_H_
