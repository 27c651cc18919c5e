// Reads what a test printed to PDF: its text (pdftotext, the page layout kept,
// pages separated by form feeds) and its pages as PNG pictures (pdftoppm), both
// from poppler-utils, which scripts/deps.sh installs. An empty result means the
// tool is missing or the file is no PDF; a test fails on it.
#ifndef PENNARO_TESTS_SUPPORT_PDF_TOOLS_H_
#define PENNARO_TESTS_SUPPORT_PDF_TOOLS_H_

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string RunForOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The text of the whole file, or of page `page` (1-based) alone.
inline std::string PdfText(const std::string& pdf, int page = 0) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return RunForOutput("pdftotext -layout" + range + " " + ShellQuote(pdf) + " - 2>/dev/null");
}

// The texts of the pages, one entry each.
inline std::vector<std::string> PdfPages(const std::string& pdf) {
  std::vector<std::string> pages;
  std::string all = PdfText(pdf);
  size_t start = 0;
  for (size_t ff; (ff = all.find('\f', start)) != std::string::npos; start = ff + 1) {
    pages.push_back(all.substr(start, ff - start));
  }
  return pages;
}

// A word of the file with its box in points from the paper's top-left corner.
struct PdfWord {
  int page = 0;  // 1-based
  std::string text;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline double PdfAttribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + name.size() + 2);
}

inline std::vector<PdfWord> PdfWords(const std::string& pdf) {
  const std::string html = RunForOutput("pdftotext -bbox " + ShellQuote(pdf) + " - 2>/dev/null");
  std::vector<PdfWord> words;
  int page = 0;
  for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
    if (html.compare(at, 6, "<page ") == 0) ++page;
    if (html.compare(at, 6, "<word ") != 0) continue;
    const size_t close = html.find('>', at), end = html.find("</word>", at);
    if (close == std::string::npos || end == std::string::npos) break;
    const std::string tag = html.substr(at, close - at);
    std::string text = html.substr(close + 1, end - close - 1);
    for (const char* entity : {"&lt;", "&gt;", "&quot;", "&#39;", "&apos;", "&amp;"}) {
      const std::string from = entity;
      const std::string to = from == "&lt;" ? "<" : from == "&gt;" ? ">" : from == "&quot;" ? "\"" : from == "&amp;" ? "&" : "'";
      for (size_t at_entity; (at_entity = text.find(from)) != std::string::npos;) text.replace(at_entity, from.size(), to);
    }
    words.push_back({page, text, PdfAttribute(tag, "xMin"), PdfAttribute(tag, "yMin"), PdfAttribute(tag, "xMax"),
                     PdfAttribute(tag, "yMax")});
  }
  return words;
}

// Renders page `page` at dpi into png_path; false when that failed.
inline bool PdfPageToPng(const std::string& pdf, int page, int dpi, const std::string& png_path) {
  std::string stem = png_path.substr(0, png_path.size() - 4);
  std::string command = "pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                        " -l " + std::to_string(page) + " " + ShellQuote(pdf) + " " + ShellQuote(stem) +
                        " 2>/dev/null";
  return std::system(command.c_str()) == 0 && std::filesystem::exists(png_path);
}

// One run of a poppler tool on a file ("pdfinfo", or "pdftotext" with the
// layout kept and the text to stdout): its exit code, its output and what it
// complained about on stderr, so a test can ask for a file read without any.
struct PdfToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline PdfToolRun RunPdfTool(const std::string& tool, const std::string& pdf) {
  PdfToolRun run;
  const std::string err_file = pdf + ".stderr";
  const bool text = tool == "pdftotext";
  const std::string command = tool + (text ? " -layout " : " ") + ShellQuote(pdf) + (text ? " -" : "") + " 2>" +
                              ShellQuote(err_file);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_file, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(err_file);
  return run;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_PDF_TOOLS_H_
