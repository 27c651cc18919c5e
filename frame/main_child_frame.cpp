/*
 * Takes a view from its creation to its removal and fits menus, tool bar, title and focus to it.
 * SetView drives the switch, and BuildToolBar and PrepareMenu do the parts that depend on the
 * view's ids. They all share view_, which is null or a live view whenever a hook, an idle update
 * or a resize reads it. That is why it is cleared before the old view goes and set before the
 * menus and the bar are made.
 */
#include "frame/main_child_frame.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "controls/group_list.h"
#include "frame/ie4bar.h"
#include "frame/main_child_dlg.h"
#include "frame/menu_item.h"
#include "frame/pane_focus.h"
#include "frame/side_bar_groups.h"
#include "frame/toolbar_layout.h"
#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/color_table.h"

namespace frame {

namespace {

constexpr int kMaxItemText = 200;
// Property set on a pop-up once its update is connected, so that preparing it again adds no second
// connection.
constexpr char kUpdateHooked[] = "frame_update_hooked";

// Enables, checks and renames each command item of menu by the update
// handlers along the route; an item nobody answers for is disabled.
void UpdatePopup(QMenu* menu, QWidget* route) {
  // Without a target, each item that has a command ends up disabled.
  wnd::Window* target = wnd::WindowFromWidget(route);
  for (QAction* a : menu->actions()) {
    const int id = wnd::CommandIdOf(a);
    if (id <= 0) continue;
    wnd::CmdUI ui{uint32_t(id)};
    if (!target || !target->OnCmdMsg(uint32_t(id), wnd::CN_UPDATE_COMMAND_UI, &ui)) {
      a->setEnabled(false);
      continue;
    }
    // A handler that answers without setting an enabled state leaves the item enabled.
    a->setEnabled(!ui.enable_set() || ui.enabled());
    // Any non-zero check state shows as checked; an item whose handler sets none keeps its state.
    if (ui.check_set()) {
      a->setCheckable(true);
      a->setChecked(ui.check() != 0);
    }
    if (ui.text_set()) a->setText(wnd::ToQString(ui.text()));
  }
}

}  // namespace

CMainChildFrame::CMainChildFrame() = default;

CMainChildFrame::~CMainChildFrame() {
  DeleteToolBar();
  // DestroyView deletes the view itself when it returns 1, so delete is only for a view that has
  // no window.
  if (view_ && !view_->DestroyView()) delete view_;
}

bool CMainChildFrame::CreateChild(QMainWindow* main_window) {
  // A second call is refused while the window exists.
  if (!main_window || HasWindow()) return false;
  main_ = main_window;
  auto* w = new QWidget(main_window);
  w->setObjectName(QStringLiteral("CMainChildFrame"));
  wnd::SetWindowText(w, "Titel");
  if (!Attach(w)) {
    delete w;
    return false;
  }
  if (GetBitmapId(6) != 0) icons_.Add(wnd::LoadBitmapResource(GetBitmapId(6)), wnd::kStripMaskColor);
  if (GetBitmapId(4) != 0) checks_.Add(wnd::LoadBitmapResource(GetBitmapId(4)), wnd::kStripMaskColor);
  style_ = std::make_unique<CMenuStyle>();
  style_->SetImageLists(&icons_, &checks_);
  // The hook reads view_ at the time of the call, so one hook serves all later views and leaves
  // the text alone when there is none.
  style_->SetTextHook([this](int id, std::string& text) {
    if (view_) view_->AdjustMenuText(id, text);
  });
  return true;
}

int CMainChildFrame::SetView(CMainChildDlg* view, const std::string& title) {
  if (view && !view->CreateView(view->TemplateId, view->MenuId, widget())) {
    delete view;
    return 0;
  }
  if (view_) {
    CMainChildDlg* old = view_;
    // The pointer, the command route and the focus proxy let go of the old view first, so nothing
    // triggered by its removal is sent to it. Its widget may outlive the object until the event
    // loop runs.
    view_ = nullptr;
    SetRoutedView(nullptr);
    if (widget()) widget()->setFocusProxy(nullptr);
    if (!old->DestroyView()) delete old;
  }
  DeleteToolBar();
  if (!view) {
    if (side_bar_) side_bar_->RemoveAllGroups();
    return 1;
  }

  // Set before the menus and the bar are built: PrepareMenu asks view_ for item texts, and the new
  // buttons are updated along the route.
  view_ = view;
  SetRoutedView(view);
  // Focus given to the child frame goes on to its view.
  if (widget()) widget()->setFocusProxy(view->widget());
  FitView();
  if (view->widget()) {
    view->widget()->show();
    // Paints at once instead of waiting for the event loop, so the new view appears before the
    // menus and bars are rebuilt.
    view->widget()->repaint();
  }

  if (main_) {
    if (const wnd::MenuResource* menu = wnd::FindMenuResource(view->MenuId)) {
      wnd::FillMenuBar(main_->menuBar(), *menu, main_);
    } else {
      main_->menuBar()->clear();
    }
    // FillMenuBar has just filled the bar from the resource, so the items need their packed value,
    // text and prompt set anew.
    PrepareMenu(main_->menuBar(), 1);
    main_->menuBar()->update();
  }

  BuildToolBar(view);

  // A view with SidebarMenuId 0 keeps the groups now shown, and so does one that names the same
  // menu again.
  if (side_bar_ && view->SidebarMenuId > 0 && view->SidebarMenuId != side_bar_->ShownMenuId()) {
    side_bar_->RemoveAllGroups();
    side_bar_->LoadGroups(view->SidebarMenuId);
  }

  title_ = title;
  SetWindowText(title);
  if (main_) {
    QString caption = wnd::ToQString(text::LangText(IDS_APP_TITLE));
    // With the application title App and the view title List the caption reads App - [List]; an
    // empty title leaves App alone.
    if (!title.empty()) caption += QStringLiteral(" - [") + wnd::ToQString(title) + QLatin1Char(']');
    main_->setWindowTitle(caption);
  }
  // As a new dialog does, the view takes the focus at its first control.
  if (QWidget* first = FirstTabStop(view->widget())) first->setFocus(Qt::TabFocusReason);
  // Comes last, so that the view finds its menu, tool bar, title and focus in place.
  view->OnViewActivated();
  return 1;
}

int CMainChildFrame::SetViewWithTitleId(CMainChildDlg* view, int title_id) {
  CLangString title;
  if (title_id != 0) title.LoadString(uint32_t(title_id));
  return SetView(view, title);
}

// Expects DeleteToolBar to have run: when the view has no tool bar or its resource is missing,
// bar_ and bar_id_ simply stay empty.
void CMainChildFrame::BuildToolBar(CMainChildDlg* view) {
  if (view->ToolbarId > 0 && main_) {
    auto* bar = new CIE4Bar(main_);
    if (bar->CreateBar(main_, view->ToolbarId, view->ToolbarBitmapId)) {
      bar_ = bar;
      bar_id_ = view->ToolbarId;
      // Follows CreateBar, because SetDropDownMenu looks for a button that already exists.
      for (int i = 0; i < CMainChildDlg::kDropDownSlots; ++i) {
        if (view->DropDownCommands[size_t(i)] > 0)
          bar->SetDropDownMenu(view->DropDownCommands[size_t(i)], view->DropDownMenus[size_t(i)]);
      }
      bar->setStyleSheet(QStringLiteral("QToolBar { background: %1; border: none; }")
                             .arg(wnd::ToQColor(GetColor(ui::ColorSlot::kToolBarBack)).name()));
      bar->on_drop_down = [this](int id) { OnToolbarDropDown(id); };
      main_->addToolBar(Qt::TopToolBarArea, bar);
      // A new bar takes over the remembered state, so a bar hidden by ShowToolBar stays hidden
      // after a switch.
      bar->setVisible(tool_bar_shown_);
      bar->UpdateButtons();
    } else {
      delete bar;
    }
  }
}

void CMainChildFrame::DeleteToolBar() {
  if (!bar_) return;
  if (main_) main_->removeToolBar(bar_);
  // A drop-down button's own click may still be running.
  bar_->hide();
  bar_->deleteLater();
  // Cleared at once, although the old bar still waits for its deletion, so that a new one can take
  // its place.
  bar_ = nullptr;
  bar_id_ = 0;
}

void CMainChildFrame::ShowToolBar(bool show) {
  tool_bar_shown_ = show;
  if (bar_) bar_->setVisible(show);
}

// Resizing the view's widget leads to the view's own OnSize, which scales its controls.
void CMainChildFrame::FitView() {
  if (!view_ || !view_->widget() || !widget()) return;
  const wnd::Rect client = GetClientRect();
  wnd::MoveWindow(view_->widget(), wnd::Rect{0, 0, client.Width(), client.Height()});
  view_->widget()->show();
}

void CMainChildFrame::IdleUpdate() {
  if (view_) view_->OnIdleUpdate();
}

bool CMainChildFrame::IsViewActive() const { return view_ && view_->IsInActiveWindow(); }

int CMainChildFrame::OnToolbarDropDown(int command_id) { return bar_ ? bar_->OnDropDown(command_id, this) : 0; }

int CMainChildFrame::PrepareMenu(QWidget* menu, int top_level) {
  if (!menu) return 1;
  for (QAction* a : menu->actions()) {
    // Sub-menus count as -1 and separators as 0. GetMenuText is called with these values too, so a
    // view that overrides it has to expect them.
    const int id = a->menu() ? -1 : (a->isSeparator() ? 0 : wnd::CommandIdOf(a));
    a->setData(PackMenuItemValue(top_level, MenuItemKindOf(id), GetCommandIcon(uint32_t(id > 0 ? id : 0))));
    std::string text = wnd::FromQString(a->menu() ? a->menu()->title() : a->text());
    if (view_ && view_->GetMenuText(id, text)) {
      // The limit counts the bytes of the std::string: 250 are cut to 200.
      if (text.size() > size_t(kMaxItemText)) text.resize(size_t(kMaxItemText));
      if (a->menu()) a->menu()->setTitle(wnd::ToQString(text));
      else a->setText(wnd::ToQString(text));
    }
    if (id > 0) {
      CLangString prompt;
      // The prompt is the string with the same number as the command; without one the status tip
      // is left alone.
      if (prompt.LoadString(uint32_t(id))) a->setStatusTip(wnd::ToQString(CommandPrompt(prompt)));
    }
    // Recursion passes 0, so only the items of the outermost call can count as top level.
    if (QMenu* sub = a->menu()) PrepareMenu(sub, 0);
  }
  if (style_) menu->setStyle(style_.get());
  // A menu bar is not a QMenu, so the cast gives null and only pop-ups get the update before
  // showing.
  if (auto* popup = qobject_cast<QMenu*>(menu); popup && !popup->property(kUpdateHooked).toBool()) {
    popup->setProperty(kUpdateHooked, true);
    QPointer<QMainWindow> route = main_;
    QPointer<QMenu> self = popup;
    QObject::connect(popup, &QMenu::aboutToShow, popup, [route, self] {
      if (route && self) UpdatePopup(self, route);
    });
  }
  return 1;
}

// On a menu bar each item is tried itself and then its sub-menu, and the first match ends the
// search. The result is empty for a null menu, for an unknown command and before CreateChild has
// made the style.
std::string CMainChildFrame::GetMenuItemText(const QWidget* menu, int command_id) const {
  QAction* a = nullptr;
  if (auto* popup = qobject_cast<const QMenu*>(menu)) a = wnd::FindMenuAction(popup, command_id);
  else if (menu) {
    for (QAction* x : menu->actions()) {
      if (wnd::CommandIdOf(x) == command_id) a = x;
      else if (!a && x->menu()) a = wnd::FindMenuAction(x->menu(), command_id);
      if (a) break;
    }
  }
  return style_ && a ? style_->ItemText(a) : std::string();
}

void CMainChildFrame::OnSize(int, int) { FitView(); }

bool CMainChildFrame::OnUpdateCommand(wnd::CmdUI& ui) {
  // The side bar's group list: always enabled, or the side bar would disable it.
  if (ui.id() != uint32_t(controls::kGroupListId)) return false;
  ui.Enable(true);
  return true;
}

}  // namespace frame
