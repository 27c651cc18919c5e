// The list's exports: an HTML page that keeps the markup list's look (group
// headings, separator lines, bold and coloured cells, percentages), and
// semicolon-separated text, plain or quoted. The bytes are Windows-1252 with
// CR LF line ends; no cell of the text exports can start a formula or a
// field of its own. Every text taken from the caller or the list is written
// with "&", "<" and ">" as character references, so no list text becomes live
// HTML; a quoted field doubles an embedded quotation mark.
// The Export* functions replace the file atomically: a temporary file in the
// same folder, synced and renamed over the target; on any failure they return
// false and leave no partial file (the old file stays).
#ifndef PENNARO_LISTS_LIST_EXPORT_H_
#define PENNARO_LISTS_LIST_EXPORT_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "lists/list_model.h"
#include "lists/list_sort.h"
#include "platform/posix_file.h"

namespace lists {

std::string HtmlEscape(std::string_view text);

// The pieces every HTML export of a list writes its page with.
// The page's bytes are Windows-1252, and the head says so before the title,
// so a reader that would take them for UTF-8 shows "ä" and "€" as written.
inline constexpr std::string_view kHtmlCharset = "<meta charset=\"windows-1252\">";
// The font tag of plain text.
inline constexpr std::string_view kHtmlFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>";
// Appends the parts and a CR LF.
void HtmlLine(std::string& out, std::initializer_list<std::string_view> parts);
// Appends the page's head with its character set and the title, then the
// body's opening with the title as its bold centred heading; the title is
// written as given, already escaped.
void HtmlPageHead(std::string& out, std::string_view title);
// "left", "center" or "right" for a column format.
std::string_view HtmlAlignWord(int format);
// A cell's look from its prefixes "<b>", "<tab>" and "<green>" or "<red>",
// which it takes off raw: bold or not, and the font tag for its colour.
struct HtmlCellLook {
  bool bold = false;
  std::string_view font;
};
HtmlCellLook TakeHtmlCellLook(std::string_view* raw);

// The page; footer may be null (the table then ends after the last row).
std::string HtmlExportBytes(const ListModel& model, std::string_view title, const ColumnStrip* footer);
// A cell's text as the CSV and text exports write it: CR and LF become blanks,
// so that no text splits a row, and a text that a spreadsheet would run as a
// formula (one that starts with "=", "+", "-", "@", a tab, a CR, or a
// quotation mark, since a reader takes "=1" in quotation marks for =1) gets a
// leading apostrophe, unless it is a plain number such as the program's own
// amounts ("-12,50", "-0.99 EUR", "-3%"). Bank texts chosen by a sender reach
// the exports, and a spreadsheet runs such cells quoted or not.
std::string CsvCellText(std::string_view text);

// One field of the semicolon-separated exports. The plain field has every ";"
// as ","; one that holds a quotation mark, a tab, a comma or a line break is
// quoted as the quoted field is: a spreadsheet reads a quotation mark as the
// start of a quoted field, and an import that splits at tabs or commas too
// would cut such a field where a formula can start ("Kauf,=1+1" gives
// "=1+1"). The quoted field is enclosed in quotation marks with each inner one
// doubled, so it reads back as it was.
std::string CsvPlainField(std::string text);
std::string CsvQuotedField(std::string_view text);

// Titles, then each row's display texts (through CsvCellText), as plain or
// quoted fields.
std::string CsvExportBytes(const ListModel& model, const DisplayTextFn& text);
std::string CsvQuotedExportBytes(const ListModel& model, const DisplayTextFn& text);

// Writes bytes to path, replacing it atomically; on failure the cause goes to
// *error when one is given (for the file-error box).
bool WriteExportFile(const std::string& path, std::string_view bytes, platform::FileError* error = nullptr);

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_EXPORT_H_
