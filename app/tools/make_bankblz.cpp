// Build-time tool: makes the program's bank-code table "bankblz.dat" from the
// institute list (a JSON array of objects with "blz", "name", "location" and
// "number", as the FinTS institute list has them) through the program's own
// import: the list becomes the import's fixed-column text (bank code in
// columns 0-7, the number in 105-109, the place in 110-136, the name in
// 139-165, Windows-1252, control characters as blanks), which ImportBankBlz
// reads into the table. A bank code listed twice keeps its first entry.
//
//   make_bankblz <institutes.json> <output folder>
//
// Exit status 0 when the table was written, 1 otherwise (with the reason on
// stderr); the folder's old table then stays as it was.
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "banking/bank_blz.h"
#include "platform/cp1252.h"
#include "store/paths.h"

namespace {

bool IsBankCode(const std::string& code) {
  if (code.size() != 8 || code == "00000000") return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// text placed at column `at` of line, cut to width; the line is padded with blanks.
void Put(std::string* line, size_t at, size_t width, const std::string& text) {
  if (line->size() < at + width) line->resize(at + width, ' ');
  line->replace(at, width, (text.substr(0, width) + std::string(width, ' ')).substr(0, width));
}

// A text of the list in Windows-1252, each control character a blank: a line
// break inside a name would end the import's line there and start a false one.
std::string ColumnText(const QJsonValue& value) {
  QString text = value.toString();
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = u' ';
  }
  return platform::Utf8ToCp1252(text.toStdString());
}

std::string FixedColumnLine(const QJsonObject& bank) {
  std::string line;
  Put(&line, 0, 8, bank.value("blz").toString().toStdString());
  char number[16];
  std::snprintf(number, sizeof number, "%05d", bank.value("number").toInt() % 100000);
  Put(&line, 105, 5, number);
  Put(&line, 110, 27, ColumnText(bank.value("location")));
  Put(&line, 139, 27, ColumnText(bank.value("name")));
  return line;
}

int Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "make_bankblz: %s: %s\n", what, path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_bankblz <institutes.json> <output folder>\n");
    return 1;
  }
  const std::string source = argv[1];
  const std::filesystem::path folder = argv[2];
  QFile file(QString::fromLocal8Bit(source.c_str()));
  if (!file.open(QIODevice::ReadOnly)) return Fail("cannot read", source);
  QJsonParseError error;
  const QJsonDocument list = QJsonDocument::fromJson(file.readAll(), &error);
  if (!list.isArray()) return Fail(("no JSON array (" + error.errorString().toStdString() + ")").c_str(), source);

  std::string text;
  std::set<std::string> seen;
  for (const QJsonValue& entry : list.array()) {
    const QJsonObject bank = entry.toObject();
    const std::string code = bank.value("blz").toString().toStdString();
    if (!IsBankCode(code) || bank.value("name").toString().isEmpty() || !seen.insert(code).second) continue;
    text += FixedColumnLine(bank) + "\r\n";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path columns = folder / "bankblz.txt.tmp";
  if (!(std::ofstream(columns, std::ios::binary) << text)) return Fail("cannot write", columns.string());
  store::SetProgramFolder(folder.string());
  const bool imported = banking::ImportBankBlz(columns.string());
  std::filesystem::remove(columns, ec);
  return imported ? 0 : Fail("no bank-code table made from", source);
}
