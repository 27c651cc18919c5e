#include "banking/file_bytes.h"

#include <algorithm>

#include "platform/posix_file.h"

namespace banking {
namespace {
constexpr size_t kBlock = 30000;
}

bool ReadFileBytes(const std::string& path, std::string* bytes, size_t max_bytes) {
  bytes->clear();
  platform::PosixFile file;
  if (!file.Open(path, platform::PosixFile::Mode::kRead, nullptr)) return false;
  std::string block(kBlock, '\0');
  for (uint64_t at = 0;;) {
    size_t got = 0;
    if (!file.ReadAt(at, block.data(), block.size(), &got, nullptr)) return false;
    if (got == 0) return true;
    if (bytes->size() + got > max_bytes) {
      bytes->clear();
      return false;
    }
    bytes->append(block.data(), got);
    at += got;
  }
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  const std::string temp = path + ".tmp";
  platform::PosixFile file;
  if (!file.Open(temp, platform::PosixFile::Mode::kWriteTruncate, nullptr)) return false;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size(); at += kBlock) {
    ok = file.WriteAt(at, bytes.data() + at, std::min(kBlock, bytes.size() - at), nullptr);
  }
  ok = ok && file.Sync(nullptr);
  file.Close();
  ok = ok && platform::RenameFile(temp, path, nullptr);
  if (!ok) platform::RemoveFile(temp, nullptr);
  return ok;
}

}  // namespace banking
