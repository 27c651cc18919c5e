// CBitmapList is the owner-drawn list box whose items show a 16 x 16 icon
// before their text; one item can be marked (bold, with "*" after it). Each
// item's data word is value x 256 + icon (bitmap_combo.h), which the owner
// may also set through the list box itself. Items are 18 pixels high. A list
// without icons draws its texts alone.
//
// Attach: construct, set AutoDelete, Attach to the template's QListWidget,
// LoadImages(GetBitmapId(3)). The layer paints owner-drawn list boxes item by
// item through DrawItem (owner_draw_items.h). Print puts the texts on pages in
// shaded rows under a title band. GUI thread only.
#ifndef PENNARO_CONTROLS_BITMAP_LIST_H_
#define PENNARO_CONTROLS_BITMAP_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/bitmap_combo.h"
#include "wnd/image_list.h"
#include "wnd/window.h"

namespace controls {

class CBitmapList : public wnd::Window {
 public:
  wnd::ImageList Icons;
  int ItemHeight = 18;

  bool LoadImages(int bitmap_id);
  int AddItem(std::string_view text, int icon, uint32_t value) { return InsertIconItem(widget(), -1, text, icon, value); }
  int InsertItem(int index, std::string_view text, int icon, uint32_t value) {
    return InsertIconItem(widget(), index, text, icon, value);
  }
  uint32_t GetItemValue(int index) const { return ItemDataValue(uint32_t(wnd::GetItemData(widget(), index))); }
  // Shows at the next paint.
  void SetMarkedItem(int index) { marked_ = index; }
  int marked_item() const { return marked_; }

  // Arial 10 points in rows that fill the page; false when the job or a
  // page cannot start.
  bool Print(const std::string& title);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  void MeasureItem(wnd::MeasureItemStruct& mis) override { mis.item_height = ItemHeight; }
  void OnDestroy() override { Icons = wnd::ImageList(); }

 private:
  int marked_ = -1;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_BITMAP_LIST_H_
