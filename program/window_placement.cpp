#include "program/window_placement.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "program/registry_profile.h"
#include "store/file_error_box.h"

namespace program {

namespace {

constexpr char kSection[] = "Fenster";
// No screen is larger; a stored value beyond it is clamped before it makes a
// rectangle, whose edges would overflow otherwise.
constexpr int kMaxStored = 1 << 20;
// The most a window manager's frame takes in either direction.
constexpr int kFrameAllowance = 48;

QRect ScreenOf(const QWidget* window) {
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// What the window manager adds around the client area; nothing before it has
// framed the window (or on a desktop without frames).
QMargins FrameOf(const QWidget* window) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  return handle ? handle->frameMargins() : QMargins();
}

bool IsNormal(const QWidget* window) {
  return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// Brings a window's frame onto its screen once the window manager has framed
// it, which it does some time after the window is shown. There are two
// occasions: the first showing in the normal state, and the first
// un-maximising of a window shown maximised (the window manager then
// restores the rectangle it was given). Each gives the window manager a while
// from the moment the window is on screen (its first expose, or the
// un-maximising), and fits once: a frame that lies off the screen in the
// normal state is fitted as long as the window still has the size it was
// placed with and no mouse button is down (the user may be dragging it).
// After that fit, or once the while is over, the window is left where the
// user (or the program) puts it.
class FrameFitter : public QObject {
 public:
  // For a window just shown: some platforms frame it at once.
  FrameFitter(QWidget* window, QSize placed)
      : QObject(window), window_(window), placed_(placed), await_unmaximise_(window->isMaximized()),
        open_(!await_unmaximise_) {
    window->installEventFilter(this);
    QWindow* handle = window->windowHandle();
    if (handle) handle->installEventFilter(this);
    if (handle && handle->isExposed()) Start();
    Check();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowStateChange:
        if (await_unmaximise_ && IsNormal(window_)) {
          await_unmaximise_ = false;
          open_ = true;
          Start();
        }
        Check();
        break;
      case QEvent::Expose:
      case QEvent::Show:
        if (!started_) Start();
        Check();
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::MouseButtonRelease:
        Check();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int kSettle = 1000;  // milliseconds for the window manager to frame the window

  void Start() {
    started_ = true;
    until_ = QDeadlineTimer(kSettle);
  }

  // Looks at the window after the event that called it is done with: a
  // geometry set while the window's own one is being set would be undone.
  void Check() {
    if (open_ && started_ && until_.hasExpired()) open_ = false;
    if (!open_) {
      if (!await_unmaximise_ && !queued_) deleteLater();
      return;
    }
    if (queued_) return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
      queued_ = false;
      if (!open_ || QGuiApplication::mouseButtons() != Qt::NoButton) return;
      if (!window_->isVisible() || !IsNormal(window_) || window_->size() != placed_) return;
      const QMargins frame = FrameOf(window_);
      const QRect screen = ScreenOf(window_);
      if (frame.isNull() || screen.contains(window_->geometry().marginsAdded(frame))) return;
      open_ = false;
      window_->setGeometry(FitNormalRect(window_->geometry(), screen, frame));
    });
  }

  QWidget* window_;
  QSize placed_;
  bool await_unmaximise_;
  bool open_;  // an occasion to fit is on
  bool started_ = false;
  QDeadlineTimer until_;
  bool queued_ = false;
};

}  // namespace

QRect DefaultNormalRect(const QRect& screen, const QMargins& frame) {
  const QRect room = screen.marginsRemoved(frame);
  const int width = std::min(room.width(), std::max(room.width() * 9 / 10, kMinNormalWidth));
  const int height = std::min(room.height(), std::max(room.height() * 9 / 10, kMinNormalHeight));
  QRect r(0, 0, width, height);
  r.moveCenter(room.center());
  return r;
}

QRect FitNormalRect(const QRect& stored, const QRect& screen, const QMargins& frame) {
  // The client area may use what the screen leaves inside the frame. On a
  // screen about the least size, a window that was fitted with a frame is
  // smaller than the least size by that frame, which a start does not know
  // yet: it is still the user's window.
  const QRect room = screen.marginsRemoved(frame);
  const bool usable = stored.width() >= std::min(kMinNormalWidth, room.width() - kFrameAllowance) &&
                      stored.height() >= std::min(kMinNormalHeight, room.height() - kFrameAllowance);
  if (!usable) return DefaultNormalRect(screen, frame);
  // A frame over the edge, or a screen that is gone, move the window back
  // onto this screen; it keeps its size as far as the screen has room.
  QRect r(stored.topLeft(), stored.size().boundedTo(room.size()));
  r.moveLeft(std::clamp(r.left(), room.left(), room.right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), room.top(), room.bottom() + 1 - r.height()));
  return r;
}

WindowPlacement ReadWindowPlacement(const QRect& screen, const QMargins& frame) {
  auto read = [](const char* key, int low) { return std::clamp(GetProfileInt(kSection, key, 0), low, kMaxStored); };
  const QRect stored(read("Links", -kMaxStored), read("Oben", -kMaxStored), read("Breite", 0), read("Hoehe", 0));
  return WindowPlacement{FitNormalRect(stored, screen, frame), GetProfileInt(kSection, "Maximiert", 1) != 0};
}

bool WriteWindowPlacement(const WindowPlacement& p, platform::FileError* error) {
  bool ok = true;
  const std::pair<const char*, int> values[] = {{"Links", p.normal.x()},     {"Oben", p.normal.y()},
                                                {"Breite", p.normal.width()}, {"Hoehe", p.normal.height()},
                                                {"Maximiert", p.maximized ? 1 : 0}};
  for (const auto& [key, value] : values) {
    platform::FileError failure;
    if (WriteProfileInt(kSection, key, value, &failure)) continue;
    if (ok && error) *error = failure;
    ok = false;
  }
  return ok;
}

void ShowAtStoredPlacement(QWidget* window) {
  if (!window) return;
  const WindowPlacement p = ReadWindowPlacement(ScreenOf(window), FrameOf(window));
  window->setGeometry(p.normal);
  if (p.maximized) window->showMaximized();
  else window->showNormal();
  new FrameFitter(window, p.normal.size());
}

bool StorePlacementOf(const QWidget* window) {
  // A window never shown (a test's frame) has no placement to keep.
  if (!window || !window->isVisible()) return false;
  const bool maximized = window->isMaximized();
  // A maximised window remembers where it stood before.
  const QRect normal = maximized ? window->normalGeometry() : window->geometry();
  platform::FileError error;
  if (WriteWindowPlacement(WindowPlacement{normal, maximized}, &error)) return true;
  store::FileExceptionBox(error.path, error);
  return false;
}

}  // namespace program
