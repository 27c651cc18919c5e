/*
 * Shifts letter bytes by the fixed distances between capital and small forms in Windows-1252; the
 * string versions and the comparison apply this byte by byte.
 */
#include "platform/text_case.h"

namespace platform {

char ToLower1252(char c) {
  // Plain char may be signed, and bytes from 0x80 up would then fail the range tests.
  const unsigned char u = static_cast<unsigned char>(c);
  // 0xD7 and 0xF7 are the multiplication and division signs, not a letter pair.
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 0x20);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 0x10);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

char ToUpper1252(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 0x20);
  if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 0x10);
  if (u == 0xFF) return static_cast<char>(0x9F);
  return c;
}

std::string ToLower1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToLower1252(c);
  return out;
}

std::string ToUpper1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpper1252(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Equal lengths also keep b[i] in range.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLower1252(a[i]) != ToLower1252(b[i])) return false;
  }
  return true;
}

}  // namespace platform
