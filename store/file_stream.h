// Byte input and output over an open PosixFile, from a start offset on, for the
// compressor and the backup. Neither owns the file. The first failure is kept
// (error()) so that the caller can show the file-error box for it; the file's
// own offset is not used, so several streams may take turns on one handle.
#ifndef PENNARO_STORE_FILE_STREAM_H_
#define PENNARO_STORE_FILE_STREAM_H_

#include <cstdint>

#include "platform/posix_file.h"
#include "store/byte_stream.h"

namespace store {

class CFileInput : public CByteInput {
 public:
  CFileInput(platform::PosixFile* file, uint64_t offset) : file_(file), offset_(offset) {}
  int32_t Read(uint8_t* buffer, int32_t count) override;
  int64_t Length() override;
  uint64_t offset() const { return offset_; }
  bool failed() const { return failed_; }
  const platform::FileError& error() const { return error_; }

 private:
  platform::PosixFile* file_;
  uint64_t offset_;
  bool failed_ = false;
  platform::FileError error_;
};

class CFileOutput : public CByteOutput {
 public:
  CFileOutput(platform::PosixFile* file, uint64_t offset) : file_(file), offset_(offset) {}
  bool Write(const uint8_t* data, int32_t count) override;
  uint64_t offset() const { return offset_; }
  void set_offset(uint64_t offset) { offset_ = offset; }
  bool failed() const { return failed_; }
  const platform::FileError& error() const { return error_; }

 private:
  platform::PosixFile* file_;
  uint64_t offset_;
  bool failed_ = false;
  platform::FileError error_;
};

// A pass-through input that counts the bytes it delivers, sums them modulo
// 256 and takes their CRC-32, so that an entry's length and checks describe
// exactly the bytes that were compressed.
class CSummingInput : public CByteInput {
 public:
  explicit CSummingInput(CByteInput* inner) : inner_(inner) {}
  int32_t Read(uint8_t* buffer, int32_t count) override;
  int64_t Length() override { return inner_->Length(); }
  int64_t count() const { return count_; }
  uint8_t sum() const { return sum_; }
  uint32_t crc() const { return crc_; }

 private:
  CByteInput* inner_;
  int64_t count_ = 0;
  uint8_t sum_ = 0;
  uint32_t crc_ = 0;
};

// A pass-through output that counts, sums and takes the CRC-32 of what it
// forwards.
class CSummingOutput : public CByteOutput {
 public:
  // Nothing past limit bytes reaches the inner output.
  CSummingOutput(CByteOutput* inner, int64_t limit = INT64_MAX) : inner_(inner), counter_(limit) {}
  bool Write(const uint8_t* data, int32_t count) override;
  int64_t count() const { return counter_.count(); }
  uint8_t sum() const { return counter_.sum(); }
  uint32_t crc() const { return counter_.crc(); }

 private:
  CByteOutput* inner_;
  CCountingOutput counter_;
};

}  // namespace store

#endif  // PENNARO_STORE_FILE_STREAM_H_
