// The four colour schemes of the program. A scheme overwrites some entries of
// the colour table once at start-up, before any window exists; the number is
// "ColorSet" in section "Pennaro" of the registry profile (0 when missing), and
// any number but 1, 2 and 3 is scheme 0. After every scheme entry 51 takes
// entry 39's colour and entry 52 entry 40's. A new choice is stored at once and
// takes effect at the next start. GUI thread only.
#ifndef PENNARO_PROGRAM_COLOR_SETS_H_
#define PENNARO_PROGRAM_COLOR_SETS_H_

#include <cstdint>

#include "platform/posix_file.h"

namespace program {

// The stored number; the profile is read on the first call only.
int32_t GetColorSet();
// Writes the stored scheme into the colour table.
void ApplyColorSet();
// Stores the number as "ColorSet"; false when the profile could not be written
// (*error, when given, then names it and the cause).
bool WriteColorSet(int32_t scheme, platform::FileError* error = nullptr);
// Forgets the number read, so the next GetColorSet reads the profile; for tests.
void ResetColorSetCache();

}  // namespace program

#endif  // PENNARO_PROGRAM_COLOR_SETS_H_
