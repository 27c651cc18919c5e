/*
 * Builds the bytes of the three exports from the list model and the stored texts, without touching
 * a file. The two text formats hand the list's exporters a callback that asks ExportCellText for
 * each cell, while the HTML page is put together here row by row. In both paths a stored text wins
 * over the cell's own text, but the HTML cell still takes its look from the markup in the model.
 */
#include "transactions/umsatz_export.h"

#include "lists/list_export.h"
#include "lists/list_markup.h"

namespace transactions {

namespace {

using lists::HtmlAlignWord;
using lists::HtmlLine;
using lists::kHtmlFont;

// Escaping runs first, because a "<br>" put in earlier would itself be escaped: "a<b\nc" becomes
// "a&lt;b<br>c".
std::string HtmlText(std::string_view text) {
  std::string escaped = lists::HtmlEscape(text);
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    if (c == '\n') {
      out += "<br>";
    } else {
      out += c;
    }
  }
  return out;
}

// Looks up by item data, not by row position, so the texts still match after the rows change their
// order. The pointer leads into the map and is good only while that entry stays.
const std::vector<std::string>* StoredRow(const lists::ListModel& model, const StoredTexts& stored, int row) {
  auto it = stored.find(model.GetItemData(row));
  return it == stored.end() ? nullptr : &it->second;
}

// text: the stored text, null to take the raw text after its prefixes.
void HtmlCell(std::string& out, std::string_view raw, const std::string* text, int format) {
  // Runs even when a stored text replaces the content, since bold and font can be read only from
  // the raw cell's prefixes.
  const auto [bold, font] = lists::TakeHtmlCellLook(&raw);
  const std::string shown = HtmlText(text ? std::string_view(*text) : raw);
  if (bold) {
    HtmlLine(out, {"<td valign=top align=", HtmlAlignWord(format), ">", font, "<b>", shown, "</b></font></td>"});
  } else {
    HtmlLine(out, {"<td valign=top align=", HtmlAlignWord(format), ">", font, shown, "</font></td>"});
  }
}

// The text each cell exports, for the list's text exports.
lists::DisplayTextFn ExportTexts(const lists::ListModel& model, const StoredTexts& stored) {
  // The callback holds references, so it must not outlive the model or the map; the callers below
  // use it within one expression.
  return [&model, &stored](int row, int column) { return ExportCellText(model, stored, row, column); };
}

}  // namespace

std::string ExportCellText(const lists::ListModel& model, const StoredTexts& stored, int row, int column) {
  const std::vector<std::string>* texts = StoredRow(model, stored, row);
  // A row may have fewer stored texts than the list has columns; the columns beyond them fall back
  // to the display text.
  if (texts && column >= 0 && size_t(column) < texts->size()) return (*texts)[size_t(column)];
  return lists::MarkupDisplayText(model.CellText(row, column));
}

std::string UmsatzHtmlBytes(const lists::ListModel& model, const StoredTexts& stored, std::string_view title,
                            const lists::ColumnStrip* footer) {
  std::string out;
  lists::HtmlPageHead(out, HtmlText(title));
  HtmlLine(out, {"<p align=center><table border=0 cellpadding=3 cellspacing=1>"});
  HtmlLine(out, {"<tr bgcolor=#20a0f0>"});
  for (int c = 0; c < model.ColumnCount(); ++c) {
    HtmlLine(out, {"<td align=center>", kHtmlFont, HtmlText(model.GetColumnTitle(c)), "</font></td>"});
  }
  HtmlLine(out, {"</tr>"});
  for (int r = 0; r < model.RowCount(); ++r) {
    // Row 0 gets the lighter grey, row 1 the darker one, and so on in turn.
    HtmlLine(out, {r % 2 == 0 ? "<tr bgcolor=#f9f9f9>" : "<tr bgcolor=#e9e9e9>"});
    const std::vector<std::string>* texts = StoredRow(model, stored, r);
    for (int c = 0; c < model.ColumnCount(); ++c) {
      const std::string* text = texts && size_t(c) < texts->size() ? &(*texts)[size_t(c)] : nullptr;
      HtmlCell(out, model.CellText(r, c), text, model.GetColumnFormat(c));
    }
    HtmlLine(out, {"</tr>"});
  }
  if (footer) {
    HtmlLine(out, {"<tr bgcolor=#e0e0e0>"});
    // Runs over the model's columns, so the footer's cells are matched to the list by index and
    // the table keeps the same number of cells in each row.
    for (int c = 0; c < model.ColumnCount(); ++c) {
      const int a = footer->ColumnFormat(c);
      // Format 2 aligns right, 1 centres, and any other value aligns left.
      std::string_view align = a == 2 ? "right" : (a == 1 ? "center" : "left");
      HtmlLine(out, {"<td align=", align, ">&nbsp;", kHtmlFont, footer->GetColumnText(c), "</font>&nbsp;</td>"});
    }
    HtmlLine(out, {"</tr>"});
  }
  for (std::string_view s : {"</table></p>", "</body>", "</html>"}) HtmlLine(out, {s});
  return out;
}

std::string UmsatzTextBytes(const lists::ListModel& model, const StoredTexts& stored) {
  return lists::CsvExportBytes(model, ExportTexts(model, stored));
}

std::string UmsatzCsvBytes(const lists::ListModel& model, const StoredTexts& stored) {
  return lists::CsvQuotedExportBytes(model, ExportTexts(model, stored));
}

}  // namespace transactions
