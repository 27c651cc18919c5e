// The own-account choice lists of the views and dialogs.
//
// FillAccountCombo empties a plain combo box (QComboBox; a bitmap combo
// would read the Nummer as value and icon) and fills it with the accounts
// app::ListAccountChoices(job) offers, in file order: "<name> <account
// number>" with the account's Nummer as item data.
// app::kNoJob offers every account enabled for online banking; the jobs
// banking::kJobTransfer to kJobCollectiveDebit drop the synchronised accounts
// that do not offer the job. With with_prompt string
// IDS_ACCOUNT_PROMPT_TEXT "Eigenes Konto wählen..." stands first with item data 0. A combo that
// sorts keeps the prompt at the top. GUI thread only.
//
// FillAllAccountsCombo is the rule editor's: string IDS_ALL_ACCOUNTS_TEXT "Alle Konten" with
// item data 0, then every own account in use, online or not.
#ifndef PENNARO_SETTINGS_ACCOUNT_COMBO_H_
#define PENNARO_SETTINGS_ACCOUNT_COMBO_H_

class QWidget;

namespace settings {

void FillAccountCombo(QWidget* combo, bool with_prompt, int job);
void FillAllAccountsCombo(QWidget* combo);

}  // namespace settings

#endif  // PENNARO_SETTINGS_ACCOUNT_COMBO_H_
