/*
 * Reads amounts and account numbers back from the widgets that show them. Sums go row by row
 * through the text parser; the combo functions compare item data and not the shown names. A
 * missing or wrong widget gives a neutral result instead of a crash.
 */
#include "payments/view_support.h"

#include <QComboBox>

#include <string>

#include "boxes/message_box.h"
#include "lists/new_list_ctrl2.h"
#include "text/lang_string.h"
#include "wnd/list_boxes.h"
#include "wnd/win.h"

namespace payments {

int FirstSelectedRow(const lists::CNewListCtrl2* list) {
  // -1 starts the search before the first row.
  int position = -1;
  return list ? list->GetNextSelected(&position) : -1;
}

int64_t CentsOfAmountText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  int64_t cents = 0;
  for (; i < text.size(); ++i) {
    // Skipping the point turns "1234.56 EUR" into 123456; the blank before "EUR" ends the number.
    // The text therefore needs both decimals.
    if (text[i] == '.') continue;
    if (text[i] < '0' || text[i] > '9') break;
    cents = cents * 10 + (text[i] - '0');
  }
  return negative ? -cents : cents;
}

int64_t SumAmountColumn(const lists::CNewListCtrl2& list, int column) {
  int64_t sum = 0;
  for (int row = 0; row < list.GetItemCount(); ++row) sum += CentsOfAmountText(list.GetCellText(row, column));
  return sum;
}

int32_t SelectedAccount(QWidget* combo_widget) {
  auto* combo = qobject_cast<QComboBox*>(combo_widget);
  if (!combo || combo->currentIndex() < 0) return -1;
  return int32_t(wnd::GetItemData(combo, combo->currentIndex()));
}

void SelectAccount(QWidget* combo_widget, int32_t nummer) {
  auto* combo = qobject_cast<QComboBox*>(combo_widget);
  if (!combo) return;
  // Stays -1 when no row matches, which clears the combo's selection.
  int index = -1;
  for (int i = 0; i < combo->count() && index < 0; ++i) {
    if (int32_t(wnd::GetItemData(combo, i)) == nummer) index = i;
  }
  combo->setCurrentIndex(index);
}

bool OffersNoAccount(QWidget* combo_widget) {
  auto* combo = qobject_cast<QComboBox*>(combo_widget);
  // The prompt alone counts as one row.
  return combo && combo->count() <= 1;
}

void TellNoAccountEnabled(banking::PaymentKind kind, bool collective) {
  const bool debit = kind == banking::PaymentKind::kDirectDebit;
  const uint32_t word = collective ? (debit ? IDS_FREIGABE_SAMMELLASTSCHRIFTEN : IDS_FREIGABE_SAMMELUEBERWEISUNGEN)
                                   : (debit ? IDS_FREIGABE_LASTSCHRIFTEN : IDS_FREIGABE_UEBERWEISUNGEN);
  const std::string kind_text = text::LangText(word);
  std::string message;
  // The word for the kind is passed twice because the text names it in two places.
  FormatLangString(&message, IDS_KEIN_KONTO_FREIGEGEBEN, kind_text.c_str(), kind_text.c_str());
  ShowMessageText(message, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
}

}  // namespace payments
