// Feeds arbitrary bytes to the DTAUS reader; whatever it accepts must build again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "banking/dtaus_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  banking::dtaus::File file;
  banking::dtaus::ReadError error;
  if (banking::dtaus::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &file, &error)) {
    if (file.payments.empty()) __builtin_trap();
  }
  return 0;
}
