// The date picker: CMyKalenderDlg on template IDD_CALENDAR, a month calendar
// (QCalendarWidget with ISO week numbers, today not marked). A click on a day,
// or Return on the days, stores the day marked in Date and ends the dialog
// with OK; moving between months does not. Whatever turns the page (the
// arrows, the month's menu, a year, the wheel, Page Up and Down) takes the
// marked day along into the month shown, its day cut to the month's length
// (29 February into a common year is the 28th). By keys: Tab goes from the
// days to the month and the year above them; Return, Enter or Space there
// opens the month's menu or the year field, and a digit on the year or on
// the days opens the year field with that digit. A year confirmed by Return
// shows its month and gives the days the focus, so that a further Return
// takes the day. Digits never edit a date out of sight. Escape and the close
// box end the dialog with Cancel and leave Date as it was.
// Another dialog may run the same picker on a template of its own that holds
// a month calendar under another id. GUI thread.
#ifndef PENNARO_BOXES_MY_KALENDER_DLG_H_
#define PENNARO_BOXES_MY_KALENDER_DLG_H_

#include "dialog/new_dialog.h"
#include "res/ids/controls.h"
#include "store/datum.h"

#include <QDate>

class QCalendarWidget;

class CMyKalenderDlg : public dialog::CNewDialog {
 public:
  explicit CMyKalenderDlg(QWidget* parent = nullptr);
  CMyKalenderDlg(int template_id, int calendar_id, QWidget* parent = nullptr);

  // Today at construction; an empty date shows today.
  store::CDatum Date;

  bool OnInitDialog() override;
  QCalendarWidget* calendar() const;

 private:
  void OnSelect(const QDate& day);
  int calendar_id_ = IDC_CALENDAR_CALENDAR;
};

// The day the picker marks when the page turns to month of year: chosen
// itself when it lies there, else its day in that month, cut to the
// month's length; chosen for a month that is no date.
QDate ChosenDayOnPage(const QDate& chosen, int year, int month);

// Runs the picker with no parent, showing *date (today when it is empty). OK:
// *date becomes the chosen day and the result is true; else *date stays.
bool PickDate(store::CDatum* date);

#endif  // PENNARO_BOXES_MY_KALENDER_DLG_H_
