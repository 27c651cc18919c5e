#include "program/farben_dlg.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "platform/qt/template_controls.h"
#include "program/color_sets.h"
#include "boxes/message_box.h"

namespace program {

namespace {

constexpr const char* kSchemeNames[] = {"Pennaro-Standard", "Postbank", "Sparkassen", "Volksbanken"};
constexpr uint32_t kRestartText = 318;
constexpr unsigned kInformation = 0x40;

}  // namespace

CFarbenDlg::CFarbenDlg(QWidget* parent) : dialog::CNewDialog(kTemplate, parent) {}

bool CFarbenDlg::OnInitDialog() {
  if (QWidget* combo = GetDlgItem(kComboId)) {
    for (const char* name : kSchemeNames) wnd::AddString(combo, name);
  }
  return dialog::CNewDialog::OnInitDialog();
}

void CFarbenDlg::DoDataExchange(wnd::DataExchange& dx) { wnd::DDX_CBIndex(dx, kComboId, Scheme); }

bool ChangeColorSet(QWidget* parent, QWidget* main_window) {
  CFarbenDlg dlg(parent);
  dlg.Scheme = GetColorSet();
  if (dlg.DoModal() != wnd::IDOK) return false;
  WriteColorSet(dlg.Scheme);  // a failed write is not reported; the program closes anyway
  ShowMessage(kRestartText, kInformation);
  if (main_window) QCoreApplication::postEvent(main_window, new QCloseEvent());
  return true;
}

}  // namespace program
