/*
 * Feeds small header texts to ReadIdHeader and checks both what lands in the name map and the
 * exact wording of the errors. Accepted input is covered first, then names defined twice, then
 * lines of other shapes, and last a path that cannot be read, through ReadIdHeaderFiles. A map
 * passed to two calls carries the names of the first into the second, which is how duplicates
 * across headers are found.
 */
#include "rctools/id_header.h"

#include <gtest/gtest.h>

namespace {

TEST(IdHeaderTest, ReadsDefinitionsBesideCommentsAndGuards) {
  rctools::IdDefinitions names;
  std::string error;
  ASSERT_TRUE(rctools::ReadIdHeader("a.h",
                                    "// Commands.\n"
                                    "#ifndef A_H_\n#define A_H_\n\n"
                                    "#include \"res/ids/standard.h\"\n"
                                    "inline constexpr int ID_DRUCKEN = 32884;  // print\n"
                                    "  inline  constexpr  int  IDC_STATIC=-1;\n"
                                    "#endif\n",
                                    &names, &error))
      << error;
  // The guard's "#define A_H_" is skipped like other preprocessor lines and adds no name.
  ASSERT_EQ(2u, names.size());
  EXPECT_EQ(32884, names.at("ID_DRUCKEN").value);
  // Blank, comment and preprocessor lines count too: the definition stands on the sixth line of
  // the text.
  EXPECT_EQ(6, names.at("ID_DRUCKEN").line);
  EXPECT_EQ(-1, names.at("IDC_STATIC").value);
}

TEST(IdHeaderTest, ANameDefinedTwiceStopsWithBothPlaces) {
  // Within one header and across headers, with another number or the same.
  struct Case {
    const char* second;
    const char* message;
  } cases[] = {
      {"inline constexpr int ID_A = 2;\n", "b.h:1: error: ID_A is defined twice (first at a.h:2)"},
      {"\ninline constexpr int ID_A = 1;\n", "b.h:2: error: ID_A is defined twice (first at a.h:2)"},
  };
  for (const Case& c : cases) {
    rctools::IdDefinitions names;
    std::string error;
    ASSERT_TRUE(rctools::ReadIdHeader("a.h", "// x\ninline constexpr int ID_A = 1;\n", &names, &error));
    EXPECT_FALSE(rctools::ReadIdHeader("b.h", c.second, &names, &error));
    EXPECT_EQ(c.message, error);
  }
  // Both definitions now come from one call, so the reader must also notice names it has only just
  // added.
  rctools::IdDefinitions names;
  std::string error;
  EXPECT_FALSE(rctools::ReadIdHeader("a.h", "inline constexpr int ID_A = 1;\ninline constexpr int ID_A = 3;\n", &names,
                                     &error));
  EXPECT_EQ("a.h:2: error: ID_A is defined twice (first at a.h:1)", error);
}

TEST(IdHeaderTest, AnyOtherLineStopsWithItsPlace) {
  // Each text breaks one rule of the format; 65536 and -2 lie just outside the range -1..65535.
  for (const char* line : {
           "#define ID_A 1\n",
           "constexpr int ID_A = 1;\n",
           "inline constexpr int ID_A = 1\n",
           "inline constexpr int ID_A = 0x10;\n",
           "inline constexpr int ID_A = 65536;\n",
           "inline constexpr int ID_A = -2;\n",
           "inline constexpr int 1A = 1;\n",
           "enum { ID_A = 1 };\n",
       }) {
    rctools::IdDefinitions names;
    std::string error;
    EXPECT_FALSE(rctools::ReadIdHeader("x.h", std::string("// head\n") + line, &names, &error)) << line;
    // Searching from position 0 makes this a prefix check, leaving the wording after the place
    // free.
    EXPECT_EQ(0u, error.rfind("x.h:2: error: ", 0)) << line << error;
  }
}

TEST(IdHeaderTest, AMissingFileIsNamed) {
  rctools::IdDefinitions names;
  std::string error;
  EXPECT_FALSE(rctools::ReadIdHeaderFiles({"/nonexistent/ids.h"}, &names, &error));
  EXPECT_EQ("/nonexistent/ids.h: error: cannot be read", error);
}

}  // namespace
