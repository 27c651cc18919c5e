#include "frame/pane_focus.h"

#include <QWidget>

namespace frame {

namespace {

bool TakesTab(const QWidget* w) {
  return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

}  // namespace

bool InPane(const QWidget* pane, const QWidget* w) { return pane && w && (w == pane || pane->isAncestorOf(w)); }

QWidget* FirstTabStop(QWidget* pane) {
  if (!pane) return nullptr;
  // The focus chain runs through the whole window; the pane's part of it
  // follows the pane.
  for (QWidget* w = pane->nextInFocusChain(); w && w != pane; w = w->nextInFocusChain()) {
    if (pane->isAncestorOf(w) && TakesTab(w)) return w;
  }
  return nullptr;
}

bool FocusPane(QWidget* pane) {
  if (!pane) return false;
  // Qt remembers in every widget which of its children had the focus last.
  QWidget* last = pane->focusWidget();
  if (last && last != pane && pane->isAncestorOf(last) && last->isVisibleTo(last->window()) && last->isEnabled()) {
    last->setFocus(Qt::OtherFocusReason);
    return true;
  }
  QWidget* first = FirstTabStop(pane);
  if (!first) return false;
  first->setFocus(Qt::TabFocusReason);
  return true;
}

}  // namespace frame
