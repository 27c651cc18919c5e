// The text side of the dialogs' data exchange for the program's own value kinds:
// for each exchange function, what a value shows as in its control (load) and
// what the control's text gives back (save), plus the lookups of the combo
// boxes whose items carry a value, over a plain list of (text, item data). The
// dialogs' widget binding reads and writes the controls and calls these; they
// touch no widget themselves.
//
// No save rejects an entry: unreadable text gives 0 (numbers), the empty date
// or the empty time. Amount entry is forgiving: every character other than
// digits, ",", ".", "-" and "+" is dropped first, so "12 EUR" is 1200 cents.
// When an entry holds both "." and ",", the last of them is the decimal
// separator and the others group thousands ("1.234,56" is 123456 cents). A
// number whose value does not fit its 32 bits (64 for ten-thousandths) reads
// as 0 instead of wrapping. Everything is independent of the process locale.
// Pure functions; thread-safe (they read the amount and date settings).
#ifndef PENNARO_STORE_DDX_H_
#define PENNARO_STORE_DDX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/datum.h"
#include "store/uhrzeit.h"

namespace store {

// Date and time controls are read with at most 63 characters, number fields
// with a unit with at most 98; longer texts are cut. Amount fields read all.
constexpr size_t kDdxDateTimeChars = 63;
constexpr size_t kDdxNumberChars = 98;

// DDX_Date: CDatum::Format; an empty or refused text saves the empty date.
std::string DdxDateLoad(const CDatum& date);
CDatum DdxDateSave(std::string_view text);

// DDV_DateRequired: the exchange fails (the dialog stays open) when saving an
// empty date; the binding then shows this warning.
constexpr char kDateRequiredMessage[] = "Bitte geben Sie ein g\xFCltiges Datum ein";
bool DdvDateRequired(bool saving, const CDatum& date);

// DDX_Time: CUhrzeit::Format; a text CUhrzeit::Parse accepts sets the time,
// anything else (the empty text too) saves the empty time.
std::string DdxTimeLoad(const CUhrzeit& time);
CUhrzeit DdxTimeSave(std::string_view text);

// DDX_Amount and DDX_Cents load: "%03d " ("%04d " when negative) with the
// decimal separator before the last two digits, then the unit: 1999 shows as
// "19.99 EUR" with the currency text as unit.
std::string DdxAmountLoad(int32_t cents, std::string_view unit);
// DDX_Amount save: split at "." when there is one, else at ",": "12,5" 1250,
// "12.05" 1205, "-0,50" -50, ",5" 50, "12,345" 1234 (two decimals are read).
int32_t DdxAmountSave(std::string_view text);
// DDX_Cents save: the decimal separator setting first, else the other of "."
// and ",": with "." set, "3,75" is 375.
int32_t DdxCentsSave(std::string_view text);

// DDX_Tenths: one decimal: 15 shows as "1.5 <unit>"; "1,55" saves as 15.
std::string DdxTenthsLoad(int32_t tenths, std::string_view unit);
int32_t DdxTenthsSave(std::string_view text);

// DDX_Amount4: ten-thousandths, shown by FormatAmount4; the decimals are cut
// or padded to four ("1,5" is 15000, "1,56789" is 15678).
std::string DdxAmount4Load(int64_t value, std::string_view unit);
int64_t DdxAmount4Save(std::string_view text);

// DDX_IntUnit: "<value> <unit>"; saves the text's leading integer.
std::string DdxIntUnitLoad(int32_t value, std::string_view unit);
int32_t DdxIntUnitSave(std::string_view text);
// DDX_IntOrEmpty: a negative value shows as the empty text, which saves as -1.
std::string DdxIntOrEmptyLoad(int32_t value, std::string_view unit);
int32_t DdxIntOrEmptySave(std::string_view text);

// DDX_DoubleUnit: "%.2f <unit>"; saves with "," read as ".".
std::string DdxDoubleUnitLoad(double value, std::string_view unit);
double DdxDoubleUnitSave(std::string_view text);
// DDX_DoubleOrEmpty: a value of -1 or less shows as the empty text, which
// saves as -1.
std::string DdxDoubleOrEmptyLoad(double value, std::string_view unit);
double DdxDoubleOrEmptySave(std::string_view text);

// DDX_TextLimited save: at most size - 1 characters of the text into the
// buffer, always terminated (nothing is written when size is 0). Load is the
// buffer's text up to its terminator.
void DdxTextLimitedSave(std::string_view text, char* buffer, size_t size);
std::string DdxTextLimitedLoad(const char* buffer, size_t size);

// One item of a combo box: its text and its item data. Bitmap combo boxes keep
// value * 256 + icon index as item data; the value is item data / 256.
struct ComboItem {
  std::string text;
  int32_t data = 0;
};
using ComboItems = std::vector<ComboItem>;

// Load: the index of the first item to select, or -1 to select none.
int ComboIndexOfData(const ComboItems& items, int32_t data);      // DDX_ComboItemData
int ComboIndexOfValue(const ComboItems& items, int32_t value);    // DDX_ComboItemValue
int ComboIndexOfValueOrData(const ComboItems& items, int32_t value, bool by_value);
int ComboIndexOfTextNumber(const ComboItems& items, int32_t number);  // DDX_ComboTextNumber

// Save from the selected index (-1 or out of range: none selected).
int32_t ComboDataAt(const ComboItems& items, int selected);   // none: -1
int32_t ComboValueAt(const ComboItems& items, int selected);  // none: 0
int32_t ComboValueOrDataAt(const ComboItems& items, int selected, bool by_value);  // none: 0
// The integer value of the selected item's text; false and *number unchanged
// when none is selected.
bool ComboTextNumberAt(const ComboItems& items, int selected, int32_t* number);

}  // namespace store

#endif  // PENNARO_STORE_DDX_H_
