// Where tests find the real test data (statements, bank dialogs, DTAUS files,
// institutes) and a fresh scratch folder of their own. The data folder is fixed
// when CMake configures (PENNARO_TESTDATA_DIR); a test that needs it skips with
// a clear message where the folder is absent.
#ifndef PENNARO_TESTS_SUPPORT_TESTDATA_H_
#define PENNARO_TESTS_SUPPORT_TESTDATA_H_

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace testsupport {

inline std::filesystem::path TestDataDir() { return PENNARO_TESTDATA_DIR; }

// The checkout's own files (the shipped lists in res/, say); __FILE__ would do
// only where the compiler is handed absolute source paths, which ccache changes.
inline std::filesystem::path SourceDir() { return PENNARO_SOURCE_DIR; }

inline bool HaveTestData() { return std::filesystem::is_directory(TestDataDir()); }

// Reads a file of the test data as bytes; empty when it cannot be read.
inline std::string ReadTestData(const std::string& relative) {
  std::ifstream in(TestDataDir() / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder that exists for one test and is removed with it, in the temp
// folder or in base.
class ScratchDir {
 public:
  ScratchDir() : ScratchDir(std::filesystem::temp_directory_path()) {}
  explicit ScratchDir(const std::filesystem::path& base) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    static std::atomic<int> made{0};  // two of one test stay apart
    path_ = base / ("pennaro-" + std::to_string(::getpid()) + "-" + std::to_string(made++) + "-" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport

#define SKIP_WITHOUT_TESTDATA()                                                      \
  do {                                                                               \
    if (!::testsupport::HaveTestData())                                              \
      GTEST_SKIP() << "test data folder " << ::testsupport::TestDataDir()            \
                   << " is absent; set PENNARO_TESTDATA_DIR to run this test";       \
  } while (0)

#endif  // PENNARO_TESTS_SUPPORT_TESTDATA_H_
