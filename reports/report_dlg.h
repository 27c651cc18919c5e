// CReportDlg is main view 5: one report of type 0-12 as a markup list, with a
// header naming the report and its period (a link to the period dialog), a tab
// strip that switches to the other predefined reports or the own reports, and
// for own reports a combo of the ten. It edits its definition (options sheet,
// saved at once), its period (not stored), prints the list and exports it as
// "bericht.html". Closing an own report stores its type as "LastBericht".
// A definition that could not be read is shown with the defaults, and its
// options command names the file in the file-error box instead of opening.
// GUI thread only.
#ifndef PENNARO_REPORTS_REPORT_DLG_H_
#define PENNARO_REPORTS_REPORT_DLG_H_

#include <cstdint>
#include <string>

#include "app/gruppen_tabelle.h"
#include "banking/konto_namen_cache.h"
#include "frame/main_child_dlg.h"
#include "platform/posix_file.h"
#include "reports/bericht_daten.h"
#include "reports/report_builder.h"

namespace lists {
class CNewListCtrl3;
}

namespace reports {

class CReportDlg : public frame::CMainChildDlg {
 public:
  explicit CReportDlg(int type);
  // The view switch deletes the view without destroying its window first, so
  // "LastBericht" is written here.
  ~CReportDlg() override;

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;

  int type() const { return type_; }
  const CBerichtDaten& definition() const { return def_; }
  const std::string& print_title() const { return print_title_; }
  lists::CNewListCtrl3* list() const { return list_; }

 private:
  // The definition of type_ from the settings; a failed read is kept in
  // def_unread_, and the options command then ends with its box.
  void LoadDefinition();
  void UpdateHeader();
  void SetupColumns();
  void Rebuild();
  void OnOptions();
  void OnPeriod();
  void OnPrint();
  void OnExportHtml();
  void OnComboChange();
  void OnTab();
  void FillCombo();

  CBerichtDaten def_;
  platform::FileError def_unread_;
  app::CGruppenTabelle groups_;
  banking::CKontoNamenCache names_;
  std::string print_title_;
  ReportColumns columns_;
  int type_;
  bool combo_active_ = true;
  lists::CNewListCtrl3* list_ = nullptr;
};

}  // namespace reports

#endif  // PENNARO_REPORTS_REPORT_DLG_H_
