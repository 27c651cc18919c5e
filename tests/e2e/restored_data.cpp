#include "tests/e2e/restored_data.h"

#include <string>
#include <vector>

#include "tests/e2e/road_support.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

bool ComparedInUserFolder(const fs::path& file) {
  return file.extension() == ".dat" || file.filename() == "gruppen.txt" || file.filename() == "data.ini";
}

}  // namespace

::testing::AssertionResult SameDataAfterRestore(const fs::path& original, const fs::path& restored) {
  const fs::path data = original / "daten";
  std::vector<std::string> faults;
  int user_folders = 0;
  const auto compare = [&](const fs::path& file) {
    const fs::path relative = fs::relative(file, original);
    const fs::path copy = restored / relative;
    if (!fs::is_regular_file(copy)) {
      faults.push_back(relative.string() + " missing");
      return;
    }
    if (ReadFile(file) != ReadFile(copy)) faults.push_back(relative.string() + " differs");
  };
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(data, ec)) {
    if (entry.is_regular_file()) {
      compare(entry.path());
      continue;
    }
    if (!entry.is_directory()) continue;
    ++user_folders;
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
      if (!file.is_regular_file()) continue;
      if (ComparedInUserFolder(file.path())) compare(file.path());
    }
  }
  if (user_folders == 0) faults.push_back(data.string() + " holds no user folder");
  if (faults.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& fault : faults) failure << fault << "\n";
  return failure;
}

}  // namespace e2e
