/*
 * Implements the ASCII85 encoder and the growing byte buffer that holds encoded streams and
 * output. The Write methods clear the buffer and then go through Append, as CopyTo does on its
 * target, so growth is handled in one place.
 */
#include "pdf/pdf_stream.h"

#include <algorithm>
#include <cstdint>

namespace pdf {

std::string Ascii85(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() / 4 * 5 + 7);
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const size_t n = std::min<size_t>(4, bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      group = (group << 8) | (k < n ? uint8_t(bytes[i + k]) : 0u);
    }
    // Only a full group may shorten to "z"; a single zero byte becomes "!!".
    if (n == 4 && group == 0) {
      out += 'z';
      continue;
    }
    char digits[5];
    for (int k = 4; k >= 0; --k) {
      digits[k] = char(group % 85 + 33);
      group /= 85;
    }
    out.append(digits, n + 1);
  }
  out += "~>";
  return out;
}

void CPdfStream::WriteAscii85(std::string_view bytes) {
  data_.clear();
  Append(Ascii85(bytes));
}

void CPdfStream::WriteRaw(std::string_view bytes) {
  data_.clear();
  Append(bytes);
}

void CPdfStream::Append(std::string_view bytes) {
  const size_t needed = data_.size() + bytes.size();
  // Rounds up to the next multiple of 1024: 1025 bytes reserve 2048.
  if (needed > data_.capacity()) data_.reserve((needed + 1023) / 1024 * 1024);
  data_.append(bytes);
}

void CPdfStream::CopyTo(CPdfStream* target) const {
  constexpr size_t kPiece = 30000;
  std::string_view rest = data_;
  while (!rest.empty()) {
    const size_t n = std::min(kPiece, rest.size());
    target->Append(rest.substr(0, n));
    rest.remove_prefix(n);
  }
}

}  // namespace pdf
