// CMemStream is the memory file of the online client: a growing byte buffer with
// a read/write position. Messages are built into it, the transport posts it and
// fills another with the answer, and the readers take bytes out of it. Every read
// is bounds-checked against the buffer's length; nothing throws. A message
// carries the PIN, so the bytes are cleared (in a way the compiler keeps) when
// the stream is emptied or destroyed. Not thread-safe: one stream belongs to
// one job on one thread.
#ifndef PENNARO_HBCI_MEM_STREAM_H_
#define PENNARO_HBCI_MEM_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

class CMemStream {
 public:
  CMemStream() = default;
  explicit CMemStream(std::string bytes) : data_(std::move(bytes)) {}
  ~CMemStream() { Clear(); }
  CMemStream(const CMemStream&) = default;
  CMemStream& operator=(const CMemStream& other) {
    if (this != &other) {
      Clear();
      data_ = other.data_;
      pos_ = other.pos_;
    }
    return *this;
  }
  CMemStream(CMemStream&& other) noexcept : data_(std::move(other.data_)), pos_(other.pos_) { other.Clear(); }
  CMemStream& operator=(CMemStream&& other) noexcept {
    if (this != &other) {
      Clear();
      data_ = std::move(other.data_);
      pos_ = other.pos_;
      other.Clear();
    }
    return *this;
  }

  // Writes at the position, overwriting and extending the buffer as needed.
  void Write(std::string_view bytes);

  // Reads up to n bytes from the position; returns how many were read.
  size_t Read(size_t n, std::string* out);

  // One byte from the position; false at the end.
  bool ReadByte(char* c) {
    if (pos_ >= data_.size()) return false;
    *c = data_[pos_++];
    return true;
  }
  // The byte at the position without moving; false at the end.
  bool PeekByte(char* c) const {
    if (pos_ >= data_.size()) return false;
    *c = data_[pos_];
    return true;
  }

  // The next n bytes (fewer at the end) without copying; the position moves past them.
  std::string_view Take(size_t n) {
    const size_t take = n < data_.size() - pos_ ? n : data_.size() - pos_;
    const std::string_view view(data_.data() + pos_, take);
    pos_ += take;
    return view;
  }

  void SeekToBegin() { pos_ = 0; }
  void SeekToEnd() { pos_ = data_.size(); }
  // Positions past the end are clamped to the end.
  void Seek(size_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }
  size_t GetPosition() const { return pos_; }
  size_t GetLength() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  // Clears the bytes, empties the stream and rewinds it.
  void Clear();

  // The whole content, whatever the position.
  const std::string& Bytes() const { return data_; }

 private:
  std::string data_;
  size_t pos_ = 0;
};

#endif  // PENNARO_HBCI_MEM_STREAM_H_
