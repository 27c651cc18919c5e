/*
 * Turns a list model into the bytes of an HTML page or of a semicolon-separated text, and writes
 * finished bytes to disk. The HTML path looks at the first cell of each row to choose between one
 * cell spanning the table and a row of single cells. The text path treats all rows alike: CsvBytes
 * fetches a cell's text, CsvCellText guards it and a field function gives it its final form.
 * WriteExportFile takes complete bytes, so building a page never touches the target.
 */
#include "lists/list_export.h"

#include <algorithm>

#include "lists/list_markup.h"
#include "platform/atomic_file.h"

namespace lists {

namespace {

constexpr std::string_view kNl = "\r\n";
// Face and size match kHtmlFont, so a colour prefix changes nothing but the colour.
constexpr std::string_view kGreenFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#20c080>";
constexpr std::string_view kRedFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#df0000>";

void DataCell(std::string& out, std::string_view raw, int format) {
  const auto [bold, font] = TakeHtmlCellLook(&raw);
  std::string text(raw);
  // A copy is needed because the percentage form adds a character: "<proz>75" becomes "75%".
  // Escaping has to follow, since "&lt;proz&gt;" would no longer match the prefix.
  if (TakePrefix(raw, "<proz>", &raw)) text = std::string(raw) + "%";
  const std::string_view align = HtmlAlignWord(format);
  std::string escaped = HtmlEscape(text);
  if (bold) {
    HtmlLine(out, {"<td align=", align, ">&nbsp;", font, "<b>", escaped, "</b></font>&nbsp;</td>"});
  } else {
    HtmlLine(out, {"<td align=", align, ">&nbsp;", font, escaped, "</font>&nbsp;</td>"});
  }
}

bool IsFormulaStart(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r' || c == '"';
}

// A sign, digits with "." and ",", and at most a unit: what the program writes
// for amounts and percentages. No spreadsheet reads a formula in it.
bool IsPlainNumber(std::string_view text) {
  // At most one unit comes off, and only when something stands before it. "-0.99 EUR" becomes
  // "-0.99", then "0.99" without its sign, and passes.
  for (std::string_view unit : {std::string_view(" EUR"), std::string_view(" \x80"), std::string_view("%")}) {
    if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit) {
      text.remove_suffix(unit.size());
      break;
    }
  }
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.' && c != ',') {
      return false;
    }
  }
  // Separators alone are not a number: "-" and "- EUR" both end up empty here and give false.
  return digit;
}

std::string CsvBytes(const ListModel& model, const DisplayTextFn& text, std::string (*field)(std::string)) {
  std::string out;
  // Writes one row from whatever get returns for a column. Titles and cells share it, so each row
  // has exactly ColumnCount() fields, group and separator rows included.
  auto line = [&](auto get) {
    for (int c = 0; c < model.ColumnCount(); ++c) {
      if (c > 0) out += ';';
      out += field(get(c));
    }
    out += kNl;
  };
  line([&](int c) { return model.GetColumnTitle(c); });
  for (int r = 0; r < model.RowCount(); ++r) {
    // An empty text function means the model's own cell text is written. The guard runs before the
    // field function, so its apostrophe ends up inside the quotation marks.
    line([&](int c) { return CsvCellText(text ? text(r, c) : model.GetCellText(r, c)); });
  }
  return out;
}

}  // namespace

std::string CsvPlainField(std::string text) {
  // The replacement comes first so that the commas it makes are seen by the search below: "a;b"
  // turns into "a,b" and is therefore quoted.
  std::replace(text.begin(), text.end(), ';', ',');
  if (text.find_first_of(",\"\t\r\n") != std::string::npos) return CsvQuotedField(text);
  return text;
}

std::string CsvQuotedField(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string CsvCellText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  // Tested on the text as it came in. After the loop below a leading CR would be a blank, and
  // "\r=1" would lose its apostrophe.
  if (!text.empty() && IsFormulaStart(text.front()) && !IsPlainNumber(text)) out += '\'';
  // CR and LF are replaced one by one, so a CR LF pair leaves two blanks.
  for (char c : text) out += c == '\r' || c == '\n' ? ' ' : c;
  return out;
}

void HtmlLine(std::string& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts) out += p;
  out += kNl;
}

void HtmlPageHead(std::string& out, std::string_view title) {
  for (std::string_view s : {std::string_view("<html>"), std::string_view("<head>"), kHtmlCharset,
                             std::string_view("<title>")}) {
    HtmlLine(out, {s});
  }
  HtmlLine(out, {title});
  for (std::string_view s : {"</title>", "</head>", "<body>", "<p align=center>"}) HtmlLine(out, {s});
  HtmlLine(out, {kHtmlFont, "<b>", title, "</b></font></p>"});
}

std::string_view HtmlAlignWord(int format) {
  // Bits are tested, not the whole value, so a format with further flags keeps its alignment. Left
  // is what remains when neither bit is set.
  if (format & LVCFMT_RIGHT) return "right";
  if (format & LVCFMT_CENTER) return "center";
  return "left";
}

HtmlCellLook TakeHtmlCellLook(std::string_view* raw) {
  HtmlCellLook look;
  look.font = kHtmlFont;
  // The prefixes are taken in this fixed order. "<b><red>-750,00" gives bold, red and "-750,00",
  // but in "<red><b>x" the "<b>" stays in the text and is shown as characters.
  look.bold = TakePrefix(*raw, "<b>", raw);
  TakePrefix(*raw, "<tab>", raw);
  if (TakePrefix(*raw, "<green>", raw)) {
    look.font = kGreenFont;
  } else if (TakePrefix(*raw, "<red>", raw)) {
    look.font = kRedFont;
  }
  return look;
}

// Quotation marks pass unchanged, so the result fits between tags but not inside a quoted
// attribute value.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlExportBytes(const ListModel& model, std::string_view title, const ColumnStrip* footer) {
  std::string out;
  // HtmlLine takes views, so the column count is kept as a string for the colspan of each spanning
  // row.
  const std::string n = std::to_string(model.ColumnCount());
  HtmlPageHead(out, HtmlEscape(title));
  HtmlLine(out, {"<p align=center><table border=0 cellpadding=2 cellspacing=1>"});
  HtmlLine(out, {"<tr bgcolor=#e0e0e0>"});
  for (int c = 0; c < model.ColumnCount(); ++c) {
    HtmlLine(out, {"<td align=center>", kHtmlFont, HtmlEscape(model.GetColumnTitle(c)), "</font></td>"});
  }
  HtmlLine(out, {"</tr>"});
  for (int r = 0; r < model.RowCount(); ++r) {
    std::string_view first = model.CellText(r, 0);
    std::string_view rest;
    switch (ReadRowKind(first, &rest)) {
      case RowKind::kGroup:
        HtmlLine(out,
                 {"<tr bgcolor=#90c0f0><td colspan=", n, ">&nbsp;<b>", kHtmlFont, HtmlEscape(rest), "</font></b></td></tr>"});
        continue;
      case RowKind::kSubgroup:
        HtmlLine(out,
                 {"<tr bgcolor=#f0f0f0><td colspan=", n, ">&nbsp;", kHtmlFont, HtmlEscape(rest), "</font></td></tr>"});
        continue;
      case RowKind::kLine:
        HtmlLine(out, {"<tr bgcolor=#f0f0f0><td colspan=", n, "><hr size=1 color=#000000></td></tr>"});
        continue;
      case RowKind::kOrdinary:
        break;
    }
    // An ordinary row with an empty first cell becomes a blank spacer, and texts in its other
    // columns do not appear on the page.
    if (first.empty()) {
      HtmlLine(out, {"<tr><td colspan=", n, ">&nbsp;</td></tr>"});
      continue;
    }
    HtmlLine(out, {"<tr bgcolor=#f0f0f0>"});
    for (int c = 0; c < model.ColumnCount(); ++c) DataCell(out, model.CellText(r, c), model.GetColumnFormat(c));
    HtmlLine(out, {"</tr>"});
  }
  if (footer) {
    HtmlLine(out, {"<tr bgcolor=#e0e0e0>"});
    for (int c = 0; c < model.ColumnCount(); ++c) {
      // The strip codes centre as 1 and right as 2, so its value is not an LVCFMT format and must
      // not go through HtmlAlignWord.
      int a = footer->ColumnFormat(c);
      std::string_view align = a == 2 ? "right" : (a == 1 ? "center" : "left");
      HtmlLine(out,
               {"<td align=", align, ">&nbsp;", kHtmlFont, HtmlEscape(footer->GetColumnText(c)), "</font>&nbsp;</td>"});
    }
    HtmlLine(out, {"</tr>"});
  }
  for (std::string_view s : {"</table></p>", "</body>", "</html>"}) HtmlLine(out, {s});
  return out;
}

std::string CsvExportBytes(const ListModel& model, const DisplayTextFn& text) {
  return CsvBytes(model, text, &CsvPlainField);
}

std::string CsvQuotedExportBytes(const ListModel& model, const DisplayTextFn& text) {
  // The lambda bridges the parameter types: CsvBytes wants a function taking std::string,
  // CsvQuotedField takes a view.
  return CsvBytes(model, text, [](std::string s) { return CsvQuotedField(s); });
}

bool WriteExportFile(const std::string& path, std::string_view bytes, platform::FileError* error) {
  platform::AtomicFile out;
  // The order matters: Commit is reached only after the whole write succeeded, and the first step
  // that fails ends the chain with its cause in error.
  return out.Begin(path, error) && out.file().WriteAt(0, bytes.data(), bytes.size(), error) && out.Commit(error);
}

}  // namespace lists
