// A text field of fixed width inside a stored record: N bytes, the text
// zero-terminated within them, so it holds at most N - 1 characters. Setters
// cut longer texts; the unused bytes are always zero, so a stored slot never
// carries stale bytes behind a shorter text. Reading stops at the first zero
// byte or at N bytes, whatever the stored bytes hold. A plain value.
#ifndef PENNARO_BANKING_FIXED_TEXT_H_
#define PENNARO_BANKING_FIXED_TEXT_H_

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace banking {

template <size_t N>
class FixedText {
 public:
  static constexpr size_t kWidth = N;

  FixedText() { Clear(); }
  void Clear() { bytes_.fill('\0'); }
  void Set(std::string_view text) {
    Clear();
    if (text.empty()) return;  // an empty view may carry no pointer at all
    std::memcpy(bytes_.data(), text.data(), text.size() < N - 1 ? text.size() : N - 1);
  }
  std::string Get() const { return std::string(View()); }
  std::string_view View() const {
    const void* zero = std::memchr(bytes_.data(), '\0', N);
    return std::string_view(bytes_.data(), zero ? static_cast<const char*>(zero) - bytes_.data() : N);
  }
  bool Empty() const { return bytes_[0] == '\0'; }
  char* Data() { return bytes_.data(); }
  const char* Data() const { return bytes_.data(); }

 private:
  std::array<char, N> bytes_;
};

}  // namespace banking

#endif  // PENNARO_BANKING_FIXED_TEXT_H_
