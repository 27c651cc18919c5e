#include "options/grundeinstellungen.h"

#include <cerrno>

#include "app/user_global_daten.h"
#include "boxes/file_error_boxes.h"
#include "dialog/property_sheet.h"
#include "options/stamm_umsatz_page.h"
#include "res/ids/strings.h"
#include "settings/stamm_gruppen_page.h"

namespace options {

namespace {

constexpr int kFirstRowLines = 2;

// Writes the page's choices; false (after the file-error box) when one failed.
bool WriteDisplaySettings(const CStammUmsatzPage& page) {
  app::CUserGlobalDaten settings;
  bool ok = true;
  int error = 0;
  auto keep = [&](bool written) {
    if (!written && ok) error = errno;
    ok = ok && written;
  };
  for (int i = 0; i < app::kListColumns; ++i) keep(settings.WriteListColumn(i, page.Columns[size_t(i)]));
  keep(settings.WriteListPeriodMode(page.DisplayMode));
  keep(settings.WriteListDays(page.Days));
  keep(settings.WriteListRowLines(page.RowLinesIndex + kFirstRowLines));
  if (!ok) ShowFileError(settings.GetIniPath(), error);
  return ok;
}

}  // namespace

bool EditGrundeinstellungen(QWidget* parent, int start_page, int* selected_slot) {
  app::CUserGlobalDaten settings;
  settings::CStammGruppenPage groups;
  CStammUmsatzPage display;
  for (int i = 0; i < app::kListColumns; ++i) display.Columns[size_t(i)] = settings.GetListColumn(i);
  display.DisplayMode = settings.GetListPeriodMode();
  display.Days = settings.GetListDays();
  display.RowLinesIndex = settings.GetListRowLines() - kFirstRowLines;

  dialog::CBgPropertySheet sheet(IDS_CAPTION, parent, start_page);
  sheet.AddPage(&groups);
  sheet.AddPage(&display);
  if (sheet.DoModal() != wnd::IDOK) return false;
  if (selected_slot) *selected_slot = groups.SelectedSlot;
  WriteDisplaySettings(display);
  return true;
}

}  // namespace options
