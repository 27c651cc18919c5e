// The exchange functions for the program's own value kinds, bound to the
// controls of a dialog: each reads or writes the text of control id (an edit,
// a label or any control with a window text) in the direction of dx, with the
// text forms of store/ddx.h. Dates and times are read with at most 63
// characters, number fields with a unit with at most 98, amounts whole. The
// amount functions show the currency text as their unit. No function rejects
// an entry (unreadable text gives 0, the empty date or the empty time); only
// DDV_DateRequired fails the exchange: saving an empty date, it shows the
// warning "Bitte geben Sie ein gültiges Datum ein", puts the focus on control
// id and keeps the dialog open. A missing control or an exchange that failed
// already changes nothing. GUI thread of the dialog only.
#ifndef PENNARO_DIALOG_DDX_BINDING_H_
#define PENNARO_DIALOG_DDX_BINDING_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/qt/dialog.h"
#include "store/datum.h"
#include "store/uhrzeit.h"

namespace dialog {

using wnd::DataExchange;

void DDX_Date(DataExchange& dx, int id, store::CDatum& value);
void DDX_Time(DataExchange& dx, int id, store::CUhrzeit& value);
// Cents; the entry is split at "." when it has one, else at ",".
void DDX_Amount(DataExchange& dx, int id, int32_t& cents);
// Cents; the entry is split at the decimal separator setting first.
void DDX_Cents(DataExchange& dx, int id, int32_t& cents);
void DDX_Tenths(DataExchange& dx, int id, int32_t& tenths, std::string_view unit);
void DDX_Amount4(DataExchange& dx, int id, int64_t& value, std::string_view unit);
void DDX_IntUnit(DataExchange& dx, int id, int32_t& value, std::string_view unit);
void DDX_IntOrEmpty(DataExchange& dx, int id, int32_t& value, std::string_view unit);
void DDX_DoubleUnit(DataExchange& dx, int id, double& value, std::string_view unit);
void DDX_DoubleOrEmpty(DataExchange& dx, int id, double& value, std::string_view unit);
// The buffer's text; on save at most size - 1 characters. The edit's length
// limit is set to size - 1 first.
void DDX_TextLimited(DataExchange& dx, int id, char* buffer, size_t size);

void DDV_DateRequired(DataExchange& dx, int id, const store::CDatum& date);

}  // namespace dialog

#endif  // PENNARO_DIALOG_DDX_BINDING_H_
