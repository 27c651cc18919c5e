/*
 * Lets the user set a period by typing, by picking from a calendar or by choosing a whole month.
 * From and To hold the dates, and UpdateData moves them between members and edits: true reads the
 * edits, false fills them. The dialog never touches the caller's period; EditDialog copies the
 * dates in before the dialog runs and back after OK.
 */
#include "settings/zeitraum_dlg.h"

#include <QLineEdit>
#include <QMenu>

#include <vector>

#include "boxes/message_box.h"
#include "controls/new_button_ctrl2.h"
#include "dialog/bitmap_button.h"
#include "wnd/menu_build.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "ui/dialog_ddx.h"
#include "wnd/win.h"

namespace settings {

CZeitraumDlg::CZeitraumDlg(QWidget* parent) : CNewDialog(IDD_ZEITRAUM, parent) {}

bool CZeitraumDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  for (int id : {IDC_FROM_BUTTON, IDC_TO_BUTTON}) {
    if (auto* button = GetControl<dialog::CMyBitmapButton>(id)) {
      if (button->LoadBitmaps(IDB_PERIOD_BUTTON_UP, IDB_PERIOD_BUTTON_DOWN)) button->SizeToContent();
    }
  }
  if (auto* month = GetControl<controls::CNewButtonCtrl2>(IDC_MONTH_BUTTON)) {
    month->IconIndex = kMonthIcon;
    month->widget()->update();
  }
  return true;
}

void CZeitraumDlg::DoDataExchange(wnd::DataExchange& dx) {
  ui::DDX_Date(dx, IDC_FROM_EDIT, From);
  ui::DDX_Date(dx, IDC_TO_EDIT, To);
}

bool CZeitraumDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED && (id == IDC_FROM_BUTTON || id == IDC_TO_BUTTON)) {
    PickDate(int(id));
    return true;
  }
  if (code == wnd::BN_CLICKED && id == IDC_MONTH_BUTTON) {
    ShowMonthMenu();
    return true;
  }
  // A negative result means that the command is no month of the menu, and it goes on to the base
  // class.
  const int months_back = app::MonthsBackOfCommand(int(id));
  if (months_back >= 0) {
    app::CZeitraum month;
    month.SetMonthBack(months_back);
    From = month.from;
    To = month.to;
    UpdateData(false);
    // Ends the dialog without OnOK, whose check is not needed: the first day of a month never lies
    // after its last.
    EndDialog(wnd::IDOK);
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CZeitraumDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (app::RunsBackwards(From, To)) {
    ShowMessage(IDS_ZEITRAUM_RUECKWAERTS, wnd::MB_ICONEXCLAMATION);
    // The to-date selected, so that the date typed next replaces it.
    QWidget* to = GetDlgItem(IDC_TO_EDIT);
    GotoDlgCtrl(to);
    if (auto* edit = qobject_cast<QLineEdit*>(to)) edit->selectAll();
    return;
  }
  EndDialog(wnd::IDOK);
}

void CZeitraumDlg::PickDate(int button) {
  // Reads both edits first, because the UpdateData(false) at the end rewrites both: a date just
  // typed in the other edit would be lost otherwise.
  UpdateData(true);
  CKalenderDlg calendar(widget());
  calendar.Date = button == IDC_FROM_BUTTON ? From : To;
  if (calendar.DoModal() != wnd::IDOK) return;
  if (button == IDC_FROM_BUTTON) {
    From = calendar.Date;
  } else if (!calendar.Date.IsEmpty()) {
    To = calendar.Date;
  }
  UpdateData(false);
}

QMenu* CZeitraumDlg::MakeMonthMenu() {
  std::vector<wnd::MenuItem> items;
  for (const app::MonthMenuItem& month : app::BuildMonthMenu()) {
    if (month.separator_before) {
      wnd::MenuItem separator;
      separator.flags = wnd::MF_SEPARATOR;
      items.push_back(separator);
    }
    wnd::MenuItem item;
    item.text = month.text;
    item.id = month.command;
    items.push_back(item);
  }
  return wnd::BuildPopupMenu(items, nullptr, widget());
}

void CZeitraumDlg::ShowMonthMenu() {
  QWidget* button = GetDlgItem(IDC_MONTH_BUTTON);
  if (!button) return;
  QMenu* menu = MakeMonthMenu();
  // bottomLeft lies on the button's last pixel row, so one more pixel puts the menu just below it:
  // for a height of 20, at y 20 instead of 19. exec returns once the menu has closed, so the menu
  // can be deleted right after.
  menu->exec(button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 1)));
  delete menu;
}

bool EditDialog(app::CZeitraum& period, QWidget* parent) {
  CZeitraumDlg dlg(parent);
  dlg.From = period.from;
  dlg.To = period.to;
  if (dlg.DoModal() != wnd::IDOK) return false;
  if (!dlg.From.IsEmpty()) period.from = dlg.From;
  store::CDatum end = dlg.To;
  if (end.IsEmpty()) end.SetToday();
  period.SetEnd(end);
  return true;
}

}  // namespace settings
