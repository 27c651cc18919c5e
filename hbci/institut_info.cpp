/*
 * Looks up a bank code in a semicolon-separated list that is read whole into memory for each call.
 * The header line decides which column holds what, and then the rows are read in order until the
 * first one whose code cell matches. Nothing is written to the result before that match.
 */
#include "hbci/institut_info.h"

#include <vector>

#include "hbci/hbci_text.h"
#include "hbci/program_file.h"
#include "platform/atomic_file.h"

namespace {

// Gives at least one cell, even for an empty line, and keeps empty ones: "a;;b;" yields "a", "",
// "b" and "".
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t semi = line.find(';', start);
    if (semi == std::string::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, semi - start));
    start = semi + 1;
  }
}

// The next line of text from *at on, without its CR LF or LF.
bool ReadLine(const std::string& text, size_t* at, std::string& line) {
  // A line break at the end of the text does not produce a further empty line, since the position
  // then equals the size.
  if (*at >= text.size()) return false;
  size_t end = text.find('\n', *at);
  if (end == std::string::npos) end = text.size();
  line.assign(text, *at, end - *at);
  *at = end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// An empty cell stands in for a column that a short row does not reach.
std::string Cell(const std::vector<std::string>& cells, int column) {
  if (column < 0 || static_cast<size_t>(column) >= cells.size()) return {};
  return cells[static_cast<size_t>(column)];
}

}  // namespace

bool FindInstitute(const std::string& bank_code, CInstitutInfo& info) {
  return hbci::FindInstituteIn(hbci::ProgramFilePath("fints_institute.csv"), bank_code, info);
}

namespace hbci {

bool FindInstituteIn(const std::string& path, const std::string& bank_code, CInstitutInfo& info) {
  // A regular file only, as every reader of the program opens.
  std::string text;
  if (!platform::ReadWholeFile(path, &text)) return false;
  size_t at = 0;
  std::string line;
  if (!ReadLine(text, &at, line)) return false;
  const std::vector<std::string> header = SplitCells(line);
  if (header.size() < 3) return false;
  int code_col = -1;
  int name_col = -1;
  int url_col = -1;
  int version_col = -1;
  for (size_t i = 0; i < header.size(); ++i) {
    const int col = static_cast<int>(i);
    // Columns are found by title, so their order is free; of two equal titles the later one wins.
    if (hbci::EqualsNoCase(header[i], "BLZ")) code_col = col;
    if (hbci::EqualsNoCase(header[i], "Institut")) name_col = col;
    if (hbci::EqualsNoCase(header[i], "PIN/TAN-Zugang URL")) url_col = col;
    if (hbci::EqualsNoCase(header[i], "VERSION")) version_col = col;
  }
  if (code_col < 0 || url_col < 0 || version_col < 0) return false;
  while (ReadLine(text, &at, line)) {
    // Most lines do not hold the code at all; they are passed without splitting.
    if (line.find(bank_code) == std::string::npos) continue;
    const std::vector<std::string> cells = SplitCells(line);
    const std::string code = Cell(cells, code_col);
    // The code may also have turned up in another cell, such as the address, or inside a longer
    // number, so the whole code cell decides.
    if (!hbci::EqualsNoCase(code, bank_code)) continue;
    info.bank_code = code;
    if (name_col >= 0) info.name = Cell(cells, name_col);
    info.pin_tan_url = Cell(cells, url_col);
    // The text is searched anywhere in the cell; an empty or absent version cell therefore gives
    // 220.
    info.hbci_version = Cell(cells, version_col).find("3.0") != std::string::npos ? 300 : 220;
    return true;
  }
  return false;
}

}  // namespace hbci
