// For tests of printed tables: where the lines and bands of a page rendered
// from a PDF (pdf_tools.h) begin and end, in the picture's pixels. Header
// only; Qt's QImage.
#ifndef PENNARO_TESTS_SUPPORT_PAGE_GRID_H_
#define PENNARO_TESTS_SUPPORT_PAGE_GRID_H_

#include <QImage>

#include <vector>

namespace testsupport {

// The first and last pixel of a pixel row that is not white.
struct InkSpan {
  int y = 0;
  int left = -1;
  int right = -1;
};

inline InkSpan InkSpanOf(const QImage& image, int y) {
  InkSpan span{y};
  for (int x = 0; x < image.width(); ++x) {
    if (qGray(image.pixel(x, y)) < 250) {
      if (span.left < 0) span.left = x;
      span.right = x;
    }
  }
  return span;
}

// The horizontal rules of the page: pixel rows that are dark over more than
// half the picture's width (a table's frame lines; no line of text is), each
// with its first and last dark pixel.
inline std::vector<InkSpan> HorizontalRules(const QImage& image) {
  std::vector<InkSpan> rules;
  for (int y = 0; y < image.height(); ++y) {
    InkSpan span{y};
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 128) continue;
      ++dark;
      if (span.left < 0) span.left = x;
      span.right = x;
    }
    if (dark > image.width() / 2) rules.push_back(span);
  }
  return rules;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_PAGE_GRID_H_
