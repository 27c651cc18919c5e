/*
 * Turns typed settings into texts and back, and keeps them in one section of an ini file. The
 * typed getters and writers all pass through GetString and WriteString, which ask GetIniPath for
 * the path at each access, so overriding one of these virtual methods affects every type. Two
 * memories decide what the user is told: a list shared by all objects of files already told
 * unreadable, and a flag in each object that limits it to one box. A failed read also stays in the
 * object and blocks its later writes.
 */
#include "store/global_daten.h"

#include "store/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/ini_file.h"
#include "platform/printf_format.h"
#include "platform/text_case.h"
#include "store/file_error_box.h"
#include "store/paths.h"

namespace store {
namespace {

// The program's own order of the 36 letters and digits for scrambled settings.
constexpr std::string_view kScrambleAlphabet = "kq3zm8xv1ja5wf0rn7dty2pg6hb4lcs9uoie";
// Must equal the length of kScrambleAlphabet, which has to hold each letter and digit exactly
// once, or Unscramble could not find its way back.
constexpr int kAlphabetSize = 36;

// Spelled out rather than left to isspace, whose answer depends on the locale and which is
// undefined for negative char values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Index 0-25 of a letter, 26-35 of a digit, -1 for anything else.
int CharIndex(char c) {
  // Upper case falls through to -1, so Scramble lowers its text before asking.
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  return -1;
}

// The settings files told unreadable, each with the failure told. A file that
// stays unreadable is told once, at the first read that fails, whichever
// object reads it: not again for each key nor for the writes that fail on
// it, until a read of it succeeds again.
class UnreadableFiles {
 public:
  // True when error's file had not been told unreadable; it counts as told now.
  bool FirstTold(const platform::FileError& error) {
    // One lock spans the search and the insertion, so of two threads failing on the same file only
    // one gets true.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const platform::FileError& told : told_) {
      if (told.path == error.path) return false;
    }
    told_.push_back(error);
    return true;
  }
  // Whether error is the one told for its file.
  bool Told(const platform::FileError& error) {
    // The cause must match as well as the path: a write that fails for a different reason than the
    // read is news and may still be told.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const platform::FileError& told : told_) {
      if (told.path == error.path && told.cause == error.cause) return true;
    }
    return false;
  }
  // Forgets the file after a read without error, so that its next failure counts as a first one
  // again.
  void Readable(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(told_, [&path](const platform::FileError& told) { return told.path == path; });
  }

 private:
  // Guards told_, which objects on different threads share.
  std::mutex mutex_;
  std::vector<platform::FileError> told_;
};

UnreadableFiles& Unreadable() {
  static UnreadableFiles files;
  return files;
}

}  // namespace

std::string CGlobalDaten::GetIniPath() { return absolute_ ? file_name_ : GetDataFilePath(file_name_); }

void CGlobalDaten::SetFile(std::string_view name, bool absolute) {
  file_name_ = std::string(name);
  absolute_ = absolute;
}

std::string CGlobalDaten::GetString(std::string_view key, std::string_view def) {
  std::string value;
  platform::FileError error;
  const std::string path = GetIniPath();
  if (!platform::IniFile(path).Read(section_, key, &value, &error)) value = std::string(def);
  // The cause, not Read's result, separates a missing key from an unreadable file; only the latter
  // blocks writes.
  if (error.cause == platform::kFileNone) {
    Unreadable().Readable(path);
  } else {
    // Recorded even if another object has already told this file, because the refusal to write
    // must not depend on who showed the box. Later successful reads do not clear it.
    if (read_error_.cause == platform::kFileNone) read_error_ = error;
    if (Unreadable().FirstTold(error)) Tell(error);
  }
  // Applies to the default too, not only to text from the file.
  if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
  return value;
}

bool CGlobalDaten::WriteString(std::string_view key, std::string_view value) {
  if (ReadFailed()) return false;  // told at the read
  platform::FileError error;
  if (platform::IniFile(GetIniPath()).Write(section_, key, value, &error)) return true;
  if (!Unreadable().Told(error)) Tell(error);
  return false;
}

bool CGlobalDaten::ReadFailed(platform::FileError* error) const {
  if (read_error_.cause == platform::kFileNone) return false;
  if (error) *error = read_error_;
  return true;
}

bool CGlobalDaten::TellReadFailure() {
  if (!ReadFailed()) return false;
  Tell(read_error_);
  return true;
}

void CGlobalDaten::Tell(const platform::FileError& error) {
  if (told_) return;
  told_ = true;
  FileExceptionBox(error.path, error);
}

int32_t CGlobalDaten::ParseInt(std::string_view text) {
  // Out of range clamps, as the C library's conversion does.
  return static_cast<int32_t>(
      ParseLeadingInt(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), Overflow::kClamp));
}

// from_chars ignores the locale but accepts neither leading blanks nor a plus sign, so both are
// skipped first. Text without a number gives 0.
double CGlobalDaten::ParseDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  const char* first = text.data() + i;
  const auto res = std::from_chars(first, text.data() + text.size(), value);
  if (res.ec == std::errc()) return value;
  if (res.ec != std::errc::result_out_of_range) return 0;
  // Too large or too small for a double: tell them apart by the decimal exponent.
  std::string_view number(first, static_cast<size_t>(res.ptr - first));
  if (!number.empty() && number[0] == '-') number.remove_prefix(1);
  // Estimates the decimal exponent: digits before the point count up from the first nonzero one,
  // zeros directly after the point count down, then the written exponent is added. "1e999" gives 1
  // + 999 = 1000, hence infinity; "1e-999" gives 1 - 999 = -998, hence zero. ParseInt clamps the
  // exponent to 32 bits, so the 64-bit sum cannot overflow.
  int64_t magnitude = 0;
  bool leading = true, after_point = false;
  size_t k = 0;
  for (; k < number.size() && number[k] != 'e' && number[k] != 'E'; ++k) {
    if (number[k] == '.') {
      after_point = true;
    } else if (leading && number[k] == '0') {
      if (after_point) --magnitude;
    } else {
      leading = false;
      if (!after_point) ++magnitude;
    }
  }
  if (k < number.size()) magnitude += ParseInt(number.substr(k + 1));
  if (magnitude <= 0) return negative ? -0.0 : 0.0;
  return negative ? -HUGE_VAL : HUGE_VAL;
}

int32_t CGlobalDaten::GetInt(std::string_view key, int32_t def) {
  // Reading with an empty default makes a missing key and an empty value look alike; text without
  // digits, such as "abc", still gives 0 and not def.
  const std::string text = GetString(key, "");
  return text.empty() ? def : ParseInt(text);
}

bool CGlobalDaten::WriteInt(std::string_view key, int32_t value) {
  return WriteString(key, platform::FormatPrintf("%d", value));
}

int32_t CGlobalDaten::GetLong(std::string_view key, int32_t def) { return GetInt(key, def); }

bool CGlobalDaten::WriteLong(std::string_view key, int32_t value) {
  return WriteString(key, platform::FormatPrintf("%lu", value));
}

double CGlobalDaten::GetDouble(std::string_view key, double def) {
  const std::string text = GetString(key, "");
  return text.empty() ? def : ParseDouble(text);
}

bool CGlobalDaten::WriteDouble(std::string_view key, double value) {
  return WriteString(key, platform::FormatPrintf("%.2lf", value));
}

void CGlobalDaten::GetBitArray(std::string_view key, int32_t* values, int count, bool set_default) {
  if (values == nullptr || count <= 0) return;
  const size_t byte_count = (static_cast<size_t>(count) + 7) / 8;
  // Prefilled with the default, so bytes the text lacks keep it. For 20 values and "5,2" with
  // set_default, the bytes are 5, 2 and 0xFF: values 10 to 15 read 0, values 16 to 19 read 1.
  std::vector<unsigned char> bytes(byte_count, set_default ? 0xFF : 0);
  const std::string text = GetString(key, "");
  size_t filled = 0, pos = 0;
  while (filled < byte_count) {
    // Runs of commas count as one separator.
    while (pos < text.size() && text[pos] == ',') ++pos;
    if (pos >= text.size()) break;
    const size_t end = std::min(text.find(',', pos), text.size());
    // Only the low 8 bits count: "300" gives 44 and "-1" gives 255.
    bytes[filled++] = static_cast<unsigned char>(ParseInt(std::string_view(text).substr(pos, end - pos)) & 0xFF);
    pos = end;
  }
  for (int i = 0; i < count; ++i) values[i] = (bytes[static_cast<size_t>(i) / 8] >> (i % 8)) & 1;
}

bool CGlobalDaten::WriteBitArray(std::string_view key, const int32_t* values, int count) {
  const size_t byte_count = count > 0 ? (static_cast<size_t>(count) + 7) / 8 : 0;
  std::vector<unsigned char> bytes(byte_count, 0);
  for (int i = 0; i < count && values != nullptr; ++i) {
    // Any nonzero value becomes 1, so a 7 reads back as 1. Null values leave all bytes 0.
    if (values[i] != 0) bytes[static_cast<size_t>(i) / 8] |= static_cast<unsigned char>(1 << (i % 8));
  }
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ',';
    text += platform::FormatPrintf("%d", bytes[i]);
  }
  return WriteString(key, text);
}

std::string CGlobalDaten::Scramble(std::string_view text) {
  std::string out = platform::ToLower1252(text);
  for (size_t p = 0; p < out.size(); ++p) {
    const int index = CharIndex(out[p]);
    // The position counts every character, including those left unchanged. A "c" (index 2) at
    // position 35 takes entry (2 + 35) % 36 = 1.
    if (index >= 0) out[p] = kScrambleAlphabet[(static_cast<size_t>(index) + p) % kAlphabetSize];
  }
  return out;
}

std::string CGlobalDaten::Unscramble(std::string_view stored) {
  std::string out = platform::ToLower1252(stored);
  for (size_t p = 0; p < out.size(); ++p) {
    const size_t j = kScrambleAlphabet.find(out[p]);
    if (j == std::string_view::npos) continue;
    // Adding the alphabet size first keeps the unsigned difference from wrapping: entry 1 at
    // position 35 gives (1 + 36 - 35) % 36 = 2, "c" again.
    const size_t index = (j + kAlphabetSize - p % kAlphabetSize) % kAlphabetSize;
    out[p] = index < 26 ? static_cast<char>('a' + index) : static_cast<char>('0' + (index - 26));
  }
  return out;
}

std::string CGlobalDaten::GetScrambledString(std::string_view key, std::string_view def) {
  const std::string stored = GetString(key, def);
  // The default is plain text, and unscrambling it would garble it.
  if (stored == def) return stored;
  return Unscramble(stored);
}

bool CGlobalDaten::WriteScrambledString(std::string_view key, std::string_view text) {
  return WriteString(key, Scramble(text));
}

}  // namespace store
