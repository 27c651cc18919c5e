#include "platform/ini_file.h"

#include <cerrno>
#include <mutex>
#include <vector>

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/text_case.h"

namespace platform {
namespace {

// An ini file larger than this is not a settings file; it is refused unread.
constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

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

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace

bool IniFile::Load(std::string* text) const {
  if (ReadWholeFile(path_, text, kMaxFileSize)) return true;
  struct stat st {};
  return ::stat(path_.c_str(), &st) != 0 && errno == ENOENT;
}

bool FindIniValue(std::string_view text, std::string_view section, std::string_view key, std::string* value) {
  if (Trim(key).empty()) return false;
  bool inside = false, seen = false;
  for (const std::string& line : SplitLines(text)) {
    std::string_view name, k, v;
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

  // Find the first matching section, its matching key and its last setting.
  std::vector<std::string> lines = SplitLines(text);
  size_t header = lines.size(), found = lines.size(), last = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, k, v;
    if (SectionOf(lines[i], &name)) {
      if (header != lines.size()) break;
      if (EqualsNoCase(name, section)) header = last = i;
    } else if (header != lines.size()) {
      if (!Trim(lines[i]).empty()) last = i;
      if (found == lines.size() && SettingOf(lines[i], &k, &v) && EqualsNoCase(k, key)) found = i;
    }
  }
  if (found != lines.size()) {
    lines[found] = setting;
  } else if (header != lines.size()) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), setting);
  } else {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(setting);
  }
  out->clear();
  for (const std::string& line : lines) *out += line + "\r\n";
  return true;
}

bool IniFile::Read(std::string_view section, std::string_view key, std::string* value) const {
  std::string text;
  return Load(&text) && FindIniValue(text, section, key, value);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  std::lock_guard<std::mutex> lock(g_write_mutex);
  std::string text, content;
  return Load(&text) && SetIniValue(text, section, key, value, &content) && Replace(content);
}

bool IniFile::Replace(const std::string& content) const { return WriteFileAtomic(path_, content); }

}  // namespace platform
