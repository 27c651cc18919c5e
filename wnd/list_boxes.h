// Combo and list boxes as the program's code uses them: items by index, each
// with a text (Windows-1252) and an item data word (0 until set), one current
// selection, and a limit on the text typed into a combo's edit field or an
// edit. Every function takes a QComboBox or a QListWidget; for any other
// widget, and for an index out of range, nothing changes and the readers
// answer CB_ERR (texts: empty). Texts are compared without regard to case.
// GUI thread only.
#ifndef PENNARO_WND_LIST_BOXES_H_
#define PENNARO_WND_LIST_BOXES_H_

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace wnd {

inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

int GetCount(const QWidget* box);
// -1 when nothing is selected.
int GetCurSel(const QWidget* box);
// Selects index (-1 selects nothing) without a change notification, as
// CB_SETCURSEL; CB_ERR for an index out of range (the selection is cleared).
int SetCurSel(QWidget* box, int index);
void ResetContent(QWidget* box);
// Adds a text, in sorted place when the box's style asks (CBS_SORT,
// LBS_SORT); returns the index.
int AddString(QWidget* box, std::string_view cp1252);
// Inserts at index (-1: at the end) without sorting; returns the index.
int InsertString(QWidget* box, int index, std::string_view cp1252);
std::string GetItemText(const QWidget* box, int index);
intptr_t GetItemData(const QWidget* box, int index);
bool SetItemData(QWidget* box, int index, intptr_t data);
// The first item after start (-1: from the top, going round to the start)
// whose text begins with prefix, or equals text; CB_ERR when none does.
int FindString(const QWidget* box, int start, std::string_view prefix);
int FindStringExact(const QWidget* box, int start, std::string_view text);
// The longest text that may be typed into an edit or an editable combo box;
// 0 lifts the limit. False for other widgets.
bool LimitText(QWidget* edit_or_combo, int max_chars);
// The limit set, or 0 when there is none.
int GetLimitText(const QWidget* edit_or_combo);

}  // namespace wnd

#endif  // PENNARO_WND_LIST_BOXES_H_
