/*
 * Works byte by byte on Windows-1252 text: upper case, the check or filter for online-banking
 * fields, and the number at the end of a text. Bytes are cast to unsigned char before they are
 * compared with the code page's ranges, since a signed char would make those above 127 negative.
 */
#include "store/text_helpers.h"

#include "store/number_text.h"

namespace store {
namespace {

// Windows-1252 upper case of one byte (sharp s is handled by the caller).
unsigned char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ without ÷
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

}  // namespace

std::string MakeUpperText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0xDF) {
      out += "SS";
    } else {
      out += static_cast<char>(UpperByte(c));
    }
  }
  return out;
}

bool IsHbciTextChar(unsigned char c) {
  if (c >= 32 && c <= 123) return c != '+' && c != ':' && c != '?' && c != '\'' && c != '@';
  switch (c) {
    case '}':
    case 0xA7:  // §
    case 0xDF:  // ß
    case 0xC4: case 0xE4:  // Ä ä
    case 0xD6: case 0xF6:  // Ö ö
    case 0xDC: case 0xFC:  // Ü ü
      return true;
    default:
      return false;
  }
}

bool CheckHbciText(std::string& text, bool strip) {
  if (!strip) {
    for (char c : text) {
      if (!IsHbciTextChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
  }
  std::erase_if(text, [](char c) { return !IsHbciTextChar(static_cast<unsigned char>(c)); });
  return true;
}

int ParseTrailingNumber(std::string_view text) {
  const size_t last = text.find_last_of("0123456789");
  if (last == std::string_view::npos) return ParseInt(text);
  size_t first = last;
  // The last digit is already counted, so at most nine more characters are taken: of 12345678901
  // the window is 2345678901, which exceeds 32 bits and reads as 0.
  for (int taken = 1; taken < 10 && first > 0; ++taken) {
    const char c = text[first - 1];
    if (!IsDigit(c) && c != ' ') break;
    --first;
  }
  // The text after the last digit stays in, as ParseInt reads only the leading number.
  return ParseInt(text.substr(first));
}

}  // namespace store
