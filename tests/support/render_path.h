// Where a test program writes the pictures it draws for people to look at:
// "<its build folder>/renders/<name>.png". The folder is made on first use.
#ifndef PENNARO_TESTS_SUPPORT_RENDER_PATH_H_
#define PENNARO_TESTS_SUPPORT_RENDER_PATH_H_

#include <filesystem>
#include <string>

namespace testsupport {

inline std::string RenderPath(const std::string& name) {
  std::filesystem::create_directories(PENNARO_RENDER_DIR);
  return std::string(PENNARO_RENDER_DIR) + "/" + name + ".png";
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_RENDER_PATH_H_
