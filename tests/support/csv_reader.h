// For tests: reads semicolon-separated bytes as a spreadsheet's import does,
// to see the cells a user would get. A field ends at ";" (or at any of the
// separators given, as for an import set to semicolons and commas) or, as
// imports also split there, at a tab; one that opens with a quotation mark
// runs to the next lone quotation mark, a doubled one inside standing for one,
// and what follows up to the separator is appended; a line end (CR LF or LF)
// outside quotes ends a row. Header only.
#ifndef PENNARO_TESTS_SUPPORT_CSV_READER_H_
#define PENNARO_TESTS_SUPPORT_CSV_READER_H_

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

inline std::vector<std::vector<std::string>> ReadCsv(std::string_view bytes, std::string_view separators = ";") {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  auto ends_field = [separators](char c) { return separators.find(c) != std::string_view::npos || c == '\t'; };
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '"') {
      for (++i; i < bytes.size(); ++i) {
        if (bytes[i] != '"') {
          field += bytes[i];
        } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    while (i < bytes.size() && !ends_field(bytes[i]) && bytes[i] != '\r' && bytes[i] != '\n') field += bytes[i++];
    row.push_back(field);
    field.clear();
    if (i >= bytes.size()) break;
    if (ends_field(bytes[i])) {
      ++i;
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    ++i;
    rows.push_back(row);
    row.clear();
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_CSV_READER_H_
