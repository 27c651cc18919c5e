// The built program answers the version switch as the build and the start
// script call it: it prints the line, writes the version file and ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace e2e {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RunProgram(const std::string& args, int* status) {
  const std::string command = std::string("'") + PENNARO_PROGRAM + "' " + args;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buf[256];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  *status = ::pclose(pipe);
  return text;
}

TEST(VersionSwitch, ProgramAnswersTheSwitch) {
  std::filesystem::remove(PENNARO_VERSION_FILE);
  int status = -1;
  EXPECT_EQ("Version 203\n", RunProgram("/Version", &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ("203", ReadFile(PENNARO_VERSION_FILE));
}

}  // namespace
}  // namespace e2e
