/*
 * Shared helpers for the controls, with a fallback where a resource can be missing: a null image
 * or the system's hand.
 */
#include "controls/control_bitmap.h"

#include <cstdio>
#include <set>

#include "wnd/resources.h"
#include "store/paths.h"
#include "ui/color_table.h"

namespace controls {

QImage LoadControlBitmap(int id) {
  if (id == 0) return {};
  QImage image = wnd::LoadBitmapResource(id);
  if (image.isNull()) {
    static std::set<int> reported;
    // The set lasts as long as the process; insert succeeds only the first time for an id, so
    // later failures stay silent.
    if (reported.insert(id).second) std::fprintf(stderr, "pennaro: bitmap resource %d is missing\n", id);
  }
  return image;
}

const QCursor& HandCursor() {
  static QCursor hand = [] {
    QCursor c;
    // Runs on the first call only; whichever cursor is chosen then is kept.
    if (!wnd::LoadCursorResource(GetBitmapId(0), &c)) c = QCursor(Qt::PointingHandCursor);
    return c;
  }();
  return hand;
}

const char* ControlFaceName() { return store::UiStyleLevel(0) < 2 ? "Ms Sans Serif" : "Ms Shell Dlg"; }

wnd::LogFont ControlFont(const char* face, int points, bool bold) {
  wnd::LogFont f = wnd::PointFont(face, points);
  if (bold) f.weight = 700;
  return f;
}

bool AttachOwnerDrawn(wnd::Window* control, QWidget* w) {
  // Refused before any replacement, so a widget that already has a Window keeps it.
  if (!control || !w || wnd::WindowFromWidget(w)) return false;
  if (dynamic_cast<wnd::OwnerDrawWidget*>(w)) return control->Attach(w);
  auto* drawn = new wnd::OwnerDrawWidget(w->parentWidget());
  if (!wnd::ReplaceControl(w, drawn)) {
    // The replacement failed, so the new widget is still owned here.
    delete drawn;
    return false;
  }
  return control->Attach(drawn);
}

}  // namespace controls
