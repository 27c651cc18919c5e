// The statement import (driver/statement_import.h) into an account that
// already holds as many transactions as the bank delivers lines: half of the
// lines are twins of stored transactions, which the duplicate test drops, the
// other half are new and are filed through ten rules. BM_ImportGrowth/<n>
// imports n lines into n stored transactions (baseline) and 10n into 10n
// (subject) in alternating rounds of one run (bench/alternate.h); `growth` and
// `cpu_growth` give the cost per line at 10n over that at n (goal at 20,000:
// at most 1.3).
//
// BM_CrowdedTwinsOverRealisticRatio/<n> imports lines whose twins all pass
// one crowded booking: n lines read now as booking B and before as C, then
// n + 1 read now as A and before as B, against one stored A and n stored each
// of B and C, all 2n + 1 of them twins. Its baseline is the realistic import
// above of as many lines into as many stored transactions; `ratio` and
// `cpu_ratio` stay level from n to 10n where the twin matching is linear.
//
// The stored file is written afresh before each side, outside the timing.
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "app/regel.h"
#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "driver/statement_import.h"
#include "bench/alternate.h"
#include "bench/transaction_file.h"
#include "hbci/hbci_umsatz.h"
#include "store/record_buffer.h"

namespace {

using bench::Folder;

banking::CBankKonto Account() {
  banking::CBankKonto account;
  account.SetNummer(1);
  account.SetName("Giro");
  account.SetBankCode("12030000");
  account.SetAccountNumber("1234567890");
  return account;
}

// Line i of a fetch: dates spread over the year, texts and amounts that make
// every line a booking of its own.
void FillLine(CHbciUmsatz& item, int i) {
  store::CDatum date(1 + i % 28, 1 + (i / 28) % 12, 2026);
  item.SetKind(hbci::StatementEntryKind::kStatementLine);
  item.SetCredit(i % 3 == 0 ? 1 : 0);
  item.SetDateText(date.Format());
  item.SetAmount((i % 3 == 0 ? 1 : -1) * (100 + i % 90000));
  item.SetBalance(1000000 + i);
  item.SetStatementNumber(1 + i / 1000);
  item.SetTransactionCode(i % 3 == 0 ? 166 : 105);
  item.SetPartnerAccount("DE1212030000" + std::to_string(1000000000 + i));
  item.SetPartnerBankCode("BYLADEM1001");
  item.SetPurpose("EREF+" + std::to_string(400000 + i) + "\nSVWZ+Rechnung " + std::to_string(i) +
                  " Kundennummer 4711\nVertragskonto " + std::to_string(i % 700));
  item.SetPostingText(i % 3 == 0 ? "GUTSCHRIFT" : "LASTSCHRIFT");
  item.SetPartnerName("Stadtwerke M\xFCnchen GmbH " + std::to_string(i % 500));
}

// The fetch of n lines: line k is a twin of stored transaction k for even k,
// and a line the account does not hold for odd k.
CHbciUmsatzListe Fetch(int n) {
  CHbciUmsatzListe list;
  list.SetSize(n);
  for (int k = 0; k < n; ++k) FillLine(*list.GetAt(k), k % 2 == 0 ? k : n + k);
  return list;
}

// "umsatz.dat" of n transactions of the account, transaction i made from the
// line fill gives for i, in the stored form, none of them new.
std::string StoredFile(int n, const std::function<void(CHbciUmsatz&, int)>& fill) {
  const banking::CBankKonto account = Account();
  std::string bytes;
  CHbciUmsatz line;
  for (int i = 0; i < n; ++i) {
    fill(line, i);
    app::CUmsatz t = driver::StatementLineToUmsatz(account, line);
    t.SetFlag(app::kUmsatzFlagNew, 0);
    t.SetBelegt(1);
    t.Dnr = i;
    store::CRecordBuffer buf(576, store::CRecordBuffer::kStore);
    t.Serialize(buf);
    store::ScrambleBytes(buf.Data(), buf.GetLength());
    bytes.append(reinterpret_cast<const char*>(buf.Data()), static_cast<size_t>(buf.GetLength()));
  }
  return bytes;
}

// Lines 0 .. n-1 of the realistic fetch.
std::string StoredFile(int n) { return StoredFile(n, FillLine); }

// One booking of the crowded shape: line 0 with the purpose that names it.
void FillCrowded(CHbciUmsatz& item, const char* booking) {
  FillLine(item, 0);
  item.SetPurpose(booking);
}

// The crowded fetch of 2n + 1 lines: n of B read before as C, n + 1 of A
// read before as B.
CHbciUmsatzListe CrowdedFetch(int n) {
  CHbciUmsatzListe list;
  list.SetSize(2 * n + 1);
  CHbciUmsatz before;
  for (int k = 0; k < 2 * n + 1; ++k) {
    CHbciUmsatz& item = *list.GetAt(k);
    FillCrowded(item, k < n ? "B" : "A");
    FillCrowded(before, k < n ? "C" : "B");
    item.SetAsReadBefore(before);
  }
  return list;
}

// Its stored twins: one A, n of B and n of C.
std::string CrowdedStored(int n) {
  return StoredFile(2 * n + 1,
                    [n](CHbciUmsatz& item, int i) { FillCrowded(item, i == 0 ? "A" : i <= n ? "B" : "C"); });
}

void MakeRules() {
  for (int r = 0; r < 10; ++r) {
    app::CRegel rule;
    rule.SetName("Regel " + std::to_string(r));
    rule.SetTextTermsOn(1);
    rule.SetTerm1("Vertragskonto " + std::to_string(r * 70));
    rule.SetGroup(r);
    rule.Append();
  }
}

// The fetch, the stored file and the rules of one size in a user folder of
// its own, and how many of the lines are new.
struct Side {
  int32_t user;
  CHbciUmsatzListe list;
  std::string stored;
  int32_t fresh;

  Side(int32_t u, CHbciUmsatzListe l, std::string s, int32_t f)
      : user(u), list(std::move(l)), stored(std::move(s)), fresh(f) {
    Folder().UseUser(user);
    MakeRules();
  }
  // The realistic shape of n lines, half of them new.
  Side(int32_t u, int n) : Side(u, Fetch(n), StoredFile(n), n / 2) {}

  void Reset() const {
    Folder().UseUser(user);
    std::ofstream out(app::GetUmsatzBase().GetFileName(), std::ios::binary | std::ios::trunc);
    out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
  }
  bool Import() const {
    banking::CBankKonto account = Account();
    int32_t count = 0;
    const driver::ImportResult result = driver::ImportStatements(account, list, &count);
    return result == driver::ImportResult::kDone && count == fresh;
  }
};

// Both sides in alternating rounds, each on its stored file written afresh.
void AlternateImports(benchmark::State& state, const Side& baseline, const Side& subject) {
  bool ok = true;
  bench::Alternate(
      state, bench::RoundWork{[&] { baseline.Reset(); }, [&] { subject.Reset(); }, {}},
      [&] { ok = baseline.Import() && ok; }, [&] { ok = subject.Import() && ok; }, "import");
  if (!ok) state.SkipWithError("an import did not file exactly the new lines");
}

void BM_ImportGrowth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder();
  const Side small(2, n);
  const Side large(3, 10 * n);
  AlternateImports(state, small, large);
  bench::SetGrowth(state);
}

void BM_CrowdedTwinsOverRealisticRatio(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder();
  const Side realistic(4, 2 * n + 1);
  const Side crowded(5, CrowdedFetch(n), CrowdedStored(n), 0);
  AlternateImports(state, realistic, crowded);
}

}  // namespace

BENCHMARK(BM_ImportGrowth)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_CrowdedTwinsOverRealisticRatio)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
