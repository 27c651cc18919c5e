/*
 * Keeps the contents in one vector, with a position that Read and Write share and advance. Write
 * grows the vector through SetLength before it copies.
 */
#include "store/mem_file.h"

#include <cstring>
#include <algorithm>
#include <new>
#include <stdexcept>

namespace store {

bool MemFile::SetLength(size_t length) {
  try {
    bytes_.resize(length);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  if (position_ > length) position_ = length;
  return true;
}

size_t MemFile::Read(void* data, size_t n) {
  // Seek may go past the end; returning here keeps the subtraction below from wrapping.
  if (position_ >= bytes_.size()) return 0;
  const size_t take = std::min(n, bytes_.size() - position_);
  std::memcpy(data, bytes_.data() + position_, take);
  position_ += take;
  return take;
}

bool MemFile::Write(const void* data, size_t n) {
  if (n == 0) return true;
  if (position_ + n > bytes_.size() && !SetLength(position_ + n)) return false;
  std::memcpy(bytes_.data() + position_, data, n);
  position_ += n;
  return true;
}

}  // namespace store
