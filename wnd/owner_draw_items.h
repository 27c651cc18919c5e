// The items of owner-drawn combo and list boxes (CBS_OWNERDRAWFIXED,
// LBS_OWNERDRAWFIXED and the variable kinds). Each item is painted by
// WM_DRAWITEM to the box's parent, whose default hands it to the box's own
// Window object (DrawItem); the record carries ODT_COMBOBOX or ODT_LISTBOX,
// the box's id, the item's index, ODA_DRAWENTIRE, the states ODS_SELECTED,
// ODS_DISABLED and ODS_FOCUS, the item data word, the item's rectangle and a
// Dc on the painter. A drop-down combo's closed field is one more item, with
// ODS_COMBOBOXEDIT and the selected index (0xFFFFFFFF when none). Item heights
// come from SetItemHeight, else from WM_MEASUREITEM (the parent's default asks
// the box's MeasureItem), else from the font. An item nobody paints gets Qt's
// look, a closed field a plain drop-down list's. GUI thread only.
#ifndef PENNARO_WND_OWNER_DRAW_ITEMS_H_
#define PENNARO_WND_OWNER_DRAW_ITEMS_H_

#include <QStyledItemDelegate>

#include "wnd/drop_list_combo.h"

namespace wnd {

inline constexpr uint32_t ODS_COMBOBOXEDIT = 0x1000;

class OwnerDrawItemDelegate : public QStyledItemDelegate {
 public:
  // box: the combo or list box whose items this delegate paints.
  explicit OwnerDrawItemDelegate(QWidget* box);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QWidget* box_;
};

// A combo box whose closed field is painted as an owner-drawn item.
class OwnerDrawComboBox : public DropListComboBox {
 public:
  explicit OwnerDrawComboBox(QWidget* parent);

 protected:
  void PaintField(QStylePainter& p, QStyleOptionComboBox& opt, const QRect& field, bool focused) override;
};

// Paints one item of box through its parent's WM_DRAWITEM; false when nobody
// painted it.
bool DrawOwnerItem(QWidget* box, QPainter* painter, const QRect& rect, int item, uint32_t state);

// CB_SETITEMHEIGHT and LB_SETITEMHEIGHT: every item's height in pixels (0:
// asked by WM_MEASUREITEM again).
void SetItemHeight(QWidget* box, int height);
int GetItemHeight(const QWidget* box);

}  // namespace wnd

#endif  // PENNARO_WND_OWNER_DRAW_ITEMS_H_
