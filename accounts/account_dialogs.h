// The two dialogs that fill an own account's data. NewAccountDialog runs the
// short form (dialog IDD_NEUES_KONTO) on the account's bank code, account number, user and
// customer ID, server address and stored PIN; EditAccountDialog runs the sheet
// "Konto" with the pages "Konto" and "Optionen" on all the user may change.
// Each copies the values back, cut to the record's field widths, only after
// OK and then returns true; the caller stores the record. Cancel changes
// nothing. GUI thread only.
#ifndef PENNARO_ACCOUNTS_ACCOUNT_DIALOGS_H_
#define PENNARO_ACCOUNTS_ACCOUNT_DIALOGS_H_

class QWidget;

namespace banking {
class CBankKonto;
}

namespace accounts {

bool NewAccountDialog(banking::CBankKonto& account, QWidget* parent);
// The sheet opens without a parent window, as the account sheet always has.
bool EditAccountDialog(banking::CBankKonto& account, QWidget* parent);

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_ACCOUNT_DIALOGS_H_
