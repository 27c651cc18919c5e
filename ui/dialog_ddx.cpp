/*
 * Moves values between a dialog's controls and the program's variables, with dx.save() giving the
 * direction. The text functions hand Exchange a pair of lambdas, one that formats the value and
 * one that parses the text; the combo functions hand ComboExchange one that finds an item and one
 * that reads it. The conversions themselves come from store, so a function here settles the
 * control, the length limit and the pair to use. After a failure the later functions do nothing,
 * but variables saved earlier in the same pass keep their new values.
 */
#include "ui/dialog_ddx.h"

#include "wnd/list_boxes.h"
#include "wnd/window.h"
#include "store/ddx.h"
#include "store/store_ui.h"

namespace ui {

namespace {

// The text of a control, cut to at most max characters when max is not 0.
bool ReadText(DataExchange& dx, int id, size_t max, std::string* text) {
  QWidget* w = dx.Control(id);
  if (!w || dx.failed()) return false;
  *text = wnd::GetWindowText(w);
  // A max of 0 means no limit. The cut comes before parsing, so characters beyond it never reach
  // the conversion.
  if (max && text->size() > max) text->resize(max);
  return true;
}

void WriteText(DataExchange& dx, int id, const std::string& text) {
  if (QWidget* w = dx.Control(id); w && !dx.failed()) wnd::SetWindowText(w, text);
}

// Loads with load(), or saves through save(text) of the text cut to max.
template <typename Load, typename Save>
void Exchange(DataExchange& dx, int id, size_t max, Load load, Save save) {
  // On load the text is formatted even if the control turns out to be missing, as WriteText does
  // that check. On save a failed read skips the save call and the variable stays untouched.
  if (!dx.save()) {
    WriteText(dx, id, load());
    return;
  }
  std::string text;
  if (ReadText(dx, id, max, &text)) save(text);
}

store::ComboItems ItemsOf(const QWidget* box) {
  store::ComboItems items;
  const int n = wnd::GetCount(box);
  // Text and data are copied in box order, so an index into the copy is also the selection index
  // of the box.
  for (int i = 0; i < n; ++i) items.push_back({wnd::GetItemText(box, i), int32_t(wnd::GetItemData(box, i))});
  return items;
}

// The combo exchange: index_of finds the item to select on load, value_at
// reads the selection's value on save.
template <typename IndexOf, typename ValueAt>
void ComboExchange(DataExchange& dx, int id, IndexOf index_of, ValueAt value_at) {
  QWidget* box = dx.Control(id);
  // A negative count is treated like a missing control.
  if (!box || dx.failed() || wnd::GetCount(box) < 0) return;
  const store::ComboItems items = ItemsOf(box);
  // On load the index is found first and DDX_CBIndex selects it. On save it starts at -1 and
  // DDX_CBIndex fills in the selection; with nothing selected, value_at still runs and gets the
  // -1.
  int index = dx.save() ? -1 : index_of(items);
  wnd::DDX_CBIndex(dx, id, index);
  if (dx.save()) value_at(items, index);
}

void Warn(DataExchange& dx, const std::string& text) {
  // Through the store's route: the program's message box once it is installed.
  store::StoreMessageBox(text, store::kMbOk | store::kMbIconExclamation);
  // From here on failed() is true, which makes the remaining exchange and check functions of the
  // pass return early.
  dx.Fail();
}

}  // namespace

// The save replaces the whole date with what the parser makes of the text; "31.02.2010", for
// example, comes back as 28 February 2010.
void DDX_Date(DataExchange& dx, int id, store::CDatum& date) {
  Exchange(dx, id, store::kDdxDateTimeChars, [&] { return store::DdxDateLoad(date); },
           [&](const std::string& t) { date = store::DdxDateSave(t); });
}

void DDX_Time(DataExchange& dx, int id, store::CUhrzeit& time) {
  Exchange(dx, id, store::kDdxDateTimeChars, [&] { return store::DdxTimeLoad(time); },
           [&](const std::string& t) { time = store::DdxTimeSave(t); });
}

// The text is not cut here (max is 0). 1999 with the unit "EUR" shows as "19.99 EUR", and "12,5
// EUR" is saved as 1250. The unit is used for showing only; the parser is not given it.
void DDX_Amount(DataExchange& dx, int id, int32_t& cents, std::string_view unit) {
  Exchange(dx, id, 0, [&] { return store::DdxAmountLoad(cents, unit); },
           [&](const std::string& t) { cents = store::DdxAmountSave(t); });
}

// Shows the value exactly as DDX_Amount does but parses the text with a different function, so the
// two are not interchangeable on save.
void DDX_Cents(DataExchange& dx, int id, int32_t& cents, std::string_view unit) {
  Exchange(dx, id, 0, [&] { return store::DdxAmountLoad(cents, unit); },
           [&](const std::string& t) { cents = store::DdxCentsSave(t); });
}

// The number functions from here to DDX_DoubleOrEmpty differ in value type and conversion pair.
// Load and save must stay a matching pair, since the text one writes is normally what the other
// reads back.
void DDX_Tenths(DataExchange& dx, int id, int32_t& tenths, std::string_view unit) {
  Exchange(dx, id, store::kDdxNumberChars, [&] { return store::DdxTenthsLoad(tenths, unit); },
           [&](const std::string& t) { tenths = store::DdxTenthsSave(t); });
}

void DDX_Amount4(DataExchange& dx, int id, int64_t& value, std::string_view unit) {
  Exchange(dx, id, store::kDdxNumberChars, [&] { return store::DdxAmount4Load(value, unit); },
           [&](const std::string& t) { value = store::DdxAmount4Save(t); });
}

void DDX_IntUnit(DataExchange& dx, int id, int32_t& value, std::string_view unit) {
  Exchange(dx, id, store::kDdxNumberChars, [&] { return store::DdxIntUnitLoad(value, unit); },
           [&](const std::string& t) { value = store::DdxIntUnitSave(t); });
}

void DDX_IntOrEmpty(DataExchange& dx, int id, int32_t& value, std::string_view unit) {
  Exchange(dx, id, store::kDdxNumberChars, [&] { return store::DdxIntOrEmptyLoad(value, unit); },
           [&](const std::string& t) { value = store::DdxIntOrEmptySave(t); });
}

void DDX_DoubleUnit(DataExchange& dx, int id, double& value, std::string_view unit) {
  Exchange(dx, id, store::kDdxNumberChars, [&] { return store::DdxDoubleUnitLoad(value, unit); },
           [&](const std::string& t) { value = store::DdxDoubleUnitSave(t); });
}

void DDX_DoubleOrEmpty(DataExchange& dx, int id, double& value, std::string_view unit) {
  Exchange(dx, id, store::kDdxNumberChars, [&] { return store::DdxDoubleOrEmptyLoad(value, unit); },
           [&](const std::string& t) { value = store::DdxDoubleOrEmptySave(t); });
}

void DDX_TextLimited(DataExchange& dx, int id, char* buffer, size_t size) {
  QWidget* w = dx.Control(id);
  // A size of 0 has to leave here, because size - 1 would wrap round to a huge number.
  if (!w || dx.failed() || size == 0) return;
  if (!dx.save()) {
    // One place is kept for the terminating zero: a char[6] allows 5 characters.
    const int limit = int(size - 1);
    if (wnd::GetLimitText(w) != limit) wnd::LimitText(w, limit);
    wnd::SetWindowText(w, store::DdxTextLimitedLoad(buffer, size));
    return;
  }
  store::DdxTextLimitedSave(wnd::GetWindowText(w), buffer, size);
}

void DDX_ComboItemData(DataExchange& dx, int id, int32_t& data) {
  ComboExchange(
      dx, id, [&](const store::ComboItems& items) { return store::ComboIndexOfData(items, data); },
      [&](const store::ComboItems& items, int sel) { data = store::ComboDataAt(items, sel); });
}

// Item data holds the value times 256 plus an icon number: 7 * 256 + 1 = 1793 is found for value
// 7, and picking 3 * 256 + 5 = 773 saves 3. With nothing selected the value becomes 0.
void DDX_ComboItemValue(DataExchange& dx, int id, int32_t& value) {
  ComboExchange(
      dx, id, [&](const store::ComboItems& items) { return store::ComboIndexOfValue(items, value); },
      [&](const store::ComboItems& items, int sel) { value = store::ComboValueAt(items, sel); });
}

// The flag steers both the search and the reading, so a caller must pass the same by_value on load
// and save for the value to come back unchanged.
void DDX_ComboItemValueOrData(DataExchange& dx, int id, int32_t& value, bool by_value) {
  ComboExchange(
      dx, id,
      [&](const store::ComboItems& items) { return store::ComboIndexOfValueOrData(items, value, by_value); },
      [&](const store::ComboItems& items, int sel) { value = store::ComboValueOrDataAt(items, sel, by_value); });
}

// The number is taken from the item's text, so "24 Monate" gives 24. It is passed by pointer and
// keeps its old value when nothing is selected, unlike in DDX_ComboItemValue.
void DDX_ComboTextNumber(DataExchange& dx, int id, int32_t& number) {
  ComboExchange(
      dx, id, [&](const store::ComboItems& items) { return store::ComboIndexOfTextNumber(items, number); },
      [&](const store::ComboItems& items, int sel) { store::ComboTextNumberAt(items, sel, &number); });
}

// Tests the variable, not the control, so the DDX_Date call for the same date must come directly
// before it.
void DDV_DateRequired(DataExchange& dx, const store::CDatum& date) {
  if (dx.failed() || store::DdvDateRequired(dx.save(), date)) return;
  Warn(dx, store::kDateRequiredMessage);
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int max_chars) {
  // A negative limit switches the check off. It must go before the cast below, which would turn -1
  // into the largest size_t.
  if (dx.failed() || max_chars < 0) return;
  if (!dx.save()) {
    // The control is known only as the last one exchanged, so this call has to follow that
    // control's own DDX call directly.
    if (QWidget* w = dx.Control(dx.last_id())) wnd::LimitText(w, max_chars);
    return;
  }
  if (value.size() <= size_t(max_chars)) return;
  // The literal is split because a hex escape takes in all the hex digits that follow, and the "c"
  // would be read as one.
  Warn(dx, "Bitte geben Sie h\xF6" "chstens " + std::to_string(max_chars) + " Zeichen ein.");
}

}  // namespace ui
