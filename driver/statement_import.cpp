#include "driver/statement_import.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/regel.h"
#include "app/umsatz_filter.h"
#include "banking/account_number.h"

namespace driver {
namespace {

// How many stored transactions the duplicate walk reads between two looks at
// the cancel.
constexpr int kWalkPerCancelCheck = 64;

// The statement lines of a fetch by the hash of what makes a booking the same,
// each hash's lines in list order; a line the former reading gave otherwise
// stands under the hash of either form. A stored transaction takes the first
// line not taken yet that is the same booking, as a walk over the whole list
// would; the places taken, and those of a line taken under its other hash, are
// skipped in one step each (next_ links each place to the first one after it
// that may still be free), so that many twins cost no more than one.
class TwinIndex {
 public:
  void Add(uint64_t hash, int32_t line) { keys_.emplace_back(hash, line); }
  void Seal() {
    std::sort(keys_.begin(), keys_.end());
    next_.resize(keys_.size() + 1);
    for (size_t k = 0; k < next_.size(); ++k) next_[k] = static_cast<uint32_t>(k);
  }
  // The line of the first free place of the hash for which same(line) holds,
  // taken now; -1 when none. Places whose line taken(line) holds are closed.
  template <typename Same, typename Taken>
  int32_t Take(uint64_t hash, Same same, Taken taken) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), std::pair<uint64_t, int32_t>(hash, INT32_MIN));
    for (size_t k = Free(static_cast<size_t>(at - keys_.begin())); k < keys_.size() && keys_[k].first == hash;
         k = Free(k + 1)) {
      const int32_t line = keys_[k].second;
      if (taken(line)) {
        next_[k] = static_cast<uint32_t>(k + 1);
      } else if (same(line)) {
        next_[k] = static_cast<uint32_t>(k + 1);
        return line;
      }
    }
    return -1;
  }

 private:
  // The first free place at or after k.
  size_t Free(size_t k) {
    size_t root = k;
    while (next_[root] != root) root = next_[root];
    while (next_[k] != root) k = std::exchange(next_[k], static_cast<uint32_t>(root));
    return root;
  }

  std::vector<std::pair<uint64_t, int32_t>> keys_;
  std::vector<uint32_t> next_;
};

}  // namespace

app::CUmsatz StatementLineToUmsatz(const banking::CBankKonto& account, const CHbciUmsatz& line) {
  app::CUmsatz t;
  t.SetOrigin(app::UmsatzOrigin::kBank);
  t.SetName(line.GetPostingText());
  t.SetNummer(account.GetNummer());
  t.SetExtern(line.GetTransactionCode());
  store::CDatum date;
  date.Parse(line.GetDateText());
  t.SetDate(date);
  t.SetAmount(line.GetAmount());
  t.SetBalanceAfter(line.GetBalance());
  t.SetOwnAccountNo(banking::StripAccountNumber(account.GetAccountNumber()));
  t.SetOwnBlz(account.GetBankCode());
  t.SetPartnerName(line.GetPartnerName());
  // Banks send the partner's IBAN and BIC, which the record's fields would
  // cut in half; a German IBAN holds the bank code and account number whole.
  const std::string sent = line.GetPartnerAccount();
  std::string partner_account = sent;
  std::string partner_blz = line.GetPartnerBankCode();
  banking::SplitGermanIban(sent, &partner_blz, &partner_account);
  t.SetPartnerAccountNo(partner_account);
  t.SetPartnerBlz(partner_blz);
  t.SetPurpose(line.GetPurpose());
  t.SetCurrency(line.GetCurrency());
  t.SetStatementNo(line.GetStatementNumber());
  t.SetCreditMark(line.GetCredit());
  t.SetFlag(app::kUmsatzFlagNew, 1);
  t.SetGroup(-1);
  return t;
}

ImportResult ImportStatements(banking::CBankKonto& account, const CHbciUmsatzListe& list, int32_t* count,
                              const std::function<bool()>& cancelled) {
  *count = 0;
  auto stop = [&cancelled] { return cancelled && cancelled(); };
  app::CUmsatzFilter filter;
  filter.account = account.GetNummer();
  filter.mark_seen = 1;
  app::CUmsatz stored;
  if (list.GetCount() == 0) {
    while (stored.FindNext(filter)) {
    }
    return ImportResult::kDone;
  }

  // The transactions are made from the list again where they are needed, so
  // that a fetch of many lines is held once, in the list.
  auto line_of = [&](int32_t index) { return StatementLineToUmsatz(account, *list.GetAt(index)); };
  // A booking filed from a line the former reading gave otherwise is the
  // twin of the line as read now.
  auto former_of = [&](int32_t index, app::CUmsatz* out) {
    const CHbciUmsatz* before = list.GetAt(index)->AsReadBefore();
    if (before == nullptr) return false;
    *out = StatementLineToUmsatz(account, *before);
    return true;
  };
  std::vector<int32_t> lines;
  TwinIndex twins;
  store::CDatum lowest, highest, latest;  // latest: of the lines as read now
  auto span = [&](const store::CDatum& d) {
    if (lowest.IsEmpty() || d < lowest) lowest = d;
    if (highest.IsEmpty() || d > highest) highest = d;
  };
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (list.GetAt(i)->GetKind() != hbci::StatementEntryKind::kStatementLine) continue;
    const app::CUmsatz t = line_of(i);
    span(t.GetDate());
    if (latest.IsEmpty() || t.GetDate() > latest) latest = t.GetDate();
    twins.Add(t.BookingHash(), i);
    app::CUmsatz before;
    if (former_of(i, &before) && !before.IsSameBooking(t)) {
      span(before.GetDate());
      twins.Add(before.BookingHash(), i);
    }
    lines.push_back(i);
  }
  twins.Seal();

  // Each stored transaction drops at most one new line, so two identical lines
  // of one fetch against one stored twin leave one of them new. A cancel ends
  // the walk between two records: each record it cleared the new flag of is
  // written whole.
  std::vector<bool> already(static_cast<size_t>(list.GetCount()), false);
  for (int walked = 0; stored.FindNext(filter); ++walked) {
    if (walked % kWalkPerCancelCheck == 0 && stop()) {
      app::GetUmsatzBase().StopIteration();
      stored.FindNext(filter);  // ends the walk
      return ImportResult::kCancelled;
    }
    const store::CDatum d = stored.GetDate();
    if (d < lowest || d > highest) continue;
    const int32_t twin = twins.Take(
        stored.BookingHash(),
        [&](int32_t i) {
          app::CUmsatz before;
          return stored.IsSameBooking(line_of(i)) || (former_of(i, &before) && stored.IsSameBooking(before));
        },
        [&](int32_t i) { return already[static_cast<size_t>(i)]; });
    if (twin >= 0) already[static_cast<size_t>(twin)] = true;
  }
  if (app::GetUmsatzBase().WalkFailed()) return ImportResult::kStopped;  // what is stored is not known

  // Every transaction is written whole in one slot; a cancel comes between two
  // of them, and the from-date stays, so the next fetch brings the rest.
  const std::vector<app::CPreparedRegel> rules = app::LoadPreparedRules();
  for (int32_t i : lines) {
    if (already[static_cast<size_t>(i)]) continue;
    if (stop()) return ImportResult::kCancelled;
    app::CUmsatz t = line_of(i);
    const app::CRuleCandidateCache texts(t);
    for (const app::CPreparedRegel& rule : rules) {
      if (rule.Matches(t, texts)) {
        t.SetGroup(rule.GetGroup());
        break;
      }
    }
    if (!app::GetUmsatzBase().AppendKeepingNumbers(t)) return ImportResult::kStopped;
    ++*count;
  }

  store::CDatum today;
  today.SetToday();
  store::CDatum from = latest.IsEmpty() || latest > today ? today : latest;
  // The next fetch asks again for a statement that did not add up, so that
  // the lines the reading missed come; those filed now are dropped as stored.
  // It does not go back before the day this fetch asked from: the bank sent
  // no line before it.
  const store::CDatum asked = account.GetFetchFromDate();
  for (const hbci::UnbalancedStatement& statement : list.Unbalanced()) {
    store::CDatum again = statement.first_day;
    if (again.IsEmpty() || (!asked.IsEmpty() && asked > again)) again = asked;
    if (!again.IsEmpty() && again < from) from = again;
  }
  account.SetFetchFromDate(from);
  return ImportResult::kDone;
}

}  // namespace driver
