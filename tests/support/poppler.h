// Reading PDF files back in tests through poppler-utils (pdftotext, pdfinfo):
// the tool's exit code, its output and whatever it complained about on stderr.
// A test that needs the tools skips where they are not installed.
#ifndef PENNARO_TESTS_SUPPORT_POPPLER_H_
#define PENNARO_TESTS_SUPPORT_POPPLER_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

namespace testsupport {

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline bool HavePoppler() { return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0; }

// Runs the tool on the file: pdftotext writes the text to stdout ("-"), pdfinfo
// its report.
inline ToolRun RunPoppler(const std::string& tool, const std::filesystem::path& pdf) {
  ToolRun run;
  const std::filesystem::path err_file = pdf.string() + ".stderr";
  const std::string command = tool + (tool == "pdftotext" ? " -layout '" : " '") + pdf.string() + "'" +
                              (tool == "pdftotext" ? " -" : "") + " 2>'" + err_file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_file, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(err_file);
  return run;
}

}  // namespace testsupport

#define SKIP_WITHOUT_POPPLER()                                                      \
  do {                                                                              \
    if (!::testsupport::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed"; \
  } while (0)

#endif  // PENNARO_TESTS_SUPPORT_POPPLER_H_
