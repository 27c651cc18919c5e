// Two sides of a ratio timed in alternating rounds of one run.
//
// A benchmark that times its subject and its baseline one after the other
// gives a ratio that a loaded machine bends. Here each round times both, the
// side that goes first changing from round to round, and the figures are the
// medians of the rounds: `ratio` is the subject's median wall time over the
// baseline's, `cpu_ratio` the same for the calling thread's CPU time.
//
//   bench::Alternate(state, [&] { Baseline(); }, [&] { Subject(); });
//
// Register such a benchmark with UseManualTime(): the time it reports is the
// subject's. Work that neither side should be charged with goes before the
// call, or per round into a RoundWork: its before_* right before each side
// (input made afresh), its after once both sides ran (a check of results).
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Wall and thread CPU time of one run of a side, in seconds.
struct Sample {
  double wall = 0;
  double cpu = 0;
};

inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <class F>
Sample Time(F&& f) {
  const double cpu0 = ThreadCpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  f();
  const auto wall1 = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(wall1 - wall0).count(), ThreadCpuSeconds() - cpu0};
}

// The samples of both sides over the rounds of one benchmark run.
class Alternation {
 public:
  void AddBaseline(Sample s) { baseline_.push_back(s); }
  void AddSubject(Sample s) { subject_.push_back(s); }

  // The medians of the rounds, in seconds.
  struct Medians {
    double subject_wall, baseline_wall, subject_cpu, baseline_cpu;
  };
  Medians GetMedians() const {
    return {Median(subject_, &Sample::wall), Median(baseline_, &Sample::wall), Median(subject_, &Sample::cpu),
            Median(baseline_, &Sample::cpu)};
  }

  // Sets <name>_<unit> (subject), baseline_<unit>, ratio and cpu_ratio;
  // scale turns seconds into the unit (1e3 for "ms", 1e6 for "us").
  void Report(benchmark::State& state, const std::string& name = "subject", double scale = 1e3,
              const std::string& unit = "ms") const {
    const Medians m = GetMedians();
    state.counters[name + "_" + unit] = m.subject_wall * scale;
    state.counters["baseline_" + unit] = m.baseline_wall * scale;
    state.counters["ratio"] = m.baseline_wall > 0 ? m.subject_wall / m.baseline_wall : 0;
    state.counters["cpu_ratio"] = m.baseline_cpu > 0 ? m.subject_cpu / m.baseline_cpu : 0;
  }

 private:
  static double Median(std::vector<Sample> v, double Sample::*field) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end(),
                     [field](const Sample& a, const Sample& b) { return a.*field < b.*field; });
    return (*mid).*field;
  }

  std::vector<Sample> baseline_;
  std::vector<Sample> subject_;
};

// Untimed work of each round; empty parts are skipped.
struct RoundWork {
  std::function<void()> before_baseline;
  std::function<void()> before_subject;
  std::function<void()> after;
};

template <class Baseline, class Subject>
void Alternate(benchmark::State& state, const RoundWork& work, Baseline&& baseline, Subject&& subject,
               const std::string& name = "subject", double scale = 1e3, const std::string& unit = "ms") {
  auto run = [](const std::function<void()>& before, auto& side) {
    if (before) before();
    return Time(side);
  };
  Alternation rounds;
  bool baseline_first = true;
  for (auto _ : state) {
    Sample s;
    if (baseline_first) {
      rounds.AddBaseline(run(work.before_baseline, baseline));
      s = run(work.before_subject, subject);
    } else {
      s = run(work.before_subject, subject);
      rounds.AddBaseline(run(work.before_baseline, baseline));
    }
    if (work.after) work.after();
    rounds.AddSubject(s);
    state.SetIterationTime(s.wall);
    baseline_first = !baseline_first;
  }
  rounds.Report(state, name, scale, unit);
}

template <class Baseline, class Subject>
void Alternate(benchmark::State& state, Baseline&& baseline, Subject&& subject, const std::string& name = "subject",
               double scale = 1e3, const std::string& unit = "ms") {
  Alternate(state, RoundWork{}, baseline, subject, name, scale, unit);
}

// After an alternation whose subject is size_ratio times the baseline's size
// (transactions, bytes): `growth` and `cpu_growth`, the cost per unit of the
// subject over that of the baseline.
inline void SetGrowth(benchmark::State& state, double size_ratio = 10) {
  state.counters["growth"] = state.counters["ratio"] / size_ratio;
  state.counters["cpu_growth"] = state.counters["cpu_ratio"] / size_ratio;
}

}  // namespace bench
