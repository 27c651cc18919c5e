/*
 * Builds the main window, routes its commands and takes it down again. LoadFrame creates and
 * attaches the widget, fills menu and keys, then lets OnCreate add the status bar, the child frame
 * and the side bar. The widget and the frame object refer to each other and either may go first:
 * closing the window leaves the object alive, and deleting the object deletes a window that is
 * still attached. An attached widget is therefore detached and its owner_ cleared before it is
 * deleted, and destroyed_ keeps the teardown from running twice.
 */
#include "frame/new_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "boxes/my_info_dlg.h"
#include "boxes/shell.h"
#include "frame/dialog_side_bar.h"
#include "frame/ie4bar.h"
#include "frame/main_child_dlg.h"
#include "frame/main_child_frame.h"
#include "frame/menu_bar_key.h"
#include "frame/pane_focus.h"
#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "res/ids/commands.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "ui/status_ctrl.h"

namespace frame {

namespace {

constexpr int kIndicators[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// A static inside the function exists from the first call on, so a factory can be installed at any
// time. While it is empty, OnCreate uses MakeDialogSideBar.
SideBarFactory& SideBarMaker() {
  static SideBarFactory f;
  return f;
}

}  // namespace

// The side bar's dock shows no title: a title widget of no size (a plain
// widget's size hint of -1 would make the dock's minimum height negative).
class NoTitleBar : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return QSize(0, 0); }
  QSize minimumSizeHint() const override { return QSize(0, 0); }
};

// The main window's widget: its close box ends the frame.
class FrameWidget : public QMainWindow {
 public:
  explicit FrameWidget(CNewFrame* owner) : owner_(owner) {}
  // Null once the frame has let go of the window; closeEvent then only accepts the event.
  CNewFrame* owner_;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    if (owner_) owner_->WindowClosing();
  }
};

CNewFrame::CNewFrame() {
  SetCommandIcon(ID_APP_ABOUT, 20);
  SetCommandIcon(ID_HANDBUCH, 42);
  SetCommandIcon(ID_FRAME_COMMAND, 24);
}

CNewFrame::~CNewFrame() {
  // The derived part of the object is already gone here, so only this class's OnDestroy can run. A
  // derived frame's own cleanup needs the window to be closed before the object is deleted.
  if (!destroyed_ && HasWindow()) CNewFrame::OnDestroy();
  if (auto* w = static_cast<FrameWidget*>(main_window())) {
    w->owner_ = nullptr;
    Detach();
    delete w;
  }
}

void CNewFrame::SetSideBarFactory(SideBarFactory factory) { SideBarMaker() = std::move(factory); }

QMainWindow* CNewFrame::main_window() const { return qobject_cast<QMainWindow*>(widget()); }

bool CNewFrame::LoadFrame(int resource_id) {
  if (HasWindow()) return false;
  auto* w = new FrameWidget(this);
  w->setObjectName(QStringLiteral("CNewFrame"));
  w->setWindowTitle(wnd::ToQString(text::LangText(IDS_APP_TITLE)));
  if (!Attach(w)) {
    delete w;
    return false;
  }
  // A resource id without a menu or an accelerator table is no failure; that step is just skipped.
  if (const wnd::MenuResource* menu = wnd::FindMenuResource(resource_id)) wnd::FillMenuBar(w->menuBar(), *menu, w);
  if (const wnd::AcceleratorTable* keys = wnd::FindAcceleratorTable(resource_id))
    wnd::InstallAccelerators(*keys, w, w);
  InstallMenuBarKey(w);
  if (OnCreate() != 0) {
    w->owner_ = nullptr;
    Detach();
    delete w;
    // The child frame is freed after the window, the same order as in the destructor, where child_
    // goes as a member after the body has run.
    child_.reset();
    return false;
  }
  // Has to come after FillMenuBar, which makes the items, and after OnCreate, which makes the
  // child frame.
  if (child_) child_->PrepareMenu(w->menuBar(), 1);
  return true;
}

int CNewFrame::OnCreate() {
  QMainWindow* w = main_window();
  if (!w) return -1;
  auto* status = new CNewStatusBar(w);
  if (!status->CreateStatusCtrl()) {
    delete status;
    return -1;
  }
  for (int id : kIndicators) {
    auto* pane = new QLabel(wnd::ToQString(text::LangText(uint32_t(id))), status);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 12);
    pane->setEnabled(false);  // the key's state is not known here
    status->addPermanentWidget(pane);
  }
  w->setStatusBar(status);
  status_ = status;

  // The child frame comes before the side bar because the side bar's groups are handed to it
  // below.
  child_ = std::make_unique<CMainChildFrame>();
  child_->CreateChild(w);
  w->setCentralWidget(child_->widget());
  SetActiveChild(child_.get());

  if (UseSideBar) {
    side_bar_ = SideBarMaker() ? SideBarMaker()(w, IDD_SIDEBAR) : MakeDialogSideBar(w, IDD_SIDEBAR);
    if (!side_bar_.widget) return -1;
    dock_ = new QDockWidget(w);
    dock_->setObjectName(QStringLiteral("SideBar"));
    dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock_->setTitleBarWidget(new NoTitleBar(dock_));
    dock_->setWidget(side_bar_.widget);
    wnd::SetDlgCtrlID(dock_, AFX_IDW_DIALOGBAR);
    w->addDockWidget(Qt::LeftDockWidgetArea, dock_);
    child_->SetSideBar(side_bar_.groups.get());
  }
  for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)})
    QObject::connect(new QShortcut(key, w), &QShortcut::activated, w, [this] { NextPane(); });
  // Called last, past the failure returns above, and matched by FreeSmallImageList in OnDestroy.
  GetSmallImageList();
  return 0;
}

void CNewFrame::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (child_) {
    child_->SetViewWithTitleId(nullptr, 0);
    CurrentViewType = 0;
  }
  FreeSmallImageList();
}

void CNewFrame::Close() {
  // Goes through closeEvent to WindowClosing, so this call and the close box share one teardown.
  if (QMainWindow* w = main_window()) w->close();
}

void CNewFrame::WindowClosing() {
  OnDestroy();
  if (QMainWindow* w = main_window()) {
    static_cast<FrameWidget*>(w)->owner_ = nullptr;
    Detach();
    // This runs inside the widget's own closeEvent, so deleting it at once would destroy an object
    // still in use; it goes when control is back in the event loop. Being detached, it is not
    // deleted again by the destructor.
    w->deleteLater();
  }
}

void CNewFrame::OnIdleUpdateCmdUI() {
  if (child_ && child_->tool_bar()) child_->tool_bar()->UpdateButtons();
}

void CNewFrame::OnAppAbout() {
  CMyInfoDlg about(main_window());
  about.DoModal();
}

void CNewFrame::OnHelpManual() { OpenManual(); }

void CNewFrame::NextPane() {
  QWidget* side = dock_ ? dock_->widget() : nullptr;
  QWidget* view = child_ && child_->view() ? child_->view()->widget() : nullptr;
  const bool in_side = InPane(side, QApplication::focusWidget());
  // Focus outside both panes counts as not being in the side bar, so the key then leads to the
  // side bar.
  FocusPane(in_side ? view : side);
}

bool CNewFrame::OnCommand(uint32_t id, int) {
  QMainWindow* w = main_window();
  switch (id) {
    case ID_APP_ABOUT:
      OnAppAbout();
      return true;
    case ID_HANDBUCH:
      OnHelpManual();
      return true;
    case ID_VIEW_TOOLBAR:
      if (child_) child_->ShowToolBar(!child_->tool_bar_shown());
      return true;
    case ID_VIEW_STATUS_BAR:
      if (w && status_) status_->setVisible(!status_->isVisible());
      return true;
    default:
      return false;
  }
}

bool CNewFrame::OnUpdateCommand(wnd::CmdUI& ui) {
  switch (ui.id()) {
    case ID_APP_ABOUT:
    case ID_HANDBUCH:
      ui.Enable(true);
      return true;
    case ID_VIEW_TOOLBAR:
      ui.SetCheck(child_ && child_->tool_bar_shown() ? 1 : 0);
      return true;
    case ID_VIEW_STATUS_BAR:
      // Asks isHidden rather than isVisible: while the whole window is hidden its status bar is
      // not visible either, yet it has not been switched off and keeps its check.
      ui.SetCheck(status_ && !status_->isHidden() ? 1 : 0);
      return true;
    default:
      return false;
  }
}

}  // namespace frame
