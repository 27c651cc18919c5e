/*
 * Lists the widgets Tab stops at by walking a dialog's children in sibling order and picking each
 * one's parts from the window's Qt focus chain. The list is built anew on each call, so it follows
 * controls that were shown, hidden or disabled meanwhile. The other two functions only choose from
 * it.
 */
#include "wnd/tab_order.h"

#include <QWidget>

#include "wnd/dialog.h"
#include "wnd/window.h"

namespace wnd {

namespace {

// isVisibleTo the window also holds before the window itself is shown. A widget with a focus proxy
// is left out, since its focus goes to the proxy.
bool TakesTab(const QWidget* w) {
  return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The window's focus chain: the order of a control's own parts.
std::vector<QWidget*> FocusChain(QWidget* window) {
  std::vector<QWidget*> chain;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) chain.push_back(w);
  return chain;
}

void Collect(QWidget* dialog, const std::vector<QWidget*>& chain, std::vector<QWidget*>* out) {
  for (QWidget* c = GetFirstChild(dialog); c; c = GetNextSibling(c)) {
    if (dynamic_cast<DialogWidget*>(c)) {
      if (c->isVisibleTo(c->window())) Collect(c, chain, out);
      continue;
    }
    if (!c->isVisibleTo(c->window())) continue;
    for (QWidget* w : chain) {
      if ((w == c || c->isAncestorOf(w)) && TakesTab(w)) out->push_back(w);
    }
  }
}

}  // namespace

std::vector<QWidget*> TabStops(QWidget* dialog) {
  std::vector<QWidget*> stops;
  if (!dialog) return stops;
  Collect(dialog, FocusChain(dialog->window()), &stops);
  return stops;
}

QWidget* FirstTabStop(QWidget* dialog) {
  const std::vector<QWidget*> stops = TabStops(dialog);
  return stops.empty() ? nullptr : stops.front();
}

QWidget* NextTabStop(QWidget* dialog, const QWidget* focus, bool forward) {
  const std::vector<QWidget*> stops = TabStops(dialog);
  if (stops.empty()) return nullptr;
  const int n = int(stops.size());
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i) {
    if (stops[size_t(i)] == focus) at = i;
  }
  // A focus inside a control's part that is no stop of its own (the viewport
  // of a list) counts as that control's.
  for (int i = 0; i < n && at < 0 && focus; ++i) {
    if (stops[size_t(i)]->isAncestorOf(focus)) at = i;
  }
  if (at < 0) return forward ? stops.front() : stops.back();
  // Adding n - 1 steps back without going negative: with n 4 and at 0, (0 + 3) % 4 gives 3, the
  // last stop.
  return stops[size_t((at + (forward ? 1 : n - 1)) % n)];
}

}  // namespace wnd
