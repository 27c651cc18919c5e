/*
 * Builds a list as an HTML page or as semicolon-separated text in memory; writing the finished
 * bytes to a file is a separate step. The HTML side reads the marks in the raw cell text: the
 * first cell decides the kind of row, and DataCell turns the marks of ordinary cells into colour,
 * weight and percent sign. The CSV side writes every row alike, from the caller's display text or
 * the model's own.
 */
#include "controls/list_export.h"

#include <algorithm>

#include "controls/list_markup.h"
#include "platform/atomic_file.h"

namespace controls {

namespace {

constexpr std::string_view kFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>";
constexpr std::string_view kGreenFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#20c080>";
constexpr std::string_view kRedFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#df0000>";
constexpr std::string_view kNl = "\r\n";

// The parts are views, but temporaries in the argument list live until the call is over, and the
// bytes are copied here.
void Line(std::string& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts) out += p;
  out += kNl;
}

std::string AlignWord(int format) {
  if (format & LVCFMT_RIGHT) return "right";
  if (format & LVCFMT_CENTER) return "center";
  return "left";
}

// Marks are taken in one fixed order: bold, tab, colour, percent. "<b><green><proz>12" becomes a
// bold green "12%", but in "<green><b>5" the bold mark comes too late and is printed as text. The
// tab mark is dropped without effect.
void DataCell(std::string& out, std::string_view raw, int format) {
  std::string_view font = kFont;
  bool bold = TakePrefix(raw, "<b>", &raw);
  TakePrefix(raw, "<tab>", &raw);
  if (TakePrefix(raw, "<green>", &raw)) {
    font = kGreenFont;
  } else if (TakePrefix(raw, "<red>", &raw)) {
    font = kRedFont;
  }
  std::string text(raw);
  if (TakePrefix(raw, "<proz>", &raw)) text = std::string(raw) + "%";
  std::string align = AlignWord(format);
  // Escaping has to follow the marks, which would no longer match once their "<" was replaced.
  std::string escaped = HtmlEscape(text);
  if (bold) {
    Line(out, {"<td align=", align, ">&nbsp;", font, "<b>", escaped, "</b></font>&nbsp;</td>"});
  } else {
    Line(out, {"<td align=", align, ">&nbsp;", font, escaped, "</font>&nbsp;</td>"});
  }
}

// Fields are not quoted here, so a semicolon in the text would start a new column; "a;b" is
// written as "a,b".
std::string CsvPlain(std::string text) {
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}

// Inner quotes are doubled, so a"b becomes "a""b"; semicolons can stay, as they stand inside the
// quotes.
std::string CsvQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// field is applied to titles and cells alike. An empty text function means GetCellText supplies
// the cells; the titles come from the model either way.
std::string CsvBytes(const ListModel& model, const DisplayTextFn& text, std::string (*field)(std::string)) {
  std::string out;
  auto line = [&](auto get) {
    for (int c = 0; c < model.ColumnCount(); ++c) {
      if (c > 0) out += ';';
      out += field(get(c));
    }
    out += kNl;
  };
  line([&](int c) { return model.GetColumnTitle(c); });
  for (int r = 0; r < model.RowCount(); ++r) {
    line([&](int c) { return text ? text(r, c) : model.GetCellText(r, c); });
  }
  return out;
}

}  // namespace

// Quotes are left alone, so the result fits between tags but not inside a quoted attribute.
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
  const std::string t = HtmlEscape(title);
  const std::string n = std::to_string(model.ColumnCount());
  for (std::string_view s : {"<html>", "<head>", "<title>"}) Line(out, {s});
  Line(out, {t});
  for (std::string_view s : {"</title>", "</head>", "<body>", "<p align=center>"}) Line(out, {s});
  Line(out, {kFont, "<b>", t, "</b></font></p>"});
  Line(out, {"<p align=center><table border=0 cellpadding=2 cellspacing=1>"});
  Line(out, {"<tr bgcolor=#e0e0e0>"});
  for (int c = 0; c < model.ColumnCount(); ++c) {
    Line(out, {"<td align=center>", kFont, HtmlEscape(model.GetColumnTitle(c)), "</font></td>"});
  }
  Line(out, {"</tr>"});
  for (int r = 0; r < model.RowCount(); ++r) {
    std::string_view first = model.CellText(r, 0);
    std::string_view rest;
    // The continue statements belong to the row loop: these kinds fill one cell spanning all
    // columns, and only ordinary rows reach the code below.
    switch (ReadRowKind(first, &rest)) {
      case RowKind::kGroup:
        Line(out, {"<tr bgcolor=#90c0f0><td colspan=", n, ">&nbsp;<b>", kFont, HtmlEscape(rest), "</font></b></td></tr>"});
        continue;
      case RowKind::kSubgroup:
        Line(out, {"<tr bgcolor=#f0f0f0><td colspan=", n, ">&nbsp;", kFont, HtmlEscape(rest), "</font></td></tr>"});
        continue;
      case RowKind::kLine:
        Line(out, {"<tr bgcolor=#f0f0f0><td colspan=", n, "><hr size=1 color=#000000></td></tr>"});
        continue;
      case RowKind::kOrdinary:
        break;
    }
    // An empty first cell makes the whole row a blank spacer; text in its other columns is not
    // written.
    if (first.empty()) {
      Line(out, {"<tr><td colspan=", n, ">&nbsp;</td></tr>"});
      continue;
    }
    Line(out, {"<tr bgcolor=#f0f0f0>"});
    for (int c = 0; c < model.ColumnCount(); ++c) DataCell(out, model.CellText(r, c), model.GetColumnFormat(c));
    Line(out, {"</tr>"});
  }
  if (footer) {
    Line(out, {"<tr bgcolor=#e0e0e0>"});
    for (int c = 0; c < model.ColumnCount(); ++c) {
      // Compared as whole values, 1 for centre and 2 for right, unlike the bits AlignWord tests.
      int a = footer->ColumnFormat(c);
      std::string_view align = a == 2 ? "right" : (a == 1 ? "center" : "left");
      Line(out, {"<td align=", align, ">&nbsp;", kFont, HtmlEscape(footer->GetColumnText(c)), "</font>&nbsp;</td>"});
    }
    Line(out, {"</tr>"});
  }
  for (std::string_view s : {"</table></p>", "</body>", "</html>"}) Line(out, {s});
  return out;
}

std::string CsvExportBytes(const ListModel& model, const DisplayTextFn& text) {
  return CsvBytes(model, text, &CsvPlain);
}

std::string CsvQuotedExportBytes(const ListModel& model, const DisplayTextFn& text) {
  return CsvBytes(model, text, [](std::string s) { return CsvQuoted(s); });
}

bool WriteExportFile(const std::string& path, std::string_view bytes, platform::FileError* error) {
  platform::AtomicFile out;
  // The chain stops at the first failure, so Commit runs only after the write has succeeded.
  return out.Begin(path, error) && out.file().WriteAt(0, bytes.data(), bytes.size(), error) && out.Commit(error);
}

}  // namespace controls
