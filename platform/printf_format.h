// printf-style formatting that is type-safe and independent of the process
// locale, for the string table's formats ("%d Buchungen", "%06ld", "%.2lf") and
// for every number that goes into a file or a bank message.
//
// FormatPrintf(format, args...) formats like the Windows C library with 32-bit
// int and long: flags "-+ 0#", width and precision (digits or "*"), length
// modifiers hh h l ll j z t L I I32 I64, and the conversions d i u o x X c s f F
// e E g G and %%. Arguments are taken as given, whatever the placeholder says:
// an integer for %s prints its decimal, a text for %d prints the text, a missing
// argument prints nothing, a null text prints "(null)". Integers shown by d i u
// o x X without ll, j, z, t or I64 are cut to 32 bits (hh and h to 8 and 16),
// as a 32-bit program would print them. Doubles always use "." as the decimal
// point. An unknown conversion is copied as it stands. Thread-safe; nothing
// throws except std::bad_alloc.
#ifndef PENNARO_PLATFORM_PRINTF_FORMAT_H_
#define PENNARO_PLATFORM_PRINTF_FORMAT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// One argument of FormatPrintf; made implicitly from integers, enums, doubles,
// chars and texts. A text argument refers to the caller's text: use it at once.
class FormatArg {
 public:
  enum class Kind { kSigned, kUnsigned, kChar, kDouble, kText };

  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  FormatArg(T value) {  // NOLINT: implicit by design
    if constexpr (std::is_enum_v<T>) {
      *this = FormatArg(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, char>) {
      kind_ = Kind::kChar;
      signed_ = static_cast<unsigned char>(value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_signed_v<T>) {
      kind_ = Kind::kSigned;
      signed_ = static_cast<int64_t>(value);
    } else {
      kind_ = Kind::kUnsigned;
      unsigned_ = static_cast<uint64_t>(value);
    }
  }
  FormatArg(double value) : kind_(Kind::kDouble), double_(value) {}  // NOLINT
  FormatArg(const char* text) : kind_(Kind::kText), text_(text ? text : "(null)") {}  // NOLINT
  FormatArg(std::string_view text) : kind_(Kind::kText), text_(text) {}  // NOLINT
  FormatArg(const std::string& text) : kind_(Kind::kText), text_(text) {}  // NOLINT

  Kind kind() const { return kind_; }
  int64_t AsSigned() const;
  uint64_t AsUnsigned() const;
  double AsDouble() const;
  std::string_view text() const { return text_; }

 private:
  Kind kind_ = Kind::kSigned;
  int64_t signed_ = 0;
  uint64_t unsigned_ = 0;
  double double_ = 0;
  std::string_view text_;
};

std::string FormatPrintfArgs(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string FormatPrintf(std::string_view format, const Args&... args) {
  return FormatPrintfArgs(format, {FormatArg(args)...});
}

// The arguments a format takes, one letter each in order: 'i' an integer
// (d i u o x X, and a "*" width or precision), 'c' a character, 'f' a double
// (f F e E g G), 's' a text. "%%" and unknown conversions take none. Two
// formats with the same letters take the same arguments.
std::string PrintfConversions(std::string_view format);

}  // namespace platform

#endif  // PENNARO_PLATFORM_PRINTF_FORMAT_H_
