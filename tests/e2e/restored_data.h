// For the end-to-end runs: whether a program folder restored from a backup
// holds the data of the folder the backup was made from. Compared, below the
// original's "daten/": every file directly in it (the shared files), and in
// each user folder every record file ("*.dat"), "gruppen.txt" and "data.ini",
// byte for byte: the end of the restoring run writes nothing over them. Files
// only the restored folder has do not count. Reads files only.
#ifndef PENNARO_TESTS_E2E_RESTORED_DATA_H_
#define PENNARO_TESTS_E2E_RESTORED_DATA_H_

#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {

// Success, or a failure naming every file that is missing or differs (and
// failing too when the original holds no user folder at all).
::testing::AssertionResult SameDataAfterRestore(const std::filesystem::path& original,
                                                const std::filesystem::path& restored);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_RESTORED_DATA_H_
