// The dialogs' exchange functions for the program's own value kinds, bound to
// the controls: dates, times, amounts, numbers with a unit, limited texts and
// the combo boxes whose items carry a value. What a value shows as and what a
// text gives back is store/ddx.h; here each function reads or writes the
// control with the given id through the layer's data exchange (dialog.h). A
// missing control, or an exchange that failed already, changes nothing.
// The combo functions look the index up themselves and leave the selection to
// the layer's index exchange (DDX_CBIndex).
// DDV_DateRequired and DDV_MaxChars show their warning in the plain message
// box and fail the exchange, so the dialog stays open with the focus on the
// control last exchanged. GUI thread only.
#ifndef PENNARO_UI_DIALOG_DDX_H_
#define PENNARO_UI_DIALOG_DDX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wnd/dialog.h"
#include "store/datum.h"
#include "store/uhrzeit.h"

namespace ui {

using wnd::DataExchange;

void DDX_Date(DataExchange& dx, int id, store::CDatum& date);
void DDX_Time(DataExchange& dx, int id, store::CUhrzeit& time);
void DDX_Amount(DataExchange& dx, int id, int32_t& cents, std::string_view unit);
void DDX_Cents(DataExchange& dx, int id, int32_t& cents, std::string_view unit);
void DDX_Tenths(DataExchange& dx, int id, int32_t& tenths, std::string_view unit);
void DDX_Amount4(DataExchange& dx, int id, int64_t& value, std::string_view unit);
void DDX_IntUnit(DataExchange& dx, int id, int32_t& value, std::string_view unit);
void DDX_IntOrEmpty(DataExchange& dx, int id, int32_t& value, std::string_view unit);
void DDX_DoubleUnit(DataExchange& dx, int id, double& value, std::string_view unit);
void DDX_DoubleOrEmpty(DataExchange& dx, int id, double& value, std::string_view unit);
// Loading also limits the edit to size - 1 characters.
void DDX_TextLimited(DataExchange& dx, int id, char* buffer, size_t size);

void DDX_ComboItemData(DataExchange& dx, int id, int32_t& data);
void DDX_ComboItemValue(DataExchange& dx, int id, int32_t& value);
void DDX_ComboItemValueOrData(DataExchange& dx, int id, int32_t& value, bool by_value);
void DDX_ComboTextNumber(DataExchange& dx, int id, int32_t& number);

// "Bitte geben Sie ein gültiges Datum ein" when saving an empty date.
void DDV_DateRequired(DataExchange& dx, const store::CDatum& date);
// Loading limits the control last exchanged to max_chars characters; saving
// a longer text warns "Bitte geben Sie höchstens <n> Zeichen ein.".
void DDV_MaxChars(DataExchange& dx, const std::string& value, int max_chars);

}  // namespace ui

#endif  // PENNARO_UI_DIALOG_DDX_H_
