// String-table numbers of the backup's own messages (res/strings/backup.rc).
#ifndef PENNARO_STORE_BACKUP_STRINGS_H_
#define PENNARO_STORE_BACKUP_STRINGS_H_

#include <cstdint>

namespace store {

constexpr uint32_t kIdsBackupDamaged = 29400;       // %s backup file
constexpr uint32_t kIdsBackupBadName = 29401;       // %s stored name
constexpr uint32_t kIdsBackupBadLength = 29402;     // %s name, %u decoded, %u stored
constexpr uint32_t kIdsBackupChanged = 29403;       // %s backup file

}  // namespace store

#endif  // PENNARO_STORE_BACKUP_STRINGS_H_
