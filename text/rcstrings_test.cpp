// Runs the build-time string table tool on scratch files: what it makes of the
// resource-script syntax, and that it refuses what would give a wrong table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/testdata.h"

namespace {

// What one run of the tool left behind. status is the value of std::system as returned, not a
// decoded exit code, so the tests only tell 0 from non-zero.
struct ToolRun {
  int status = -1;
  std::string output;  // the generated source
  std::string errors;  // what the tool printed
};

class RcStringsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }

  void WriteFile(const std::string& name, const std::string& content) const {
    // The temporary stream closes at the end of the statement, so the content is on file before
    // the tool starts.
    std::ofstream(Path(name), std::ios::binary) << content;
  }

  // A file that cannot be opened reads as an empty string, which lets Run collect the output of a
  // refused run without a special case.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ToolRun Run(std::initializer_list<std::string> inputs) const {
    std::string command = std::string("'") + RCSTRINGS_TOOL + "' '" + Path("out.cpp") + "'";
    // An argument starting with "--" is passed as it is; any other is taken as a file in the
    // scratch folder. So "--ids", "ids.h" becomes the option followed by the full path of ids.h.
    // The quotes keep paths with blanks in one piece.
    for (const std::string& in : inputs) command += " '" + (in.rfind("--", 0) == 0 ? in : Path(in)) + "'";
    // The shell empties err.txt at each run, so errors holds this run's messages only. Run does
    // not delete out.cpp, so a test expecting no output must remove it first.
    command += " 2>'" + Path("err.txt") + "'";
    ToolRun run;
    run.status = std::system(command.c_str());
    run.output = ReadFile(Path("out.cpp"));
    run.errors = ReadFile(Path("err.txt"));
    return run;
  }

  // googletest builds a new fixture object for each test, so each starts with an empty folder.
  testsupport::ScratchDir dir_;
};

TEST_F(RcStringsTest, TurnsTextsIntoSortedWindows1252Rows) {
  // Mixes decimal and hexadecimal numbers, with and without a comma, both comment forms, doubled
  // quotes, escapes and an empty text. The literal is split before "e" because that letter would
  // count as a hex digit.
  WriteFile("a.rc",
            "// comment\n"
            "STRINGTABLE DISCARDABLE\n"
            "BEGIN\n"
            "    300     \"Gr\xC3\xBC\xC3\x9F""e \xE2\x82\xAC\"\n"   // Grüße €
            "    0x64,   \"say \"\"hi\"\"\\n\\tend\\\\\"\n"
            "    /* block */ 7 \"\"\n"
            "END\n");
  // Braces stand in for BEGIN and END here, and 65535 is the highest number accepted; 65536 is
  // refused in the next test.
  WriteFile("b.rc", "STRINGTABLE\n{\n  65535 \"last\"\n}\n");
  const ToolRun run = Run({"a.rc", "b.rc"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("{7, 0, \"\"}"));
  // The size counts decoded bytes: 4 for "say" and its blank, 4 for the quoted hi, 2 for line
  // break and tab, 3 for "end" and 1 for the backslash make 14.
  EXPECT_NE(std::string::npos, run.output.find("{100, 14, \"say \\042hi\\042\\012\\011end\\134\"}"));
  // Eleven UTF-8 bytes become seven: both umlaut and sharp s shrink from two bytes to one, the
  // euro sign from three to one (0x80, octal 200).
  EXPECT_NE(std::string::npos, run.output.find("{300, 7, \"Gr\\374\\337e \\200\"}"));
  EXPECT_NE(std::string::npos, run.output.find("{65535, 4, \"last\"}"));
  // The input has 300, 100, 7 in that order, so rising positions show that the tool sorts.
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
  // The duplicate pair writes 5 and 0x5, so numbers must be compared by value. U+0081 is refused
  // because Windows-1252 assigns no character to that byte.
  const Case cases[] = {
      {"duplicate id", "STRINGTABLE\nBEGIN\n 5 \"a\"\n 0x5 \"b\"\nEND\n", "defined twice"},
      {"no Windows-1252 byte", "STRINGTABLE\nBEGIN\n 5 \"\xE2\x86\x92\"\nEND\n", "U+2192"},
      {"C1 control", "STRINGTABLE\nBEGIN\n 5 \"\xC2\x81\"\nEND\n", "U+0081"},
      {"malformed UTF-8", "STRINGTABLE\nBEGIN\n 5 \"\xC3\"\nEND\n", "malformed UTF-8"},
      {"open quote", "STRINGTABLE\nBEGIN\n 5 \"abc\nEND\n", "closing quote"},
      {"no END", "STRINGTABLE\nBEGIN\n 5 \"abc\"\n", "without END"},
      {"no BEGIN", "STRINGTABLE\n", "without BEGIN"},
      {"id too large", "STRINGTABLE\nBEGIN\n 65536 \"a\"\nEND\n", "expected a string number"},
      {"unknown name", "STRINGTABLE\nBEGIN\n IDS_X \"a\"\nEND\n", "bad.rc:3: error: unknown string name \"IDS_X\""},
      {"text on next line", "STRINGTABLE\nBEGIN\n 5\n \"a\"\nEND\n", "no quoted text"},
      {"unknown escape", "STRINGTABLE\nBEGIN\n 5 \"\\q\"\nEND\n", "unknown escape"},
      {"other statement", "MENU\n", "expected STRINGTABLE"},
      {"unclosed comment", "/* STRINGTABLE\n", "unclosed comment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An output left from an earlier run would be read back by Run and spoil the check for empty
    // output below.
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

TEST_F(RcStringsTest, ResolvesNamesOfTheIdHeadersAndRequiresThemOnRequest) {
  WriteFile("ids.h", "// ids\n#ifndef IDS_H_\n#define IDS_H_\ninline constexpr int IDS_A = 300;\n"
                     "inline constexpr int ID_PRINT = 32884;\n#endif\n");
  WriteFile("a.rc", "STRINGTABLE\nBEGIN\n IDS_A \"a\"\n ID_PRINT, \"p\"\nEND\n");
  ToolRun run = Run({"--names-only", "--ids", "ids.h", "a.rc"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("{300, 1, \"a\"}"));
  EXPECT_NE(std::string::npos, run.output.find("{32884, 1, \"p\"}"));

  // A bare number passes only where names are not required.
  WriteFile("b.rc", "STRINGTABLE\nBEGIN\n IDS_A \"a\"\n\n 301 \"b\"\nEND\n");
  run = Run({"--ids", "ids.h", "b.rc"});
  EXPECT_EQ(0, run.status) << run.errors;
  // The files are the same as in the run before; only --names-only differs, so the refusal comes
  // from that option.
  run = Run({"--names-only", "--ids", "ids.h", "b.rc"});
  EXPECT_NE(0, run.status);
  EXPECT_NE(std::string::npos, run.errors.find("b.rc:5: error: string 301 has a number instead of a name"))
      << run.errors;

  // Two names of one string are one string defined twice.
  WriteFile("c.h", "inline constexpr int IDS_B = 300;\n");
  WriteFile("c.rc", "STRINGTABLE\nBEGIN\n IDS_A \"a\"\n IDS_B \"b\"\nEND\n");
  // --ids may be given more than once; IDS_A and IDS_B come from different headers but both mean
  // 300.
  run = Run({"--ids", "ids.h", "--ids", "c.h", "c.rc"});
  EXPECT_NE(0, run.status);
  EXPECT_NE(std::string::npos, run.errors.find("c.rc:4: error: string 300 is defined twice")) << run.errors;

  // A name that two headers define stops before any table is read.
  WriteFile("d.h", "inline constexpr int IDS_A = 301;\n");
  // The earlier successful runs in this test wrote out.cpp, so it has to go before the final check
  // for empty output.
  std::remove(Path("out.cpp").c_str());
  run = Run({"--ids", "ids.h", "--ids", "d.h", "a.rc"});
  EXPECT_NE(0, run.status);
  // The expected text stops at "(first at " because the path that follows lies in the scratch
  // folder and changes from run to run.
  EXPECT_NE(std::string::npos, run.errors.find("d.h:1: error: IDS_A is defined twice (first at ")) << run.errors;
  EXPECT_TRUE(run.output.empty());
}

}  // namespace
