// Feeds arbitrary text as an ini file. Setting a key must read back as the value
// written, leave every line ending in CR LF with no CR or LF elsewhere, and leave
// the other settings readable as before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ini_file.h"
#include "platform/printf_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first line of the input also serves as a format string.
  platform::FormatPrintf(text.substr(0, text.find('\n')), 1, "x", 2.5, -7LL);

  const char* sections[] = {"GLOBAL", "global", "A", "b"};
  const char* keys[] = {"user", "USER", "k", "x"};
  std::string before[4][4];
  bool had[4][4];
  for (int s = 0; s < 4; ++s) {
    for (int k = 0; k < 4; ++k) had[s][k] = platform::FindIniValue(text, sections[s], keys[k], &before[s][k]);
  }
  std::string out;
  Check(platform::SetIniValue(text, "GLOBAL", "user", " new\r\nvalue ", &out));
  std::string value;
  Check(platform::FindIniValue(out, "Global", "USER", &value) && value == "new  value");
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r') Check(i + 1 < out.size() && out[i + 1] == '\n');
    if (out[i] == '\n') Check(i > 0 && out[i - 1] == '\r');
  }
  Check(out.empty() || out.size() >= 2);
  for (int s = 0; s < 4; ++s) {
    for (int k = 0; k < 4; ++k) {
      if (s < 2 && k < 2) continue;  // the key just written
      std::string after;
      const bool has = platform::FindIniValue(out, sections[s], keys[k], &after);
      Check(has == had[s][k] && (!has || after == before[s][k]));
    }
  }
  return 0;
}
