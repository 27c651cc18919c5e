/*
 * Turns fetched statement lines into transactions of one account and appends those not stored yet.
 * ImportStatements converts the lines, walks the account's stored transactions to mark the lines
 * already known, gives the rest a group by rule, appends them and then moves the account's fetch
 * date. The walk has to end before the first append, or new lines would be matched with
 * themselves.
 */
#include "banking/driver/statement_import.h"

#include <vector>

#include "app/regel.h"
#include "app/umsatz_filter.h"
#include "banking/account_number.h"

namespace banking {
namespace {

constexpr int32_t kStatementLine = 2;

std::string Cut(const std::string& text, size_t width) { return text.substr(0, std::min(text.size(), width)); }

}  // namespace

app::CUmsatz StatementLineToUmsatz(const CBankKonto& account, const CHbciUmsatz& line) {
  app::CUmsatz t;
  t.SetTyp(1);
  t.SetName(line.GetPostingText());
  t.SetNummer(account.GetNummer());
  t.SetExtern(line.GetTransactionCode());
  store::CDatum date;
  date.Parse(line.GetDateText());
  t.SetDate(date);
  t.SetAmount(line.GetAmount());
  t.SetBalanceAfter(line.GetBalance());
  // Stripped before the cut, so that dropped characters do not use up the ten places.
  t.SetOwnAccountNo(Cut(StripAccountNumber(account.GetAccountNumber()), 10));
  t.SetOwnBlz(account.GetBankCode());
  t.SetPartnerName(Cut(line.GetPartnerName(), 54));
  t.SetPartnerAccountNo(Cut(line.GetPartnerAccount(), 10));
  t.SetPartnerBlz(Cut(line.GetPartnerBankCode(), 8));
  t.SetPurpose(Cut(line.GetPurpose(), 169));
  t.SetCurrency(Cut(line.GetCurrency(), 3));
  t.SetStatementNo(line.GetStatementNumber());
  t.SetCreditMark(line.GetCredit());
  t.SetFlag(app::kUmsatzFlagNew, 1);
  // Stays -1 unless a rule matches in ImportStatements.
  t.SetGroup(-1);
  return t;
}

int32_t ImportStatements(CBankKonto& account, const CHbciUmsatzListe& list, int32_t* count) {
  *count = 0;
  app::CUmsatzFilter filter;
  filter.account = account.GetNummer();
  filter.mark_seen = 1;
  app::CUmsatz stored;
  if (list.GetCount() == 0) {
    // The empty body is intended: the walk runs for the filter's mark_seen alone, and the fetch
    // date stays as it was.
    while (stored.FindNext(filter)) {
    }
    return 1;
  }

  struct Line {
    app::CUmsatz t;
    bool stored = false;
  };
  std::vector<Line> lines;
  store::CDatum lowest, highest;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const CHbciUmsatz* entry = list.GetAt(i);
    if (entry == nullptr || entry->GetKind() != kStatementLine) continue;
    Line line{StatementLineToUmsatz(account, *entry)};
    const store::CDatum d = line.t.GetDate();
    if (lowest.IsEmpty() || d < lowest) lowest = d;
    if (highest.IsEmpty() || d > highest) highest = d;
    lines.push_back(line);
  }

  // Each stored transaction drops at most one new line, so two identical lines
  // of one fetch against one stored twin leave one of them new.
  while (stored.FindNext(filter)) {
    const store::CDatum d = stored.GetDate();
    // Skips the comparison but not the rest of the walk, which still covers the whole account.
    if (d < lowest || d > highest) continue;
    for (Line& line : lines) {
      if (!line.stored && stored.IsSameBooking(line.t)) {
        line.stored = true;
        break;
      }
    }
  }
  if (app::GetUmsatzBase().WalkFailed()) return 0;  // what is stored is not known

  const std::vector<app::CPreparedRegel> rules = app::LoadPreparedRules();
  for (Line& line : lines) {
    if (line.stored) continue;
    const app::CRuleCandidateCache texts(line.t);
    // The first matching rule wins, so the order from LoadPreparedRules matters.
    for (const app::CPreparedRegel& rule : rules) {
      if (rule.Matches(line.t, texts)) {
        line.t.SetGroup(rule.GetGroup());
        break;
      }
    }
    // On failure the lines counted so far remain stored and the fetch date is not moved; repeating
    // the fetch drops them as twins.
    if (!app::GetUmsatzBase().AppendKeepingNumbers(line.t)) return 0;
    ++*count;
  }

  store::CDatum today;
  today.SetToday();
  // Capped at today: a line dated tomorrow gives today, and so does a list without a usable line.
  account.SetFetchFromDate(highest.IsEmpty() || highest > today ? today : highest);
  return 1;
}

}  // namespace banking
