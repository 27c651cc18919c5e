// CellTexts holds the characters of a list's cell texts in large blocks, one
// text after the other, so that filling a list of many rows costs one copy per
// text instead of an allocation per cell, and the texts of neighbouring cells
// lie side by side. A stored text never moves: its view stays valid until
// Clear (or the object's end). A text that is replaced stays in its block as
// garbage; the owner counts it with Release and builds a fresh store when
// WantsCompaction says that most of the bytes are garbage.
// Blocks of 2 MB and more come from platform::AllocateLarge.
// Not thread-safe: it belongs to its list's thread.
#ifndef PENNARO_LISTS_CELL_TEXTS_H_
#define PENNARO_LISTS_CELL_TEXTS_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace lists {

class CellTexts {
 public:
  CellTexts() = default;
  // A moved-from store is empty; the texts keep their places in the new one.
  CellTexts(CellTexts&& other) noexcept;
  CellTexts& operator=(CellTexts&& other) noexcept;

  // A copy of `text` in the store; an empty text takes no room.
  // Throws std::bad_alloc as a std::string would when no memory is left.
  std::string_view Store(std::string_view text);
  // Counts `bytes` of stored text as no longer used.
  void Release(size_t bytes) { garbage_ += bytes; }
  bool WantsCompaction() const { return garbage_ > kSmallest && garbage_ > stored_ - garbage_; }
  // Frees every block but the first, which the next texts reuse.
  void Clear();

 private:
  // Blocks start small, so a short list stays small, and double up to the
  // largest size; a longer text gets a block of its own.
  static constexpr size_t kSmallest = size_t(1) << 16;
  static constexpr size_t kLargest = size_t(2) << 20;

  class Block {
   public:
    explicit Block(size_t size);
    Block(Block&& other) noexcept : data_(other.data_), size_(other.size_) { other.data_ = nullptr; }
    Block& operator=(Block&& other) noexcept;
    ~Block();
    char* data() const { return data_; }
    size_t size() const { return size_; }

   private:
    char* data_;
    size_t size_;
  };

  std::vector<Block> blocks_;
  size_t next_size_ = kSmallest;
  char* free_ = nullptr;   // the unused end of the newest block
  size_t left_ = 0;
  size_t stored_ = 0;      // bytes handed out since the last Clear
  size_t garbage_ = 0;     // of them, no longer used
};

}  // namespace lists

#endif  // PENNARO_LISTS_CELL_TEXTS_H_
