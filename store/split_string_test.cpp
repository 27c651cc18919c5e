/*
 * Checks the three ways of splitting, the access to the parts and the quote-aware search. Parts
 * copies a result out through GetCount and GetAt, so the comparisons cover the public access as
 * well. Some tests reuse one object for several splits, which also shows that old parts vanish.
 */
#include "store/split_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store {
namespace {

std::vector<std::string> Parts(const CSplitString& split) {
  std::vector<std::string> parts;
  for (int i = 0; i < split.GetCount(); ++i) parts.push_back(split.GetAt(i));
  return parts;
}

using Strings = std::vector<std::string>;

// Matches never overlap: "aaa" at "aa" is cut at 0, the search goes on at 2, and "a" is left as
// the last part.
TEST(SplitString, SplitKeepsEmptyParts) {
  struct Case {
    const char *text, *separator;
    Strings parts;
  };
  const Case kCases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a", ""}},
      {",a", ",", {"", "a"}},
      {"", ",", {""}},
      {",", ",", {"", ""}},
      {"abc", ",", {"abc"}},
      {"Datei|Neu||", "|", {"Datei", "Neu", "", ""}},
      {"a<->b<-><->c", "<->", {"a", "b", "", "c"}},
      {"aaa", "aa", {"", "a"}},
      {"a,b", "", {"a,b"}},
      {"\xE4;\xF6", ";", {"\xE4", "\xF6"}},
  };
  for (const Case& c : kCases) {
    // The added quotes make an empty text or separator visible in a failure message.
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at \"" << c.separator << "\"");
    CSplitString split;
    EXPECT_EQ(static_cast<int>(c.parts.size()), split.Split(c.text, c.separator));
    EXPECT_EQ(c.parts, Parts(split));
  }
}

TEST(SplitString, AccessOutsideThePartsIsEmpty) {
  CSplitString split("a,b,c", ",");
  EXPECT_EQ(3, split.GetCount());
  EXPECT_EQ("", split.GetAt(5));
  EXPECT_EQ("", split.GetAt(-1));
  EXPECT_EQ(1, split.IndexOf("b"));
  EXPECT_EQ(-1, split.IndexOf("B"));
  EXPECT_EQ(-1, split.IndexOf("d"));
  split.Split("x", ",");
  EXPECT_EQ(1, split.GetCount());
  EXPECT_EQ("", split.GetAt(1)) << "a new split drops the old parts";
  EXPECT_EQ(0, CSplitString().GetCount());
}

TEST(SplitString, QuotedFields) {
  CSplitString split;
  EXPECT_EQ(3, split.SplitQuotedFields("\"a\";\"b\";\"c\"", ';'));
  EXPECT_EQ((Strings{"a", "b", "c"}), Parts(split));
  // Cutting at the three characters leaves a first part with a leading quote and a last part that
  // is one quote; trimming turns them into x;y and the empty text.
  EXPECT_EQ(2, split.SplitQuotedFields("\"x;y\";\"\"", ';'));
  EXPECT_EQ((Strings{"x;y", ""}), Parts(split));
  EXPECT_EQ(1, split.SplitQuotedFields("", ';'));

  struct Case {
    const char* text;
    Strings parts;
  };
  const Case kCases[] = {
      {"a;\"b;c\";d", {"a", "b;c", "d"}},
      {"\"a\";;\"\"", {"a", "", ""}},
      {";", {"", ""}},
      {"", {""}},
      {"\"unclosed;still inside", {"unclosed;still inside"}},
      {"x;\"y\"\"z\";w", {"x", "y\"\"z", "w"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(static_cast<int>(c.parts.size()), split.SplitQuoted(c.text, ';'));
    EXPECT_EQ(c.parts, Parts(split));
  }
}

TEST(SplitString, FindUnquoted) {
  // From 0 the quote at 0 opens and the one at 4 closes, so the semicolon at 2 is passed over;
  // from 2 no quote has been seen yet and it counts.
  EXPECT_EQ(5, CSplitString::FindUnquoted("\"a;b\";c", 0, ';'));
  EXPECT_EQ(2, CSplitString::FindUnquoted("\"a;b\";c", 2, ';')) << "the quote state begins at start";
  EXPECT_EQ(1, CSplitString::FindUnquoted("a;b", -10, ';'));
  EXPECT_EQ(-1, CSplitString::FindUnquoted("a;b", 10, ';'));
  // The start 10 becomes 2, the last position, which is still searched.
  EXPECT_EQ(2, CSplitString::FindUnquoted("ab;", 10, ';'));
  EXPECT_EQ(-1, CSplitString::FindUnquoted("", 0, ';'));
  EXPECT_EQ(-1, CSplitString::FindUnquoted("\";\"", 0, ';'));
}

}  // namespace
}  // namespace store
