/*
 * Stores the filing rules and uses them to give uncategorised bookings a category.
 * LoadPreparedRules turns each stored rule into a CPreparedRegel, and ApplyRules tries these in
 * file order on each booking without a category until one matches. The booking's texts sit in a
 * CRuleCandidateCache that all rules tried on it share. CRegel::Matches takes the same path for a
 * single rule, so both give the same answer.
 */
#include "app/regel.h"

#include <cstdlib>
#include <cstring>

#include "app/umsatz.h"
#include "res/ids/strings.h"
#include "store/split_string.h"
#include "store/user_file_path.h"
#include "text/lang_string.h"

namespace app {
namespace {

// Widening comes first because the absolute value of INT32_MIN, 2147483648, does not fit into 32
// bits.
int64_t Abs64(int32_t v) { return std::llabs(static_cast<int64_t>(v)); }

}  // namespace

CRegel::CRegel() { CRegel::Clear(); }

void CRegel::Clear() {
  CDataSet::Clear();
  exact_on_ = exact_ = minimum_on_ = minimum_ = maximum_on_ = maximum_ = 0;
  group_ = 0;
  text_terms_on_ = name_term_on_ = both_terms_ = 0;
  term1_.Clear();
  term2_.Clear();
  name_term_.Clear();
  std::memset(reserved_, 0, sizeof reserved_);
}

// Byte list: see regel.h.
void CRegel::Serialize(store::CRecordBuffer& buf) {
  // The buffer's direction decides whether these calls store or load, so one sequence serves both.
  // The order of the calls is the file layout: moving one makes existing files unreadable.
  CDataSet::Serialize(buf);                               //   0 (53)
  buf.Flags3(text_terms_on_, both_terms_, name_term_on_);  //  53
  buf.Bytes(term1_.Data(), 40);                            //  54
  buf.Bytes(term2_.Data(), 40);                            //  94
  buf.Bytes(name_term_.Data(), 40);                        // 134
  buf.Flags3(exact_on_, minimum_on_, maximum_on_);         // 174
  buf.Int(exact_);                                         // 175
  buf.Int(minimum_);                                       // 179
  buf.Int(maximum_);                                       // 183
  buf.Int(group_);                                         // 187
  buf.Bytes(reserved_, sizeof reserved_);                  // 191 (105)
}

store::CBase* CRegel::GetBase() const { return &GetRegelBase(); }

// Prepares the rule's terms anew on each call. Walks over many bookings should keep a
// CPreparedRegel instead.
bool CRegel::Matches(const CUmsatz& t) const {
  const CRuleCandidateCache texts(t);
  return CPreparedRegel(*this).Matches(t, texts);
}

// The texts are built on the first call only, so later changes to the booking's purpose or partner
// name are not seen. The cache refers to the booking, which must outlive it.
const RuleCandidate& CRuleCandidateCache::Get() const {
  if (!ready_) {
    candidate_ = PrepareRuleCandidate(t_.GetPurpose(), t_.GetPartnerName());
    ready_ = true;
  }
  return candidate_;
}

// Copies the rule's values, so later changes to the rule do not reach the prepared one.
CPreparedRegel::CPreparedRegel(const CRegel& r)
    : account_(r.GetExtern()),
      direction_(r.GetTyp()),
      exact_on_(r.exact_on_),
      exact_(r.exact_),
      minimum_on_(r.minimum_on_),
      minimum_(r.minimum_),
      maximum_on_(r.maximum_on_),
      maximum_(r.maximum_),
      name_term_on_(r.name_term_on_),
      text_terms_on_(r.text_terms_on_),
      both_terms_(r.both_terms_),
      name_term_(PrepareRuleTerm(r.name_term_.View())),
      term1_(PrepareRuleTerm(r.term1_.View())),
      term2_(PrepareRuleTerm(r.term2_.View())),
      group_(r.group_) {}

// All conditions that are switched on must hold, so a rule with none matches every booking. The
// number comparisons come first, which spares preparing the texts when one of them already fails.
bool CPreparedRegel::Matches(const CUmsatz& t, const CRuleCandidateCache& texts) const {
  if (account_ > 0 && t.GetNummer() != account_) return false;
  // An amount of 0 counts as a credit: direction 1 takes it and direction 2 refuses it.
  if (direction_ == 1 && t.GetAmount() < 0) return false;
  if (direction_ == 2 && t.GetAmount() >= 0) return false;
  // The sign is dropped, so a debit of -10000 meets a minimum of 10000.
  const int64_t a = Abs64(t.GetAmount());
  if (exact_on_ && a != Abs64(exact_)) return false;
  if (minimum_on_ && a < minimum_) return false;
  if (maximum_on_ && a > maximum_) return false;
  if (name_term_on_ && !MatchRuleTerm(texts.Get().name, name_term_)) return false;
  if (text_terms_on_) {
    const std::string& text = texts.Get().text;
    const bool one = MatchRuleTerm(text, term1_);
    bool ok;
    // Without a second term the first decides alone, even when both are required. The prepared
    // text is tested, so a second term of blanks counts as empty.
    if (term2_.text.empty()) ok = one;
    else if (both_terms_) ok = one && MatchRuleTerm(text, term2_);
    else ok = one || MatchRuleTerm(text, term2_);
    if (!ok) return false;
  }
  return true;
}

CRegelBase::CRegelBase() {
  CRegel prototype;
  // Must equal what Serialize writes: 53 + 1 + 3 * 40 + 1 + 4 * 4 + 105 = 296.
  ControlSize = kRegelRecordSize;
  Init(prototype, 336, "regeln.dat", true, false);
  SetMemoryIndex(false);
}

std::string CRegelBase::GetFileName() { return store::GetUserFilePath("regeln.dat"); }

CRegelBase& GetRegelBase() {
  static CRegelBase base;
  return base;
}

std::vector<CPreparedRegel> LoadPreparedRules() {
  std::vector<CPreparedRegel> rules;
  CRegel rule;
  while (rule.Iterate(nullptr, false)) rules.emplace_back(rule);
  return rules;
}

bool ApplyRules(const std::vector<CPreparedRegel>& rules, int64_t* rule_tests) {
  bool changed = false;
  int64_t tests = 0;
  CUmsatz t;
  while (t.Iterate(nullptr, false)) {
    // Category 0 is a real one, so only negative groups count as not filed.
    if (t.GetGroup() >= 0) continue;
    // Made anew for each booking because t is reused: a cache kept across the loop would go on
    // returning the first booking's texts.
    const CRuleCandidateCache texts(t);
    for (const CPreparedRegel& rule : rules) {
      ++tests;
      if (rule.Matches(t, texts)) {
        t.SetGroup(rule.GetGroup());
        t.Write();
        changed = true;
        break;
      }
    }
  }
  if (rule_tests != nullptr) *rule_tests = tests;
  return changed;
}

bool ApplyRules() { return ApplyRules(LoadPreparedRules(), nullptr); }

CRegel MakeRuleFromBooking(const CUmsatz* t, int32_t current_account) {
  CRegel rule;
  rule.SetName(text::LangText(IDS_NEW_RULE_NAME));
  if (t != nullptr) {
    const std::string partner = t->GetPartnerName();
    if (!partner.empty()) {
      rule.SetNameTerm(partner);
      rule.SetNameTermOn(1);
      rule.SetName(partner);
    }
    const std::string purpose = t->GetPurpose();
    if (!purpose.empty()) {
      // Only the first two lines of the purpose become terms; further lines are dropped.
      const store::CSplitString lines(purpose, "\n");
      rule.SetTextTermsOn(1);
      rule.SetTerm1(lines.GetAt(0));
      if (lines.GetCount() > 1) {
        rule.SetTerm2(lines.GetAt(1));
        rule.SetBothTerms(1);
      } else {
        rule.SetBothTerms(0);
      }
    }
  }
  const int32_t amount = t != nullptr ? t->GetAmount() : 0;
  rule.SetExactOn(1);
  rule.SetExact(static_cast<int32_t>(Abs64(amount) > INT32_MAX ? INT32_MAX : Abs64(amount)));
  // A missing booking has amount 0 and so yields a rule for credits of exactly 0.
  rule.SetTyp(amount >= 0 ? 1 : 2);
  rule.SetExtern(current_account > 0 ? current_account : 0);
  return rule;
}

}  // namespace app
