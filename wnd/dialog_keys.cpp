#include "wnd/dialog_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <cctype>
#include <vector>

#include "wnd/dialog.h"
#include "wnd/menu_keys.h"
#include "wnd/qt_text.h"

namespace wnd {

namespace {

enum class Kind { kNone, kButton, kLabel };

bool IsOwnerDrawnButton(const QWidget* w) {
  auto* o = dynamic_cast<const OwnerDrawWidget*>(w);
  return o && o->IsButton();
}

Kind KindOf(const QWidget* w) {
  if (qobject_cast<const QGroupBox*>(w)) return Kind::kLabel;
  // An owner-drawn "Button" without a tab stop is a text box the conversion made.
  if (IsOwnerDrawnButton(w) && !(GetStyle(w) & WS_TABSTOP)) return Kind::kNone;
  if (qobject_cast<const QAbstractButton*>(w) || IsOwnerDrawnButton(w))
    return (GetStyle(w) & BS_TYPEMASK) == BS_GROUPBOX ? Kind::kLabel : Kind::kButton;
  const bool is_static = qobject_cast<const QLabel*>(w) ||
                         QString::fromStdString(GetWindowClassName(w)).compare("Static", Qt::CaseInsensitive) == 0;
  return is_static && !(GetStyle(w) & SS_NOPREFIX) ? Kind::kLabel : Kind::kNone;
}

// Where a plain letter is the control's own input, the dialog leaves it alone.
bool TakesCharacters(const QWidget* w) {
  return !qobject_cast<const QAbstractButton*>(w) && !IsOwnerDrawnButton(w) && !dynamic_cast<const DialogWidget*>(w) &&
         !qobject_cast<const QLabel*>(w);
}

// The controls of dialog in Z order, those of its child dialogs (pages) in
// their place.
void CollectControls(QWidget* dialog, std::vector<QWidget*>* out) {
  for (QWidget* c = GetFirstChild(dialog); c; c = GetNextSibling(c)) {
    if (dynamic_cast<DialogWidget*>(c)) {
      if (c->isVisible()) CollectControls(c, out);
    } else {
      out->push_back(c);
    }
  }
}

// The index of the control that is or holds w, or -1.
int IndexOf(const std::vector<QWidget*>& controls, const QWidget* w) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == w || (w && controls[i]->isAncestorOf(w))) return int(i);
  }
  return -1;
}

bool Usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// The first control after `from` (wrapping) that matches key, or -1.
int FindMnemonic(const std::vector<QWidget*>& controls, int from, QChar key) {
  const int n = int(controls.size());
  for (int step = 1; step <= n; ++step) {
    const int i = (from + step + n) % n;
    QWidget* c = controls[size_t(i)];
    if (Usable(c) && KindOf(c) != Kind::kNone && MnemonicOf(GetWindowText(c)) == key) return i;
  }
  return -1;
}

// A left press and release in the middle, as a click of the mouse would give.
void ClickOwnerDrawn(QWidget* w) {
  QPointer<QWidget> guard(w);
  const QPointF local = QRectF(w->rect()).center();
  const QPointF global = w->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  if (!guard) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

void Press(const std::vector<QWidget*>& controls, int index) {
  QPointer<QWidget> c = controls[size_t(index)];
  if (KindOf(c) == Kind::kLabel) {
    const int n = int(controls.size());
    for (int step = 1; step < n; ++step) {
      QWidget* next = controls[size_t((index + step) % n)];
      if (Usable(next) && (next->focusPolicy() & Qt::TabFocus) && KindOf(next) != Kind::kLabel) {
        next->setFocus(Qt::ShortcutFocusReason);
        return;
      }
    }
    return;
  }
  // The focus moves first, so a control left behind checks its entry as it would on a click.
  if (c->focusPolicy() & Qt::ClickFocus) c->setFocus(Qt::ShortcutFocusReason);
  if (!c || !c->isEnabled()) return;
  if (auto* button = qobject_cast<QAbstractButton*>(c.data())) button->click();
  else ClickOwnerDrawn(c);
}

// The dialog whose controls the key may reach: the outermost one of the
// window around w (a view inside the frame, a property sheet around its page).
QWidget* OutermostDialog(QWidget* w) {
  QWidget* dialog = nullptr;
  for (; w; w = w->parentWidget()) {
    if (dynamic_cast<DialogWidget*>(w)) dialog = w;
    if (w->isWindow()) break;
  }
  return dialog;
}

QChar KeyChar(const QKeyEvent& e) {
  const int key = e.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
      (key >= Qt::Key_Agrave && key <= Qt::Key_THORN && key != Qt::Key_multiply))
    return QChar(key);
  const QString text = e.text();
  return text.size() == 1 && text[0].isLetterOrNumber() ? text[0].toUpper() : QChar();
}

// Alt without Ctrl and a key that would type: Windows types nothing. Ctrl+Alt
// is AltGr there and types its character, as AltGr itself does here.
bool AltWouldType(const QKeyEvent& e) {
  const Qt::KeyboardModifiers mods = e.modifiers();
  if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return false;
  const QString text = e.text();
  return !text.isEmpty() && text[0].isPrint();
}

class DialogKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* target = qobject_cast<QWidget*>(obj);
    if (!target) return false;
    auto& key = *static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::ShortcutOverride) return HandledAtFocus(target, key);
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(target);
    if (menu && (mods == Qt::AltModifier || mods == Qt::NoModifier) && PressMenuLetter(menu, KeyChar(key)))
      return true;
    return HandledAtFocus(target, key) || AltWouldType(key);
  }

 private:
  // The mnemonics of the dialog around the focus; true when the key is
  // claimed (a shortcut override) or used (a key press).
  static bool HandledAtFocus(QWidget* target, QKeyEvent& key) {
    // Once, where the key arrives: not again as it travels up to the parents.
    if (QApplication::focusWidget() && QApplication::focusWidget() != target) return false;
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool alt = mods == Qt::AltModifier;
    if (!alt && (mods != Qt::NoModifier || TakesCharacters(target))) return false;
    const QChar c = KeyChar(key);
    if (c.isNull()) return false;
    QWidget* dialog = OutermostDialog(target);
    if (!dialog) return false;
    // A key press comes only after no shortcut took the key.
    if (key.type() == QEvent::KeyPress) return PressMnemonic(dialog, target, c) || alt;
    // Claimed here, so no shortcut (the frame's menu, Qt's own button mnemonic) takes it.
    std::vector<QWidget*> controls;
    CollectControls(dialog, &controls);
    if (FindMnemonic(controls, IndexOf(controls, target), c) < 0) return false;
    key.accept();
    return true;
  }
};

}  // namespace

void InstallDialogKeys() {
  static QPointer<DialogKeyFilter> filter;
  if (filter || !qApp) return;
  filter = new DialogKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

QChar MnemonicOf(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#')) ++end;
    if (end < text.size() && text[end] == ';' && end > i + 1) continue;  // an entity
    const QString q = ToQString(text.substr(i + 1, 1));
    return q.isEmpty() ? QChar() : q[0].toUpper();
  }
  return QChar();
}

bool PressMnemonic(QWidget* dialog, QWidget* focus, QChar key) {
  std::vector<QWidget*> controls;
  CollectControls(dialog, &controls);
  const int found = FindMnemonic(controls, IndexOf(controls, focus), key);
  if (found < 0) return false;
  Press(controls, found);
  return true;
}

}  // namespace wnd
