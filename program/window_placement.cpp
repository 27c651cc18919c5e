#include "program/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "program/registry_profile.h"

namespace program {

namespace {

constexpr char kSection[] = "Fenster";

QRect ScreenOf(const QWidget* window) {
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

QRect DefaultNormalRect(const QRect& screen) {
  const int width = std::min(screen.width(), std::max(screen.width() * 9 / 10, kMinNormalWidth));
  const int height = std::min(screen.height(), std::max(screen.height() * 9 / 10, kMinNormalHeight));
  QRect r(0, 0, width, height);
  r.moveCenter(screen.center());
  return r;
}

QRect FitNormalRect(const QRect& stored, const QRect& screen) {
  const bool usable = stored.width() >= std::min(kMinNormalWidth, screen.width()) &&
                      stored.height() >= std::min(kMinNormalHeight, screen.height());
  if (!usable) return DefaultNormalRect(screen);
  // A window frame's pixels over the edge, or a screen that is gone, move the
  // window back onto this screen; it keeps its size as far as the screen has room.
  QRect r(stored.topLeft(), stored.size().boundedTo(screen.size()));
  r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() + 1 - r.height()));
  return r;
}

WindowPlacement ReadWindowPlacement(const QRect& screen) {
  const QRect stored(GetProfileInt(kSection, "Links", 0), GetProfileInt(kSection, "Oben", 0),
                     GetProfileInt(kSection, "Breite", 0), GetProfileInt(kSection, "Hoehe", 0));
  return WindowPlacement{FitNormalRect(stored, screen), GetProfileInt(kSection, "Maximiert", 1) != 0};
}

bool WriteWindowPlacement(const WindowPlacement& p) {
  bool ok = WriteProfileInt(kSection, "Links", p.normal.x());
  ok = WriteProfileInt(kSection, "Oben", p.normal.y()) && ok;
  ok = WriteProfileInt(kSection, "Breite", p.normal.width()) && ok;
  ok = WriteProfileInt(kSection, "Hoehe", p.normal.height()) && ok;
  return WriteProfileInt(kSection, "Maximiert", p.maximized ? 1 : 0) && ok;
}

void ShowAtStoredPlacement(QWidget* window) {
  if (!window) return;
  const WindowPlacement p = ReadWindowPlacement(ScreenOf(window));
  window->setGeometry(p.normal);
  if (p.maximized) window->showMaximized();
  else window->showNormal();
}

bool StorePlacementOf(const QWidget* window) {
  // A window never shown (a test's frame) has no placement to keep.
  if (!window || !window->isVisible()) return false;
  const bool maximized = window->isMaximized();
  // A maximised window remembers where it stood before.
  const QRect normal = maximized ? window->normalGeometry() : window->geometry();
  return WriteWindowPlacement(WindowPlacement{normal, maximized});
}

}  // namespace program
