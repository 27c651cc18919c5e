#include "options/grundeinstellungen.h"

#include "app/user_global_daten.h"
#include "dialog/property_sheet.h"
#include "options/stamm_umsatz_page.h"
#include "res/ids/strings.h"
#include "settings/stamm_gruppen_page.h"
#include "store/file_error_box.h"

namespace options {

namespace {

constexpr int kFirstRowLines = 2;

// Writes the page's choices through the settings they were read from; a
// failure shows one box, whatever number of keys fail.
void WriteDisplaySettings(app::CUserGlobalDaten& settings, const CStammUmsatzPage& page) {
  for (int i = 0; i < app::kListColumns; ++i) settings.WriteListColumn(i, page.Columns[size_t(i)]);
  settings.WriteListPeriodMode(page.DisplayMode);
  settings.WriteListDays(page.Days);
  settings.WriteListRowLines(page.RowLinesIndex + kFirstRowLines);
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
  // The user learns of a file that could not be read before seeing its page
  // empty or at the defaults; the page keeps its hands off the file.
  platform::FileError unread;
  if (groups.Table.LoadFailed(&unread)) store::FileExceptionBox(unread.path, unread);
  display.ReadOnly = settings.TellReadFailure();

  dialog::CBgPropertySheet sheet(IDS_CAPTION, parent, start_page);
  sheet.AddPage(&groups);
  sheet.AddPage(&display);
  if (sheet.DoModal() != wnd::IDOK) return false;
  if (selected_slot) *selected_slot = groups.SelectedSlot;
  if (!display.ReadOnly) WriteDisplaySettings(settings, display);
  return true;
}

}  // namespace options
