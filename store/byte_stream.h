// Byte inputs and outputs that the compressor and the backup read and write: a
// file, or memory in tests, fuzzers and benchmarks. An input reports its errors
// by a negative count and an output by false; the object itself keeps the cause
// for the caller's message. Not thread-safe.
#ifndef PENNARO_STORE_BYTE_STREAM_H_
#define PENNARO_STORE_BYTE_STREAM_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

class CByteInput {
 public:
  virtual ~CByteInput() = default;
  // Reads up to count bytes at the current position; returns the number read
  // (0 at the end) or -1 on an error.
  virtual int32_t Read(uint8_t* buffer, int32_t count) = 0;
  // The whole length in bytes, for progress displays; -1 when unknown.
  virtual int64_t Length() = 0;
};

class CByteOutput {
 public:
  virtual ~CByteOutput() = default;
  // Writes all count bytes or returns false.
  virtual bool Write(const uint8_t* data, int32_t count) = 0;
};

// Reads a block of memory that outlives it.
class CMemoryInput : public CByteInput {
 public:
  explicit CMemoryInput(std::string_view bytes) : bytes_(bytes) {}
  explicit CMemoryInput(std::string&&) = delete;  // would dangle
  int32_t Read(uint8_t* buffer, int32_t count) override;
  int64_t Length() override { return static_cast<int64_t>(bytes_.size()); }
  size_t Position() const { return pos_; }
  // Moves the read position, clamped to the end.
  void Seek(size_t position) { pos_ = position < bytes_.size() ? position : bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Appends to a string; optionally refuses everything past a limit, so tests can
// make a full disk.
class CStringOutput : public CByteOutput {
 public:
  explicit CStringOutput(size_t limit = SIZE_MAX) : limit_(limit) {}
  bool Write(const uint8_t* data, int32_t count) override;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t limit_;
};

// Counts and drops what is written; for decoding without keeping the result.
// A write that would pass the limit is refused, so that a decoder stops
// there; it is counted all the same, so count() then exceeds the limit.
class CCountingOutput : public CByteOutput {
 public:
  explicit CCountingOutput(int64_t limit = INT64_MAX) : limit_(limit) {}
  bool Write(const uint8_t* data, int32_t count) override;
  int64_t count() const { return count_; }
  // Of the bytes taken: their sum modulo 256 and their CRC-32 (crc32.h).
  uint8_t sum() const { return sum_; }
  uint32_t crc() const { return crc_; }

 private:
  int64_t limit_;
  int64_t count_ = 0;
  uint8_t sum_ = 0;
  uint32_t crc_ = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_BYTE_STREAM_H_
