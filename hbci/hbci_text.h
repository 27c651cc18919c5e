// Small text helpers of the online client for Windows-1252 bytes from banks and
// users: case-blind comparison of ASCII names, number reading in the manner of
// the C conversion but bounded to 32 bits, locale-independent formatting, and
// substring access that clamps at the end of the text instead of throwing.
#ifndef PENNARO_HBCI_HBCI_TEXT_H_
#define PENNARO_HBCI_HBCI_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace hbci {

bool EqualsNoCase(std::string_view a, std::string_view b);

// ASCII letters only; other bytes stay as they are.
std::string ToLowerAscii(std::string_view text);

// Reads like atoi: leading white space, one sign, digits up to the first other
// byte; 0 when there are none. Values beyond 32 bits saturate at the nearest
// limit, so a huge return code still reads as an error code.
int32_t ParseInt(std::string_view text);

// "%d", and "%0*d" with the given minimum width (zero padded after the sign).
std::string FormatInt(int64_t n, int width = 0);

// text.substr(pos, n) clamped to the text.
inline std::string_view Sub(std::string_view text, size_t pos, size_t n = std::string_view::npos) {
  if (pos >= text.size()) return {};
  return text.substr(pos, n);
}

// Replaces every occurrence of from (non-empty) by to, left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace hbci

#endif  // PENNARO_HBCI_HBCI_TEXT_H_
