// MemFile is a growable file in memory with a position, as the framework's
// memory file is: reads stop at the end, writes past the end grow it (the gap
// zero-filled). A failed growth reports false and leaves the contents as they
// were. One thread at a time.
#ifndef PENNARO_STORE_MEM_FILE_H_
#define PENNARO_STORE_MEM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace store {

class MemFile {
 public:
  MemFile() = default;
  virtual ~MemFile() = default;

  size_t GetLength() const { return bytes_.size(); }
  // False when growing fails; the position is clamped to the new length.
  bool SetLength(size_t length);
  void Seek(size_t position) { position_ = position; }
  size_t GetPosition() const { return position_; }
  // Bytes read from the position on (fewer at the end); the position moves on.
  size_t Read(void* data, size_t n);
  // False (nothing written) when the file cannot grow.
  bool Write(const void* data, size_t n);
  const unsigned char* Data() const { return bytes_.data(); }

 private:
  std::vector<unsigned char> bytes_;
  size_t position_ = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_MEM_FILE_H_
