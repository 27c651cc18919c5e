/*
 * Moves values between the controls of a dialog and the program's variables. Each DDX function
 * gives Exchange a pair of callables, one turning the value into text and one turning text back,
 * and Exchange runs one of them depending on the direction of dx. The conversions themselves are
 * in the store functions; here only the control access and the length limits are settled. Once dx
 * has failed, later exchanges leave their controls' text and their variables alone, so the order
 * of calls in a dialog matters.
 */
#include "dialog/ddx_binding.h"

#include <QLineEdit>

#include <string>

#include "platform/qt/window.h"
#include "store/amount.h"
#include "store/ddx.h"
#include "store/store_ui.h"

namespace dialog {

namespace {

// The control's text, cut to at most limit characters; false when the
// exchange has nothing to do.
bool ReadText(DataExchange& dx, int id, size_t limit, std::string* text) {
  QWidget* w = dx.Control(id);
  if (!w || dx.failed()) return false;
  *text = wnd::GetWindowText(w);
  // The cut is made on the whole window text, before any parsing, so a unit shown behind a number
  // uses up part of the limit as well.
  if (text->size() > limit) text->resize(limit);
  return true;
}

bool WriteText(DataExchange& dx, int id, const std::string& text) {
  QWidget* w = dx.Control(id);
  if (!w || dx.failed()) return false;
  wnd::SetWindowText(w, text);
  return true;
}

// One exchange: load writes load(), save reads the text (cut to limit) and
// hands it to save.
template <class Load, class Save>
void Exchange(DataExchange& dx, int id, size_t limit, Load load, Save save) {
  if (!dx.save()) {
    // load() runs before WriteText looks for the control, so it is called even when the control is
    // missing and must not change anything.
    WriteText(dx, id, load());
    return;
  }
  std::string text;
  // An empty text still reaches save; only a missing control or a failed exchange skips it and
  // leaves the variable as it was.
  if (ReadText(dx, id, limit, &text)) save(text);
}

// No string is longer than npos, so the cut in ReadText never happens with this limit.
constexpr size_t kWhole = std::string::npos;

}  // namespace

void DDX_Date(DataExchange& dx, int id, store::CDatum& value) {
  Exchange(
      dx, id, store::kDdxDateTimeChars, [&] { return store::DdxDateLoad(value); },
      [&](const std::string& t) { value = store::DdxDateSave(t); });
}

void DDX_Time(DataExchange& dx, int id, store::CUhrzeit& value) {
  Exchange(
      dx, id, store::kDdxDateTimeChars, [&] { return store::DdxTimeLoad(value); },
      [&](const std::string& t) { value = store::DdxTimeSave(t); });
}

void DDX_Amount(DataExchange& dx, int id, int32_t& cents) {
  Exchange(
      dx, id, kWhole, [&] { return store::DdxAmountLoad(cents, store::CurrencyText()); },
      [&](const std::string& t) { cents = store::DdxAmountSave(t); });
}

// Shows the same text as DDX_Amount; the two differ only in how a typed entry is read.
void DDX_Cents(DataExchange& dx, int id, int32_t& cents) {
  Exchange(
      dx, id, kWhole, [&] { return store::DdxAmountLoad(cents, store::CurrencyText()); },
      [&](const std::string& t) { cents = store::DdxCentsSave(t); });
}

void DDX_Tenths(DataExchange& dx, int id, int32_t& tenths, std::string_view unit) {
  Exchange(
      dx, id, kWhole, [&] { return store::DdxTenthsLoad(tenths, unit); },
      [&](const std::string& t) { tenths = store::DdxTenthsSave(t); });
}

void DDX_Amount4(DataExchange& dx, int id, int64_t& value, std::string_view unit) {
  Exchange(
      dx, id, kWhole, [&] { return store::DdxAmount4Load(value, unit); },
      [&](const std::string& t) { value = store::DdxAmount4Save(t); });
}

void DDX_IntUnit(DataExchange& dx, int id, int32_t& value, std::string_view unit) {
  Exchange(
      dx, id, store::kDdxNumberChars, [&] { return store::DdxIntUnitLoad(value, unit); },
      [&](const std::string& t) { value = store::DdxIntUnitSave(t); });
}

void DDX_IntOrEmpty(DataExchange& dx, int id, int32_t& value, std::string_view unit) {
  Exchange(
      dx, id, store::kDdxNumberChars, [&] { return store::DdxIntOrEmptyLoad(value, unit); },
      [&](const std::string& t) { value = store::DdxIntOrEmptySave(t); });
}

void DDX_DoubleUnit(DataExchange& dx, int id, double& value, std::string_view unit) {
  Exchange(
      dx, id, store::kDdxNumberChars, [&] { return store::DdxDoubleUnitLoad(value, unit); },
      [&](const std::string& t) { value = store::DdxDoubleUnitSave(t); });
}

void DDX_DoubleOrEmpty(DataExchange& dx, int id, double& value, std::string_view unit) {
  Exchange(
      dx, id, store::kDdxNumberChars, [&] { return store::DdxDoubleOrEmptyLoad(value, unit); },
      [&](const std::string& t) { value = store::DdxDoubleOrEmptySave(t); });
}

void DDX_TextLimited(DataExchange& dx, int id, char* buffer, size_t size) {
  // With size 0, size - 1 would wrap round to the largest size_t.
  if (!buffer || size == 0) return;
  // Runs in both directions, so the limit is in place before the user types: a buffer of 6 allows
  // 5 characters. Controls other than a line edit get no limit, and the save below has to do the
  // cutting.
  if (auto* edit = qobject_cast<QLineEdit*>(dx.Control(id)); edit && edit->maxLength() != int(size - 1))
    edit->setMaxLength(int(size - 1));
  Exchange(
      dx, id, kWhole, [&] { return store::DdxTextLimitedLoad(buffer, size); },
      [&](const std::string& t) { store::DdxTextLimitedSave(t, buffer, size); });
}

// Tests the variable, not the control, so it has to follow the DDX_Date call for the same date. An
// exchange that failed earlier returns first, which keeps a second message from appearing.
void DDV_DateRequired(DataExchange& dx, int id, const store::CDatum& date) {
  if (dx.failed() || store::DdvDateRequired(dx.save(), date)) return;
  // Through the store's route: the program's message box once it is installed.
  store::StoreMessageBox(store::kDateRequiredMessage, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
  dx.Fail(id);
}

}  // namespace dialog
