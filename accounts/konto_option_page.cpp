/*
 * Shows an account's online settings and the list of its bank functions. The owner sets the
 * members, JobFlags above all, before the page opens, since OnInitDialog builds the list from them
 * once. Online use and fetch date travel both ways through DoDataExchange; the job list is never
 * read back.
 */
#include "accounts/konto_option_page.h"

#include "controls/check_box.h"
#include "lists/new_list_ctrl2.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/list_column.h"
#include "ui/dialog_ddx.h"

namespace accounts {

namespace {

// Each online function and whether the bank offers it.
constexpr store::ListColumnSpec kJobColumns[] = {{IDS_FUNCTION_TITLE}, {IDS_FUNCTION_TITLE + 1}};

}  // namespace

CKontoOptionPage::CKontoOptionPage() : CBgPropertyPage(IDD_KONTO_OPTION_PAGE) {
  FetchFrom.SetToday();
  // Needs today's date in place first: 17 May becomes 1 May.
  FetchFrom.SetDay(1);
}

void CKontoOptionPage::DoDataExchange(wnd::DataExchange& dx) {
  controls::DDX_NewCheck(dx, IDC_ONLINE_USE, OnlineUse);
  ui::DDX_Date(dx, IDC_FETCH_FROM, FetchFrom);
}

bool CKontoOptionPage::OnInitDialog() {
  CBgPropertyPage::OnInitDialog();
  if (lists::CNewListCtrl2* list = GetListCtrl(IDC_JOB_LIST)) {
    list->SetColumns(kJobColumns);
    FillJobList();
    list->AutoSizeColumns(-1);
    // The list is filled even when it is then hidden in favour of the note.
    if (JobFlags[banking::kJobSynchronised] == 0) {
      list->ShowWindow(false);
      if (QWidget* note = GetDlgItem(IDC_NOT_SYNCHRONISED)) note->show();
    }
  }
  UpdateData(false);
  return true;
}

void CKontoOptionPage::FillJobList() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_JOB_LIST);
  if (!list) return;
  while (list->GetItemCount() > 0) list->DeleteRow(0);
  // The job number serves as offset into the consecutive string IDs and as index into JobFlags, so
  // both must keep the order of the job constants.
  for (int job = banking::kJobBalance; job <= banking::kJobCollectiveDebit; ++job) {
    const int row = list->InsertRowFromString(IDS_FIRST_JOB_TEXT + job, -1);
    list->SetCellText(row, 1, JobFlags[size_t(job)] ? "<green>Ja" : "<red>Nein");
  }
}

bool CKontoOptionPage::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS && id == IDC_FETCH_FROM) {
    OnKillFocusDate();
    return true;
  }
  return CBgPropertyPage::OnCommand(id, code);
}

void CKontoOptionPage::OnKillFocusDate() {
  // Writing back shows the date as it was understood; when reading fails, the typed text stays.
  if (UpdateData(true)) UpdateData(false);
}

}  // namespace accounts
