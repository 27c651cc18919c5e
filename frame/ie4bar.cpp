/*
 * Builds a band of buttons from a tool bar resource, sends their clicks on and keeps their states
 * current. Each action carries its command id as a property, by which the other methods find it
 * again. A click on a command with a drop-down slot goes to the on_drop_down callback, any other
 * along the command route from route_. CreateBar has to come before SetDropDownMenu, which makes
 * an existing button checkable so that it can look pressed while OnDropDown shows its menu.
 */
#include "frame/ie4bar.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

#include <optional>

#include "frame/main_child_frame.h"
#include "frame/toolbar_layout.h"
#include "wnd/image_list.h"
#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "boxes/message_box.h"
#include "text/lang_string.h"

namespace frame {

namespace {

constexpr char kCommandProp[] = "ie4bar_command";
constexpr wnd::COLORREF kImageMask = wnd::RGB(255, 0, 255);
// The tool bar resource's own bitmap keys out the button face grey.
constexpr wnd::COLORREF kResourceImageMask = wnd::RGB(192, 192, 192);
constexpr int kSeparatorWidth = 8;

// Empty when there is no primary screen; ToolbarButtonWidth then has to choose a width without it.
std::optional<int> ScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return screen->size().width();
}

QImage BlankImage() {
  QImage blank(CIE4Bar::kImageWidth, CIE4Bar::kImageHeight, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

}  // namespace

CIE4Bar::CIE4Bar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("CIE4Bar"));
  setFloatable(false);
  setAllowedAreas(Qt::TopToolBarArea);
}

CIE4Bar::~CIE4Bar() = default;

int CIE4Bar::CreateBar(QWidget* route, int toolbar_id, int bitmap_id) {
  const wnd::ToolBarResource* resource = wnd::FindToolBarResource(toolbar_id);
  if (!resource || !route) return 0;
  route_ = route;
  int buttons = 0, separators = 0;
  // Id 0 marks a separator: the ids 5, 0, 7 count as two buttons and one separator.
  for (int id : resource->buttons) (id != 0 ? buttons : separators)++;
  button_width_ = ToolbarButtonWidth(ScreenWidth(), buttons, separators);

  wnd::ImageList images(kImageWidth, kImageHeight);
  if (bitmap_id != 0) images.Add(wnd::LoadBitmapResource(bitmap_id), kImageMask);
  else images.Add(wnd::LoadBitmapResource(toolbar_id), kResourceImageMask);

  setIconSize(QSize(kImageWidth, kImageHeight));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Counts buttons only, as separators have no picture in the bitmap: with the ids 5, 0, 7 the
  // command 7 gets picture 1, not 2.
  int image = 0;
  for (int id : resource->buttons) {
    if (id == 0) {
      QAction* sep = addSeparator();
      if (QWidget* w = widgetForAction(sep)) w->setFixedWidth(kSeparatorWidth);
      continue;
    }
    std::optional<std::string> command_string;
    CLangString s;
    if (s.LoadString(uint32_t(id))) command_string = std::string(s);
    auto* action = new QAction(wnd::ToQString(ToolbarButtonText(command_string)), this);
    action->setProperty(kCommandProp, id);
    // A button without its picture keeps the picture's place, so every view's
    // band has the same height and the side bar below it does not move.
    const QImage* img = images.Image(image++);
    action->setIcon(QIcon(QPixmap::fromImage(img ? *img : BlankImage())));
    if (command_string) {
      action->setStatusTip(wnd::ToQString(CommandPrompt(*command_string)));
      action->setToolTip(action->text());
    }
    // The slot is looked up at each click, not here, so a drop-down menu set after the bar was
    // built still takes effect.
    QObject::connect(action, &QAction::triggered, this, [this, id] {
      if (SlotOf(id) >= 0) {
        if (on_drop_down) on_drop_down(id);
      } else if (route_) {
        wnd::RouteCommand(route_, id, 0);
      }
    });
    addAction(action);
    if (QWidget* w = widgetForAction(action)) w->setFixedWidth(button_width_);
  }
  return 1;
}

int CIE4Bar::SlotOf(int command_id) const {
  for (int i = 0; i < kDropDownSlots; ++i) {
    // A free slot holds 0, so without the second test command 0 would be found in the first free
    // slot.
    if (drop_commands_[size_t(i)] == command_id && command_id != 0) return i;
  }
  return -1;
}

// Separators lack the property and an invalid QVariant converts to 0, so 0 means "no command" for
// them as for a null action.
int CIE4Bar::CommandOf(const QAction* action) { return action ? action->property(kCommandProp).toInt() : 0; }

QToolButton* CIE4Bar::ButtonOf(int command_id) const {
  for (QAction* a : actions()) {
    if (CommandOf(a) == command_id && command_id != 0)
      return qobject_cast<QToolButton*>(widgetForAction(a));
  }
  return nullptr;
}

// Takes the first free slot and returns 0 when all are in use. A command set twice fills two
// slots, but SlotOf finds the lower one, so its first menu stays in force.
int CIE4Bar::SetDropDownMenu(int command_id, int menu_id) {
  for (int i = 0; i < kDropDownSlots; ++i) {
    if (drop_commands_[size_t(i)] != 0) continue;
    drop_commands_[size_t(i)] = command_id;
    drop_menus_[size_t(i)] = menu_id;
    if (QToolButton* b = ButtonOf(command_id)) b->defaultAction()->setCheckable(true);
    return 1;
  }
  return 0;
}

int CIE4Bar::OnDropDown(int command_id, CMainChildFrame* child) {
  const int slot = SlotOf(command_id);
  QToolButton* button = ButtonOf(command_id);
  if (slot < 0 || !button) return 0;
  QAction* action = button->defaultAction();
  const int menu_id = drop_menus_[size_t(slot)];
  if (menu_id == 0) {
    action->setChecked(false);
    ShowMessageText("no menu id (ie4bar)", 0);
    return 0;
  }
  action->setChecked(true);
  const wnd::MenuResource* resource = wnd::FindMenuResource(menu_id);
  // The menu runs its own event loop, in which this bar may be deleted. The action is a child of
  // the bar and goes with it, so this one pointer guards both.
  QPointer<CIE4Bar> self(this);
  if (resource && !resource->items.empty() && child) {
    // Only the entries below the resource's first top-level item are shown.
    QMenu* menu = wnd::BuildPopupMenu(resource->items.front().items, child->widget(), route_);
    child->PrepareMenu(menu, 0);
    child->SetTrackedMenu(menu);
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    child->SetTrackedMenu(nullptr);
    menu->deleteLater();
  }
  // The chosen command may have switched the view, and this bar is then on its way out.
  if (self) action->setChecked(false);
  return 1;
}

void CIE4Bar::UpdateButtons() {
  wnd::Window* target = route_ ? wnd::WindowFromWidget(route_) : nullptr;
  for (QAction* a : actions()) {
    const int id = CommandOf(a);
    if (id == 0) continue;
    wnd::CmdUI ui{uint32_t(id)};
    if (!target || !target->OnCmdMsg(uint32_t(id), wnd::CN_UPDATE_COMMAND_UI, &ui)) {
      a->setEnabled(false);
      continue;
    }
    // A handler that answers without setting the enabled state leaves the button usable; a command
    // nobody answers was disabled above.
    a->setEnabled(!ui.enable_set() || ui.enabled());
    // Drop-down buttons are left out because their checked state shows that their menu is open.
    if (ui.check_set() && SlotOf(id) < 0) {
      a->setCheckable(true);
      a->setChecked(ui.check() != 0);
    }
  }
}

}  // namespace frame
