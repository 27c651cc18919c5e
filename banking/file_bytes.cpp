/*
 * Forwards whole-file reads and writes to the platform layer, handing the caller's size limit and
 * the result straight through.
 */
#include "banking/file_bytes.h"

#include "platform/atomic_file.h"

namespace banking {

bool ReadFileBytes(const std::string& path, std::string* bytes, size_t max_bytes) {
  return platform::ReadWholeFile(path, bytes, max_bytes);
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  return platform::WriteFileAtomic(path, bytes);
}

}  // namespace banking
