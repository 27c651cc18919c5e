#include "boxes/my_kalender_dlg.h"

#include <algorithm>

#include "res/ids/controls.h"
#include "res/ids/dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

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

// The keys of the calendar's month and year buttons and of its days: Return,
// Enter and Space open the month's menu (at the month shown) or the year
// field; a digit on the year or on the days opens the year field and is its
// first digit.
class CalendarNavigationKeys : public QObject {
 public:
  CalendarNavigationKeys(QCalendarWidget* cal, QToolButton* month, QToolButton* year, QSpinBox* year_field,
                         QAbstractItemView* days)
      : QObject(cal), cal_(cal), month_(month), year_(year), year_field_(year_field), days_(days) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
    const int k = key->key();
    const bool opens = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
    if (watched == month_ && opens) {
      OpenMonths();
      return true;
    }
    if (watched == year_ && opens) {
      year_->click();
      return true;
    }
    if ((watched == year_ || watched == days_) && k >= Qt::Key_0 && k <= Qt::Key_9) {
      year_->click();  // the field opens with its year selected: the digit replaces it
      QKeyEvent digit(QEvent::KeyPress, k, key->modifiers(), key->text());
      QCoreApplication::sendEvent(year_field_, &digit);
      return true;
    }
    return false;
  }

 private:
  void OpenMonths() {
    QMenu* menu = month_->menu();
    if (!menu) return;
    QAction* shown = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->data().toInt() == cal_->monthShown()) shown = a;
    }
    menu->popup(month_->mapToGlobal(QPoint(0, month_->height())));
    if (shown) menu->setActiveAction(shown);
  }

  QCalendarWidget* cal_;
  QToolButton* month_;
  QToolButton* year_;
  QSpinBox* year_field_;
  QAbstractItemView* days_;
};

}  // namespace

QDate ChosenDayOnPage(const QDate& chosen, int year, int month) {
  const QDate first(year, month, 1);
  if (!first.isValid() || (chosen.year() == year && chosen.month() == month)) return chosen;
  return QDate(year, month, std::min(chosen.day(), first.daysInMonth()));
}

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
  // Digits typed on the days would edit a date hidden from view, day first.
  cal->setDateEditEnabled(false);
  store::CDatum shown = Date;
  if (shown.IsEmpty()) shown.SetToday();
  cal->setSelectedDate(QDate(shown.GetYear(), shown.GetMonth(), shown.GetDay()));
  QObject::connect(cal, &QCalendarWidget::clicked, widget(), [this](const QDate& day) { OnSelect(day); });
  QObject::connect(cal, &QCalendarWidget::activated, widget(), [this](const QDate& day) { OnSelect(day); });
  // Return takes the day marked: whatever turns the page (the arrows, the
  // month's menu, a year typed, the wheel) takes the chosen day along.
  QObject::connect(cal, &QCalendarWidget::currentPageChanged, widget(), [cal](int year, int month) {
    const QDate day = ChosenDayOnPage(cal->selectedDate(), year, month);
    if (day != cal->selectedDate()) cal->setSelectedDate(day);
  });
  cal->installEventFilter(new CalendarKeepsReturn(cal));
  auto* month_button = cal->findChild<QToolButton*>("qt_calendar_monthbutton");
  auto* year_button = cal->findChild<QToolButton*>("qt_calendar_yearbutton");
  auto* year = cal->findChild<QSpinBox*>("qt_calendar_yearedit");
  auto* days = cal->findChild<QAbstractItemView*>("qt_calendar_calendarview");
  if (!month_button || !year_button || !year || !days) return true;
  // Month and year are stops of Tab after the days (the calendar makes them
  // first), so that keys reach them.
  month_button->setFocusPolicy(Qt::TabFocus);
  year_button->setFocusPolicy(Qt::TabFocus);
  auto* keys = new CalendarNavigationKeys(cal, month_button, year_button, year, days);
  for (QObject* o : {static_cast<QObject*>(month_button), static_cast<QObject*>(year_button), static_cast<QObject*>(days)})
    o->installEventFilter(keys);
  // A year confirmed hides its field: the focus goes back to the days, so
  // that Return there takes the day the calendar marks.
  QObject::connect(year, &QSpinBox::editingFinished, widget(), [days] { days->setFocus(Qt::OtherFocusReason); });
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
