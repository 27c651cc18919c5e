/*
 * Takes over the measuring and painting of menu items that carry a prepared value, and leaves
 * other controls to the base style. For each item Qt first asks sizeFromContents for its size and
 * later calls drawControl to paint it. Both find the QAction behind the style option, pass its
 * text through the hook and use one font, so the measured width fits what is drawn. Backgrounds,
 * frame and margins are set here too, so that the items meet without gaps.
 */
#include "frame/menu_style.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "frame/menu_item.h"
#include "wnd/dc.h"
#include "wnd/fonts.h"
#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "ui/color_table.h"

namespace frame {

namespace {

// The style option carries no QAction, so the item is found by hit-testing its centre. That works
// only once the widget has laid out its items; other widgets give null.
QAction* ActionAt(const QWidget* widget, const QRect& rect) {
  if (auto* menu = qobject_cast<const QMenu*>(widget)) return menu->actionAt(rect.center());
  if (auto* bar = qobject_cast<const QMenuBar*>(widget)) return bar->actionAt(rect.center());
  return nullptr;
}

// An unsigned int in data() is the mark of a prepared item. Data of another type, even a plain
// int, leaves the drawing to the base style.
bool IsPrepared(const QAction* action) { return action && action->data().metaType().id() == QMetaType::UInt; }

const QFont& MenuFont() {
  static const QFont font = wnd::ToQFont(wnd::LogFont{});
  return font;
}

}  // namespace

CMenuStyle::CMenuStyle() = default;

// Only the pointers are kept, so both lists must outlive the painting that uses them.
void CMenuStyle::SetImageLists(const wnd::ImageList* icons, const wnd::ImageList* checks) {
  icons_ = icons;
  checks_ = checks;
}

std::string CMenuStyle::ItemText(const QAction* action) const {
  if (!action) return {};
  std::string text = wnd::FromQString(action->menu() ? action->menu()->title() : action->text());
  // The hook changes this copy only; the action keeps its own text, so each call starts again from
  // the unchanged one.
  if (hook_) hook_(wnd::CommandIdOf(action), text);
  return text;
}

void CMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (mi && (element == CE_MenuItem || element == CE_MenuBarItem)) {
    QAction* action = ActionAt(widget, mi->rect);
    if (IsPrepared(action)) {
      MenuItemPaint item;
      item.value = action->data().toUInt();
      item.text = ItemText(action);
      // In a pop-up a disabled item still shows the selection as the keyboard or mouse passes over
      // it; in the menu bar only an enabled one does.
      item.selected = (mi->state & State_Selected) && (mi->state & State_Enabled || element == CE_MenuItem);
      item.checked = mi->checked;
      item.grayed = !(mi->state & State_Enabled);
      item.icons = icons_;
      item.checks = checks_;
      painter->save();
      painter->setFont(MenuFont());
      wnd::Dc dc(painter);
      const QRect& q = mi->rect;
      // QRect's right and bottom name the last pixel inside, while the painting code expects the
      // edge just past it: an item at x 0 that is 200 wide has right() 199 and is passed as 200.
      PaintMenuItem(dc, wnd::Rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1}, item);
      painter->restore();
      return;
    }
  }
  if (element == CE_MenuBarEmptyArea || element == CE_MenuEmptyArea) {
    painter->fillRect(option->rect, wnd::ToQColor(element == CE_MenuBarEmptyArea ? kSystemMenuColor
                                                                                 : GetColor(ui::ColorSlot::kMenuBack)));
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void CMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element == PE_PanelMenu || element == PE_PanelMenuBar) {
    painter->fillRect(option->rect,
                      wnd::ToQColor(element == PE_PanelMenu ? GetColor(ui::ColorSlot::kMenuBack) : kSystemMenuColor));
    return;
  }
  if (element == PE_FrameMenu) {
    painter->setPen(wnd::ToQColor(GetColor(ui::ColorSlot::kMenuSeparator)));
    // QPainter draws an outline one pixel beyond the rectangle's width and height, so it is shrunk
    // by one to keep the right and bottom lines inside.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize CMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
  const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (mi && (type == CT_MenuItem || type == CT_MenuBarItem)) {
    QAction* action = nullptr;
    // Qt measures before the items have their places: find the action by text.
    const QList<QAction*> actions = widget ? widget->actions() : QList<QAction*>();
    for (QAction* a : actions) {
      if ((a->menu() ? a->menu()->title() : a->text()) == mi->text || (a->isSeparator() && mi->menuItemType == QStyleOptionMenuItem::Separator)) {
        action = a;
        break;
      }
    }
    if (IsPrepared(action) || mi->menuItemType == QStyleOptionMenuItem::Separator) {
      const bool separator = mi->menuItemType == QStyleOptionMenuItem::Separator;
      // The marks are taken out so that they add no width, and the tab becomes one blank, so label
      // and accelerator are measured as a single line.
      QString text = wnd::ToQString(StripAmpersands(action ? ItemText(action) : std::string()));
      text.replace(QLatin1Char('\t'), QLatin1Char(' '));
      const QFontMetrics fm(MenuFont());
      const wnd::Size s = MenuItemSize(fm.horizontalAdvance(text), fm.horizontalAdvance(QLatin1Char(' ')),
                                       type == CT_MenuItem, separator, kMenuBarHeight);
      // With a text 60 wide and a blank of 3, a pop-up item becomes 60 - 3 + 40 + 24 = 121 wide
      // and a menu-bar item 60 - 3 + 16 = 73.
      return QSize(type == CT_MenuItem ? s.cx + kMenuIconColumn : s.cx + 16, s.cy);
    }
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int CMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarPanelWidth:
    case PM_MenuDesktopFrameWidth:
      return 0;
    // Leaves room for the one-pixel line that drawPrimitive draws around a pop-up.
    case PM_MenuPanelWidth:
      return 1;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

}  // namespace frame
