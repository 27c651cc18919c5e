// Runs the build-time string table tool on scratch files: what it makes of the
// resource-script syntax, and that it refuses what would give a wrong table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/testdata.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string output;  // the generated source
  std::string errors;  // what the tool printed
};

class RcStringsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }

  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ToolRun Run(std::initializer_list<std::string> inputs) const {
    std::string command = std::string("'") + RCSTRINGS_TOOL + "' '" + Path("out.cpp") + "'";
    for (const std::string& in : inputs) command += " '" + Path(in) + "'";
    command += " 2>'" + Path("err.txt") + "'";
    ToolRun run;
    run.status = std::system(command.c_str());
    run.output = ReadFile(Path("out.cpp"));
    run.errors = ReadFile(Path("err.txt"));
    return run;
  }

  testsupport::ScratchDir dir_;
};

TEST_F(RcStringsTest, TurnsTextsIntoSortedWindows1252Rows) {
  WriteFile("a.rc",
            "// comment\n"
            "STRINGTABLE DISCARDABLE\n"
            "BEGIN\n"
            "    300     \"Gr\xC3\xBC\xC3\x9F""e \xE2\x82\xAC\"\n"   // Grüße €
            "    0x64,   \"say \"\"hi\"\"\\n\\tend\\\\\"\n"
            "    /* block */ 7 \"\"\n"
            "END\n");
  WriteFile("b.rc", "STRINGTABLE\n{\n  65535 \"last\"\n}\n");
  const ToolRun run = Run({"a.rc", "b.rc"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("{7, 0, \"\"}"));
  EXPECT_NE(std::string::npos, run.output.find("{100, 14, \"say \\042hi\\042\\012\\011end\\134\"}"));
  EXPECT_NE(std::string::npos, run.output.find("{300, 7, \"Gr\\374\\337e \\200\"}"));
  EXPECT_NE(std::string::npos, run.output.find("{65535, 4, \"last\"}"));
  EXPECT_LT(run.output.find("{7,"), run.output.find("{100,"));
  EXPECT_LT(run.output.find("{100,"), run.output.find("{300,"));
  EXPECT_NE(std::string::npos, run.output.find("kStringTableSize = 4;"));
}

TEST_F(RcStringsTest, RefusesBrokenTables) {
  struct Case {
    const char* name;
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"duplicate id", "STRINGTABLE\nBEGIN\n 5 \"a\"\n 0x5 \"b\"\nEND\n", "defined twice"},
      {"no Windows-1252 byte", "STRINGTABLE\nBEGIN\n 5 \"\xE2\x86\x92\"\nEND\n", "U+2192"},
      {"C1 control", "STRINGTABLE\nBEGIN\n 5 \"\xC2\x81\"\nEND\n", "U+0081"},
      {"malformed UTF-8", "STRINGTABLE\nBEGIN\n 5 \"\xC3\"\nEND\n", "malformed UTF-8"},
      {"open quote", "STRINGTABLE\nBEGIN\n 5 \"abc\nEND\n", "closing quote"},
      {"no END", "STRINGTABLE\nBEGIN\n 5 \"abc\"\n", "without END"},
      {"no BEGIN", "STRINGTABLE\n", "without BEGIN"},
      {"id too large", "STRINGTABLE\nBEGIN\n 65536 \"a\"\nEND\n", "expected a string number"},
      {"name as id", "STRINGTABLE\nBEGIN\n IDS_X \"a\"\nEND\n", "expected a string number"},
      {"text on next line", "STRINGTABLE\nBEGIN\n 5\n \"a\"\nEND\n", "no quoted text"},
      {"unknown escape", "STRINGTABLE\nBEGIN\n 5 \"\\q\"\nEND\n", "unknown escape"},
      {"other statement", "MENU\n", "expected STRINGTABLE"},
      {"unclosed comment", "/* STRINGTABLE\n", "unclosed comment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(Path("out.cpp").c_str());
    WriteFile("bad.rc", c.source);
    const ToolRun run = Run({"bad.rc"});
    EXPECT_NE(0, run.status);
    EXPECT_NE(std::string::npos, run.errors.find(c.message)) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("bad.rc:")) << run.errors;
    EXPECT_TRUE(run.output.empty());
  }
}

TEST_F(RcStringsTest, RefusesADuplicateAcrossFiles) {
  WriteFile("a.rc", "STRINGTABLE\nBEGIN\n 9 \"a\"\nEND\n");
  WriteFile("b.rc", "STRINGTABLE\nBEGIN\n\n 9 \"b\"\nEND\n");
  const ToolRun run = Run({"a.rc", "b.rc"});
  EXPECT_NE(0, run.status);
  EXPECT_NE(std::string::npos, run.errors.find("b.rc:4: error: string 9 is defined twice")) << run.errors;
  EXPECT_NE(std::string::npos, run.errors.find("a.rc:3")) << run.errors;
}

}  // namespace
