/*
 * Gives combo boxes and list widgets one index-based interface by casting the widget on each call.
 * GetCount answers -1 for other widgets, and the range checks built on it turn those away before
 * an item is touched. Both searches share FindFrom, and AddString finds the place that
 * InsertString then fills. The text limit works on a line edit, either the widget itself or the
 * one inside an editable combo box.
 */
#include "wnd/list_boxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "wnd/qt_text.h"
#include "wnd/win.h"
#include "wnd/window.h"

namespace wnd {

namespace {

// The line edit takes up to 32767 characters unless told otherwise.
constexpr int kQtDefaultMaxLength = 32767;

// The const is cast away so that readers and writers can share these helpers; the readers do not
// change the widget.
QComboBox* Combo(const QWidget* w) { return qobject_cast<QComboBox*>(const_cast<QWidget*>(w)); }
QListWidget* List(const QWidget* w) { return qobject_cast<QListWidget*>(const_cast<QWidget*>(w)); }

// For a widget that is neither kind the count is -1, so no index passes. Callers rely on this when
// they use List(box) without a null check.
bool InRange(const QWidget* box, int index) { return index >= 0 && index < GetCount(box); }

// The index must have been checked: a list widget has no item to dereference outside its range.
QString TextAt(const QWidget* box, int index) {
  if (auto* c = Combo(box)) return c->itemText(index);
  if (auto* l = List(box)) return l->item(index)->text();
  return {};
}

template <typename Match>
int FindFrom(const QWidget* box, int start, Match match) {
  const int n = GetCount(box);
  if (n <= 0) return CB_ERR;
  // The search begins after start and goes round, looking at start itself last: with 5 items and
  // start 2 the order is 3, 4, 0, 1, 2. A start outside the range begins at 0.
  const int first = (start >= 0 && start < n) ? start + 1 : 0;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (match(TextAt(box, i))) return i;
  }
  return CB_ERR;
}

QLineEdit* EditOf(const QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(const_cast<QWidget*>(w))) return line;
  if (auto* c = Combo(w)) return c->lineEdit();
  return nullptr;
}

}  // namespace

int GetCount(const QWidget* box) {
  if (auto* c = Combo(box)) return c->count();
  if (auto* l = List(box)) return l->count();
  return CB_ERR;
}

int GetCurSel(const QWidget* box) {
  if (auto* c = Combo(box)) return c->currentIndex();
  if (auto* l = List(box)) {
    const QListWidgetItem* current = l->currentItem();
    // Qt keeps the current item apart from the selection, so an item that has just the keyboard
    // position counts as no selection.
    return current && current->isSelected() ? l->row(current) : -1;
  }
  return CB_ERR;
}

int SetCurSel(QWidget* box, int index) {
  const bool valid = InRange(box, index);
  if (auto* c = Combo(box)) {
    c->setCurrentIndex(valid ? index : -1);
  } else if (auto* l = List(box)) {
    if (valid) {
      l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
      // Both are reset, because clearing the selection leaves the current row in place.
      l->clearSelection();
      l->setCurrentRow(-1);
    }
  } else {
    return CB_ERR;
  }
  return valid ? index : CB_ERR;
}

void ResetContent(QWidget* box) {
  if (auto* c = Combo(box)) c->clear();
  else if (auto* l = List(box)) l->clear();
}

int AddString(QWidget* box, std::string_view text) {
  const QString q = ToQString(text);
  const bool sorted = Combo(box) ? (GetStyle(box) & CBS_SORT) : (GetStyle(box) & LBS_SORT);
  int at = GetCount(box);
  if (at < 0) return CB_ERR;
  if (sorted) {
    // Walks past texts that are less or equal, so a new text lands behind its equals: adding
    // "bank" to "Bank", "Konto" gives index 1. This presumes the items already stand in order.
    at = 0;
    while (at < GetCount(box) && TextAt(box, at).compare(q, Qt::CaseInsensitive) <= 0) ++at;
  }
  return InsertString(box, at, text);
}

int InsertString(QWidget* box, int index, std::string_view text) {
  const int n = GetCount(box);
  // An index equal to the count is allowed and appends; a larger one is refused.
  if (n < 0 || index > n) return CB_ERR;
  const int at = index < 0 ? n : index;
  if (auto* c = Combo(box)) c->insertItem(at, ToQString(text));
  else List(box)->insertItem(at, ToQString(text));
  return at;
}

std::string GetItemText(const QWidget* box, int index) {
  return InRange(box, index) ? FromQString(TextAt(box, index)) : std::string();
}

intptr_t GetItemData(const QWidget* box, int index) {
  if (!InRange(box, index)) return CB_ERR;
  const QVariant v = Combo(box) ? Combo(box)->itemData(index) : List(box)->item(index)->data(Qt::UserRole);
  // An item whose data was not set holds an invalid QVariant and reads as 0.
  return v.isValid() ? intptr_t(v.toLongLong()) : 0;
}

bool SetItemData(QWidget* box, int index, intptr_t data) {
  if (!InRange(box, index)) return false;
  const QVariant v = QVariant::fromValue(qlonglong(data));
  if (auto* c = Combo(box)) c->setItemData(index, v);
  else List(box)->item(index)->setData(Qt::UserRole, v);
  return true;
}

int FindString(const QWidget* box, int start, std::string_view prefix) {
  const QString q = ToQString(prefix);
  return FindFrom(box, start, [&](const QString& t) { return t.startsWith(q, Qt::CaseInsensitive); });
}

int FindStringExact(const QWidget* box, int start, std::string_view text) {
  const QString q = ToQString(text);
  return FindFrom(box, start, [&](const QString& t) { return t.compare(q, Qt::CaseInsensitive) == 0; });
}

bool LimitText(QWidget* w, int max_chars) {
  QLineEdit* edit = EditOf(w);
  if (!edit) return false;
  // Zero or a negative limit puts Qt's default back, which GetLimitText reports as 0; a limit of
  // exactly 32767 therefore reads as none too.
  edit->setMaxLength(max_chars > 0 ? max_chars : kQtDefaultMaxLength);
  return true;
}

int GetLimitText(const QWidget* w) {
  const QLineEdit* edit = EditOf(w);
  return edit && edit->maxLength() != kQtDefaultMaxLength ? edit->maxLength() : 0;
}

}  // namespace wnd
