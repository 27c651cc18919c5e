// The statements job against the loopback bank: 10,000 and 100,000 statement
// lines over 10 continuation rounds. The figure is the client's CPU time per
// 1,000 lines (the benchmark thread only: the bank's threads are not counted),
// which should stay flat from 10,000 to 100,000 lines; BM_PerLineRatio runs both
// sizes in each round, alternating which goes first, and reports the ratio of
// the per-line medians: cpu_ratio by the client thread's CPU time (the
// figure), ratio by wall time (bench/alternate.h).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/alternate.h"
#include "hbci/hbci_client.h"
#include "hbci/protocol_log.h"
#include "hbci/testing/fake_bank.h"
#include "platform/clock.h"

namespace {

using hbcitest::Expect;
using hbcitest::FakeBank;
using hbcitest::Reply;

constexpr int kRounds = 10;

std::string Cents(long cents) {
  return std::to_string(cents / 100) + "," + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

// One statement of n credit lines of 1,00 each, opening at the given balance.
std::string Statement(int n, long opening) {
  std::string s = "\r\n:20:STARTUMSE\r\n:25:12030000/1234567890\r\n:28C:00001/001\r\n:60F:C261201EUR" +
                  Cents(opening) + "\r\n";
  for (int i = 0; i < n; ++i) {
    s += ":61:2612011201CR1,00N060NONREF\r\n:86:166?00GUTSCHRIFT?20RECHNUNG " + std::to_string(i) +
         "?21VOM 01.12.2026?30DAAEDEDD?31DE12345678901234567890?32MAX MUSTER\r\n";
  }
  return s + ":62F:C261201EUR" + Cents(opening + 100L * n) + "\r\n-";
}

// The bank, its scripted answers per size and the client's settings.
class Rig {
 public:
  Rig() : dir_(std::filesystem::temp_directory_path() / ("pennaro-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    hbci::SetProtocolPath((dir_ / "protokoll.txt").string());
    ok_ = bank_.Start(hbcitest::BankAccount(), dir_);
    settings_.http = bank_.ClientSettings();
    settings_.find_institute = [](const std::string&, CInstitutInfo&) { return false; };
  }
  ~Rig() {
    bank_.Stop();
    hbci::SetProtocolPath("");
    std::filesystem::remove_all(dir_);
  }

  bool ok() const { return ok_ && bank_.problems().empty(); }
  std::string problem() const { return ok_ ? bank_.problems().front() : "the loopback bank did not start"; }

  // Scripts the bank for one job; not part of the measured time.
  void Prepare(int lines) {
    std::vector<std::string>& answers = answers_[lines];
    if (answers.empty()) {
      for (int r = 0; r < kRounds; ++r) {
        std::string point = r + 1 < kRounds ? "P" + std::to_string(r + 1) : "";
        std::string a = "HIRMG:2:2+" + std::string(point.empty() ? "0010" : "3060") + "::Hinweise.'";
        a += "HIRMS:3:2:3+0020::Umsaetze.";
        if (!point.empty()) a += "+3040::Weitere.:" + point;
        a += "'" + FakeBank::WithBinary("HIKAZ:4:5:3+", Statement(lines / kRounds, 100L * (lines / kRounds) * r));
        answers.push_back(a);
      }
    }
    CHbciClient::DeleteProtocol();
    Expect e;
    e.system_id = "SYS";
    bank_.Push(e, {Reply::kHbci,
                   "HIRMG:2:2+0010::Ok.'HIRMS:3:2:4+3920::Verfahren.:999'HIBPA:4:3:4+7+280:12030000+Fakebank+1+1+"
                   "300+0'HISALS:5:5:4+1+1'HIKAZS:6:5:4+1+1+90:N:N'HIUPA:7:4:4+kunde1+0+0'",
                   true,
                   {}});
    e.job = Expect::kBalance;
    bank_.Push(e, {Reply::kHbci, "HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1+Giro+EUR+C:1,:EUR:20261215'", true, {}});
    e.job = Expect::kStatements;
    e.from = "20261201";
    for (int r = 0; r < kRounds; ++r) {
      e.continuation = r == 0 ? "" : "P" + std::to_string(r);
      bank_.Push(e, {Reply::kHbci, answers[size_t(r)], true, {}});
    }
    e.job = Expect::kEnd;
    bank_.Push(e, {Reply::kHbci, "HIRMG:2:2+0100::Dialog beendet.'", true, {}});
  }

  // One job; the number of entries, or -1 when it failed.
  int32_t Run() {
    const hbcitest::BankAccount& a = bank_.account();
    CHbciKonto record;
    record.SetBankCode(a.bank_code);
    record.SetAccountNumber(a.account);
    record.SetCustomerId(a.customer_id);
    record.SetUserId(a.user_id);
    record.SetPin(a.pin);
    record.SetUrl(bank_.Url());
    record.SetHbciVersion(300);
    record.SetSystemId("SYS");
    record.SetFromDate(store::CDatum(1, 12, 2026));
    CHbciUmsatzListe list;
    if (!CHbciClient(settings_).GetBalanceAndStatements(record, list)) return -1;
    return list.GetCount();
  }

 private:
  std::filesystem::path dir_;
  FakeBank bank_;
  bool ok_ = false;
  CHbciClientSettings settings_;
  std::map<int, std::vector<std::string>> answers_;
};

void BM_StatementsJob(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  platform::ScopedFixedClock clock(2026, 12, 15, 12, 0, 0);
  Rig rig;
  int32_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Prepare(lines);
    state.ResumeTiming();
    entries = rig.Run();
    if (entries < 0) break;
  }
  if (entries < 0 || !rig.ok()) state.SkipWithError(rig.ok() ? "the statements job failed" : rig.problem().c_str());
  state.counters["entries"] = entries;
  // CPU seconds per 1,000 lines (inverted rate over the measured CPU time).
  state.counters["cpu_s_per_1000_lines"] =
      benchmark::Counter(lines / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatementsJob)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PerLineRatio(benchmark::State& state) {
  platform::ScopedFixedClock clock(2026, 12, 15, 12, 0, 0);
  Rig rig;
  bench::Alternation rounds;
  bool failed = false;
  bool small_first = true;
  for (auto _ : state) {
    // The bank's answers are made before each job, outside its time.
    auto job = [&](int lines) {
      rig.Prepare(lines);
      return bench::Time([&] { failed = rig.Run() < 0 || failed; });
    };
    if (small_first) {
      rounds.AddBaseline(job(10000));
      rounds.AddSubject(job(100000));
    } else {
      rounds.AddSubject(job(100000));
      rounds.AddBaseline(job(10000));
    }
    small_first = !small_first;
  }
  if (failed || !rig.ok()) state.SkipWithError(rig.ok() ? "the statements job failed" : rig.problem().c_str());
  // Ten times the lines: per line, the large job's median over a tenth of it.
  const bench::Alternation::Medians m = rounds.GetMedians();
  state.counters["ms_per_1000_at_10000"] = m.baseline_cpu / 10 * 1000;
  state.counters["ms_per_1000_at_100000"] = m.subject_cpu / 100 * 1000;
  state.counters["ratio"] = m.baseline_wall > 0 ? m.subject_wall / m.baseline_wall / 10 : 0;
  state.counters["cpu_ratio"] = m.baseline_cpu > 0 ? m.subject_cpu / m.baseline_cpu / 10 : 0;
}
BENCHMARK(BM_PerLineRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
