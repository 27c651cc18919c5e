// Plain value types (platform::win) of the window layer (wnd/win.h) and the PDF
// writer (pdf/): colours in the Windows COLORREF layout (red in the low byte, then
// green, then blue), and rectangles whose right and bottom edges are exclusive,
// as the drawing code of the program expects them.
// No Qt here, so headless code and tests can use them freely.
#ifndef PENNARO_PLATFORM_WIN_TYPES_H_
#define PENNARO_PLATFORM_WIN_TYPES_H_

#include <cstdint>

namespace platform::win {

using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// left and top inclusive, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr void Offset(int dx, int dy) {
    left += dx; right += dx; top += dy; bottom += dy;
  }
  constexpr void Deflate(int dx, int dy) {
    left += dx; right -= dx; top += dy; bottom -= dy;
  }
  constexpr void Inflate(int dx, int dy) { Deflate(-dx, -dy); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform::win

#endif  // PENNARO_PLATFORM_WIN_TYPES_H_
