// The attributes of the layer's widgets and their table, the Z-order walks and the helpers built on them.
#include "wnd/window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <unordered_map>

#include "wnd/qt_text.h"

namespace wnd {

namespace {

constexpr char kClassProp[] = "wnd_class";
constexpr char kStyleProp[] = "wnd_style";
constexpr char kExStyleProp[] = "wnd_exstyle";
constexpr char kTextProp[] = "wnd_text";
constexpr char kDefIdProp[] = "wnd_defid";

// Ids and the mark of the layer's own helper widgets (scroll bars) sit in a
// table beside the widgets: a Qt property lookup walks the class's property
// names first, and the lookups and walks ask for them on every child. An
// entry goes when its widget is destroyed. GUI thread only.
struct Attributes {
  int id = 0;
  bool internal = false;
};

// Never destroyed: widgets may go after the statics at the end of a run.
std::unordered_map<const QObject*, Attributes>& AttributeTable() {
  static auto* table = new std::unordered_map<const QObject*, Attributes>;
  return *table;
}

Attributes& AttributesOf(QWidget* w) {
  auto [it, inserted] = AttributeTable().try_emplace(w);
  if (inserted) QObject::connect(w, &QObject::destroyed, [](QObject* o) { AttributeTable().erase(o); });
  return it->second;
}

const Attributes* FindAttributes(const QObject* o) {
  const auto& table = AttributeTable();
  auto it = table.find(o);
  return it == table.end() ? nullptr : &it->second;
}

bool IsLayerChild(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  if (!w || w->isWindow()) return false;
  const Attributes* a = FindAttributes(w);
  return !a || !a->internal;
}

}  // namespace

void MarkInternal(QWidget* w) { AttributesOf(w).internal = true; }

int GetDlgCtrlID(const QWidget* w) {
  const Attributes* a = w ? FindAttributes(w) : nullptr;
  return a ? a->id : 0;
}
void SetDlgCtrlID(QWidget* w, int id) {
  if (w) AttributesOf(w).id = id;
}
std::string GetWindowClassName(const QWidget* w) {
  return w ? w->property(kClassProp).toByteArray().toStdString() : std::string();
}
void SetWindowClassName(QWidget* w, std::string_view name) {
  if (w) w->setProperty(kClassProp, QByteArray(name.data(), qsizetype(name.size())));
}
uint32_t GetStyle(const QWidget* w) { return w ? w->property(kStyleProp).toUInt() : 0; }
void SetStyle(QWidget* w, uint32_t style) {
  if (w) w->setProperty(kStyleProp, style);
}
uint32_t GetExStyle(const QWidget* w) { return w ? w->property(kExStyleProp).toUInt() : 0; }
void SetExStyle(QWidget* w, uint32_t style) {
  if (w) w->setProperty(kExStyleProp, style);
}

std::string GetWindowText(const QWidget* w) {
  if (!w) return {};
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return FromQString(line->text());
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return FromQString(edit->toPlainText());
  // A drop-down list's text is its selected item's, as WM_GETTEXT gives it.
  if (auto* c = qobject_cast<const QComboBox*>(w)) return FromQString(c->currentText());
  return w->property(kTextProp).toByteArray().toStdString();
}

void SetWindowText(QWidget* w, std::string_view text) {
  if (!w) return;
  w->setProperty(kTextProp, QByteArray(text.data(), qsizetype(text.size())));
  const QString q = ToQString(text);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(q);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(q);
  // A picture static keeps its picture: its text only names the bitmap.
  else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->pixmap().isNull()) l->setText(q);
  }
  else if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(q);
  else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setPlainText(q);
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(q);
  else if (w->isWindow()) w->setWindowTitle(q);
  else w->update();
}

// Qt stacks later children on top; the layer lowers each new child, so the
// children list runs from the bottom of the Z order to the top.
QWidget* GetFirstChild(const QWidget* parent) {
  if (!parent) return nullptr;
  const QObjectList& kids = parent->children();
  for (qsizetype i = kids.size() - 1; i >= 0; --i) {
    if (IsLayerChild(kids[i])) return static_cast<QWidget*>(kids[i]);
  }
  return nullptr;
}

// A walk asks for the sibling after the one it got last; remembering where
// that one stood in its parent's list keeps the walk linear.
struct SiblingHint {
  const QWidget* widget = nullptr;
  qsizetype index = -1;
};
thread_local SiblingHint sibling_hint;

QWidget* GetNextSibling(const QWidget* w) {
  if (!w || !w->parentWidget()) return nullptr;
  const QObjectList& kids = w->parentWidget()->children();
  qsizetype i = sibling_hint.widget == w && sibling_hint.index < kids.size() && kids[sibling_hint.index] == w
                    ? sibling_hint.index
                    : kids.indexOf(const_cast<QWidget*>(w));
  for (--i; i >= 0; --i) {
    if (IsLayerChild(kids[i])) {
      sibling_hint = {static_cast<QWidget*>(kids[i]), i};
      return static_cast<QWidget*>(kids[i]);
    }
  }
  return nullptr;
}

QWidget* GetDlgItem(const QWidget* parent, int id) {
  if (!parent) return nullptr;
  const QObjectList& kids = parent->children();
  for (qsizetype i = kids.size() - 1; i >= 0; --i) {
    const auto* w = qobject_cast<const QWidget*>(kids[i]);
    if (!w || w->isWindow()) continue;
    const Attributes* a = FindAttributes(w);
    if (a && a->id == id && !a->internal) return static_cast<QWidget*>(kids[i]);
  }
  return nullptr;
}

void PlaceAtBottom(QWidget* child) {
  if (child) child->lower();
}

void ApplyTabStop(QWidget* w) {
  if (!w) return;
  const bool tab_stop = GetStyle(w) & WS_TABSTOP;
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(w)) {
    const bool is_static = GetWindowClassName(o).size() == 6 &&
                           QString::fromStdString(GetWindowClassName(o)).compare("Static", Qt::CaseInsensitive) == 0;
    o->setFocusPolicy(is_static ? Qt::NoFocus : tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    return;
  }
  const Qt::FocusPolicy policy = w->focusPolicy();
  if (policy == Qt::NoFocus) return;
  w->setFocusPolicy(tab_stop ? Qt::FocusPolicy(policy | Qt::TabFocus) : Qt::FocusPolicy(policy & ~Qt::TabFocus));
}

int GetDefaultButtonId(const QWidget* dialog) { return dialog ? dialog->property(kDefIdProp).toInt() : 0; }

void SetDefaultButtonId(QWidget* dialog, int id) {
  if (!dialog) return;
  dialog->setProperty(kDefIdProp, id);
  UpdatePushButtons(dialog);
}

int DefaultButtonIdOf(const QWidget* dialog) {
  if (!dialog) return IDOK;
  if (const int id = GetDefaultButtonId(dialog)) return id;
  for (QWidget* c = GetFirstChild(dialog); c; c = GetNextSibling(c)) {
    if (auto* b = qobject_cast<QPushButton*>(c); b && b->isDefault()) return GetDlgCtrlID(c);
  }
  return IDOK;
}

QWidget* ReturnButton(const QWidget* dialog, QWidget* focus) {
  if (!dialog || GetWindowClassName(dialog) != kDialogClass) return nullptr;
  if (!focus || (focus != dialog && !dialog->isAncestorOf(focus))) return nullptr;
  if (IsPushButton(focus)) return focus->parentWidget() == dialog ? focus : nullptr;
  // A control that takes Return itself (a list opening its selected row)
  // leaves every button unpressed.
  for (const QWidget* w = focus; w && w != dialog; w = w->parentWidget()) {
    if (GetDialogCode(w) & DLGC_WANTALLKEYS) return nullptr;
  }
  QWidget* button = GetDlgItem(dialog, DefaultButtonIdOf(dialog));
  return IsPushButton(button) ? button : nullptr;
}

void UpdatePushButtons(QWidget* dialog) {
  for (QWidget* c = GetFirstChild(dialog); c; c = GetNextSibling(c)) {
    if (auto* o = dynamic_cast<OwnerDrawWidget*>(c); o && IsPushButton(o)) o->update();
  }
}

void ApplyZOrderToTabOrder(QWidget* parent) {
  QWidget* prev = GetFirstChild(parent);
  for (QWidget* c = prev ? GetNextSibling(prev) : nullptr; c; prev = c, c = GetNextSibling(c))
    QWidget::setTabOrder(prev, c);
}

QWidget* ReplaceControl(QWidget* old, QWidget* replacement) {
  if (!old || !replacement || old == replacement || old->parentWidget() != replacement->parentWidget()) return nullptr;
  QWidget* parent = old->parentWidget();
  SetDlgCtrlID(replacement, GetDlgCtrlID(old));
  const std::string class_name = GetWindowClassName(old);
  SetWindowClassName(replacement, class_name);
  SetStyle(replacement, GetStyle(old));
  SetExStyle(replacement, GetExStyle(old));
  SetWindowText(replacement, GetWindowText(old));
  if (old->testAttribute(Qt::WA_SetFont)) replacement->setFont(old->font());
  replacement->setGeometry(old->geometry());
  replacement->setEnabled(parent ? old->isEnabledTo(parent) : old->isEnabled());
  auto* push = qobject_cast<QPushButton*>(old);
  if (parent && push && push->isDefault() && !parent->property(kDefIdProp).isValid())
    SetDefaultButtonId(parent, GetDlgCtrlID(old));
  const bool had_focus = old->hasFocus();
  replacement->stackUnder(old);
  replacement->setVisible(!old->isHidden());
  ApplyTabStop(replacement);
  delete old;
  if (parent) ApplyZOrderToTabOrder(parent);
  if (had_focus) replacement->setFocus();
  return replacement;
}

bool IsPushButton(const QWidget* w) {
  if (qobject_cast<const QPushButton*>(w)) return true;
  // Owner-drawn "Button"s are also markup views and text boxes; only one
  // that Tab reaches is a button to press.
  auto* o = dynamic_cast<const OwnerDrawWidget*>(w);
  if (!o || !o->IsButton() || !(GetStyle(o) & WS_TABSTOP)) return false;
  const uint32_t code = GetDialogCode(o);
  return code == 0 || (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

uint32_t GetDialogCode(const QWidget* w) {
  Window* object = WindowFromWidget(w);
  return object ? uint32_t(object->WindowProc(WM_GETDLGCODE, 0, 0)) : 0;
}

Rect GetClientRect(const QWidget* w) {
  if (!w) return {};
  int width = w->width();
  int height = w->height();
  if (auto* o = dynamic_cast<const OwnerDrawWidget*>(w)) {
    if (o->vscroll() && !o->vscroll()->isHidden()) width -= o->vscroll()->width();
    if (o->hscroll() && !o->hscroll()->isHidden()) height -= o->hscroll()->height();
  }
  return Rect{0, 0, std::max(0, width), std::max(0, height)};
}

Rect GetWindowRectInParent(const QWidget* w) {
  if (!w) return {};
  const QRect g = w->geometry();
  return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void MoveWindow(QWidget* w, const Rect& r) {
  if (w) w->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

}  // namespace wnd
