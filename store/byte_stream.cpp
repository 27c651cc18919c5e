/*
 * Copies bytes from or to memory, or just counts and checksums them, bounding each call by the
 * room left.
 */
#include "store/byte_stream.h"

#include <cstring>

#include "store/crc32.h"

namespace store {

int32_t CMemoryInput::Read(uint8_t* buffer, int32_t count) {
  if (count <= 0) return 0;
  size_t n = bytes_.size() - pos_;
  if (n > static_cast<size_t>(count)) n = static_cast<size_t>(count);
  std::memcpy(buffer, bytes_.data() + pos_, n);
  pos_ += n;
  return static_cast<int32_t>(n);
}

bool CStringOutput::Write(const uint8_t* data, int32_t count) {
  if (count < 0) return false;
  // bytes_ stays within limit_, so this subtraction cannot wrap.
  if (static_cast<size_t>(count) > limit_ - bytes_.size()) return false;
  bytes_.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
  return true;
}

bool CCountingOutput::Write(const uint8_t* data, int32_t count) {
  if (count < 0) return false;
  if (count > limit_ - count_) {
    // With limit 10 and 8 counted, a write of 5 leaves 13; the room is then negative, and even a
    // write of 0 is refused.
    count_ += count;
    return false;
  }
  uint32_t sum = sum_;
  for (int32_t i = 0; i < count; ++i) sum += data[i];
  sum_ = static_cast<uint8_t>(sum);
  crc_ = Crc32Update(crc_, data, static_cast<size_t>(count));
  count_ += count;
  return true;
}

}  // namespace store
