// Parsing costs of the online client against a plain pass that only splits the
// same bytes into lines, both timed in alternating rounds of one run
// (bench/alternate.h): MT940 statements of 10,000 and 100,000 statement lines,
// and a bank answer of 10 MB. BM_Mt940PerByteGrowth/<shape> parses MT940 data
// of 32 MB against the same shape at 1 MB into the job's result list and
// reports the cost per byte of the large over the small (`growth`,
// `cpu_growth`; goal at most 1.3): shape 0 statement lines as banks send them,
// 1 one tag 86 of short subfields filling the data, 2 one tag 86 of
// unstructured text filling it, 3 one tag 25 filling it before 1,000 lines.
// BM_Mt940PerLineGrowth/<sink> parses the statement of 100,000 lines of
// BM_Mt940OverSplitRatio against that of 10,000 into entries (sink 0) or into
// the job's result list (1) and reports the cost per line of the large over
// the small (goal at most 1.1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/alternate.h"
#include "hbci/hbci_antwort.h"
#include "hbci/hbci_umsatz.h"
#include "hbci/mt940.h"
#include "hbci/protocol_log.h"

namespace {

std::string MakeStatement(int lines) {
  std::string text = ":20:STARTUMS\r\n:25:12030000/0001234567\r\n:28C:1/1\r\n:60F:C260101EUR1000,00\r\n";
  for (int i = 0; i < lines; ++i) {
    text += ":61:2601020102DR12,50NTRFNONREF\r\n";
    text += ":86:166?00GUTSCHRIFT?20EREF+" + std::to_string(i) + "?21SVWZ+Rechnung Nr. 4711\r\n";
    text += "?22Kundennummer 0815?30BYLADEM1001?31DE12120300000001234567\r\n?32Max Mustermann\r\n";
  }
  text += ":62F:C260101EUR1000,00\r\n-\r\n";
  return text;
}

// The baseline: one pass that cuts the bytes into line strings.
size_t SplitLines(const std::string& bytes, char end1, char end2) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == end1 && (end2 == 0 || bytes[i + 1] == end2)) {
      lines.emplace_back(bytes, start, i - start);
      start = i + (end2 ? 2 : 1);
    }
  }
  return lines.size();
}

void BM_Mt940OverSplitRatio(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string text = MakeStatement(lines);
  bench::Alternate(
      state, [&] { benchmark::DoNotOptimize(SplitLines(text, '\r', '\n')); },
      [&] {
        CMemStream stream(text);
        std::vector<CMt940Umsatz> entries;
        benchmark::DoNotOptimize(CMt940Parser().Parse(stream, entries));
      },
      "mt940");
}

std::string MakeAnswer(size_t bytes) {
  std::string inner = "HIRMG:2:2+0010::Nachricht entgegengenommen.'HIRMS:3:2:3+0020::Auftrag ausgef\xFChrt.'";
  for (int n = 4; inner.size() < bytes; ++n) {
    inner += "HIUPD:" + std::to_string(n) + ":6:4+1234567890::280:12030000+DE12120300000001234567+KUNDE1+1+EUR+"
             "MAX MUSTERMANN++Girokonto++HKSAK:1+HKISA:1+HKSSP:1+HKCAZ:1+HKKAZ:1+HKSAL:1'";
  }
  return "HNHBK:1:3+000000000000+300+D+1'HNVSK:998:3+PIN:1+998+1+2::0+1:20260101:120000+2:2:13:@8@" +
         std::string(8, '\0') + ":5:1+280:12030000:u:V:0:0+0'HNVSD:999:1+@" + std::to_string(inner.size()) + "@" +
         inner + "'HNHBS:5:1+1'";
}

void BM_Answer10MBOverSplitRatio(benchmark::State& state) {
  const std::string answer = MakeAnswer(10 * 1000 * 1000);
  hbci::SetProtocolPath("/tmp/hbci-bench-protokoll.txt");
  bench::Alternate(
      state, [&] { benchmark::DoNotOptimize(SplitLines(answer, '\'', 0)); },
      [&] {
        CMemStream stream(answer);
        CHbciVariablen vars;
        vars.Get("itan").SetInt(999);
        vars.Get("kundensystemid").SetText("SYS");
        benchmark::DoNotOptimize(CHbciAntwort().ParseDialogInit(stream, vars));
        hbci::DeleteProtocolFile();
      },
      "answer");
  hbci::SetProtocolPath("");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(answer.size()));
}

// MT940 data of about the given size in one of the shapes of
// BM_Mt940PerByteGrowth.
std::string MakeShape(int shape, size_t bytes) {
  const std::string head = ":20:STARTUMS\r\n:25:12030000/0001234567\r\n:28C:1/1\r\n:60F:C260101EUR1000,00\r\n";
  const std::string line =
      ":61:2601020102DR12,50NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20EREF+4711?21SVWZ+Rechnung Nr. 4711\r\n"
      "?22Kundennummer 0815?30BYLADEM1001?31DE12120300000001234567\r\n?32Max Mustermann\r\n";
  const std::string tail = ":62F:C260101EUR1000,00\r\n-\r\n";
  std::string text;
  text.reserve(bytes + 4096);
  switch (shape) {
    case 0:
      // Numbered, so that no statement is the repeat of one before.
      for (int s = 1; text.size() < bytes; ++s) {
        text += ":20:STARTUMS\r\n:25:12030000/0001234567\r\n:28C:" + std::to_string(s) +
                "/1\r\n:60F:C260101EUR1000,00\r\n";
        for (int i = 0; i < 1000 && text.size() < bytes; ++i) text += line;
        text += tail;
      }
      break;
    case 1:
      text = head + ":61:2601020102DR12,50NTRFNONREF\r\n:86:166";
      for (int i = 0; text.size() < bytes; ++i) text += "?2" + std::to_string(i % 10) + "Rechnung Nr. 4711 vom 2.1.\r\n";
      text += tail;
      break;
    case 2:
      text = head + ":61:2601020102DR12,50NTRFNONREF\r\n:86:166";
      while (text.size() < bytes) text += "Rechnung Nr. 4711 vom 2.1. Kundennummer 0815 Max Mustermann\r\n";
      text += tail;
      break;
    default:
      text = ":20:STARTUMS\r\n:25:12030000/";
      while (text.size() < bytes) text += "0001234567000123456700012345670001234567000123456700012345\r\n";
      text += ":28C:1/1\r\n:60F:C260101EUR1000,00\r\n";
      for (int i = 0; i < 1000; ++i) text += line;
      text += tail;
      break;
  }
  return text;
}

// The parse into the job's result list, without the job's reserve of the list.
int32_t ParseIntoList(CMemStream& stream) {
  CHbciUmsatzListe list;
  CMt940Parser().Parse(stream, [&list](CMt940Umsatz&& entry) { list.Add(entry); });
  return list.GetCount();
}

void BM_Mt940PerByteGrowth(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const size_t small_kb = static_cast<size_t>(state.range(1));
  const size_t large_kb = static_cast<size_t>(state.range(2));
  const std::string small = MakeShape(shape, small_kb << 10);
  const std::string large = MakeShape(shape, large_kb << 10);
  // The data lie in their stream before each parse, as the job holds them: the
  // copy into a fresh block is no part of the figure.
  CMemStream small_stream, large_stream;
  bench::Alternate(
      state,
      bench::RoundWork{[&] { small_stream = CMemStream(small); }, [&] { large_stream = CMemStream(large); }, {}},
      [&] { benchmark::DoNotOptimize(ParseIntoList(small_stream)); },
      [&] { benchmark::DoNotOptimize(ParseIntoList(large_stream)); }, "parse");
  bench::SetGrowth(state, double(large.size()) / double(small.size()));
}

void BM_Mt940PerLineGrowth(benchmark::State& state) {
  const bool into_list = state.range(0) == 1;
  const std::string small = MakeStatement(10000);
  const std::string large = MakeStatement(100000);
  auto parse = [into_list](CMemStream& stream) {
    if (into_list) return ParseIntoList(stream);
    std::vector<CMt940Umsatz> entries;
    return CMt940Parser().Parse(stream, entries);
  };
  CMemStream small_stream, large_stream;
  bench::Alternate(
      state,
      bench::RoundWork{[&] { small_stream = CMemStream(small); }, [&] { large_stream = CMemStream(large); }, {}},
      [&] { benchmark::DoNotOptimize(parse(small_stream)); }, [&] { benchmark::DoNotOptimize(parse(large_stream)); },
      "parse");
  bench::SetGrowth(state, 10);
}

}  // namespace

BENCHMARK(BM_Mt940OverSplitRatio)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Answer10MBOverSplitRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mt940PerByteGrowth)
    ->Args({0, 1024, 32768})
    ->Args({1, 1024, 32768})
    ->Args({2, 1024, 32768})
    ->Args({3, 1024, 32768})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK(BM_Mt940PerLineGrowth)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
