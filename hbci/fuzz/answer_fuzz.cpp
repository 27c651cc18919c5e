// Feeds arbitrary bytes to the answer parser, as a whole answer and as the inner
// message of an envelope, through every job's parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hbci/hbci_antwort.h"
#include "hbci/protocol_log.h"

namespace {

// Bank answers run to tens of kilobytes; longer inputs would only slow every
// run down (each is parsed eight times) and leave the parser less explored.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

void ParseAll(const std::string& bytes) {
  for (int job = 0; job < 4; ++job) {
    CHbciVariablen vars;
    vars.Get("itan").SetInt(job == 1 ? 921 : 999);
    vars.Get("kundensystemid").SetText("0");
    vars.Get("hksal").SetInt(3);
    vars.Get("hkkaz").SetInt(3);
    vars.Get("pin").SetText("12345");
    CMemStream answer(bytes);
    CHbciAntwort parser;
    switch (job) {
      case 0: parser.ParseDialogInit(answer, vars); break;
      case 1: parser.ParseBalance(answer, vars); break;
      case 2: parser.ParseStatements(answer, vars); break;
      default: parser.ParseDialogEnd(answer, vars); break;
    }
    if (vars.Find("hirmscount").GetInt() > 99 + 18) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hbci::SetProtocolPath("hbci-answer-fuzz-protokoll.txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxAnswerBytes) return -1;  // not kept in the corpus
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ParseAll(bytes);
  ParseAll("HNHBK:1:3+000000000000+300+D+1'HNVSK:998:3+PIN:1+998+1+2::0+1:20190102:030405+2:2:13:@8@" +
           std::string(8, '\0') + ":5:1+280:12345678:u:V:0:0+0'HNVSD:999:1+@" + std::to_string(size) + "@" + bytes +
           "'HNHBS:5:1+1'");
  hbci::DeleteProtocolFile();
  return 0;
}
