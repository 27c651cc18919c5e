// Build-time tool: reads the STRINGTABLE blocks of resource-script files (UTF-8)
// and writes a C++ source file holding the table as Windows-1252 bytes, sorted by
// number, for the text loader in text/ to compile in.
//
//   rcstrings OUTPUT.cpp [--names-only] [--ids HEADER.h]... INPUT.rc...
//
// Accepted syntax, per file: "//" line comments and "/* */" comments; blocks
// "STRINGTABLE [words...]" then "BEGIN" or "{", lines "<id>[,] "text"", then
// "END" or "}". An id is decimal or 0x hex, 0..65535, or a name the id headers
// (rctools/id_header.h) define; with --names-only a number is an error, so that
// every string of the program has its name. Inside a text "" is a
// quote; \n, \t, \r, \a, \\ and \" are escapes. Any other content, a duplicate
// id (within or across files), malformed UTF-8 or a character Windows-1252 lacks
// is an error: the tool names file and line, writes nothing and exits with 1.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "rctools/id_header.h"

namespace {

struct Origin {
  std::string file;
  int line = 0;
};

struct Entry {
  std::string text;  // Windows-1252
  Origin origin;
};

class Parser {
 public:
  struct Names {
    const rctools::IdDefinitions* ids = nullptr;
    bool required = false;  // a bare number is an error
  };

  Parser(std::string file, std::string_view source, std::map<long, Entry>* table, Names names)
      : file_(std::move(file)), src_(source), table_(table), names_(names) {}

  bool Run() {
    for (;;) {
      if (!SkipSpace()) return false;
      if (pos_ >= src_.size()) return true;
      std::string word = Word();
      if (word != "STRINGTABLE") return Fail("expected STRINGTABLE, found \"" + word + "\"");
      if (!Block()) return false;
    }
  }

 private:
  bool Fail(const std::string& what) {
    std::fprintf(stderr, "%s:%d: error: %s\n", file_.c_str(), line_, what.c_str());
    return false;
  }

  // Skips blanks, line ends and comments; false on an unclosed comment.
  bool SkipSpace() {
    while (pos_ < src_.size()) {
      const char c = src_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (src_.substr(pos_, 2) == "//") {
        while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
      } else if (src_.substr(pos_, 2) == "/*") {
        const size_t end = src_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) return Fail("unclosed comment");
        for (size_t i = pos_; i < end; ++i) line_ += src_[i] == '\n';
        pos_ = end + 2;
      } else {
        return true;
      }
    }
    return true;
  }

  // A run of characters up to the next blank, quote, comma or line end.
  std::string Word() {
    const size_t start = pos_;
    while (pos_ < src_.size()) {
      const char c = src_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == ',') break;
      ++pos_;
    }
    if (pos_ == start && pos_ < src_.size()) ++pos_;  // a lone quote or comma
    return std::string(src_.substr(start, pos_ - start));
  }

  bool Block() {
    // Optional words (memory flags) before the block opens.
    for (;;) {
      if (!SkipSpace()) return false;
      if (pos_ >= src_.size()) return Fail("STRINGTABLE without BEGIN");
      const std::string word = Word();
      if (word == "BEGIN" || word == "{") break;
      if (word == "END" || word == "}" || word == "\"") return Fail("STRINGTABLE without BEGIN");
    }
    for (;;) {
      if (!SkipSpace()) return false;
      if (pos_ >= src_.size()) return Fail("STRINGTABLE block without END");
      const int id_line = line_;
      const std::string word = Word();
      if (word == "END" || word == "}") return true;
      long id = 0;
      if (!Id(word, &id)) return false;
      if (!SkipSpace()) return false;
      if (pos_ < src_.size() && src_[pos_] == ',') {
        ++pos_;
        if (!SkipSpace()) return false;
      }
      if (line_ != id_line || pos_ >= src_.size() || src_[pos_] != '"')
        return Fail("string " + std::to_string(id) + " has no quoted text on its line");
      std::string text;
      if (!QuotedText(&text)) return false;
      auto found = table_->find(id);
      if (found != table_->end()) {
        return Fail("string " + std::to_string(id) + " is defined twice (first at " +
                    found->second.origin.file + ":" + std::to_string(found->second.origin.line) + ")");
      }
      (*table_)[id] = Entry{std::move(text), Origin{file_, id_line}};
    }
  }

  // A name of the id headers, or a number where names are not required.
  bool Id(const std::string& word, long* id) {
    const bool name = !word.empty() && (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
    if (name) {
      const auto found = names_.ids ? names_.ids->find(word) : rctools::IdDefinitions::const_iterator();
      if (!names_.ids || found == names_.ids->end()) return Fail("unknown string name \"" + word + "\"");
      if (found->second.value < 0) return Fail("string name \"" + word + "\" has a negative number");
      *id = found->second.value;
      return true;
    }
    if (!ParseId(word, id)) return Fail("expected a string number or END, found \"" + word + "\"");
    if (names_.required) return Fail("string " + word + " has a number instead of a name");
    return true;
  }

  static bool ParseId(const std::string& word, long* id) {
    if (word.empty() || word.size() > 8) return false;
    int base = 10;
    size_t i = 0;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) base = 16, i = 2;
    long value = 0;
    for (; i < word.size(); ++i) {
      const char c = word[i];
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (base == 16 && c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (base == 16 && c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return false;
      }
      value = value * base + digit;
    }
    if (value > 65535) return false;
    *id = value;
    return true;
  }

  // Reads "..." at pos_ into Windows-1252 bytes.
  bool QuotedText(std::string* out) {
    std::string utf8;
    ++pos_;
    for (;;) {
      if (pos_ >= src_.size() || src_[pos_] == '\n') return Fail("text without closing quote");
      const char c = src_[pos_++];
      if (c == '"') {
        if (pos_ < src_.size() && src_[pos_] == '"') {
          utf8.push_back('"');
          ++pos_;
          continue;
        }
        break;
      }
      if (c != '\\') {
        utf8.push_back(c);
        continue;
      }
      if (pos_ >= src_.size()) return Fail("text without closing quote");
      const char e = src_[pos_++];
      switch (e) {
        case 'n': utf8.push_back('\n'); break;
        case 't': utf8.push_back('\t'); break;
        case 'r': utf8.push_back('\r'); break;
        case 'a': utf8.push_back('\a'); break;
        case '\\': utf8.push_back('\\'); break;
        case '"': utf8.push_back('"'); break;
        default: return Fail(std::string("unknown escape \\") + e);
      }
    }
    return ToCp1252(utf8, out);
  }

  bool ToCp1252(const std::string& utf8, std::string* out) {
    out->clear();
    for (size_t i = 0; i < utf8.size();) {
      const long cp = platform::DecodeUtf8(utf8, &i);
      if (cp < 0) return Fail("malformed UTF-8 in text");
      const int byte = platform::UnicodeToCp1252(static_cast<char32_t>(cp));
      if (byte < 0 || (cp >= 0x80 && cp < 0xA0)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        return Fail(std::string("character ") + hex + " has no Windows-1252 byte");
      }
      out->push_back(static_cast<char>(byte));
    }
    return true;
  }

  std::string file_;
  std::string_view src_;
  std::map<long, Entry>* table_;
  Names names_;
  size_t pos_ = 0;
  int line_ = 1;
};

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A C++ literal of the bytes; octal escapes keep every byte exact.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out.push_back(static_cast<char>(c));
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out += esc;
    }
  }
  return out + "\"";
}

bool Write(const std::string& path, const std::map<long, Entry>& table) {
  std::string out =
      "// Generated from res/strings/*.rc by rcstrings; do not edit.\n"
      "#include \"text/string_table.h\"\n\n"
      "namespace text::detail {\n\n"
      "const StringTableEntry kStringTable[] = {\n";
  for (const auto& [id, entry] : table) {
    out += "    {" + std::to_string(id) + ", " + std::to_string(entry.text.size()) + ", " +
           Literal(entry.text) + "},  // " + BaseName(entry.origin.file) + ":" +
           std::to_string(entry.origin.line) + "\n";
  }
  out += "    {0, 0, \"\"},  // end mark, not counted\n};\n\n";
  out += "const size_t kStringTableSize = " + std::to_string(table.size()) + ";\n\n";
  out += "}  // namespace text::detail\n";
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rcstrings OUTPUT.cpp [--names-only] [--ids HEADER.h]... INPUT.rc...\n");
    return 1;
  }
  int i = 2;
  bool names_only = false;
  std::vector<std::string> headers;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--names-only") {
      names_only = true;
    } else if (arg == "--ids" && i + 1 < argc) {
      headers.push_back(argv[++i]);
    } else {
      break;
    }
  }
  rctools::IdDefinitions ids;
  std::string error;
  if (!rctools::ReadIdHeaderFiles(headers, &ids, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::map<long, Entry> table;
  for (; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: error: cannot be read\n", argv[i]);
      return 1;
    }
    const std::string source{std::istreambuf_iterator<char>(in), {}};
    if (!Parser(argv[i], source, &table, Parser::Names{&ids, names_only}).Run()) return 1;
  }
  if (!Write(argv[1], table)) {
    std::fprintf(stderr, "%s: error: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
