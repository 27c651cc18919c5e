// How the markup layouts measure words: an interface, so the layouts are pure
// functions that tests drive with fixed widths, and the controls hand in one
// that measures with a device context.
#ifndef PENNARO_UI_TEXT_MEASURER_H_
#define PENNARO_UI_TEXT_MEASURER_H_

#include <string_view>

#include "wnd/dc.h"
#include "wnd/fonts.h"

namespace ui {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and height of one line of text in font, without prefix processing.
  virtual wnd::Size Measure(std::string_view text, const wnd::LogFont& font) const = 0;
};

class DcMeasurer : public TextMeasurer {
 public:
  explicit DcMeasurer(wnd::Dc& dc) : dc_(dc) {}
  wnd::Size Measure(std::string_view text, const wnd::LogFont& font) const override {
    const wnd::LogFont old = dc_.SelectFont(font);
    const wnd::Size s = dc_.GetTextExtent(text);
    dc_.SelectFont(old);
    return s;
  }

 private:
  wnd::Dc& dc_;
};

// The face of the markup controls: "Ms Sans Serif" below UI style level 2,
// "Ms Shell Dlg" from 2 on.
const char* MarkupFaceName();

}  // namespace ui

#endif  // PENNARO_UI_TEXT_MEASURER_H_
