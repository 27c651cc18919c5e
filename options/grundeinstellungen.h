// The basic-settings sheet (caption IDS_CAPTION "Grundeinstellungen"): the categories
// page and the transaction-display page, filled from the user's settings.
// After OK the display page's choices are written to "data.ini" ("UmsatzFeld0"
// to "UmsatzFeld8", "UMSATZANZEIGE", "ANZEIGETAGE", "UMSATZZEILEN" as index +
// 2); a failed write shows the file-error box naming the file, once. Cancel
// writes nothing. A file that is there but cannot be read ("gruppen.txt" or
// "data.ini") is named in the file-error box before the sheet opens; its page
// then shows what stood in for it, read-only, and OK leaves that file as it is
// while it writes the other. GUI thread only.
#ifndef PENNARO_OPTIONS_GRUNDEINSTELLUNGEN_H_
#define PENNARO_OPTIONS_GRUNDEINSTELLUNGEN_H_

class QWidget;

namespace options {

// Runs the sheet from start_page; true after OK. selected_slot, when given,
// receives the category slot selected on the categories page.
bool EditGrundeinstellungen(QWidget* parent, int start_page, int* selected_slot);

}  // namespace options

#endif  // PENNARO_OPTIONS_GRUNDEINSTELLUNGEN_H_
