/*
 * Carries an own account's data into a modal dialog and back again. Both functions load the
 * dialog's public members through the account's getters, run DoModal and, after OK, hand the
 * members to the setters. The return on anything but OK stands before the first setter, so a
 * cancelled dialog leaves the record as it was.
 */
#include "accounts/account_dialogs.h"

#include "accounts/konto_option_page.h"
#include "accounts/konto_page.h"
#include "accounts/neues_konto_dlg.h"
#include "banking/bank_konto.h"
#include "dialog/property_sheet.h"
#include "res/ids/strings.h"

namespace accounts {

namespace {

}  // namespace

bool NewAccountDialog(banking::CBankKonto& account, QWidget* parent) {
  CNeuesKontoDlg dlg(parent);
  dlg.BankCode = account.GetBankCode();
  dlg.AccountNumber = account.GetAccountNumber();
  dlg.UserId = account.GetUserId();
  dlg.CustomerId = account.GetCustomerId();
  dlg.ServerAddress = account.GetUrl();
  dlg.Pin = account.GetStoredPin();
  if (dlg.DoModal() != wnd::IDOK) return false;
  account.SetBankCode(dlg.BankCode);
  account.SetAccountNumber(dlg.AccountNumber);
  account.SetUserId(dlg.UserId);
  account.SetCustomerId(dlg.CustomerId);
  account.SetUrl(dlg.ServerAddress);
  // substr cuts a longer PIN to kMaxStoredPin characters and lets a shorter or empty one through
  // unchanged.
  account.SetStoredPin(dlg.Pin.substr(0, banking::kMaxStoredPin));
  // The version travels one way: the form is not given the account's own, so OK replaces it with
  // the one the form holds.
  account.SetHbciVersion(dlg.Version);
  return true;
}

bool EditAccountDialog(banking::CBankKonto& account, QWidget* /*parent*/) {
  CKontoPage page;
  page.BankCode = account.GetBankCode();
  page.AccountNumber = account.GetAccountNumber();
  page.UserId = account.GetUserId();
  page.CustomerId = account.GetCustomerId();
  page.Name = account.GetName();
  page.Holder = account.GetHolder();
  page.ServerAddress = account.GetUrl();
  page.BankName = account.GetBankName();
  page.Pin = account.GetStoredPin();
  page.Symbol = account.GetSymbol();
  page.Version = account.GetHbciVersion();
  CKontoOptionPage options;
  options.FetchFrom = account.GetFetchFromDate();
  options.OnlineUse = account.IsOnlineEnabled();
  // Both end values belong to the range. The flags go in for the page to show and are not copied
  // back after OK.
  for (int i = banking::kJobSynchronised; i <= banking::kJobCollectiveDebit; ++i)
    options.JobFlags[size_t(i)] = uint32_t(account.GetJobFlag(i));

  dialog::CBgPropertySheet sheet(uint32_t(IDS_SHEET_CAPTION), nullptr, 0);
  // The order sets the page indexes, account 0 and options 1. The sheet gets pointers, so both
  // pages are declared before it and outlive it.
  sheet.AddPage(&page);
  sheet.AddPage(&options);
  if (sheet.DoModal() != wnd::IDOK) return false;
  account.SetBankCode(page.BankCode);
  account.SetAccountNumber(page.AccountNumber);
  account.SetUserId(page.UserId);
  account.SetCustomerId(page.CustomerId);
  account.SetName(page.Name);
  account.SetHolder(page.Holder);
  account.SetUrl(page.ServerAddress);
  account.SetBankName(page.BankName);
  // A sealed PIN that could not be opened shows as empty; leaving the field
  // empty keeps it for the day its key comes back.
  if (!(account.HasUnopenedPin() && page.Pin.empty())) account.SetStoredPin(page.Pin.substr(0, banking::kMaxStoredPin));
  account.SetSymbol(page.Symbol);
  account.SetHbciVersion(page.Version);
  account.SetFetchFromDate(options.FetchFrom);
  account.SetOnlineEnabled(options.OnlineUse);
  return true;
}

}  // namespace accounts
