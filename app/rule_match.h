// Text matching of the rules that file transactions into categories.
//
// A rule's terms and a transaction's texts are compared after the same
// preparation: every blank and line feed removed, letters upper-cased with the
// Windows-1252 case table (platform/text_case.h). A term matches a candidate when it is
// not empty and occurs in it; when it does not and the term holds "#", it
// matches when MatchWildcard finds it ("#" stands for one digit).
// The preparation is split from the test so that a caller walking many
// transactions prepares each rule's terms once and each transaction's texts
// once. Pure functions, thread-safe.
#ifndef PENNARO_APP_RULE_MATCH_H_
#define PENNARO_APP_RULE_MATCH_H_

#include <string>
#include <string_view>

namespace app {

// True when the pattern occurs at some position wholly inside the text; a
// pattern "#" matches any digit 0-9 (and a "#"), every other pattern character
// only itself.
bool MatchWildcard(std::string_view text, std::string_view pattern);

// Blanks and line feeds removed, upper-cased.
std::string PrepareRuleText(std::string_view text);

// A prepared term and whether it holds the wildcard character.
struct RuleTerm {
  std::string text;
  bool wildcard = false;
};
RuleTerm PrepareRuleTerm(std::string_view term);

// The prepared term against a prepared candidate.
bool MatchRuleTerm(std::string_view candidate, const RuleTerm& term);

// A transaction's texts as the rules see them.
struct RuleCandidate {
  std::string name;  // the partner name
  std::string text;  // the purpose, a blank, the partner name
};
RuleCandidate PrepareRuleCandidate(std::string_view purpose, std::string_view partner_name);

}  // namespace app

#endif  // PENNARO_APP_RULE_MATCH_H_
