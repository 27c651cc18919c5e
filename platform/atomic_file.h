// Whole-file reads and replacements. A replacement is seen by readers either as
// the old or as the new content, never a part: the bytes go to a temporary file
// in the same folder, which is flushed to disk and renamed over the target, and
// the folder is synced after the rename. A replaced file keeps its permissions,
// a read-only one is not replaced; a new one gets 0666 less the umask. On any failure the temporary file is
// removed, the old file stays as it was, and the call returns false.
// Thread-safe; two writers of one target leave one of the two contents.
#ifndef PENNARO_PLATFORM_ATOMIC_FILE_H_
#define PENNARO_PLATFORM_ATOMIC_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// The whole content of a regular file of at most max_size bytes; false when it
// cannot be opened or read, or is larger (*bytes is then empty).
bool ReadWholeFile(const std::string& path, std::string* bytes, size_t max_size = size_t(1) << 30);

}  // namespace platform

#endif  // PENNARO_PLATFORM_ATOMIC_FILE_H_
