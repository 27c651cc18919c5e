// The period dialog CZeitraumDlg (template IDD_ZEITRAUM) and its date picker
// CKalenderDlg (template IDD_KALENDER, the program's picker of boxes/my_kalender_dlg.h on
// its own template with calendar IDC_KALENDER_CALENDAR).
//
// CZeitraumDlg exchanges From and To with the edits IDC_FROM_EDIT and
// IDC_TO_EDIT; a text that is empty or no date reads as the empty date. The
// picture buttons IDC_FROM_BUTTON and IDC_TO_BUTTON (bitmaps
// IDB_PERIOD_BUTTON_UP up, IDB_PERIOD_BUTTON_DOWN down) pick a date into From or To; the month
// button IDC_MONTH_BUTTON opens the twelve months up to today's as a menu at
// its lower left corner, and a month chosen there closes the dialog with OK
// at once, From and To its first and last day.
//
// OK refuses a period that runs backwards (app::RunsBackwards: both dates
// set, from after to) with the box IDS_ZEITRAUM_RUECKWAERTS, puts the focus on
// the to-date and keeps the dialog open, so the owner's period stays as it
// was.
//
// EditDialog runs the dialog on a period: after OK a non-empty from-date
// becomes from, and the to-date is applied with SetEnd; an empty to-date is
// taken as today, so the period has an open end. False after Cancel, the
// period unchanged. GUI thread only.
#ifndef PENNARO_SETTINGS_ZEITRAUM_DLG_H_
#define PENNARO_SETTINGS_ZEITRAUM_DLG_H_

#include <cstdint>

#include "app/zeitraum.h"
#include "boxes/my_kalender_dlg.h"
#include "dialog/new_dialog.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "store/datum.h"

class QMenu;

namespace settings {

class CKalenderDlg : public CMyKalenderDlg {
 public:
  explicit CKalenderDlg(QWidget* parent = nullptr) : CMyKalenderDlg(IDD_KALENDER, IDC_KALENDER_CALENDAR, parent) {}
};

class CZeitraumDlg : public dialog::CNewDialog {
 public:
  static constexpr int kMonthIcon = 44;

  explicit CZeitraumDlg(QWidget* parent = nullptr);

  store::CDatum From;
  store::CDatum To;

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnCommand(uint32_t id, int code) override;
  void OnOK() override;

 private:
  // The month menu; its commands go to this dialog. The caller owns it.
  QMenu* MakeMonthMenu();
  void PickDate(int button);
  void ShowMonthMenu();
};

bool EditDialog(app::CZeitraum& period, QWidget* parent);

}  // namespace settings

#endif  // PENNARO_SETTINGS_ZEITRAUM_DLG_H_
