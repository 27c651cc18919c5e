// What a restore finds in its folder that the backup does not hold: after a
// restore the folder holds exactly the backup's files, so the rest goes. It is
// first moved aside, into one temporary folder at the folder's top (a short
// temporary name, platform::MakeTempFolder, which no backup saves), and
// deleted only when every restored file is in place; until then PutBack
// returns each thing to its place.
//
// What stays: the files the backup holds (they are replaced) and the folders
// they lie in, the lock file at the top (kDataFolderLockName), the temporary
// files of replacements (platform::IsAtomicTempName, the restore's own among
// them) and the backup file being read, when it lies in the folder. A folder
// the backup lacks is moved whole unless something in it stays; then only
// the rest of it is moved. Links are moved and removed, never followed.
//
// Every move and removal goes through the held folder's check. One user at a
// time.
#ifndef PENNARO_STORE_RESTORE_LEFTOVERS_H_
#define PENNARO_STORE_RESTORE_LEFTOVERS_H_

#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/posix_file.h"

namespace store {

class RestoreLeftovers {
 public:
  // folder ends with "/"; kept holds the restored files' paths below it,
  // parts joined by "/"; the backup file is known by its device and inode.
  RestoreLeftovers(std::string folder, const std::vector<std::string>& kept, dev_t backup_device,
                   ino_t backup_inode);
  RestoreLeftovers(const RestoreLeftovers&) = delete;
  RestoreLeftovers& operator=(const RestoreLeftovers&) = delete;

  // Finds what goes and moves it aside. On failure everything moved is put
  // back, the temporary folder removed, and *error names what failed.
  bool MoveAside(platform::FileError* error);
  // Returns what MoveAside moved to its place and removes the temporary folder.
  void PutBack();
  // Deletes what was moved aside, the temporary folder with it.
  bool Delete(platform::FileError* error);

 private:
  bool Collect(const std::string& relative, std::vector<std::string>* aside, bool* stays,
               platform::FileError* error);
  bool IsBackupFile(const std::string& path) const;

  std::string folder_;
  std::set<std::string> files_;
  std::set<std::string> folders_;
  dev_t backup_device_;
  ino_t backup_inode_;
  std::string aside_;
  std::vector<std::pair<std::string, std::string>> moved_;  // from, to
};

}  // namespace store

#endif  // PENNARO_STORE_RESTORE_LEFTOVERS_H_
