// CMenuStyle paints the program's menus, the menu bar and every pop-up, from
// the item value that PrepareMenu put into each QAction's data(): a 24-pixel
// icon column with the command's icon or the check mark, texts and
// accelerators in the colour table's colours. A widget uses it once
// setStyle(style) was called on it (Qt does not pass a style on to children;
// PrepareMenu sets it on each menu). The text hook lets the current view adjust
// an item's text each time it is measured or drawn. Not owned by the widgets:
// the owner must outlive the menus it styles. GUI thread only.
#ifndef PENNARO_FRAME_MENU_STYLE_H_
#define PENNARO_FRAME_MENU_STYLE_H_

#include <QProxyStyle>

#include <functional>
#include <string>

class QAction;

namespace wnd {
class ImageList;
}

namespace frame {

class CMenuStyle : public QProxyStyle {
 public:
  CMenuStyle();

  // The images drawn in the icon column; null draws none.
  void SetImageLists(const wnd::ImageList* icons, const wnd::ImageList* checks);
  // Called with an item's command id and text (Windows-1252) before it is
  // measured or drawn.
  void SetTextHook(std::function<void(int, std::string&)> hook) { hook_ = std::move(hook); }

  // The text an action shows: its own (with "&" marks and "\t" part), passed
  // through the text hook.
  std::string ItemText(const QAction* action) const;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

 private:
  const wnd::ImageList* icons_ = nullptr;
  const wnd::ImageList* checks_ = nullptr;
  std::function<void(int, std::string&)> hook_;
};

// The system's menu-bar height.
inline constexpr int kMenuBarHeight = 20;

}  // namespace frame

#endif  // PENNARO_FRAME_MENU_STYLE_H_
