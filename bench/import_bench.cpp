// The statement import (driver/statement_import.h) into an account that
// already holds as many transactions as the bank delivers lines: half of the
// lines are twins of stored transactions, which the duplicate test drops, the
// other half are new and are filed through ten rules. BM_ImportGrowth/<n>
// imports n lines into n stored transactions (baseline) and 10n into 10n
// (subject) in alternating rounds of one run (bench/alternate.h); `growth` and
// `cpu_growth` give the cost per line at 10n over that at n (goal at 20,000:
// at most 1.3). The stored file is written afresh before each side, outside
// the timing.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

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

// "umsatz.dat" of n transactions of the account (lines 0 .. n-1), in the
// stored form, none of them new.
std::string StoredFile(int n) {
  const banking::CBankKonto account = Account();
  std::string bytes;
  CHbciUmsatz line;
  for (int i = 0; i < n; ++i) {
    FillLine(line, i);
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
// its own.
struct Side {
  int32_t user;
  CHbciUmsatzListe list;
  std::string stored;

  Side(int32_t u, int n) : user(u), list(Fetch(n)), stored(StoredFile(n)) {
    Folder().UseUser(user);
    MakeRules();
  }
  void Reset() const {
    Folder().UseUser(user);
    std::ofstream out(app::GetUmsatzBase().GetFileName(), std::ios::binary | std::ios::trunc);
    out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
  }
  bool Import() const {
    banking::CBankKonto account = Account();
    int32_t count = 0;
    const driver::ImportResult result = driver::ImportStatements(account, list, &count);
    return result == driver::ImportResult::kDone && count == list.GetCount() / 2;
  }
};

void BM_ImportGrowth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder();
  const Side small(2, n);
  const Side large(3, 10 * n);
  bool ok = true;
  bench::Alternate(
      state, bench::RoundWork{[&] { small.Reset(); }, [&] { large.Reset(); }, {}},
      [&] { ok = small.Import() && ok; }, [&] { ok = large.Import() && ok; }, "import");
  if (!ok) state.SkipWithError("an import did not file the new half of its lines");
  bench::SetGrowth(state);
}

}  // namespace

BENCHMARK(BM_ImportGrowth)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
