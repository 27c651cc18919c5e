/*
 * Fills account combo boxes so that the selected entry's item data gives the account's Nummer,
 * with 0 for the prompt or for all accounts.
 */
#include "settings/account_combo.h"

#include "app/current_account.h"
#include "banking/bank_konto.h"
#include "wnd/list_boxes.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace settings {

namespace {

// The number is attached at the index the combo reports, since a sorting combo may not append; a
// negative index leaves it unset.
void Add(QWidget* combo, const std::string& text, int32_t nummer) {
  const int index = wnd::AddString(combo, text);
  if (index >= 0) wnd::SetItemData(combo, index, nummer);
}

}  // namespace

void FillAccountCombo(QWidget* combo, bool with_prompt, int job) {
  wnd::ResetContent(combo);
  for (const app::AccountChoice& choice : app::ListAccountChoices(job)) Add(combo, choice.text, choice.nummer);
  // Inserted after the accounts, and marked 0 only if it really landed first; otherwise an
  // account's Nummer would be overwritten.
  if (with_prompt && wnd::InsertString(combo, 0, text::LangText(IDS_ACCOUNT_PROMPT_TEXT)) == 0)
    wnd::SetItemData(combo, 0, 0);
}

void FillAllAccountsCombo(QWidget* combo) {
  wnd::ResetContent(combo);
  banking::CBankKonto account;
  while (account.Iterate(nullptr, false)) Add(combo, account.GetName() + " " + account.GetAccountNumber(), account.GetNummer());
  if (wnd::InsertString(combo, 0, text::LangText(IDS_ALL_ACCOUNTS_TEXT)) == 0) wnd::SetItemData(combo, 0, 0);
}

}  // namespace settings
