// The transaction list's three exports as bytes: an HTML page, a ";"-joined
// text file and a quoted CSV file, Windows-1252 with CR LF line ends.
//
// Cells of the list hold bank texts in their markup-safe form ("<" and ">"
// shown as single angle quotes); a row's stored texts, kept by its item data
// in StoredTexts, are what the exports write. A row without stored texts
// exports its display text. In the HTML page every text of the list and the
// title has "&", "<" and ">" as character references, after the cell's
// prefixes are read and before "\n" becomes "<br>"; the footer strip is the
// program's own markup and goes in unchanged. The two text files are the
// list's plain and quoted fields (lists::CsvPlainField, CsvQuotedField), each
// cell passed through lists::CsvCellText: no line break splits a row, no
// bank text can start a formula, and every field reads back as one field.
// Pure functions.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_EXPORT_H_
#define PENNARO_TRANSACTIONS_UMSATZ_EXPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lists/list_model.h"

namespace transactions {

// Per item data: the stored text of each column, without markup.
using StoredTexts = std::unordered_map<int32_t, std::vector<std::string>>;

// The text a cell exports: the stored text, else the display text.
std::string ExportCellText(const lists::ListModel& model, const StoredTexts& stored, int row, int column);

std::string UmsatzHtmlBytes(const lists::ListModel& model, const StoredTexts& stored, std::string_view title,
                            const lists::ColumnStrip* footer);
std::string UmsatzTextBytes(const lists::ListModel& model, const StoredTexts& stored);
std::string UmsatzCsvBytes(const lists::ListModel& model, const StoredTexts& stored);

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_EXPORT_H_
