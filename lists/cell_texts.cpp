/*
 * Copies texts into a chain of growing blocks and hands back views into them. Store fills the
 * newest block and opens another when a text does not fit. Moving a Block passes on its pointer,
 * not its bytes, so views outlive growth of the block vector and a move of the whole store. Clear
 * rewinds to the first block's start, so views from before it must be dropped first.
 */
#include "lists/cell_texts.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/large_memory.h"

namespace lists {

CellTexts::Block::Block(size_t size) : data_(static_cast<char*>(platform::AllocateLarge(size))), size_(size) {
  if (!data_) throw std::bad_alloc();
}

// The old buffer goes to other, whose destructor frees it.
CellTexts::Block& CellTexts::Block::operator=(Block&& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  return *this;
}

CellTexts::Block::~Block() { platform::FreeLarge(data_, size_); }

CellTexts::CellTexts(CellTexts&& other) noexcept { *this = std::move(other); }

CellTexts& CellTexts::operator=(CellTexts&& other) noexcept {
  if (this == &other) return *this;
  blocks_ = std::move(other.blocks_);
  next_size_ = std::exchange(other.next_size_, kSmallest);
  free_ = std::exchange(other.free_, nullptr);
  left_ = std::exchange(other.left_, 0);
  stored_ = std::exchange(other.stored_, 0);
  garbage_ = std::exchange(other.garbage_, 0);
  other.blocks_.clear();
  return *this;
}

std::string_view CellTexts::Store(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > left_) {
    // The newest block's unused end is given up: at most one text per block.
    const size_t size = std::max(next_size_, text.size());
    // The block's bytes stay untouched, so its unused pages cost nothing.
    blocks_.emplace_back(size);
    // From 65536 the sizes go 131072, 262144 and so on up to 2097152; a longer text moves this
    // sequence on by one step too.
    next_size_ = std::min(next_size_ * 2, kLargest);
    free_ = blocks_.back().data();
    left_ = size;
  }
  std::memcpy(free_, text.data(), text.size());
  const std::string_view stored(free_, text.size());
  free_ += text.size();
  left_ -= text.size();
  stored_ += text.size();
  return stored;
}

void CellTexts::Clear() {
  if (blocks_.size() > 1) blocks_.erase(blocks_.begin() + 1, blocks_.end());
  free_ = blocks_.empty() ? nullptr : blocks_[0].data();
  left_ = blocks_.empty() ? 0 : blocks_[0].size();
  // left_ is the kept block's size here, so it must be set first: 65536 makes the next block
  // 131072.
  next_size_ = blocks_.empty() ? kSmallest : std::min(std::max(left_, kSmallest) * 2, kLargest);
  stored_ = 0;
  garbage_ = 0;
}

}  // namespace lists
