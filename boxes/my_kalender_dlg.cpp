#include "boxes/my_kalender_dlg.h"

#include <algorithm>

#include "res/ids/controls.h"
#include "res/ids/dialogs.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QSpinBox>

namespace {

// Return and Enter that a part of the calendar left to go on (the year
// field, once it has taken the year typed) end at the calendar: they are
// not the dialog's default button, which would end the dialog with the day
// chosen before.
class CalendarKeepsReturn : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
  }
};

}  // namespace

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
  cal->installEventFilter(new CalendarKeepsReturn(cal));
  // A year typed and confirmed moves the chosen day into that year and the
  // focus back to the month (the year field is hidden then), so that Return
  // there takes the day the calendar marks.
  auto* year = cal->findChild<QSpinBox*>();
  auto* month = cal->findChild<QAbstractItemView*>();
  if (year && month) {
    QObject::connect(year, &QSpinBox::editingFinished, widget(), [cal, month] {
      const QDate chosen = cal->selectedDate();
      const QDate first(cal->yearShown(), chosen.month(), 1);
      if (first.isValid() && first.year() != chosen.year())
        cal->setSelectedDate(QDate(first.year(), first.month(), std::min(chosen.day(), first.daysInMonth())));
      month->setFocus(Qt::OtherFocusReason);
    });
  }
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
