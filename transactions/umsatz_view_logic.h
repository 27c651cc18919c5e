// CUmsatzViewLogic is what the transaction view knows without a window: which
// transactions its list shows (the current account within the period, or the
// search results over all accounts without a period), each row's cell texts,
// the header line, the balance, the status text and the export title. It fills
// a lists::ListModel and keeps, per row, the stored texts the exports write.
//
// Bank and record texts (names, purposes, booking texts, notes, category and
// account names, the search text) enter cells and headers only through
// ui::MarkupOutsideText, and before any prefix, so no such text can act as markup:
// a partner name "<b>X" is not a new row and "<group>X" not a heading.
// A new transaction's first cell starts with "<b>"; the row's item data is the
// transaction's slot in "umsatz.dat". GUI thread only; nothing throws.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_VIEW_LOGIC_H_
#define PENNARO_TRANSACTIONS_UMSATZ_VIEW_LOGIC_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/gruppen_tabelle.h"
#include "app/umsatz.h"
#include "app/zeitraum.h"
#include "lists/list_model.h"
#include "store/mem_base.h"
#include "transactions/umsatz_columns.h"
#include "transactions/umsatz_export.h"

namespace banking {
class CBankKonto;
}

namespace transactions {

// What the list shows: mode, current account (-1 none), period (statement
// only) and the search terms (search only; empty text or 0 amount: no term).
struct ListQuery {
  int32_t mode = kModeStatement;
  int32_t account = -1;
  app::CZeitraum period;
  std::string search_text;
  int32_t search_amount = 0;
};

class CUmsatzViewLogic {
 public:
  CUmsatzViewLogic() = default;

  void SetQuery(const ListQuery& query) { query_ = query; }
  const ListQuery& query() const { return query_; }
  ListQuery& query() { return query_; }
  void SetLayout(const ColumnLayout& layout) { layout_ = layout; }
  const ColumnLayout& layout() const { return layout_; }
  app::CGruppenTabelle& groups() { return groups_; }
  const StoredTexts& stored() const { return stored_; }

  // Copies every own-account record into memory; false when the file cannot
  // be read (the copy is then empty).
  bool LoadAccounts();

  // Empties the model, adds a row for every transaction the query lists and
  // sorts by the sort column; returns the row count. New transactions of the
  // account that the period leaves out are counted for the status text.
  int FillList(lists::ListModel& model);
  // Sorts the rows by the display texts of a column, in its column's order.
  void SortList(lists::ListModel& model, int column) const;
  // Puts t (read from slot t.GetDnr()) into row `row`, or a new row at the
  // end for row -1; returns the row.
  int AddRow(lists::ListModel& model, int row, const app::CUmsatz& t);
  // Forgets the stored texts of a removed row.
  void ForgetRow(int32_t slot) { stored_.erase(slot); }

  std::string HeaderText(int scheme) const;
  // Footer column 1: the stored balance of the account the list is about.
  // The statement's is the current account; without one, and for search
  // results, it is the one account that every row of the last fill belongs
  // to. When there is no such account (rows of several accounts, or none)
  // the text is empty: no balance is shown that is not an account's.
  std::string BalanceText() const;
  std::string ExportTitle() const;
  // The selection, or the new transactions: those the list shows and those
  // the period leaves out, so that an update's new bookings are never
  // reported as none.
  std::string StatusText(const lists::ListModel& model) const;

  // The current account's record from the copy; false when it has none.
  bool CurrentAccount(banking::CBankKonto* account) const;

 private:
  std::string OwnAccountText(int32_t nummer) const;

  ListQuery query_;
  ColumnLayout layout_;
  app::CGruppenTabelle groups_;
  mutable store::CMemBase accounts_;
  StoredTexts stored_;
  // The account every row of the last fill belongs to; kNoAccount when the
  // fill listed none, kSeveralAccounts when it listed rows of more than one.
  static constexpr int32_t kNoAccount = -1;
  static constexpr int32_t kSeveralAccounts = -2;
  int32_t listed_account_ = kNoAccount;
  // The new transactions of the last fill that the period left out.
  int outside_new_ = 0;
  int64_t outside_new_cents_ = 0;
  // AddRow's working texts, kept so a fill reuses their memory.
  std::vector<std::string> row_texts_;
  std::vector<size_t> row_prefixes_;
};

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_VIEW_LOGIC_H_
