/*
 * Turns bytes into Base64 text and back by shifting 24-bit groups through an integer. Whole-text
 * decoding runs on the piecewise decoder, which carries an unfinished group from one Feed to the
 * next and needs Finish to release its last bytes. The two whole-text functions build a local
 * string and assign it at the end, so a failed allocation leaves *out unchanged.
 */
#include "platform/base64.h"

#include <array>
#include <cstdint>
#include <new>

namespace platform {

bool Base64Encode(std::string_view data, bool pad, size_t line_length, std::string* out) {
  try {
    std::string text;
    // Rounded up, as a partial group also takes up to four characters: 4 bytes make 2 groups.
    const size_t groups = (data.size() + 2) / 3;
    text.reserve(groups * 4 + (line_length > 0 ? groups * 4 / line_length * 2 : 0));
    size_t column = 0;
    auto put = [&](char c) {
      text += c;
      if (line_length > 0 && ++column == line_length) {
        text += "\r\n";
        column = 0;
      }
    };
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
      const uint32_t v = (uint32_t(uint8_t(data[i])) << 16) | (uint32_t(uint8_t(data[i + 1])) << 8) |
                         uint8_t(data[i + 2]);
      put(kBase64Alphabet[(v >> 18) & 63]);
      put(kBase64Alphabet[(v >> 12) & 63]);
      put(kBase64Alphabet[(v >> 6) & 63]);
      put(kBase64Alphabet[v & 63]);
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
      // The missing bytes count as zero bits: "f" (0x66) gives the values 25 and 32, "Zg".
      uint32_t v = uint32_t(uint8_t(data[i])) << 16;
      if (rest == 2) v |= uint32_t(uint8_t(data[i + 1])) << 8;
      put(kBase64Alphabet[(v >> 18) & 63]);
      put(kBase64Alphabet[(v >> 12) & 63]);
      if (rest == 2) put(kBase64Alphabet[(v >> 6) & 63]);
      // Padding goes through put as well, so it counts towards the line length and can be wrapped.
      if (pad) {
        if (rest == 1) put('=');
        put('=');
      }
    }
    *out = std::move(text);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void Base64Decoder::Feed(std::string_view piece, std::string* out) {
  static const std::array<int8_t, 256> kValue = [] {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int k = 0; k < 64; ++k) table[uint8_t(kBase64Alphabet[k])] = int8_t(k);
    return table;
  }();
  // Unsigned, so that bytes above 0x7F index the table instead of becoming negative.
  for (unsigned char c : piece) {
    const int v = kValue[c];
    if (v < 0) continue;
    acc_ = (acc_ << 6) | uint32_t(v);
    if (++held_ == 4) {
      const char group[3] = {char((acc_ >> 16) & 0xFF), char((acc_ >> 8) & 0xFF), char(acc_ & 0xFF)};
      out->append(group, 3);
      acc_ = 0;
      held_ = 0;
    }
  }
}

void Base64Decoder::Finish(std::string* out) {
  // Two characters hold 12 bits, of which the low 4 are filler: "Zg" is 0x660, and >> 4 gives
  // 0x66. Three hold 18 bits with 2 of filler. A single one has only 6 bits, too few for a byte.
  if (held_ == 2) {
    out->push_back(char((acc_ >> 4) & 0xFF));
  } else if (held_ == 3) {
    out->push_back(char((acc_ >> 10) & 0xFF));
    out->push_back(char((acc_ >> 2) & 0xFF));
  }
  acc_ = 0;
  held_ = 0;
}

bool Base64Decode(std::string_view text, std::string* out) {
  try {
    std::string bytes;
    // The division rounds down; the extra 3 covers a partial last group.
    bytes.reserve(text.size() / 4 * 3 + 3);
    Base64Decoder decoder;
    decoder.Feed(text, &bytes);
    decoder.Finish(&bytes);
    *out = std::move(bytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
