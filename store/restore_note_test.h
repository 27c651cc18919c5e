// For the tests of a restore's note the start cannot follow: a restore
// stopped after it moved files of the folder aside, and the folder as the
// start leaves it then (store/restore_journal.h, RecoverRestore), an oracle
// of its own. Header only.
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

// What the start reads of a note it cannot follow: its lines of the note's
// form up to the first that is not (none when the first line is not the
// note's). The tests' notes hold no "%".
struct NoteLines {
  std::string work;  // the note's own work folder; empty when not read
  std::vector<std::string> files;
  std::vector<std::string> leftovers;
};

inline NoteLines ReadableLines(const std::string& note) {
  NoteLines read;
  const std::string first = "Pennaro-Wiederherstellung 1\n";
  if (!note.starts_with(first)) return read;
  auto below = [](const std::string& path) {
    if (path.find('%') != std::string::npos) return false;
    for (size_t start = 0;;) {
      const size_t cut = path.find('/', start);
      const std::string part = path.substr(start, cut == std::string::npos ? cut : cut - start);
      if (part.empty() || part == "." || part == "..") return false;
      if (cut == std::string::npos) return true;
      start = cut + 1;
    }
  };
  for (size_t at = first.size(), cut; (cut = note.find('\n', at)) != std::string::npos; at = cut + 1) {
    const std::string line = note.substr(at, cut - at);
    if (line.starts_with("arbeit ") && IsRestoreWorkName(line.substr(7)) && line.find('/') == std::string::npos) {
      read.work = line.substr(7);
    } else if (line.starts_with("ordner ") && below(line.substr(7))) {
    } else if (line.starts_with("datei ") && line.size() > 8 && (line[6] == '0' || line[6] == '1') && line[7] == ' ' &&
               below(line.substr(8))) {
      read.files.push_back(line.substr(8));
    } else if (line.starts_with("rest ") && below(line.substr(5))) {
      read.leftovers.push_back(line.substr(5));
    } else {
      break;
    }
  }
  return read;
}

// The folder (a FolderSnapshot) as a note the start cannot follow leaves it:
// the note's own work folder sorted by the lines it reads ("a<i>" and "r<j>"
// under "vorher/", "n<i>" under "sicherung/", each at its path, an entry whose
// place is taken staying), then the note and each work folder (anything but a
// file at such a name) under the names kept aside, the note's own first, the
// others in name order, and nothing else changed.
inline std::map<std::string, std::string> KeptAside(const std::map<std::string, std::string>& state) {
  const auto found = state.find("pennaro.rst");
  const NoteLines read = found == state.end() ? NoteLines() : ReadableLines(found->second);
  std::map<std::string, std::string> now = state;
  auto sort = [&](const std::string& entry, const std::string& below, const std::string& path) {
    const std::string from = read.work + "/" + entry;
    if (now.count(from) == 0) return;
    const std::string to = read.work + "/" + below + "/" + path;
    for (size_t cut = to.find('/', read.work.size() + 1); cut != std::string::npos; cut = to.find('/', cut + 1)) {
      const auto [at, made] = now.emplace(to.substr(0, cut), "<folder>");
      if (!made && at->second != "<folder>") return;
    }
    if (now.count(to) != 0) return;
    std::map<std::string, std::string> moved;
    for (auto it = now.begin(); it != now.end();) {
      if (it->first != from && !it->first.starts_with(from + "/")) {
        ++it;
        continue;
      }
      moved[to + it->first.substr(from.size())] = it->second;
      it = now.erase(it);
    }
    now.insert(moved.begin(), moved.end());
  };
  if (!read.work.empty() && state.count(read.work) != 0 && state.at(read.work) == "<folder>") {
    for (size_t i = 0; i < read.files.size(); ++i) {
      sort("a" + std::to_string(i), "vorher", read.files[i]);
      sort("n" + std::to_string(i), "sicherung", read.files[i]);
    }
    for (size_t j = 0; j < read.leftovers.size(); ++j) sort("r" + std::to_string(j), "vorher", read.leftovers[j]);
  }
  std::map<std::string, std::string> kept_name;  // of each work folder
  size_t k = read.work.empty() ? 0 : 1;
  for (const auto& [path, bytes] : now) {
    if (path.find('/') != std::string::npos || !IsRestoreWorkName(path) || (bytes != "<folder>" && bytes != "<link>"))
      continue;
    const size_t place = path == read.work ? 0 : k++;
    kept_name[path] = "pennaro-wiederherstellung-1" + (place == 0 ? std::string() : "-" + std::to_string(place + 1));
  }
  std::map<std::string, std::string> kept;
  for (const auto& [path, bytes] : now) {
    const std::string top = path.substr(0, path.find('/'));
    if (path == "pennaro.rst") {
      kept["pennaro-wiederherstellung-1.txt"] = bytes;
    } else if (kept_name.count(top) != 0) {
      kept[kept_name[top] + path.substr(top.size())] = bytes;
    } else {
      kept[path] = bytes;
    }
  }
  return kept;
}

}  // namespace store

#endif  // PENNARO_STORE_RESTORE_NOTE_TEST_H_
