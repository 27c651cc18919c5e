/*
 * Reads and writes a file at an offset each stream keeps for itself, and passes bytes through
 * while counting and summing them. A failed file access is sticky: later calls fail at once and
 * leave the first error in place.
 */
#include "store/file_stream.h"

#include "store/crc32.h"

namespace store {

int32_t CFileInput::Read(uint8_t* buffer, int32_t count) {
  if (failed_) return -1;
  if (count <= 0) return 0;
  size_t got = 0;
  if (!file_->ReadAt(offset_, buffer, static_cast<size_t>(count), &got, &error_)) {
    failed_ = true;
    return -1;
  }
  // Advances by the bytes delivered, which may be fewer than requested.
  offset_ += got;
  return static_cast<int32_t>(got);
}

int64_t CFileInput::Length() {
  uint64_t size = 0;
  platform::FileError ignored;
  if (!file_->Size(&size, &ignored)) return -1;
  return static_cast<int64_t>(size);
}

bool CFileOutput::Write(const uint8_t* data, int32_t count) {
  // A negative count is refused without marking the stream as failed.
  if (failed_ || count < 0) return false;
  if (!file_->WriteAt(offset_, data, static_cast<size_t>(count), &error_)) {
    failed_ = true;
    return false;
  }
  offset_ += static_cast<uint64_t>(count);
  return true;
}

int32_t CSummingInput::Read(uint8_t* buffer, int32_t count) {
  const int32_t got = inner_->Read(buffer, count);
  if (got > 0) {
    uint32_t sum = sum_;
    // Adding in 32 bits and cutting to 8 afterwards gives the same sum modulo 256: 250 plus 10
    // leaves 4.
    for (int32_t i = 0; i < got; ++i) sum += buffer[i];
    sum_ = static_cast<uint8_t>(sum);
    crc_ = Crc32Update(crc_, buffer, static_cast<size_t>(got));
    count_ += got;
  }
  return got;
}

bool CSummingOutput::Write(const uint8_t* data, int32_t count) {
  // The counter goes first, so a block it refuses never reaches the inner output. A null inner
  // output just counts.
  return counter_.Write(data, count) && (inner_ == nullptr || inner_->Write(data, count));
}

}  // namespace store
