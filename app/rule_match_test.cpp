#include "app/rule_match.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(MatchWildcard, Cases) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"RE-123", "RE-###", true},
      {"XXRE-123YY", "RE-###", true},
      {"RE-12A", "RE-###", false},
      {"RE-12", "RE-###", false},          // must lie wholly inside the text
      {"AB#1", "AB1#", false},             // a text "#" is no digit
      {"AB#1", "AB#1", true},              // but matches a pattern "#"
      {"AB#1", "A###", false},
      {"RE-1RE-234", "RE-###", true},      // a later position
      {"", "#", false},
      {"5", "#", true},
      {"abc", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(c.match, MatchWildcard(c.text, c.pattern));
  }
}

TEST(RuleTerm, PreparationAndMatch) {
  struct Case {
    const char* candidate_purpose;
    const char* candidate_name;
    const char* term;
    bool match;
  };
  const Case cases[] = {
      {"Miete Juni", "", "Miete", true},
      {"M i e t e", "", "miete", true},
      {"Mie\nte Juni", "", "MIETE", true},        // across a line break
      {"Rechnung RE-123", "", "re-###", true},
      {"Rechnung RE-12A", "", "RE-###", false},
      {"Rechnung", "", "", false},                 // an empty term never matches
      {"Rechnung", "", "   ", false},
      {"Abschlag", "Stadtwerke", "abschlagstadt", true},  // purpose and name run together
      {"M\xFCller", "", "M\xDCLLER", true},        // umlauts fold on both sides
      {"Mueller", "", "M\xFCller", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.candidate_purpose) + " / " + c.term);
    const RuleCandidate cand = PrepareRuleCandidate(c.candidate_purpose, c.candidate_name);
    EXPECT_EQ(c.match, MatchRuleTerm(cand.text, PrepareRuleTerm(c.term)));
  }
}

TEST(RuleTerm, CandidateTexts) {
  const RuleCandidate c = PrepareRuleCandidate("Miete\nJuni 2024", "Max Muster");
  EXPECT_EQ("MAXMUSTER", c.name);
  EXPECT_EQ("MIETEJUNI2024MAXMUSTER", c.text);
  EXPECT_TRUE(PrepareRuleTerm("RE #").wildcard);
  EXPECT_FALSE(PrepareRuleTerm("RE").wildcard);
}

}  // namespace
}  // namespace app
