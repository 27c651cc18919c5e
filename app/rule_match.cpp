/*
 * Prepares rule terms and booking texts alike and looks for one in the other. Both sides must pass
 * through PrepareRuleText before MatchRuleTerm, which compares bytes and folds nothing itself.
 */
#include "app/rule_match.h"

#include "platform/text_case.h"

namespace app {

bool MatchWildcard(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return false;
  for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
      const char p = pattern[i];
      const char t = text[start + i];
      if (p != t && !(p == '#' && t >= '0' && t <= '9')) break;
    }
    if (i == pattern.size()) return true;
  }
  return false;
}

std::string PrepareRuleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\n') continue;
    out.push_back(platform::ToUpper1252(c));
  }
  return out;
}

RuleTerm PrepareRuleTerm(std::string_view term) {
  RuleTerm out;
  out.text = PrepareRuleText(term);
  out.wildcard = out.text.find('#') != std::string::npos;
  return out;
}

bool MatchRuleTerm(std::string_view candidate, const RuleTerm& term) {
  // Needed because find reports an empty term at position 0, which would make it match every text.
  if (term.text.empty()) return false;
  // The plain search comes first; the slower wildcard walk runs only when it fails and the term
  // holds "#".
  if (candidate.find(term.text) != std::string_view::npos) return true;
  return term.wildcard && MatchWildcard(candidate, term.text);
}

RuleCandidate PrepareRuleCandidate(std::string_view purpose, std::string_view partner_name) {
  RuleCandidate out;
  out.name = PrepareRuleText(partner_name);
  out.text = PrepareRuleText(purpose);
  // With no separator left, a term may match across the seam between purpose and name.
  out.text += out.name;  // the joining blank is removed with the others
  return out;
}

}  // namespace app
