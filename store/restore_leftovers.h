// What a restore removes of what its backup lacks: only the program's own data
// (store/program_files.h). A file the program writes, at its place, goes when
// the backup does not hold it; a user's folder the backup holds nothing of
// goes whole when it holds nothing but such files, or nothing at all; every
// other file, folder and link stays as it is. The backup file being read is
// never one of them, whatever its name.
#ifndef PENNARO_STORE_RESTORE_LEFTOVERS_H_
#define PENNARO_STORE_RESTORE_LEFTOVERS_H_

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/posix_file.h"

namespace store {

// folder ends with "/"; kept holds the restored files' paths below it, parts
// joined by "/"; the backup file is known by its device and inode. Fills
// *leftovers with the paths below folder that go, in name order; false with
// *error when a folder cannot be listed.
bool FindRestoreLeftovers(const std::string& folder, const std::vector<std::string>& kept, dev_t backup_device,
                          ino_t backup_inode, std::vector<std::string>* leftovers, platform::FileError* error);

}  // namespace store

#endif  // PENNARO_STORE_RESTORE_LEFTOVERS_H_
