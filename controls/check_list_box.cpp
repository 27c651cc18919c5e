/*
 * Keeps no checks of its own: each lives in its Qt item, so a user's click and SetCheck change the
 * same state that GetCheck reads. The methods fetch the widget through list(), which is null when
 * nothing or another kind of widget is attached.
 */
#include "controls/check_list_box.h"

#include <QListWidget>

#include "wnd/list_boxes.h"

namespace controls {

namespace {

void MakeCheckable(QListWidgetItem* item) {
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // Qt draws no box for an item without check-state data, whatever its flags; a state already
  // there is kept.
  if (item->data(Qt::CheckStateRole).isNull()) item->setCheckState(Qt::Unchecked);
}

}  // namespace

QListWidget* CCheckListBox::list() const { return qobject_cast<QListWidget*>(widget()); }

void CCheckListBox::OnAttached() {
  if (QListWidget* l = list()) {
    for (int i = 0; i < l->count(); ++i) MakeCheckable(l->item(i));
  }
}

int CCheckListBox::AddString(std::string_view text, bool checked) {
  QListWidget* l = list();
  if (!l) return -1;
  const int index = wnd::AddString(l, text);
  if (index < 0) return -1;
  // A sorting list may put the item before others, so the check goes to the returned index, not
  // the last row.
  MakeCheckable(l->item(index));
  l->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return index;
}

void CCheckListBox::SetCheck(int index, bool on) {
  QListWidget* l = list();
  if (!l || index < 0 || index >= l->count()) return;
  l->item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool CCheckListBox::GetCheck(int index) const {
  QListWidget* l = list();
  if (!l || index < 0 || index >= l->count()) return false;
  return l->item(index)->checkState() == Qt::Checked;
}

int CCheckListBox::GetCount() const {
  QListWidget* l = list();
  return l ? l->count() : 0;
}

void CCheckListBox::ResetContent() {
  if (QListWidget* l = list()) l->clear();
}

}  // namespace controls
