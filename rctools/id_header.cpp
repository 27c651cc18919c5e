/*
 * Reads headers of integer ids line by line into a map from each name to its value, file and line.
 * ReadIdHeaderFiles loads the files in order and hands each text to ReadIdHeader, which cuts
 * comments and blanks and lets ParseDefinition take the rest apart. The caller's map serves all
 * files, so a name defined in two headers is found as a duplicate. The first error stops the
 * reading with a message in *error; definitions read before it stay in the map.
 */
#include "rctools/id_header.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace rctools {

namespace {

// The cast matters: isalnum is undefined for the negative value a byte above 127 has where char is
// signed.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Drops leading blanks from *s even when the word does not match; the word itself goes only on a
// match.
bool Skip(std::string_view* s, std::string_view word) {
  *s = Trim(*s);
  if (s->substr(0, word.size()) != word) return false;
  s->remove_prefix(word.size());
  return true;
}

// "inline constexpr int NAME = NUMBER;" without its trailing comment.
bool ParseDefinition(std::string_view s, std::string* name, int* value) {
  if (!Skip(&s, "inline") || !Skip(&s, "constexpr") || !Skip(&s, "int")) return false;
  s = Trim(s);
  size_t n = 0;
  while (n < s.size() && IsNameChar(s[n])) ++n;
  if (n == 0 || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  *name = std::string(s.substr(0, n));
  s.remove_prefix(n);
  if (!Skip(&s, "=")) return false;
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  long v = 0;
  size_t digits = 0;
  // Six digits at most, so v cannot overflow. A seventh stays in s and fails the test for ";":
  // 1234567; leaves "7;".
  while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits])) && digits < 6) {
    v = v * 10 + (s[digits] - '0');
    ++digits;
  }
  if (digits == 0) return false;
  s.remove_prefix(digits);
  if (Trim(s) != ";") return false;
  if (negative) v = -v;
  if (v < -1 || v > 65535) return false;
  *value = int(v);
  return true;
}

}  // namespace

bool ReadIdHeader(const std::string& file, std::string_view text, IdDefinitions* names, std::string* error) {
  int line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes all that is left, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto fail = [&](const std::string& what) {
      *error = file + ":" + std::to_string(line_no) + ": error: " + what;
      return false;
    };
    const size_t comment = line.find("//");
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    // This also removes the carriage return of a CRLF line, as the files are read in binary.
    line = Trim(line);
    if (line.empty()) continue;
    if (line[0] == '#') {
      // An include guard's #define has no value; a macro with one would name an
      // id the table does not know.
      std::string_view rest = line;
      // After trimming, "#define GUARD_H_" leaves no blank and passes; "#define NAME 5" leaves one
      // between name and value and is refused.
      if (Skip(&rest, "#define") && Trim(rest).find_first_of(" \t") != std::string_view::npos)
        return fail("a macro names no id; use \"inline constexpr int\"");
      continue;
    }
    std::string name;
    int value = 0;
    if (!ParseDefinition(line, &name, &value))
      return fail("expected \"inline constexpr int NAME = NUMBER;\" (NUMBER -1..65535)");
    const auto found = names->find(name);
    if (found != names->end()) {
      return fail(name + " is defined twice (first at " + found->second.file + ":" +
                  std::to_string(found->second.line) + ")");
    }
    names->emplace(std::move(name), IdDefinition{value, file, line_no});
  }
  return true;
}

bool ReadIdHeaderFiles(const std::vector<std::string>& files, IdDefinitions* names, std::string* error) {
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      *error = file + ": error: cannot be read";
      return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!ReadIdHeader(file, text, names, error)) return false;
  }
  return true;
}

}  // namespace rctools
