// What the payment views and dialogs share: the first selected row of a list,
// the sum of an amount column read back from its texts, the own account
// chosen in an account combo, the word that no own account may pay, and the
// columns of the details lists. GUI thread only.
#ifndef PENNARO_PAYMENTS_VIEW_SUPPORT_H_
#define PENNARO_PAYMENTS_VIEW_SUPPORT_H_

#include <cstdint>
#include <string_view>

#include "banking/payment_kind.h"
#include "res/ids/strings.h"
#include "store/list_column.h"

class QWidget;

namespace lists {
class CNewListCtrl2;
}

namespace payments {

// The details of a payment or a collective order: a description and its value.
inline constexpr store::ListColumnSpec kDetailsColumns[] = {{IDS_DESCRIPTION_TITLE}, {IDS_INHALT}};

// The topmost selected row, -1 when none is selected or there is no list.
int FirstSelectedRow(const lists::CNewListCtrl2* list);

// An amount text as the lists show it ("1234.56 EUR") in cents: every "." is
// dropped and the leading whole number read; 0 when there is none.
int64_t CentsOfAmountText(std::string_view text);

// The cents of column `column` over all rows.
int64_t SumAmountColumn(const lists::CNewListCtrl2& list, int column);

// The item data (an account's Nummer) of the combo's selection: 0 for the
// prompt row, -1 when nothing is selected.
int32_t SelectedAccount(QWidget* combo);
// Selects the row whose item data is the Nummer, or none.
void SelectAccount(QWidget* combo, int32_t nummer);

// Whether an account combo filled with its prompt offers no own account: none
// is enabled for the dialog's kind of payment (the bank does not take it for
// any account, or no account is used for online banking).
bool OffersNoAccount(QWidget* combo);
// Tells the user (IDS_KEIN_KONTO_FREIGEGEBEN) that no own account is enabled
// for this kind of payment, single or collective, and where one is enabled.
void TellNoAccountEnabled(banking::PaymentKind kind, bool collective);

}  // namespace payments

#endif  // PENNARO_PAYMENTS_VIEW_SUPPORT_H_
