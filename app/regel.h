// CRegel is one rule that files bank bookings into a category: an account
// condition (Extern, 0 = all accounts), a direction (Typ: 0 both, 1 credits,
// 2 debits), amount conditions on the absolute amount (exact, minimum,
// maximum, all inclusive), a term for the partner name and two terms for the
// purpose, and the target category. Rules live in the user's "regeln.dat"
// (CRegelBase, not scrambled, numbers kept, first free slot reused); their slot
// order decides which rule wins.
//
// Stored form, 296 bytes, little-endian:
//   0 common part (53) | 53 flags: bit 0 text terms on, bit 1 both terms,
//   bit 2 name term on (1) | 54 term 1 (40) | 94 term 2 (40) | 134 name term (40)
//   174 flags: bit 0 exact on, bit 1 minimum on, bit 2 maximum on (1)
//   175 exact (4) | 179 minimum (4) | 183 maximum (4) | 187 target group (4)
//   191 reserved, zero (105)
//
// Matching prepares the terms (rule_match.h); CPreparedRegel keeps a rule with
// its prepared terms so that walks over many transactions prepare each rule
// once. Plain values, one thread at a time.
#ifndef PENNARO_APP_REGEL_H_
#define PENNARO_APP_REGEL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/rule_match.h"
#include "banking/fixed_text.h"
#include "store/base.h"
#include "store/record_buffer.h"
#include "store/data.h"

namespace app {

class CUmsatz;

inline constexpr int32_t kRegelRecordSize = 296;

class CRegel : public store::CDataSet {
 public:
  CRegel();

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;

  bool Matches(const CUmsatz& t) const;

  int32_t GetGroup() const { return group_; }
  void SetGroup(int32_t g) { group_ = g; }
  std::string GetTerm1() const { return term1_.Get(); }
  void SetTerm1(std::string_view t) { term1_.Set(t); }
  std::string GetTerm2() const { return term2_.Get(); }
  void SetTerm2(std::string_view t) { term2_.Set(t); }
  std::string GetNameTerm() const { return name_term_.Get(); }
  void SetNameTerm(std::string_view t) { name_term_.Set(t); }
  int32_t GetNameTermOn() const { return name_term_on_; }
  void SetNameTermOn(int32_t on) { name_term_on_ = on ? 1 : 0; }
  int32_t GetTextTermsOn() const { return text_terms_on_; }
  void SetTextTermsOn(int32_t on) { text_terms_on_ = on ? 1 : 0; }
  int32_t GetBothTerms() const { return both_terms_; }
  void SetBothTerms(int32_t on) { both_terms_ = on ? 1 : 0; }
  int32_t GetExactOn() const { return exact_on_; }
  void SetExactOn(int32_t on) { exact_on_ = on ? 1 : 0; }
  int32_t GetExact() const { return exact_; }
  void SetExact(int32_t cents) { exact_ = cents; }
  int32_t GetMinimumOn() const { return minimum_on_; }
  void SetMinimumOn(int32_t on) { minimum_on_ = on ? 1 : 0; }
  int32_t GetMinimum() const { return minimum_; }
  void SetMinimum(int32_t cents) { minimum_ = cents; }
  int32_t GetMaximumOn() const { return maximum_on_; }
  void SetMaximumOn(int32_t on) { maximum_on_ = on ? 1 : 0; }
  int32_t GetMaximum() const { return maximum_; }
  void SetMaximum(int32_t cents) { maximum_ = cents; }

 private:
  friend class CPreparedRegel;

  int32_t exact_on_ = 0;
  int32_t exact_ = 0;
  int32_t minimum_on_ = 0;
  int32_t minimum_ = 0;
  int32_t maximum_on_ = 0;
  int32_t maximum_ = 0;
  int32_t group_ = 0;
  int32_t text_terms_on_ = 0;
  banking::FixedText<40> term1_;
  banking::FixedText<40> term2_;
  int32_t name_term_on_ = 0;
  banking::FixedText<40> name_term_;
  int32_t both_terms_ = 0;
  unsigned char reserved_[105] = {};
};

// A transaction's rule texts, prepared on first need and then kept while the
// rules of one walk are tried on it.
class CRuleCandidateCache {
 public:
  explicit CRuleCandidateCache(const CUmsatz& t) : t_(t) {}
  const RuleCandidate& Get() const;

 private:
  const CUmsatz& t_;
  mutable RuleCandidate candidate_;
  mutable bool ready_ = false;
};

// A rule with its terms prepared once.
class CPreparedRegel {
 public:
  explicit CPreparedRegel(const CRegel& rule);
  bool Matches(const CUmsatz& t, const CRuleCandidateCache& texts) const;
  int32_t GetGroup() const { return group_; }

 private:
  int32_t account_, direction_;
  int32_t exact_on_, exact_, minimum_on_, minimum_, maximum_on_, maximum_;
  int32_t name_term_on_, text_terms_on_, both_terms_;
  RuleTerm name_term_, term1_, term2_;
  int32_t group_;
};

// The record file "regeln.dat" of the current user.
class CRegelBase : public store::CBase {
 public:
  CRegelBase();
  std::string GetFileName() override;
};

CRegelBase& GetRegelBase();

// The rules in use, in file order, prepared.
std::vector<CPreparedRegel> LoadPreparedRules();

// Gives every transaction without a category (deleted ones included) the
// target group of the first matching rule and writes it. True when at least one
// transaction was written.
bool ApplyRules();
// The same with rules already loaded; counts the rule tests when asked.
bool ApplyRules(const std::vector<CPreparedRegel>& rules, int64_t* rule_tests);

// The rule proposed for a booking (none: the cleared rule named "Neue Regel"):
// partner name as name term and rule name, the purpose's first two lines as
// terms, the exact absolute amount, the direction of the amount and the given
// account (0 = all accounts when none is current).
CRegel MakeRuleFromBooking(const CUmsatz* booking, int32_t current_account);

}  // namespace app

#endif  // PENNARO_APP_REGEL_H_
