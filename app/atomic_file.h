// Replacing a whole file so that a reader sees either the old or the new
// content, never a part: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the target. On any failure the
// temporary file is removed, the old file stays, and the call returns false.
// Thread-safe for different targets.
#ifndef PENNARO_APP_ATOMIC_FILE_H_
#define PENNARO_APP_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace app {

bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

}  // namespace app

#endif  // PENNARO_APP_ATOMIC_FILE_H_
