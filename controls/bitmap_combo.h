// The library's icon lists: CBitmapCombo, the owner-drawn combo box whose
// items show a 16 x 16 icon before their text, and CBitmapCheckList, the same
// for a check list box. Each item carries one data word, value x 256 + icon
// (icon in the low 8 bits, value in the 24 above), kept as the box's item
// data (list_boxes.h). Combo texts may hold "<n>" (removed wherever it stands), a
// leading "<tab>" (8 pixels more indent) and then "<b>" (bold).
//
// In a CBitmapCombo a letter key A-Z selects, without telling the parent,
// the next item after the selection whose plain text starts with that letter
// in either case, wrapping round to the item before the selection; the key
// goes no further. Without an image list both draw text only.
//
// Attach: construct, set AutoDelete, Attach to the template's QComboBox (or
// QListWidget), LoadImages(GetBitmapId(...)), which makes the items 18
// pixels high. The layer paints owner-drawn boxes item by item through
// DrawItem (owner_draw_items.h). GUI thread only.
#ifndef PENNARO_CONTROLS_BITMAP_COMBO_H_
#define PENNARO_CONTROLS_BITMAP_COMBO_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "wnd/list_boxes.h"
#include "wnd/window.h"

class QWidget;

namespace controls {

using wnd::COLORREF;

uint32_t MakeItemData(uint32_t value, int icon);
uint32_t ItemDataValue(uint32_t data);
int ItemDataIcon(uint32_t data);

struct ComboItemText {
  std::string text;
  int indent = 0;  // extra pixels
  bool bold = false;
};
ComboItemText ParseComboItemText(std::string_view raw);
// The text with every "<b>", "<tab>" and "<n>" removed, as letter keys see it.
std::string PlainComboText(std::string_view raw);

// The item a letter key selects after selection current (-1: none), or -1.
int NextItemByLetter(const std::vector<std::string>& texts, int current, char letter);

// Inserts text at index (-1: the end) of any combo or list box and sets its
// data word; returns the index given (the new index for -1), or -1.
int InsertIconItem(QWidget* box, int index, std::string_view text, int icon, uint32_t value);

// The icon strip of these controls: 16 x 16 images on purple; false when the
// bitmap is missing (and the list stays as it was).
bool LoadIconStrip(int bitmap_id, wnd::ImageList* images);

class CBitmapCombo : public wnd::Window {
 public:
  wnd::ImageList Images;

  bool LoadImages(int bitmap_id, int colors = 24);
  void DeleteImages() { Images = wnd::ImageList(); }
  int InsertItem(int index, std::string_view text, int icon, uint32_t value);
  int AddItem(std::string_view text, int icon, uint32_t value);
  // The item data divided by 256 as an unsigned number: 16777215 for an index
  // the box does not have.
  uint32_t GetItemValue(int index) const { return ItemDataValue(uint32_t(wnd::GetItemData(widget(), index))); }
  int GetItemIcon(int index) const { return ItemDataIcon(uint32_t(wnd::GetItemData(widget(), index))); }
  // The letter-key selection; true when the key was a letter (and is used up).
  bool OnLetterKey(int qt_key);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  void OnDestroy() override { DeleteImages(); }

 protected:
  void OnAttached() override;
};

class CBitmapCheckList : public wnd::Window {
 public:
  wnd::ImageList Images;

  bool LoadImages(int bitmap_id);
  int InsertItem(int index, std::string_view text, int icon, uint32_t value) {
    return InsertIconItem(widget(), index, text, icon, value);
  }
  int AddItem(std::string_view text, int icon, uint32_t value) { return InsertItem(-1, text, icon, value); }
  uint32_t GetItemValue(int index) const { return ItemDataValue(uint32_t(wnd::GetItemData(widget(), index))); }

  void DrawItem(wnd::DrawItemStruct& dis) override;
  void MeasureItem(wnd::MeasureItemStruct& mis) override;
  void OnDestroy() override { Images = wnd::ImageList(); }
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_BITMAP_COMBO_H_
