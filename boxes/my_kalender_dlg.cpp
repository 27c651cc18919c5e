#include "boxes/my_kalender_dlg.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"

#include <QCalendarWidget>
#include <QDate>

CMyKalenderDlg::CMyKalenderDlg(QWidget* parent) : CMyKalenderDlg(IDD_CALENDAR, IDC_CALENDAR_CALENDAR, parent) {}

CMyKalenderDlg::CMyKalenderDlg(int template_id, int calendar_id, QWidget* parent)
    : CNewDialog(template_id, parent), calendar_id_(calendar_id) {
  Date.SetToday();
}

QCalendarWidget* CMyKalenderDlg::calendar() const { return qobject_cast<QCalendarWidget*>(GetDlgItem(calendar_id_)); }

bool CMyKalenderDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  QCalendarWidget* cal = calendar();
  if (!cal) return true;
  // The dates a CDatum holds.
  cal->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
  store::CDatum shown = Date;
  if (shown.IsEmpty()) shown.SetToday();
  cal->setSelectedDate(QDate(shown.GetYear(), shown.GetMonth(), shown.GetDay()));
  QObject::connect(cal, &QCalendarWidget::clicked, widget(), [this](const QDate& day) { OnSelect(day); });
  QObject::connect(cal, &QCalendarWidget::activated, widget(), [this](const QDate& day) { OnSelect(day); });
  return true;
}

void CMyKalenderDlg::OnSelect(const QDate& day) {
  if (!Date.Set(day.day(), day.month(), day.year())) return;
  EndDialog(wnd::IDOK);
}

bool PickDate(store::CDatum* date) {
  CMyKalenderDlg dlg;
  if (!date->IsEmpty()) dlg.Date = *date;
  if (dlg.DoModal() != wnd::IDOK) return false;
  *date = dlg.Date;
  return true;
}
