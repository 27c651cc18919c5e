// For the tests of a restore's note the start cannot follow: a restore
// stopped after it moved files of the folder aside, and the folder as the
// start leaves it then (store/restore_journal.h, RecoverRestore). Header only.
#ifndef PENNARO_STORE_RESTORE_NOTE_TEST_H_
#define PENNARO_STORE_RESTORE_NOTE_TEST_H_

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/kill_at_step_test.h"
#include "tests/support/child_run.h"
#include "tests/support/folder_snapshot.h"

namespace store {

// A work folder's name of the restore's own form (a replacement's temporary
// name), at the top of the data folder.
inline bool IsRestoreWorkName(const std::string& top) { return top.starts_with(".pennaro.") && top.ends_with(".tmp"); }

// Restores backup into data, each time a fresh copy of template_folder, in a
// child killed at step 1, 2, ... until the restore's work folder holds files
// of the folder moved aside ("a", "r") and a restored file still waiting
// ("n"). False when the restore ends before.
inline bool StopRestoreWithFilesAside(const std::filesystem::path& template_folder, const std::filesystem::path& data,
                                      const std::string& backup) {
  namespace fs = std::filesystem;
  auto work_holds = [&](char kind) {
    for (const auto& [path, bytes] : testsupport::FolderSnapshot(data)) {
      const size_t slash = path.find('/');
      if (slash != std::string::npos && IsRestoreWorkName(path.substr(0, slash)) && path[slash + 1] == kind)
        return true;
    }
    return false;
  };
  for (int kill_at = 1;; ++kill_at) {
    fs::remove_all(data);
    fs::copy(template_folder, data, fs::copy_options::recursive);
    const testsupport::ChildRun restore = RestoreKilledAt(kill_at, backup, data.string());
    if (restore.signal != SIGKILL) return false;
    if (work_holds('a') && work_holds('n') && work_holds('r')) return true;
  }
}

// The folder (a FolderSnapshot) as a note the start cannot follow leaves it:
// the note and each work folder (anything but a file at such a name) under
// the names kept aside, in name order, and nothing else changed.
inline std::map<std::string, std::string> KeptAside(const std::map<std::string, std::string>& state) {
  std::vector<std::string> work;
  for (const auto& [path, bytes] : state) {
    if (path.find('/') == std::string::npos && IsRestoreWorkName(path) && (bytes == "<folder>" || bytes == "<link>"))
      work.push_back(path);
  }
  std::map<std::string, std::string> kept;
  for (const auto& [path, bytes] : state) {
    const std::string top = path.substr(0, path.find('/'));
    const auto it = std::find(work.begin(), work.end(), top);
    if (path == "pennaro.rst") {
      kept["pennaro-wiederherstellung-1.txt"] = bytes;
    } else if (it != work.end()) {
      const size_t k = static_cast<size_t>(it - work.begin());
      kept["pennaro-wiederherstellung-1" + (k == 0 ? std::string() : "-" + std::to_string(k + 1)) +
           path.substr(top.size())] = bytes;
    } else {
      kept[path] = bytes;
    }
  }
  return kept;
}

}  // namespace store

#endif  // PENNARO_STORE_RESTORE_NOTE_TEST_H_
