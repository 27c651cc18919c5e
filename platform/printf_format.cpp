/*
 * Formats printf-style text from typed arguments instead of C varargs. FormatPrintfArgs copies
 * plain text, parses each conversion into a Spec, takes the next argument and passes both to
 * Integer, Floating or Text, which build the characters and leave the width to Pad. The argument's
 * own kind counts as well as the conversion letter, so a mismatch still gives readable output.
 * PrintfConversions walks the same syntax without arguments and tells which kinds a format
 * expects.
 */
#include "platform/printf_format.h"

#include <charconv>
#include <system_error>

namespace platform {

// Doubles and texts give 0 here; the formatter sends them elsewhere before it asks for an integer,
// except for a '*' width or precision, where they count as 0.
int64_t FormatArg::AsSigned() const {
  switch (kind_) {
    case Kind::kSigned:
    case Kind::kChar: return signed_;
    case Kind::kUnsigned: return static_cast<int64_t>(unsigned_);
    case Kind::kDouble: return 0;
    case Kind::kText: return 0;
  }
  return 0;
}

uint64_t FormatArg::AsUnsigned() const {
  // A signed -1 becomes 2^64 - 1 here, and Integer then cuts it to the width of the conversion.
  return kind_ == Kind::kUnsigned ? unsigned_ : static_cast<uint64_t>(AsSigned());
}

double FormatArg::AsDouble() const {
  switch (kind_) {
    case Kind::kDouble: return double_;
    case Kind::kUnsigned: return static_cast<double>(unsigned_);
    case Kind::kSigned:
    case Kind::kChar: return static_cast<double>(signed_);
    case Kind::kText: return 0;
  }
  return 0;
}

namespace {

struct Spec {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  int width = 0;
  int precision = -1;  // -1: none given
  int bits = 32;       // width integers are cut to: 8, 16, 32 or 64
};

// Pads body (its sign or prefix of length sign_len first) to the width.
void Pad(const Spec& spec, const std::string& body, size_t sign_len, bool zero_ok, std::string* out) {
  // Padding goes to one of three places: blanks after the body, zeros between sign and digits, or
  // blanks before. Left alignment wins over zeros. "-42" in width 6 becomes "-42   ", "-00042" or
  // "   -42".
  const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  if (body.size() >= width) {
    *out += body;
  } else if (spec.left) {
    *out += body;
    out->append(width - body.size(), ' ');
  } else if (spec.zero && zero_ok) {
    out->append(body, 0, sign_len);
    out->append(width - body.size(), '0');
    out->append(body, sign_len, std::string::npos);
  } else {
    out->append(width - body.size(), ' ');
    *out += body;
  }
}

std::string Digits(uint64_t value, int base, bool upper) {
  // Room for 64 digits, the most a 64-bit value needs in base 2, the smallest base.
  char buf[72];
  auto res = std::to_chars(buf, buf + sizeof buf, value, base);
  std::string s(buf, res.ptr);
  if (upper) {
    for (char& c : s) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return s;
}

void Integer(const Spec& spec, char conv, const FormatArg& arg, std::string* out) {
  std::string sign;
  uint64_t magnitude;
  if (conv == 'd' || conv == 'i') {
    int64_t v = arg.AsSigned();
    // Arguments are held in 64 bits, so the value is cut to the size the format names: 4294967295
    // printed with %d gives -1, as a 32-bit int would.
    if (spec.bits == 32) v = static_cast<int32_t>(v);
    if (spec.bits == 16) v = static_cast<int16_t>(v);
    if (spec.bits == 8) v = static_cast<int8_t>(v);
    // Subtracting in unsigned arithmetic also works for the smallest int64_t, whose negation would
    // overflow as a signed value.
    magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    if (v < 0) {
      sign = "-";
    } else if (spec.plus) {
      sign = "+";
    } else if (spec.space) {
      sign = " ";
    }
  } else {
    magnitude = arg.AsUnsigned();
    if (spec.bits == 32) magnitude = static_cast<uint32_t>(magnitude);
    if (spec.bits == 16) magnitude = static_cast<uint16_t>(magnitude);
    if (spec.bits == 8) magnitude = static_cast<uint8_t>(magnitude);
  }
  const int base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
  std::string digits = Digits(magnitude, base, conv == 'X');
  // As in C, a zero printed with precision 0 has no digits.
  if (spec.precision == 0 && magnitude == 0) digits.clear();
  if (spec.precision > 0 && digits.size() < static_cast<size_t>(spec.precision))
    digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
  if (spec.alt && magnitude != 0) {
    // The prefix joins the sign, so that Pad puts its zeros after it: 255 with %#06x gives
    // "0x00ff".
    if (base == 16) sign += conv == 'X' ? "0X" : "0x";
    if (base == 8 && digits[0] != '0') digits.insert(0, "0");
  }
  // A given precision switches zero padding off: 5 with %06.3d gives "   005", not "000005".
  Pad(spec, sign + digits, sign.size(), spec.precision < 0, out);
}

void Floating(const Spec& spec, char conv, double value, std::string* out) {
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form; conv itself is
  // kept to decide the case of the output.
  const char lower = static_cast<char>(conv | 0x20);
  const auto format = lower == 'f' ? std::chars_format::fixed
                      : lower == 'e' ? std::chars_format::scientific
                                     : std::chars_format::general;
  char buf[400];
  std::string body;
  // C treats a precision of 0 as 1 for %g. A result that does not fit the buffer, such as a huge
  // value with hundreds of decimals, is printed as "?".
  auto res = std::to_chars(buf, buf + sizeof buf, value, format, lower == 'g' && precision == 0 ? 1 : precision);
  if (res.ec == std::errc()) {
    body.assign(buf, res.ptr);
  } else {
    body = "?";
  }
  // The difference is 0 for finite numbers and NaN for infinities and NaN, which therefore get
  // blanks and not zeros as padding.
  const bool finite = value - value == 0;
  if (conv >= 'A' && conv <= 'Z') {
    for (char& c : body) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  size_t sign_len = 0;
  // to_chars writes a minus by itself but never a plus, so the other signs are added here.
  if (!body.empty() && body[0] == '-') {
    sign_len = 1;
  } else if (spec.plus) {
    body.insert(0, "+"), sign_len = 1;
  } else if (spec.space) {
    body.insert(0, " "), sign_len = 1;
  }
  Pad(spec, body, sign_len, finite, out);
}

// Turns an argument of any kind into text, then applies precision as a maximum length and pads
// with blanks: 12345 with %.2s gives "12".
void Text(const Spec& spec, const FormatArg& arg, std::string* out) {
  std::string body;
  if (arg.kind() == FormatArg::Kind::kText) {
    body = arg.text();
  } else if (arg.kind() == FormatArg::Kind::kDouble) {
    // An empty Spec is used because width and precision belong to the finished text and are
    // applied once, below.
    Floating(Spec{}, 'g', arg.AsDouble(), &body);
  } else if (arg.kind() == FormatArg::Kind::kChar) {
    body.push_back(static_cast<char>(arg.AsSigned()));
  } else if (arg.kind() == FormatArg::Kind::kUnsigned) {
    body = Digits(arg.AsUnsigned(), 10, false);
  } else {
    const int64_t v = arg.AsSigned();
    body = (v < 0 ? "-" : "") + Digits(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v), 10, false);
  }
  if (spec.precision >= 0 && body.size() > static_cast<size_t>(spec.precision)) body.resize(spec.precision);
  Pad(spec, body, 0, false, out);
}

}  // namespace

std::string FormatPrintfArgs(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* next = args.begin();
  // Hands out arguments in order, then nullptr once they are used up; a conversion left without
  // one prints nothing.
  auto take = [&]() -> const FormatArg* { return next != args.end() ? next++ : nullptr; };
  size_t i = 0;
  while (i < format.size()) {
    const size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, percent - i));
    size_t j = percent + 1;
    Spec spec;
    // Flags may come in any order and repeat. A leading 0 is taken as a flag here, so a width
    // starts at the first other digit.
    for (; j < format.size(); ++j) {
      const char f = format[j];
      if (f == '-') {
        spec.left = true;
      } else if (f == '+') {
        spec.plus = true;
      } else if (f == ' ') {
        spec.space = true;
      } else if (f == '0') {
        spec.zero = true;
      } else if (f == '#') {
        spec.alt = true;
      } else {
        break;
      }
    }
    // Reads a width or a precision. A '*' takes its own argument before the value's, so %*.*f uses
    // three: width, precision, value. Such values are held to -4096..4096.
    auto number = [&](int* value) {
      if (j < format.size() && format[j] == '*') {
        ++j;
        const FormatArg* a = take();
        const int64_t v = a ? a->AsSigned() : 0;
        *value = static_cast<int>(v < -4096 ? -4096 : v > 4096 ? 4096 : v);
        return;
      }
      int v = 0;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
        // Once the number reaches 4096 further digits are skipped without being added, so it stays
        // at or below 4095 * 10 + 9 = 40959 and cannot overflow.
        if (v < 4096) v = v * 10 + (format[j] - '0');
        ++j;
      }
      *value = v;
    };
    number(&spec.width);
    // A negative '*' width means left alignment, as in C: -8 becomes the '-' flag and width 8.
    if (spec.width < 0) spec.left = true, spec.width = -spec.width;
    if (j < format.size() && format[j] == '.') {
      ++j;
      // A dot with no digits after it gives precision 0; a negative one from '*' counts as none
      // given.
      number(&spec.precision);
      if (spec.precision < 0) spec.precision = -1;
    }
    // Length modifiers.
    for (bool more = true; more && j < format.size();) {
      const std::string_view rest = format.substr(j);
      // Longer modifiers are tested before their own beginnings: were "I" matched first, the 6 of
      // "I64" would be taken for the conversion letter.
      if (rest.starts_with("hh")) {
        spec.bits = 8, j += 2;
      } else if (rest.starts_with("ll") || rest.starts_with("I64")) {
        spec.bits = 64, j += rest[0] == 'I' ? 3 : 2;
      } else if (rest.starts_with("I32")) {
        spec.bits = 32, j += 3;
      } else if (rest[0] == 'h') {
        spec.bits = 16, ++j;
      } else if (rest[0] == 'j' || rest[0] == 'z' || rest[0] == 't' || rest[0] == 'I') {
        spec.bits = 64, ++j;
      } else if (rest[0] == 'l' || rest[0] == 'L') {
        // A single l leaves the 32 bits in place, the size of long on Windows.
        ++j;
      } else {
        more = false;
      }
    }
    if (j >= format.size()) {
      // The format ended inside a conversion, so its text is kept as written: "50%" stays "50%".
      out.append(format.substr(percent));
      break;
    }
    const char conv = format[j++];
    switch (conv) {
      case '%': out.push_back('%'); break;
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': {
        const FormatArg* a = take();
        if (!a) break;
        // The kind overrules the letter: %d prints a text as text and 2.5 as "2.5".
        if (a->kind() == FormatArg::Kind::kText) {
          Text(spec, *a, &out);
        } else if (a->kind() == FormatArg::Kind::kDouble) {
          Floating(spec, 'g', a->AsDouble(), &out);
        } else {
          Integer(spec, conv, *a, &out);
        }
        break;
      }
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': {
        const FormatArg* a = take();
        if (!a) break;
        if (a->kind() == FormatArg::Kind::kText) {
          Text(spec, *a, &out);
        } else {
          Floating(spec, conv, a->AsDouble(), &out);
        }
        break;
      }
      case 'c': {
        const FormatArg* a = take();
        if (!a) break;
        if (a->kind() == FormatArg::Kind::kText) {
          Text(spec, *a, &out);
        } else {
          Pad(spec, std::string(1, static_cast<char>(a->AsSigned())), 0, false, &out);
        }
        break;
      }
      case 's': {
        const FormatArg* a = take();
        if (a) Text(spec, *a, &out);
        break;
      }
      default:
        // An unknown letter is copied with its whole conversion and takes no value argument, so
        // the arguments after it keep their places.
        out.append(format.substr(percent, j - percent));
        break;
    }
    i = j;
  }
  return out;
}

// Gives one letter for each argument the format would take, in order: "%-*.2f of %s" gives "ifs",
// the i standing for the '*'. The parsing has to stay in step with FormatPrintfArgs, or the
// letters would no longer match the arguments it takes.
std::string PrintfConversions(std::string_view format) {
  std::string kinds;
  for (size_t i = format.find('%'); i != std::string_view::npos; i = format.find('%', i)) {
    size_t j = i + 1;
    while (j < format.size() && std::string_view("-+ 0#").find(format[j]) != std::string_view::npos) ++j;
    auto number = [&] {
      if (j < format.size() && format[j] == '*') {
        kinds += 'i';
        ++j;
      }
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    };
    number();
    if (j < format.size() && format[j] == '.') {
      ++j;
      number();
    }
    while (j < format.size() && std::string_view("hlLjztI0123456789").find(format[j]) != std::string_view::npos) ++j;
    if (j >= format.size()) break;
    switch (format[j]) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': kinds += 'i'; break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': kinds += 'f'; break;
      case 'c': kinds += 'c'; break;
      case 's': kinds += 's'; break;
      // "%%" and unknown letters take no argument and add nothing.
      default: break;
    }
    // Continues after the conversion letter, so the second sign of "%%" does not start a new
    // conversion.
    i = j + 1;
  }
  return kinds;
}

}  // namespace platform
