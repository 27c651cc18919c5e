#include "store/restore_leftovers.h"

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "store/paths.h"

namespace store {

RestoreLeftovers::RestoreLeftovers(std::string folder, const std::vector<std::string>& kept, dev_t backup_device,
                                   ino_t backup_inode)
    : folder_(std::move(folder)), backup_device_(backup_device), backup_inode_(backup_inode) {
  for (const std::string& path : kept) {
    files_.insert(path);
    for (size_t cut = path.find('/'); cut != std::string::npos; cut = path.find('/', cut + 1)) {
      folders_.insert(path.substr(0, cut));
    }
  }
}

bool RestoreLeftovers::IsBackupFile(const std::string& path) const {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && st.st_dev == backup_device_ && st.st_ino == backup_inode_;
}

// Adds below relative (empty for the top) the outermost things that go to
// *aside; *stays tells whether anything below must stay.
bool RestoreLeftovers::Collect(const std::string& relative, std::vector<std::string>* aside, bool* stays,
                               platform::FileError* error) {
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder_ + relative, &entries, error)) return false;
  *stays = false;
  for (const platform::FolderEntry& entry : entries) {
    const std::string path = relative + entry.name;
    if ((relative.empty() && entry.name == kDataFolderLockName) || platform::IsAtomicTempName(entry.name) ||
        files_.count(path) != 0 || IsBackupFile(folder_ + path)) {
      *stays = true;
      continue;
    }
    if (entry.kind != platform::PathKind::kFolder) {
      aside->push_back(path);
      continue;
    }
    std::vector<std::string> inner;
    bool inner_stays = false;
    if (!Collect(path + "/", &inner, &inner_stays, error)) return false;
    if (inner_stays || folders_.count(path) != 0) {
      *stays = true;
      aside->insert(aside->end(), inner.begin(), inner.end());
    } else {
      aside->push_back(path);
    }
  }
  return true;
}

bool RestoreLeftovers::MoveAside(platform::FileError* error) {
  std::vector<std::string> aside;
  bool stays = false;
  if (!Collect("", &aside, &stays, error)) return false;
  if (aside.empty()) return true;
  if (!platform::MakeTempFolder(folder_, &aside_, error)) {
    aside_.clear();
    return false;
  }
  for (const std::string& path : aside) {
    const std::string from = folder_ + path;
    const std::string to = aside_ + "/" + std::to_string(moved_.size());
    if (!platform::RenameFile(from, to, error)) {
      PutBack();
      return false;
    }
    moved_.emplace_back(from, to);
  }
  return true;
}

void RestoreLeftovers::PutBack() {
  for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) platform::RenameFile(it->second, it->first, nullptr);
  moved_.clear();
  if (!aside_.empty()) platform::RemoveFolder(aside_, nullptr);
  aside_.clear();
}

bool RestoreLeftovers::Delete(platform::FileError* error) {
  moved_.clear();
  if (aside_.empty()) return true;
  const bool ok = platform::RemoveTree(aside_, error);
  aside_.clear();
  return ok;
}

}  // namespace store
