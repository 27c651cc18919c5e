// The basic-settings sheet (caption IDS_CAPTION "Grundeinstellungen"): the categories
// page and the transaction-display page, filled from the user's settings.
// After OK the display page's choices are written to "data.ini" ("UmsatzFeld0"
// to "UmsatzFeld8", "UMSATZANZEIGE", "ANZEIGETAGE", "UMSATZZEILEN" as index +
// 2); a failed write shows the file-error box naming the file. Cancel writes
// nothing. GUI thread only.
#ifndef PENNARO_OPTIONS_GRUNDEINSTELLUNGEN_H_
#define PENNARO_OPTIONS_GRUNDEINSTELLUNGEN_H_

class QWidget;

namespace options {

// Runs the sheet from start_page; true after OK. selected_slot, when given,
// receives the category slot selected on the categories page.
bool EditGrundeinstellungen(QWidget* parent, int start_page, int* selected_slot);

}  // namespace options

#endif  // PENNARO_OPTIONS_GRUNDEINSTELLUNGEN_H_
