/*
 * Exercises the start-up switch in its two halves: recognising "/version" among the arguments, and
 * writing the number to a file while printing a line. The file tests work in a scratch folder and
 * hand the code a temporary stream, which is read back afterwards. File content and printed text
 * are checked together, for success and for failure.
 */
#include "app/version_switch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/testdata.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a FILE* received.
std::string Drain(std::FILE* f) {
  // The stream was just written to; the rewind goes back to the start and also permits the change
  // from writing to reading.
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

// Arguments are joined with one blank, so "/ver" and "sion" become "/ver sion" and do not match.
TEST(VersionSwitch, FoundAnywhereInTheCommandLine) {
  struct Case {
    std::vector<const char*> args;
    bool expected;
  };
  const Case cases[] = {
      {{"pennaro", "/version"}, true},      {{"pennaro", "/VERSION"}, true},
      {{"pennaro", "/Version"}, true},      {{"pennaro", "-x/versions"}, true},
      {{"pennaro", "a", "/version"}, true}, {{"pennaro", "/ver", "sion"}, false},
      {{"pennaro"}, false},                 {{"pennaro", "version"}, false},
      {{"/version"}, false},  // the program's own name is not an option
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    EXPECT_EQ(c.expected, app::HasVersionSwitch(static_cast<int>(c.args.size()), c.args.data()));
  }
}

TEST(VersionSwitch, WritesTheNumberAndPrintsIt) {
  testsupport::ScratchDir dir;
  const auto path = dir.path() / "version.htm";
  // The unnamed stream closes at the end of this statement, so the old text is on disk before the
  // run. It is longer than "203", so a leftover tail would show.
  std::ofstream(path) << "an older, longer content";
  std::FILE* out = std::tmpfile();
  ASSERT_NE(nullptr, out);
  EXPECT_TRUE(app::RunVersionSwitch(path.string(), out));
  EXPECT_EQ("203", ReadFile(path));
  EXPECT_EQ("Version 203\n", Drain(out));
  std::fclose(out);
}

TEST(VersionSwitch, MissingFolderGivesNoFileAndNoOutput) {
  testsupport::ScratchDir dir;
  std::FILE* out = std::tmpfile();
  ASSERT_NE(nullptr, out);
  EXPECT_FALSE(app::RunVersionSwitch((dir.path() / "missing" / "version.htm").string(), out));
  EXPECT_EQ("", Drain(out));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  std::fclose(out);
}

}  // namespace
