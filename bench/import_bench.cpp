// The statement import (driver/statement_import.h) into an account that
// already holds as many transactions as the bank delivers lines: half of the
// lines are twins of stored transactions, which the duplicate test drops, the
// other half are new and are filed through ten rules. BM_ImportGrowth/<n>
// imports n lines into n stored transactions (baseline) and 10n into 10n
// (subject) in alternating rounds of one run (bench/alternate.h); `growth` and
// `cpu_growth` give the cost per line at 10n over that at n (goal at 20,000:
// at most 1.3).
//
// The shapes of driver/twin_reference.h, whose lines are all twins, each
// against the realistic import above of as many lines into as many stored
// transactions (`ratio`, `cpu_ratio`; `lines` the size), at about 10,000,
// 100,000 and 200,000 lines (the job's bound of entries):
// BM_ChainTwinsOverRealisticRatio/<parts> the chain of moves (139, 445 and
// 629 parts; goal: at most 1.5 at every size),
// BM_CrowdedTwinsOverRealisticRatio/<n> the 2n + 1 lines through one crowded
// booking, and BM_BoundedTwinsOverRealisticRatio/<chains> the shape built
// against the phases, which the matching's bound of work stops (none of its
// lines is filed).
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
#include "driver/twin_reference.h"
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

// Booking b of a shape: line 0 with the purpose that names it.
void FillBooking(CHbciUmsatz& item, uint64_t booking) {
  FillLine(item, 0);
  item.SetPurpose("B" + std::to_string(booking));
}

// The fetch of a shape: each line read now as its booking, and before as its
// former one where it has one.
CHbciUmsatzListe ShapeFetch(const driver_test::TwinShape& shape) {
  CHbciUmsatzListe list;
  list.SetSize(static_cast<int32_t>(shape.size()));
  CHbciUmsatz before;
  for (size_t k = 0; k < shape.size(); ++k) {
    CHbciUmsatz& item = *list.GetAt(static_cast<int32_t>(k));
    FillBooking(item, shape[k].first);
    if (shape[k].second == 0) continue;
    FillBooking(before, shape[k].second);
    item.SetAsReadBefore(before);
  }
  return list;
}

// Its stored twins.
std::string ShapeStored(const std::vector<uint64_t>& bookings) {
  return StoredFile(static_cast<int>(bookings.size()),
                    [&bookings](CHbciUmsatz& item, int i) { FillBooking(item, bookings[static_cast<size_t>(i)]); });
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
    const driver::ImportOutcome imported = driver::ImportStatements(account, list);
    return imported.result == driver::ImportResult::kDone && imported.count == fresh;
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

// A shape against the realistic import of as many lines.
void ShapeOverRealistic(benchmark::State& state, const driver_test::TwinShape& shape,
                        const std::vector<uint64_t>& stored) {
  Folder();
  const Side realistic(4, static_cast<int>(shape.size()));
  const Side subject(5, ShapeFetch(shape), ShapeStored(stored), 0);
  AlternateImports(state, realistic, subject);
  state.counters["lines"] = static_cast<double>(shape.size());
}

void BM_ChainTwinsOverRealisticRatio(benchmark::State& state) {
  std::vector<uint64_t> stored;
  const driver_test::TwinShape shape = driver_test::ChainShape(static_cast<int>(state.range(0)), &stored);
  ShapeOverRealistic(state, shape, stored);
}

void BM_CrowdedTwinsOverRealisticRatio(benchmark::State& state) {
  std::vector<uint64_t> stored;
  const driver_test::TwinShape shape = driver_test::CrowdedShape(static_cast<size_t>(state.range(0)), &stored);
  ShapeOverRealistic(state, shape, stored);
}

void BM_BoundedTwinsOverRealisticRatio(benchmark::State& state) {
  std::vector<uint64_t> stored;
  const driver_test::TwinShape shape = driver_test::HubShape(static_cast<int>(state.range(0)), &stored);
  ShapeOverRealistic(state, shape, stored);
}

}  // namespace

BENCHMARK(BM_ImportGrowth)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ChainTwinsOverRealisticRatio)
    ->Arg(139)
    ->Arg(445)
    ->Arg(629)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK(BM_CrowdedTwinsOverRealisticRatio)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(99999)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK(BM_BoundedTwinsOverRealisticRatio)
    ->Arg(99)
    ->Arg(315)
    ->Arg(445)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
