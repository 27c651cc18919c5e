/*
 * Packs an icon number and a value into one data word per item and draws the items from it.
 * InsertIconItem and CBitmapCombo::AddItem write the word; the DrawItem methods take the icon from
 * it and the text from the box, so the controls keep no item list of their own. Markup and letter
 * keys belong to the combo alone: LetterKeyFilter passes key presses to OnLetterKey, which asks
 * NextItemByLetter for the target. LoadImages sets the item height on widget(), so attaching comes
 * first.
 */
#include "controls/bitmap_combo.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPalette>
#include <QSignalBlocker>

#include "controls/caption_prefix.h"
#include "controls/control_bitmap.h"
#include "wnd/qt_text.h"
#include "wnd/list_boxes.h"
#include "wnd/owner_draw_items.h"

namespace controls {

// Both parts are cut to their width, so neither spills into the other: value 7 with icon 300 gives
// 7 * 256 + 44 = 1836.
uint32_t MakeItemData(uint32_t value, int icon) { return ((value & 0xFFFFFFu) << 8) | (uint32_t(icon) & 0xFFu); }
// The shift is unsigned: a word of all ones yields 16777215, not -1.
uint32_t ItemDataValue(uint32_t data) { return data >> 8; }
int ItemDataIcon(uint32_t data) { return int(data & 0xFFu); }

namespace {

void RemoveAll(std::string* s, std::string_view what) {
  // The search resumes at p, where the text behind the erased piece now stands. A marker that only
  // forms across the gap stays: "<<n>n>" becomes "<n>".
  for (size_t p = s->find(what); p != std::string::npos; p = s->find(what, p)) s->erase(p, what.size());
}

COLORREF SysColor(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
  return wnd::FromQColor(QApplication::palette().color(group, role));
}


}  // namespace

ComboItemText ParseComboItemText(std::string_view raw) {
  ComboItemText out;
  std::string text(raw);
  // Goes first, so that a "<n>" between the other markers does not hide them: "<tab><n><b>X"
  // becomes "<tab><b>X".
  RemoveAll(&text, "<n>");
  std::string_view rest = text;
  if (TakePrefix(&rest, "<tab>")) out.indent = 8;
  out.bold = TakePrefix(&rest, "<b>");
  // rest only points into the local text, so the result needs its own copy.
  out.text = std::string(rest);
  return out;
}

// Unlike ParseComboItemText, takes markers out at any place: "<b><tab>Miete" is drawn as
// "<tab>Miete" but found under M.
std::string PlainComboText(std::string_view raw) {
  std::string text(raw);
  RemoveAll(&text, "<b>");
  RemoveAll(&text, "<tab>");
  RemoveAll(&text, "<n>");
  return text;
}

int NextItemByLetter(const std::vector<std::string>& texts, int current, char letter) {
  const int n = int(texts.size());
  const char want = char(letter & ~0x20);  // upper case
  auto matches = [&](int i) {
    const std::string plain = PlainComboText(texts[size_t(i)]);
    // The range test admits only A-Z and a-z, so a text starting with a digit or a non-ASCII byte
    // never matches; the test for empty has to precede plain[0].
    return !plain.empty() && char(plain[0] & ~0x20) == want && ((plain[0] | 0x20) >= 'a' && (plain[0] | 0x20) <= 'z');
  };
  const int from = current < 0 ? 0 : current;
  for (int i = from + 1; i < n; ++i) {
    if (matches(i)) return i;
  }
  // Wraps round to the items before from. Item from itself is tested by neither loop, so a
  // selected item that is the only match gives -1.
  for (int i = 0; i < from && i < n; ++i) {
    if (matches(i)) return i;
  }
  return -1;
}

int InsertIconItem(QWidget* box, int index, std::string_view text, int icon, uint32_t value) {
  const int at = wnd::InsertString(box, index, text);
  if (at < 0) return -1;
  // Uses the position the box reported, since an index of -1 does not name one.
  wnd::SetItemData(box, at, intptr_t(MakeItemData(value, icon)));
  return at;
}

bool LoadIconStrip(int bitmap_id, wnd::ImageList* images) {
  const QImage strip = LoadControlBitmap(bitmap_id);
  if (strip.isNull()) return false;
  *images = wnd::ImageList(16, 16);
  images->Add(strip, wnd::kStripMaskColor);
  return true;
}

// ---- CBitmapCombo ----

namespace {

class LetterKeyFilter : public QObject {
 public:
  // The widget is the QObject parent and deletes the filter with itself. The combo is only
  // borrowed and must be alive whenever the widget receives a key.
  LetterKeyFilter(QObject* parent, CBitmapCombo* combo) : QObject(parent), combo_(combo) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Shift is not listed, so "k" and "K" act alike; Ctrl and Alt combinations go on to the box.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return combo_->OnLetterKey(k->key());
  }

 private:
  CBitmapCombo* combo_;
};

}  // namespace

void CBitmapCombo::OnAttached() { widget()->installEventFilter(new LetterKeyFilter(widget(), this)); }

bool CBitmapCombo::LoadImages(int bitmap_id, int /*colors*/) {
  // Qt keeps every image in full colour; the colour depth asked for changes nothing.
  wnd::ImageList loaded;
  if (!LoadIconStrip(bitmap_id, &loaded)) return false;
  Images = std::move(loaded);
  // A 16-pixel icon with one pixel free above and below.
  wnd::SetItemHeight(widget(), 18);
  return true;
}

int CBitmapCombo::InsertItem(int index, std::string_view text, int icon, uint32_t value) {
  return InsertIconItem(widget(), index, text, icon, value);
}

int CBitmapCombo::AddItem(std::string_view text, int icon, uint32_t value) {
  QWidget* box = widget();
  if (!box) return -1;
  // A sorted combo puts the new text in its sorted place.
  const int at = wnd::AddString(box, text);
  if (at >= 0) wnd::SetItemData(box, at, intptr_t(MakeItemData(value, icon)));
  return at;
}

bool CBitmapCombo::OnLetterKey(int qt_key) {
  if (qt_key < Qt::Key_A || qt_key > Qt::Key_Z) return false;
  auto* c = qobject_cast<QComboBox*>(widget());
  if (!c) return false;
  std::vector<std::string> texts;
  // Texts are read afresh for each key, so inserting or deleting items needs no upkeep here.
  for (int i = 0; i < c->count(); ++i) texts.push_back(wnd::FromQString(c->itemText(i)));
  const int next = NextItemByLetter(texts, c->currentIndex(), char('A' + (qt_key - Qt::Key_A)));
  if (next >= 0) {
    const QSignalBlocker quiet(c);
    c->setCurrentIndex(next);
  }
  // Also true without a match: the letter never reaches the box's own keyboard search.
  return true;
}

void CBitmapCombo::DrawItem(wnd::DrawItemStruct& dis) {
  // item_id is unsigned; the cast turns the all-ones id of "no item" into -1.
  if (!dis.dc || int(dis.item_id) < 0) return;
  wnd::Dc& dc = *dis.dc;
  const wnd::Rect& r = dis.rect;
  const bool has_images = !Images.IsEmpty();
  // A request with neither bit skips the item and goes straight to the focus test.
  if (dis.item_action & (wnd::ODA_DRAWENTIRE | wnd::ODA_SELECT)) {
    const bool enabled = IsWindowEnabled() && !(dis.item_state & wnd::ODS_DISABLED);
    const COLORREF back = enabled ? SysColor(QPalette::Base) : SysColor(QPalette::Button);
    dc.FillSolidRect(wnd::Rect{r.left, r.top, r.left + 18, r.bottom}, back);
    int x = r.left + 8;
    if (has_images) {
      // Set before each draw, because back changes with the enabled state.
      Images.SetBkColor(back);
      Images.Draw(dc, ItemDataIcon(uint32_t(dis.item_data)), r.left, r.top + (r.Height() - 16) / 2, wnd::ILD_NORMAL);
      x = r.left + 18;
    }
    // Restored after the text, so bold type and colours do not carry over to the next item.
    const int saved = dc.SaveDC();
    COLORREF fore = enabled ? SysColor(QPalette::Text) : wnd::RGB(128, 128, 128);
    COLORREF bk = back;
    if (enabled && (dis.item_state & wnd::ODS_SELECTED)) {
      fore = SysColor(QPalette::HighlightedText);
      bk = SysColor(QPalette::Highlight);
    }
    const ComboItemText item = ParseComboItemText(wnd::GetItemText(widget(), int(dis.item_id)));
    if (item.bold) {
      wnd::LogFont f = dc.CurrentFont();
      f.weight = 700;
      dc.SelectFont(f);
    }
    dc.SetTextColor(fore);
    dc.SetBkColor(bk);
    dc.SetBkMode(wnd::OPAQUE);
    // With images an indented text starts 18 + 8 = 26 pixels in, without them 16.
    wnd::Rect box{x + item.indent, r.top, r.right, r.bottom};
    dc.DrawText(item.text, &box, wnd::DT_SINGLELINE | wnd::DT_VCENTER | wnd::DT_NOPREFIX);
    dc.RestoreDC(saved);
  }
  if (dis.item_state & wnd::ODS_FOCUS)
    dc.DrawFocusRect(wnd::Rect{r.left + (has_images ? 17 : 7), r.top, r.right, r.bottom});
}

// ---- CBitmapCheckList ----

bool CBitmapCheckList::LoadImages(int bitmap_id) {
  if (!LoadIconStrip(bitmap_id, &Images)) return false;
  wnd::SetItemHeight(widget(), 18);
  return true;
}

void CBitmapCheckList::MeasureItem(wnd::MeasureItemStruct& mis) {
  // Only raises the height; a taller row keeps its own.
  if (mis.item_height < 18) mis.item_height = 18;
}

void CBitmapCheckList::DrawItem(wnd::DrawItemStruct& dis) {
  if (!dis.dc || int(dis.item_id) < 0) return;
  wnd::Dc& dc = *dis.dc;
  const wnd::Rect& r = dis.rect;
  if (dis.item_action & (wnd::ODA_DRAWENTIRE | wnd::ODA_SELECT)) {
    const bool enabled = IsWindowEnabled() && !(dis.item_state & wnd::ODS_DISABLED);
    const bool selected = enabled && (dis.item_state & wnd::ODS_SELECTED);
    // Here the highlight covers the icon cell too, while the combo leaves that cell in the plain
    // background.
    const COLORREF back = selected ? SysColor(QPalette::Highlight) : SysColor(QPalette::Base);
    dc.FillSolidRect(wnd::Rect{r.left, r.top, r.left + 18, r.bottom}, back);
    Images.Draw(dc, ItemDataIcon(uint32_t(dis.item_data)), r.left, r.top + (r.Height() - 16) / 2,
                wnd::ILD_TRANSPARENT);
    const int saved = dc.SaveDC();
    dc.SetTextColor(!enabled ? wnd::RGB(128, 128, 128) : selected ? SysColor(QPalette::HighlightedText)
                                                                  : SysColor(QPalette::Text));
    dc.SetBkColor(back);
    dc.SetBkMode(wnd::OPAQUE);
    const wnd::Rect rest{r.left + 18, r.top, r.right, r.bottom};
    dc.FillSolidRect(rest, back);
    const int text_h = dc.GetTextMetrics().height;
    // Centred by hand: text 13 high in a row of 18 starts 2 pixels down. max keeps text taller
    // than the row from starting above it.
    wnd::Rect box{rest.left, std::max(r.top, r.top + (r.Height() - text_h) / 2), rest.right, r.bottom};
    dc.DrawText(wnd::GetItemText(widget(), int(dis.item_id)), &box, wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
    dc.RestoreDC(saved);
  }
  if (dis.item_state & wnd::ODS_FOCUS) dc.DrawFocusRect(r);
}

}  // namespace controls
