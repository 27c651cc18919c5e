/*
 * Packs an item's place, kind and icon index into one number, and later unpacks that number to
 * decide how the item is painted. Painting runs from back to front: background, then separator
 * line or text, then check mark or icon. Measuring works on text widths the caller has taken, and
 * painting selects no font, so the caller must use the same font for both.
 */
#include "frame/menu_item.h"

#include <algorithm>

#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "ui/color_table.h"
#include "wnd/win.h"

namespace frame {

int MenuItemKindOf(int command_id) {
  if (command_id == 0) return kMenuSeparator;
  return command_id < 0 ? kMenuPopup : kMenuCommand;
}

uint32_t PackMenuItemValue(int top_level, int kind, int icon) {
  // Only 16 bits hold the icon, so index 0xFFFF would read back as no icon. A pop-up inside a
  // pop-up without an icon packs as 0xFFFF0200.
  const uint32_t icon_bits = icon < 0 ? kNoMenuIcon : uint32_t(icon) & 0xFFFF;
  return (uint32_t(top_level) & 0xFF) | ((uint32_t(kind) & 0xFF) << 8) | (icon_bits << 16);
}

MenuItemValue UnpackMenuItemValue(uint32_t value) {
  return MenuItemValue{int(value & 0xFF), int((value >> 8) & 0xFF), value >> 16};
}

std::string StripAmpersands(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '&') out += c;
  }
  return out;
}

wnd::Size MenuItemSize(int text_width, int blank_width, bool in_popup, bool separator, int menu_bar_height) {
  wnd::Size s;
  s.cx = text_width - blank_width + (in_popup ? 40 : 0);
  s.cy = separator ? 10 : std::max(menu_bar_height, 20);
  return s;
}

void PaintMenuItem(wnd::Dc& dc, const wnd::Rect& r, const MenuItemPaint& item) {
  const MenuItemValue v = UnpackMenuItemValue(item.value);
  const bool bar = v.top_level != 0;
  const int level = dc.SaveDC();

  wnd::Rect c = r;
  // In an item narrower than 24 pixels the icon column stops at the item's right edge.
  c.right = std::min(r.right, r.left + kMenuIconColumn);
  wnd::Rect t = r;
  t.left = c.right;

  if (item.selected) {
    dc.SelectPen(wnd::SolidPen(GetColor(ui::ColorSlot::kMenuSelectionFrame)));
    dc.SelectBrush(wnd::SolidBrush(GetColor(ui::ColorSlot::kSelectionFill)));
    dc.Rectangle(r);
  } else if (bar) {
    dc.FillSolidRect(r, kSystemMenuColor);
  } else {
    dc.FillSolidRect(c, kSystemMenuColor);
    dc.FillSolidRect(t, GetColor(ui::ColorSlot::kMenuBack));
  }

  t.left += 8;
  t.right -= 8;
  wnd::Rect text_rect = r;
  text_rect.left += 8;

  if (v.kind == kMenuSeparator) {
    // In a separator 10 high with top 0 the line lies at y = 4.
    const int y = t.top + t.Height() / 2 - 1;
    dc.SelectPen(wnd::SolidPen(GetColor(ui::ColorSlot::kMenuSeparator)));
    dc.MoveTo(t.left, y);
    dc.LineTo(t.right, y);
  } else {
    dc.SetBkMode(wnd::TRANSPARENT);
    dc.SetTextColor(GetColor(item.grayed ? ui::ColorSlot::kMenuGrayedText : ui::ColorSlot::kMenuText));
    std::string text = item.text;
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) {
      // The part after the tab is drawn before the resize below cuts it off the string this view
      // points into.
      dc.DrawText(std::string_view(text).substr(tab + 1), t, wnd::DT_RIGHT | wnd::DT_VCENTER | wnd::DT_SINGLELINE);
      text.resize(tab);
    }
    dc.DrawText(text, bar ? text_rect : t, wnd::DT_LEFT | wnd::DT_VCENTER | wnd::DT_SINGLELINE);
  }

  if (!bar) {
    const int x = c.left + 4;
    const int y = c.top + (c.Height() - 16) / 2;
    // A checked item never shows its command icon, even when there is no check image list.
    if (item.checked) {
      if (item.checks) item.checks->Draw(dc, 0, x, y, wnd::ILD_TRANSPARENT);
    } else if (v.icon != kNoMenuIcon && item.icons) {
      item.icons->Draw(dc, int(v.icon), x, y, wnd::ILD_TRANSPARENT);
    }
  }
  dc.RestoreDC(level);
}

}  // namespace frame
