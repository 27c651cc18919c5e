// The program's vertical gradient: solid_height rows of the top colour, then
// rows blending to the bottom colour, the last row exactly the bottom colour.
// Painted off-screen and copied in one block, so it never flickers.
#ifndef PENNARO_UI_DRAW_GRADIENT_H_
#define PENNARO_UI_DRAW_GRADIENT_H_

#include "wnd/dc.h"

void DrawGradient(wnd::Dc& dc, const wnd::Rect& rect, wnd::COLORREF top, wnd::COLORREF bottom, int solid_height);

#endif  // PENNARO_UI_DRAW_GRADIENT_H_
