// The date picker: CMyKalenderDlg on template IDD_CALENDAR, a month calendar
// (QCalendarWidget with ISO week numbers, today not marked). A click on a day
// stores it in Date and ends the dialog with OK; moving between months does
// not. A year typed into the calendar's year field and confirmed by Return is
// kept: the month of that year shows, the chosen day moves into it and the
// month has the focus, so a further Return takes that day. Escape and the
// close box end it with Cancel and leave Date as it was.
// Another dialog may run the same picker on a template of its own that holds
// a month calendar under another id. GUI thread.
#ifndef PENNARO_BOXES_MY_KALENDER_DLG_H_
#define PENNARO_BOXES_MY_KALENDER_DLG_H_

#include "dialog/new_dialog.h"
#include "res/ids/controls.h"
#include "store/datum.h"

class QCalendarWidget;
class QDate;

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

// Runs the picker with no parent, showing *date (today when it is empty). OK:
// *date becomes the chosen day and the result is true; else *date stays.
bool PickDate(store::CDatum* date);

#endif  // PENNARO_BOXES_MY_KALENDER_DLG_H_
