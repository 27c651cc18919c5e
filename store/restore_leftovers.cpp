/*
 * Lists the folder and the user folders directly in it, and gathers the program's files that the
 * restored set lacks; it removes nothing itself. Files at the top are judged singly, while a user
 * folder is given either as a whole or by its files that go.
 */
#include "store/restore_leftovers.h"

#include <sys/stat.h>

#include <set>

#include "platform/folder.h"
#include "store/program_files.h"

namespace store {

bool FindRestoreLeftovers(const std::string& folder, const std::vector<std::string>& kept, dev_t backup_device,
                          ino_t backup_inode, std::vector<std::string>* leftovers, platform::FileError* error) {
  leftovers->clear();
  const std::set<std::string> files(kept.begin(), kept.end());
  std::set<std::string> folders;
  for (const std::string& path : kept) {
    const size_t slash = path.find('/');
    if (slash != std::string::npos) folders.insert(path.substr(0, slash));
  }
  auto goes = [&](const std::string& relative) {
    struct stat st {};
    // lstat does not follow links, so a link never passes as a regular file; device and inode find
    // the backup under any name.
    return IsProgramDataFile(relative) && files.count(relative) == 0 &&
           ::lstat((folder + relative).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           !(st.st_dev == backup_device && st.st_ino == backup_inode);
  };

  std::vector<platform::FolderEntry> top;
  if (!platform::ListFolder(folder, &top, error)) return false;
  for (const platform::FolderEntry& entry : top) {
    if (entry.kind == platform::PathKind::kFile && goes(entry.name)) {
      leftovers->push_back(entry.name);
      continue;
    }
    if (entry.kind != platform::PathKind::kFolder || !IsUserFolderName(entry.name)) continue;
    std::vector<platform::FolderEntry> inside;
    if (!platform::ListFolder(folder + entry.name, &inside, error)) return false;
    std::vector<std::string> going;
    for (const platform::FolderEntry& file : inside) {
      const std::string relative = entry.name + "/" + file.name;
      if (file.kind == platform::PathKind::kFile && goes(relative)) going.push_back(relative);
    }
    // Equal counts mean that everything inside goes, so an empty folder (0 and 0) goes whole. Two
    // of three entries leave the folder and give just those two files.
    if (folders.count(entry.name) == 0 && going.size() == inside.size()) {
      leftovers->push_back(entry.name);
    } else {
      leftovers->insert(leftovers->end(), going.begin(), going.end());
    }
  }
  return true;
}

}  // namespace store
