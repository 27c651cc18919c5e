#include "driver/statement_import.h"

#include <string>
#include <vector>

#include "app/regel.h"
#include "app/umsatz_filter.h"
#include "banking/account_number.h"
#include "driver/twin_matching.h"

namespace driver {
namespace {

// How many stored transactions the duplicate walk reads between two looks at
// the cancel.
constexpr int kWalkPerCancelCheck = 64;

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

ImportOutcome ImportStatements(banking::CBankKonto& account, const CHbciUmsatzListe& list,
                               const std::function<bool()>& cancelled) {
  ImportOutcome outcome;
  auto finish = [&outcome](ImportResult result) {
    outcome.result = result;
    return outcome;
  };
  auto stop = [&cancelled] { return cancelled && cancelled(); };
  app::CUmsatzFilter filter;
  filter.account = account.GetNummer();
  filter.mark_seen = 1;
  app::CUmsatz stored;
  if (list.GetCount() == 0) {
    while (stored.FindNext(filter)) {
    }
    return finish(ImportResult::kDone);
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
  std::vector<store::CDatum> days;  // of each line as read now
  TwinMatching twins;
  store::CDatum lowest, highest;
  auto span = [&](const store::CDatum& d) {
    if (lowest.IsEmpty() || d < lowest) lowest = d;
    if (highest.IsEmpty() || d > highest) highest = d;
  };
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (list.GetAt(i)->GetKind() != hbci::StatementEntryKind::kStatementLine) continue;
    const app::CUmsatz t = line_of(i);
    span(t.GetDate());
    twins.Add(t.BookingHash(), i, false);
    app::CUmsatz before;
    if (former_of(i, &before) && !before.IsSameBooking(t)) {
      span(before.GetDate());
      twins.Add(before.BookingHash(), i, true);
    }
    lines.push_back(i);
    days.push_back(t.GetDate());
  }
  // A form of a line as the transaction it would be filed as.
  auto form_of = [&](int32_t form) {
    app::CUmsatz t;
    const int32_t i = TwinMatching::LineOf(form);
    if (form != TwinMatching::Form(i, true)) return line_of(i);
    former_of(i, &t);
    return t;
  };
  twins.Seal([&](int32_t a, int32_t b) { return form_of(a).IsSameBooking(form_of(b)); });

  // Each stored transaction drops at most one new line, so two identical lines
  // of one fetch against one stored twin leave one of them new. A cancel ends
  // the walk between two records: each record it cleared the new flag of is
  // written whole.
  for (int walked = 0; stored.FindNext(filter); ++walked) {
    if (walked % kWalkPerCancelCheck == 0 && stop()) {
      app::GetUmsatzBase().StopIteration();
      stored.FindNext(filter);  // ends the walk
      return finish(ImportResult::kCancelled);
    }
    const store::CDatum d = stored.GetDate();
    if (d < lowest || d > highest) continue;
    twins.TakeStored(stored.BookingHash(), [&](int32_t form) { return stored.IsSameBooking(form_of(form)); });
  }
  if (app::GetUmsatzBase().WalkFailed()) return finish(ImportResult::kStopped);  // what is stored is not known
  const TwinMatching::Result matched = twins.Match(stop);
  if (matched.cancelled) return finish(ImportResult::kCancelled);
  auto verdict = [&matched](int32_t i) { return matched.lines[static_cast<size_t>(i)]; };
  // Lines the matching left undecided may be twins: none is filed, and the
  // next fetch asks for them again.
  UncheckedLines& left = outcome.unchecked;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (verdict(lines[k]) != TwinMatching::Verdict::kUnchecked) continue;
    ++left.count;
    if (left.first_day.IsEmpty() || days[k] < left.first_day) left.first_day = days[k];
  }

  // Every transaction is written whole in one slot; a cancel comes between two
  // of them, and the from-date stays, so the next fetch brings the rest.
  const std::vector<app::CPreparedRegel> rules = app::LoadPreparedRules();
  store::CDatum latest;  // of the lines filed or known as twins
  for (size_t k = 0; k < lines.size(); ++k) {
    const int32_t i = lines[k];
    const TwinMatching::Verdict v = verdict(i);
    if (v == TwinMatching::Verdict::kUnchecked) continue;
    if (latest.IsEmpty() || days[k] > latest) latest = days[k];
    if (v == TwinMatching::Verdict::kTwin) continue;
    if (stop()) return finish(ImportResult::kCancelled);
    app::CUmsatz t = line_of(i);
    const app::CRuleCandidateCache texts(t);
    for (const app::CPreparedRegel& rule : rules) {
      if (rule.Matches(t, texts)) {
        t.SetGroup(rule.GetGroup());
        break;
      }
    }
    if (!app::GetUmsatzBase().AppendKeepingNumbers(t)) return finish(ImportResult::kStopped);
    ++outcome.count;
  }

  store::CDatum today;
  today.SetToday();
  // Without a booking the bank may still file one later under a day this
  // fetch asked for, so the next one asks from the same day again.
  const store::CDatum asked = account.GetFetchFromDate();
  store::CDatum from = latest.IsEmpty() ? asked : latest > today ? today : latest;
  // The next fetch asks again from the first day of a statement that did not
  // add up, and from the day where the reading passed over data or stopped,
  // so that the lines missed come; those filed now are dropped as stored. It
  // does not go back before the day this fetch asked from: the bank sent no
  // line before it. A part without a day asks from that day itself.
  auto again_from = [&](const store::CDatum& day) {
    store::CDatum again = day;
    if (again.IsEmpty() || (!asked.IsEmpty() && asked > again)) again = asked;
    if (!again.IsEmpty() && again < from) from = again;
  };
  for (const hbci::UnbalancedStatement& statement : list.Unbalanced()) again_from(statement.first_day);
  for (const hbci::UnreadStatementPart& part : list.Unread()) again_from(part.day);
  if (left.count > 0) again_from(left.first_day);
  account.SetFetchFromDate(from);
  return finish(ImportResult::kDone);
}

}  // namespace driver
