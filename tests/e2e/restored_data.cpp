#include "tests/e2e/restored_data.h"

#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/road_support.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The ini file's lines without the "AKTIV" line (keys are compared without
// case, blanks around them do not count).
std::vector<std::string> LinesWithoutActiveAccount(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    std::string key;
    for (char c : line.substr(0, line.find('='))) {
      if (c != ' ' && c != '\t') key += char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (line.find('=') == std::string::npos || key != "AKTIV") lines.push_back(line);
  }
  return lines;
}

bool ComparedInUserFolder(const fs::path& file) {
  return file.extension() == ".dat" || file.filename() == "gruppen.txt";
}

}  // namespace

::testing::AssertionResult SameDataAfterRestore(const fs::path& original, const fs::path& restored) {
  const fs::path data = original / "daten";
  std::vector<std::string> faults;
  int user_folders = 0;
  const auto compare = [&](const fs::path& file, bool without_active_account) {
    const fs::path relative = fs::relative(file, original);
    const fs::path copy = restored / relative;
    if (!fs::is_regular_file(copy)) {
      faults.push_back(relative.string() + " missing");
      return;
    }
    const std::string want = ReadFile(file), got = ReadFile(copy);
    const bool same = without_active_account ? LinesWithoutActiveAccount(want) == LinesWithoutActiveAccount(got)
                                             : want == got;
    if (!same) faults.push_back(relative.string() + " differs");
  };
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(data, ec)) {
    if (entry.is_regular_file()) {
      compare(entry.path(), false);
      continue;
    }
    if (!entry.is_directory()) continue;
    ++user_folders;
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
      if (!file.is_regular_file()) continue;
      if (ComparedInUserFolder(file.path())) compare(file.path(), false);
      if (file.path().filename() == "data.ini") compare(file.path(), true);
    }
  }
  if (user_folders == 0) faults.push_back(data.string() + " holds no user folder");
  if (faults.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& fault : faults) failure << fault << "\n";
  return failure;
}

}  // namespace e2e
