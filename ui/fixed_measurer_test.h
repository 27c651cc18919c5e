// A text measurer with fixed figures for the layout tests: every character is
// 6 pixels wide (7 in bold, 1 more per 2 points above 8), a line is as high as
// the font's pixel height plus 2.
#ifndef PENNARO_UI_FIXED_MEASURER_TEST_H_
#define PENNARO_UI_FIXED_MEASURER_TEST_H_

#include "ui/text_measurer.h"

namespace ui {

class FixedMeasurer : public TextMeasurer {
 public:
  static int CharWidth(const wnd::LogFont& f) {
    const int px = f.height < 0 ? -f.height : f.height;
    return (f.weight >= 700 ? 7 : 6) + (px - 11) / 2;
  }
  static int LineHeight(const wnd::LogFont& f) { return (f.height < 0 ? -f.height : f.height) + 2; }
  wnd::Size Measure(std::string_view text, const wnd::LogFont& f) const override {
    return wnd::Size{int(text.size()) * CharWidth(f), LineHeight(f)};
  }
};

}  // namespace ui

#endif  // PENNARO_UI_FIXED_MEASURER_TEST_H_
