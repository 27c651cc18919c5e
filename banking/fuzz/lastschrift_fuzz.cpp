// Feeds arbitrary bytes to the direct-debit document's readers: the DTAUS
// reader that also takes DM files, the prefix recognition of every payment it
// accepts, and the line-file reader. Whatever they accept must write again or
// fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "banking/dtaus_format.h"
#include "banking/lastschrift_dtaus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  banking::dtaus::File file;
  banking::dtaus::ReadError error;
  if (banking::dtaus::Parse(bytes, &file, &error, true)) {
    banking::CLastschrift item;
    for (const banking::dtaus::Payment& payment : file.payments) {
      item.ParseCRecord(payment);
      if (item.GetText().size() > 48) __builtin_trap();
    }
  }
  banking::CLastschriftDatei lines;
  lines.ParseLines(bytes);
  std::string out;
  if (lines.BuildLines(&out) && out.size() % 164 != 0) __builtin_trap();
  return 0;
}
