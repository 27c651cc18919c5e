#include "accounts/konto_option_page.h"

#include "controls/check_box.h"
#include "controls/new_list_ctrl2.h"
#include "store/list_column.h"
#include "ui/dialog_ddx.h"

namespace accounts {

namespace {

constexpr int kOnlineUse = 1174;
constexpr int kFetchFrom = 1012;
constexpr int kJobList = 1006;
constexpr int kNotSynchronised = 1177;
constexpr int kFirstJobText = 2222;
constexpr int kFunctionTitle = 2238;
// Each online function and whether the bank offers it.
constexpr store::ListColumnSpec kJobColumns[] = {{kFunctionTitle}, {kFunctionTitle + 1}};

}  // namespace

CKontoOptionPage::CKontoOptionPage() : CBgPropertyPage(kTemplate) {
  FetchFrom.SetToday();
  FetchFrom.SetDay(1);
}

void CKontoOptionPage::DoDataExchange(wnd::DataExchange& dx) {
  controls::DDX_NewCheck(dx, kOnlineUse, OnlineUse);
  ui::DDX_Date(dx, kFetchFrom, FetchFrom);
}

bool CKontoOptionPage::OnInitDialog() {
  CBgPropertyPage::OnInitDialog();
  if (controls::CNewListCtrl2* list = GetListCtrl(kJobList)) {
    list->SetColumns(kJobColumns);
    FillJobList();
    list->AutoSizeColumns(-1);
    if (JobFlags[banking::kJobSynchronised] == 0) {
      list->ShowWindow(false);
      if (QWidget* note = GetDlgItem(kNotSynchronised)) note->show();
    }
  }
  UpdateData(false);
  return true;
}

void CKontoOptionPage::FillJobList() {
  controls::CNewListCtrl2* list = GetListCtrl(kJobList);
  if (!list) return;
  while (list->GetItemCount() > 0) list->DeleteRow(0);
  for (int job = banking::kJobBalance; job <= banking::kJobCollectiveDebit; ++job) {
    const int row = list->InsertRowFromString(kFirstJobText + job, -1);
    list->SetCellText(row, 1, JobFlags[size_t(job)] ? "<green>Ja" : "<red>Nein");
  }
}

bool CKontoOptionPage::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS && id == kFetchFrom) {
    OnKillFocusDate();
    return true;
  }
  return CBgPropertyPage::OnCommand(id, code);
}

void CKontoOptionPage::OnKillFocusDate() {
  if (UpdateData(true)) UpdateData(false);
}

}  // namespace accounts
