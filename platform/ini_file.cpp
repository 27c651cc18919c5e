#include "platform/ini_file.h"

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "platform/atomic_file.h"
#include "platform/text_case.h"

namespace platform {
namespace {

std::mutex g_write_mutex;

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// The section name of a "[name]" line, or false for any other line.
bool SectionOf(std::string_view line, std::string_view* name) {
  line = Trim(line);
  if (line.empty() || line[0] != '[') return false;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(line.substr(1, close - 1));
  return true;
}

// Splits a "key=value" line; false for a line without "=".
bool SettingOf(std::string_view line, std::string_view* key, std::string_view* value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(line.substr(0, eq));
  *value = Trim(line.substr(eq + 1));
  return true;
}

// The text's lines as views into it, without their line ends; a last line
// without line end counts, an empty text has no line. No copy is made, so a
// file of millions of empty lines costs no more than its bytes.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  // The next line; false after the last.
  bool Next(std::string_view* line) {
    if (rest_.empty()) return false;
    const size_t end = rest_.find_first_of("\r\n");
    *line = rest_.substr(0, end);
    if (end == std::string_view::npos) {
      rest_ = {};
      return true;
    }
    const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
    rest_.remove_prefix(end + (crlf ? 2 : 1));
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace

bool IniFile::Load(std::string* text, FileError* error) const {
  FileError local;
  if (ReadWholeFile(path_, text, kMaxIniFileSize, &local)) return true;
  if (local.os_error == ENOENT) return true;  // no file yet: no settings
  if (error) *error = local;
  return false;
}

bool FindIniValue(std::string_view text, std::string_view section, std::string_view key, std::string* value) {
  if (Trim(key).empty()) return false;
  bool inside = false, seen = false;
  Lines lines(text);
  for (std::string_view line; lines.Next(&line);) {
    std::string_view name, k, v;
    if (line.empty()) continue;
    if (SectionOf(line, &name)) {
      if (inside) return false;  // only the first equal section counts
      inside = !seen && EqualsNoCase(name, section);
      seen = seen || inside;
    } else if (inside && SettingOf(line, &k, &v) && EqualsNoCase(k, key)) {
      value->assign(v);
      return true;
    }
  }
  return false;
}

bool SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                 std::string* out) {
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty() ||
      section.find_first_of(std::string_view("]\r\n\0", 4)) != std::string_view::npos ||
      key.find_first_of(std::string_view("=\r\n\0", 4)) != std::string_view::npos || key[0] == '[')
    return false;
  std::string clean(value.substr(0, value.find('\0')));
  for (char& c : clean) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const std::string setting = std::string(key) + "=" + clean;

  // Find the first matching section, its matching key and its last setting,
  // by line number, and the size of the rewritten text.
  constexpr size_t kNone = SIZE_MAX;
  size_t header = kNone, found = kNone, last = kNone, count = 0, bytes = 0;
  bool section_ended = false, last_blank = true;
  Lines lines(text);
  for (std::string_view line, name, k, v; lines.Next(&line); ++count) {
    bytes += line.size() + 2;
    last_blank = Trim(line).empty();
    if (section_ended || line.empty()) continue;
    if (SectionOf(line, &name)) {
      section_ended = header != kNone;
      if (!section_ended && EqualsNoCase(name, section)) header = last = count;
    } else if (header != kNone) {
      if (!last_blank) last = count;
      if (found == kNone && SettingOf(line, &k, &v) && EqualsNoCase(k, key)) found = count;
    }
  }
  out->clear();
  out->reserve(bytes + setting.size() + section.size() + 10);
  auto put = [out](std::string_view line) {
    out->append(line);
    out->append("\r\n");
  };
  lines = Lines(text);
  for (size_t i = 0; i < count; ++i) {
    std::string_view line;
    lines.Next(&line);
    put(i == found ? std::string_view(setting) : line);
    if (i == last && found == kNone) put(setting);
  }
  if (header == kNone) {
    if (!last_blank) put("");
    put("[" + std::string(section) + "]");
    put(setting);
  }
  return true;
}

bool IniFile::Read(std::string_view section, std::string_view key, std::string* value, FileError* error) const {
  std::string text;
  return Load(&text, error) && FindIniValue(text, section, key, value);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value, FileError* error) {
  std::lock_guard<std::mutex> lock(g_write_mutex);
  std::string text, content;
  if (!Load(&text, error)) return false;
  if (!SetIniValue(text, section, key, value, &content) || content.size() > kMaxIniFileSize) {
    if (error) *error = {kFileGeneric, 0, path_};
    return false;
  }
  return WriteFileAtomic(path_, content, error);
}

}  // namespace platform
