/*
 * Carries a colour scheme from the stored setting through the dialog and back. ChangeColorSet
 * preloads the current number, saves the chosen one after OK and then has the main window closed.
 */
#include "program/farben_dlg.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "wnd/template_controls.h"
#include "program/color_sets.h"
#include "boxes/message_box.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/file_error_box.h"

namespace program {

namespace {

constexpr const char* kSchemeNames[] = {"Pennaro-Standard", "Postbank", "Sparkassen", "Volksbanken"};
constexpr unsigned kInformation = 0x40;

}  // namespace

CFarbenDlg::CFarbenDlg(QWidget* parent) : dialog::CNewDialog(IDD_FARBEN, parent) {}

bool CFarbenDlg::OnInitDialog() {
  // Filled before the base call, because an index such as 1 can select nothing in an empty combo.
  if (QWidget* combo = GetDlgItem(IDC_FARBEN_COMBO)) {
    for (const char* name : kSchemeNames) wnd::AddString(combo, name);
  }
  return dialog::CNewDialog::OnInitDialog();
}

void CFarbenDlg::DoDataExchange(wnd::DataExchange& dx) { wnd::DDX_CBIndex(dx, IDC_FARBEN_COMBO, Scheme); }

bool ChangeColorSet(QWidget* parent, QWidget* main_window) {
  CFarbenDlg dlg(parent);
  dlg.Scheme = GetColorSet();
  if (dlg.DoModal() != wnd::IDOK) return false;
  platform::FileError error;
  if (!WriteColorSet(dlg.Scheme, &error)) {
    store::FileExceptionBox(error.path, error);
    return false;
  }
  ShowMessage(IDS_RESTART_TEXT, kInformation);
  // Posted rather than sent, so the close runs from the event loop; the queue deletes the event,
  // which must therefore be on the heap.
  if (main_window) QCoreApplication::postEvent(main_window, new QCloseEvent());
  return true;
}

}  // namespace program
