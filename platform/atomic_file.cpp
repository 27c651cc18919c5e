#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <set>
#include <vector>

#include "platform/folder.h"

namespace platform {
namespace {

constexpr int kNameAttempts = 100;
constexpr size_t kRandomLength = 12;
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kShortTempBase = "pennaro";

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Twelve random letters and digits.
std::string RandomPart() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char raw[kRandomLength] = {};
  size_t got = 0;
  while (got < sizeof raw) {
    const ssize_t n = ::getrandom(raw + got, sizeof raw - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  std::string part;
  for (unsigned char c : raw) part.push_back(kChars[c % (sizeof kChars - 1)]);
  return part;
}

void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  SyncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash), nullptr);
}

std::string TempName(std::string_view base) {
  return "." + std::string(base) + "." + RandomPart() + std::string(kTempSuffix);
}

// A folder is never replaced, and a read-only file stays as it is, as it
// would on Windows, where the attribute binds administrators too.
bool Replaceable(const std::string& path, const struct stat& old, FileError* error) {
  if (S_ISREG(old.st_mode) && (old.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0) return true;
  if (error) *error = {kFileAccessDenied, 0, path};
  return false;
}

// A replacement takes the permissions of the file it replaces (old, at path).
bool TakeMode(const std::string& path, const struct stat& old, const std::string& replacement, FileError* error) {
  struct stat now {};
  if (::stat(replacement.c_str(), &now) == 0 && (now.st_mode & 07777) != (old.st_mode & 07777) &&
      ::chmod(replacement.c_str(), old.st_mode & 07777) != 0) {
    SetFileErrorFromErrno(error, path);
    return false;
  }
  return true;
}

}  // namespace

bool KeepModeOf(const std::string& path, const std::string& replacement, FileError* error) {
  struct stat old {};
  return ::stat(path.c_str(), &old) != 0 || TakeMode(path, old, replacement, error);
}

bool CanReplace(const std::string& path, FileError* error) {
  struct stat old {};
  return ::stat(path.c_str(), &old) != 0 || Replaceable(path, old, error);
}

bool AtomicFile::Begin(const std::string& path, FileError* error, TempNaming naming) {
  Abandon();
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  if (replacing && !Replaceable(path, old, error)) return false;
  const size_t slash = path.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  FileError local;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string temp = prefix + TempName(naming == TempNaming::kShort ? kShortTempBase : base);
    if (file_.Open(temp, PosixFile::Mode::kCreateNew, &local)) {
      temp_ = temp;
      break;
    }
    if (local.os_error != EEXIST) break;
  }
  if (temp_.empty()) {
    if (error) *error = {local.cause, local.os_error, path};
    return false;
  }
  path_ = path;
  if (replacing && !TakeMode(path, old, temp_, error)) {
    Abandon();
    return false;
  }
  return true;
}

bool AtomicFile::Finish(FileError* error) {
  if (temp_.empty()) {
    if (error) *error = {kFileInvalid, 0, path_};
    return false;
  }
  if (!file_.IsOpen()) return true;
  const bool ok = file_.Sync(error);
  file_.Close();
  if (!ok) Abandon();
  return ok;
}

bool AtomicFile::Commit(FileError* error) {
  if (!Finish(error)) return false;
  if (!RenameFile(temp_, path_, error)) {
    Abandon();
    return false;
  }
  temp_.clear();
  // Make the rename itself durable; the new content is already in place.
  SyncFolderOf(path_);
  return true;
}

void AtomicFile::Abandon() {
  file_.Close();
  if (!temp_.empty()) RemoveFile(temp_, nullptr);
  temp_.clear();
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileError* error) {
  AtomicFile out;
  FileError local;
  if (out.Begin(path, &local) && out.file().WriteAt(0, bytes.data(), bytes.size(), &local) && out.Commit(&local))
    return true;
  // A failed write of the temporary file names the file the user knows.
  local.path = path;
  if (error) *error = local;
  return false;
}

bool IsAtomicTempName(std::string_view name) {
  // "." + at least one byte of the target's name + "." + random part + ".tmp"
  constexpr size_t kTail = 1 + kRandomLength + kTempSuffix.size();
  if (name.size() < 2 + kTail || name.front() != '.' || name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
    return false;
  const std::string_view tail = name.substr(name.size() - kTail);
  if (tail.front() != '.') return false;
  for (char c : tail.substr(1, kRandomLength)) {
    if (!IsLetterOrDigit(c)) return false;
  }
  return true;
}

std::string NewShortTempName() { return TempName(kShortTempBase); }

int64_t FileClockNow() {
  // The coarse clock is the one the kernel stamps files with; the precise one
  // may run ahead of it and call a file made just now older.
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

int RemoveStaleTempFiles(const std::string& folder, int64_t changed_before) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, &entries, nullptr)) return -1;
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::set<std::string_view> files;
  for (const FolderEntry& entry : entries) {
    if (entry.kind == PathKind::kFile) files.insert(entry.name);
  }
  constexpr size_t kTail = 1 + kRandomLength + kTempSuffix.size();
  int removed = 0;
  bool failed = false;
  for (const FolderEntry& entry : entries) {
    if (entry.kind != PathKind::kFile || !IsAtomicTempName(entry.name)) continue;
    // A replacement's file always lies beside its target; one without it is
    // someone else's file of the same shape.
    const std::string_view name = entry.name;
    if (files.count(name.substr(1, name.size() - 1 - kTail)) == 0) continue;
    const std::string path = base + entry.name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec >= changed_before) continue;
    if (RemoveFile(path, nullptr)) {
      ++removed;
    } else {
      failed = true;
    }
  }
  return failed ? -1 : removed;
}

bool ReadWholeFile(const std::string& path, std::string* bytes, size_t max_size, FileError* error) {
  bytes->clear();
  PosixFile file;
  if (!file.Open(path, PosixFile::Mode::kRead, error)) return false;
  // Room for what the file holds now, so that the text is not copied as it
  // grows; the reads below still decide what it is.
  uint64_t size = 0;
  if (file.Size(&size, nullptr) && size <= max_size) bytes->reserve(static_cast<size_t>(size));
  char chunk[65536];
  uint64_t at = 0;
  for (;;) {
    size_t got = 0;
    if (!file.ReadAt(at, chunk, sizeof chunk, &got, error)) {
      bytes->clear();
      return false;
    }
    if (got == 0) return true;
    if (bytes->size() + got > max_size) {
      bytes->clear();
      if (error) *error = {kFileGeneric, 0, path};
      return false;
    }
    bytes->append(chunk, got);
    at += got;
  }
}

}  // namespace platform
