// The report sheet (caption "Berichtoptionen") with its three pages, the
// statistics options sheet (caption "Statistik", the accounts page alone) and
// the report manager (dialog IDD_BERICHT_VERWALTEN) that lists and edits all thirteen
// definitions. The pages hold copies of the values while the sheet is open;
// only OK copies them back. GUI thread only.
#ifndef PENNARO_REPORTS_BERICHT_PAGE_H_
#define PENNARO_REPORTS_BERICHT_PAGE_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/gruppen_tabelle.h"
#include "controls/check_list_box.h"
#include "dialog/new_dialog.h"
#include "dialog/property_page.h"
#include "platform/posix_file.h"
#include "reports/bericht_daten.h"
#include "res/ids/dialogs.h"

class QWidget;

namespace lists {
class CNewListCtrl3;
}

namespace reports {

class CStatistikDaten;

// Dialog IDD_BERICHT_OPTION_PAGE "Optionen": name, income, expenses, transfers, VAT, display
// mode, list accounts; the name is fixed for the predefined reports.
class CBerichtOptionPage : public dialog::CBgPropertyPage {
 public:
  CBerichtOptionPage() : dialog::CBgPropertyPage(IDD_BERICHT_OPTION_PAGE) {}
  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;

  int income = 0, expenses = 0, transfers = 0, vat = 0, display_mode = 0, list_accounts = 0;
  std::string name;
  int predefined = 0;
};

// Dialog IDD_BERICHT_KONTEN_PAGE "Konten": all accounts, or the ticked ones of a check list (at
// most 30 kept).
class CBerichtKontenPage : public dialog::CBgPropertyPage {
 public:
  CBerichtKontenPage() : dialog::CBgPropertyPage(IDD_BERICHT_KONTEN_PAGE) {}
  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  void OnSheetOK() override;

  int32_t all_accounts = 1;
  std::array<int32_t, kAccountSlots> accounts{};
  controls::CCheckListBox list;

 private:
  void ShowChoice();
};

// Dialog IDD_BERICHT_GRUPPEN_PAGE "Gruppen": all categories, the VAT ones, or the ticked ones.
class CBerichtGruppenPage : public dialog::CBgPropertyPage {
 public:
  CBerichtGruppenPage() : dialog::CBgPropertyPage(IDD_BERICHT_GRUPPEN_PAGE) {}
  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) override;
  void OnSheetOK() override;

  app::CGruppenTabelle groups;
  int32_t category_mode = 0;
  std::array<int32_t, kCategoryArray> category_flags{};

 private:
  void ShowMode();
  void OnListClick(int row);
  lists::CNewListCtrl3* List() const;
  std::vector<bool> checks_;  // the rows' checks as this page last set them
};

// Runs the report sheet on the definition; true after OK.
bool Edit(CBerichtDaten& def, QWidget* parent);
// Runs the statistics options sheet; true after OK (the caller saves).
bool EditOptions(CStatistikDaten& stat, QWidget* parent);

// Dialog IDD_BERICHT_VERWALTEN "Berichte": the thirteen definitions with their account and
// category choice; "Bericht ändern" (or a double click) edits the selected
// one and saves it at once. Settings that cannot be read are named in the
// file-error box when the dialog opens and when an edit is asked for, which
// then does not open.
class CBerichtVerwaltenDlg : public dialog::CNewDialog {
 public:
  explicit CBerichtVerwaltenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) override;

  lists::CNewListCtrl3* List() const;

 private:
  void FillRow(int row, const CBerichtDaten& def);
  void OnEdit();
};

// Options that could not be read are not edited, since saving them would
// write the defaults that stood in over the stored ones: the file-error box
// names the file and the command ends. True when unread names a failure.
bool TellUnreadSettings(const platform::FileError& unread);

// The options view's "&Berichte": the report manager.
void ManageReports(QWidget* parent);

}  // namespace reports

#endif  // PENNARO_REPORTS_BERICHT_PAGE_H_
