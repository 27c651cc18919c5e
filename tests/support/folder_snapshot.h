// What lies below a folder, for tests that a step changed nothing there:
// each file with its bytes, anything else by its kind (a FIFO is never
// opened, a link never followed). Header only.
#ifndef PENNARO_TESTS_SUPPORT_FOLDER_SNAPSHOT_H_
#define PENNARO_TESTS_SUPPORT_FOLDER_SNAPSHOT_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testsupport {

inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Lexically: relative() would follow a link to name its target.
    const std::string name = e.path().lexically_relative(root).string();
    if (e.is_symlink()) {
      files[name] = "<link>";
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      files[name] = e.is_directory() ? "<folder>" : "<other>";
    }
  }
  return files;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_FOLDER_SNAPSHOT_H_
