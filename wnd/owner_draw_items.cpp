/*
 * Paints and sizes the items of owner-drawn combo and list boxes by asking the box's parent. The
 * view calls the delegate for each item, and the closed combo field comes through PaintField; both
 * end in DrawOwnerItem, which fills a record and sends WM_DRAWITEM. When that reports nothing
 * painted, the callers fall back to the base class look. Sizes take the same road by
 * WM_MEASUREITEM, unless a fixed height is stored on the box.
 */
#include "wnd/owner_draw_items.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPainter>

#include "wnd/dc.h"
#include "wnd/list_boxes.h"
#include "wnd/window.h"

namespace wnd {

namespace {

// The height is a dynamic property of the box itself, so it needs no table and ends with the
// widget.
constexpr char kItemHeightProp[] = "wnd_item_height";

uint32_t ControlType(const QWidget* box) { return qobject_cast<const QComboBox*>(box) ? ODT_COMBOBOX : ODT_LISTBOX; }

}  // namespace

bool DrawOwnerItem(QWidget* box, QPainter* painter, const QRect& rect, int item, uint32_t state) {
  QWidget* parent = box ? box->parentWidget() : nullptr;
  if (!parent || !WindowFromWidget(parent)) return false;
  painter->save();
  painter->setClipRect(rect);
  bool done = false;
  {
    // The inner block ends the Dc before the painter is restored.
    Dc dc(painter);
    DrawItemStruct dis;
    dis.ctl_type = ControlType(box);
    dis.ctl_id = uint32_t(GetDlgCtrlID(box));
    dis.item_id = uint32_t(item);
    dis.item_action = ODA_DRAWENTIRE;
    dis.item_state = state | (box->isEnabled() ? 0 : ODS_DISABLED);
    dis.item = box;
    dis.dc = &dc;
    // Rect's right and bottom are exclusive while QRect::right() is not, so they are built from
    // the width and height: a row at 0,18 of 100 by 18 becomes 0,18,100,36.
    dis.rect = Rect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    // A closed field without a selection comes with item -1, which has no data word to look up.
    dis.item_data = item >= 0 ? uintptr_t(GetItemData(box, item)) : 0;
    done = SendMessage(parent, WM_DRAWITEM, dis.ctl_id, reinterpret_cast<intptr_t>(&dis)) != 0;
  }
  painter->restore();
  return done;
}

void SetItemHeight(QWidget* box, int height) {
  if (!box) return;
  box->setProperty(kItemHeightProp, std::max(0, height));
  QAbstractItemView* view = nullptr;
  if (auto* combo = qobject_cast<QComboBox*>(box)) view = combo->view();
  else view = qobject_cast<QAbstractItemView*>(box);
  // Makes the view ask sizeHint again; the row heights it has laid out would stay otherwise.
  if (view) view->doItemsLayout();
  box->updateGeometry();
  box->update();
}

// A property never set reads as 0, the same as no fixed height.
int GetItemHeight(const QWidget* box) { return box ? box->property(kItemHeightProp).toInt() : 0; }

OwnerDrawItemDelegate::OwnerDrawItemDelegate(QWidget* box) : QStyledItemDelegate(box), box_(box) {}

void OwnerDrawItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  uint32_t state = 0;
  if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
  if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
  if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
  if (!DrawOwnerItem(box_, painter, option.rect, index.row(), state))
    QStyledItemDelegate::paint(painter, option, index);
}

QSize OwnerDrawItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (const int fixed = GetItemHeight(box_); fixed > 0) return QSize(size.width(), fixed);
  QWidget* parent = box_->parentWidget();
  if (!parent || !WindowFromWidget(parent)) return size;
  // The record starts with Qt's own size, so what the handler leaves alone keeps a usable value.
  MeasureItemStruct mis;
  mis.ctl_type = ControlType(box_);
  mis.ctl_id = uint32_t(GetDlgCtrlID(box_));
  mis.item_id = uint32_t(index.row());
  mis.item_width = size.width();
  mis.item_height = size.height();
  mis.item_data = uintptr_t(GetItemData(box_, index.row()));
  SendMessage(parent, WM_MEASUREITEM, mis.ctl_id, reinterpret_cast<intptr_t>(&mis));
  return QSize(std::max(0, mis.item_width), std::max(1, mis.item_height));
}

OwnerDrawComboBox::OwnerDrawComboBox(QWidget* parent) : DropListComboBox(parent) {
  setItemDelegate(new OwnerDrawItemDelegate(this));
}

void OwnerDrawComboBox::PaintField(QStylePainter& p, QStyleOptionComboBox& opt, const QRect& field, bool focused) {
  uint32_t state = ODS_COMBOBOXEDIT;
  if (focused) state |= ODS_SELECTED | ODS_FOCUS;
  if (!DrawOwnerItem(this, &p, field, currentIndex(), state)) DropListComboBox::PaintField(p, opt, field, focused);
}

}  // namespace wnd
