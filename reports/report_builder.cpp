/*
 * Turns a report definition into finished list rows. SetupColumns decides which columns exist, and
 * the same ReportColumns must go to ApplyColumns and to Rebuild, since the row code writes cells
 * by the stored indices. Rebuild empties the list, loads the display order into order_ and runs
 * one of two builders. The summary adds up the matching transactions by category slot and then
 * writes its rows from top to bottom. The detail report writes rows while it reads the
 * transactions and permutes the list once at the end.
 */
#include "reports/report_builder.h"

#include <algorithm>
#include <string_view>

#include "app/gruppen_tabelle.h"
#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "banking/konto_namen_cache.h"
#include "lists/list_model.h"
#include "platform/large_memory.h"
#include "platform/printf_format.h"
#include "reports/report_table.h"
#include "reports/vat.h"
#include "res/ids/strings.h"
#include "store/amount.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"

namespace reports {
namespace {

using app::GroupType;

constexpr size_t kNameWidth = 27;

// Slots are 0-300 by construction; the bound tells the compiler so.
size_t Index(int slot) { return std::min(static_cast<size_t>(slot), static_cast<size_t>(kNoCategory)); }

std::string Amount(const char* prefix, int64_t amount) { return prefix + store::FormatAmount(amount); }

// "<b>", then "<red>" for a negative value, then the amount.
std::string ResultCell(int64_t amount) { return std::string("<b>") + (amount < 0 ? "<red>" : "") + store::FormatAmount(amount); }

// The lines of a purpose between its line feeds, empty ones included.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // The rest after the last line feed is kept even when empty, so callers may read lines[0]. The
  // views point into `text`, which must outlive them.
  lines.push_back(text.substr(start));
  return lines;
}

bool IsNameBreak(char c) { return c == ' ' || c == ',' || c == ';' || c == '-'; }

// Calls take(t) for each transaction of the definition's period that passes
// its filter, in file order.
template <typename Take>
void ForEachMatch(const CBerichtDaten& def, Take take) {
  app::CUmsatzFilter filter;
  filter.from = def.period.from;
  filter.to = def.period.to;
  app::CUmsatz t;
  while (t.FindNext(filter)) {
    if (def.Matches(t)) take(t);
  }
}

}  // namespace

int CategorySlot(int32_t group) { return group >= 0 && group < app::kGroupSlots ? group : kNoCategory; }

// Indices follow the order of the add calls: with income, expenses and VAT on, the amounts stand
// in columns 1, 3 and 5 and their VAT in 2, 4 and 6. Mode 2 leaves the three indices at -1,
// because detail rows write to the fixed columns 0 to 4.
ReportColumns SetupColumns(const CBerichtDaten& def) {
  ReportColumns c;
  auto add = [&c](uint32_t title, int format) {
    c.titles.push_back(text::LangText(title));
    c.formats.push_back(format);
    return c.count++;
  };
  if (def.display_mode == 2) {
    for (uint32_t i = 0; i < (def.vat ? 5u : 4u); ++i) add(IDS_DETAIL_TITLES + i, i >= 3 ? 1 : 0);
    return c;
  }
  add(IDS_SUMMARY_TITLES, 0);
  if (def.income) {
    c.income = add(IDS_SUMMARY_TITLES + 1, 1);
    if (def.vat) add(IDS_SUMMARY_TITLES + 2, 1);
  }
  if (def.expenses) {
    c.expense = add(IDS_SUMMARY_TITLES + 3, 1);
    if (def.vat) add(IDS_SUMMARY_TITLES + 4, 1);
  }
  // The result column exists with both sides or with neither, as in a report of transfers alone;
  // beside a single side it would only repeat that amount.
  if ((def.income != 0) == (def.expenses != 0)) {
    c.result = add(IDS_SUMMARY_TITLES + 5, 1);
    if (def.vat) add(IDS_SUMMARY_TITLES + 6, 1);
  }
  return c;
}

void ApplyColumns(const ReportColumns& columns, lists::ListModel& list) {
  list.SetColumnCount(columns.count);
  for (int i = 0; i < columns.count; ++i) {
    list.SetColumn(i, columns.titles[Index(i)], columns.formats[Index(i)], lists::kColText);
  }
}

CReportBuilder::CReportBuilder(const CBerichtDaten& def, const app::CGruppenTabelle& groups,
                               banking::CKontoNamenCache& names, lists::ListModel& list)
    : def_(def), groups_(groups), names_(names), list_(list) {}

void CReportBuilder::Rebuild(const ReportColumns& columns) {
  columns_ = columns;
  list_.DeleteAllRows();
  // GetDisplayOrder writes into the buffer and returns the number of entries, so the vector starts
  // at full size and then shrinks to that number.
  order_.assign(app::kGroupSlots, -1);
  order_.resize(static_cast<size_t>(groups_.GetDisplayOrder(order_.data())));
  if (def_.display_mode == 2) {
    BuildDetailReport();
  } else {
    BuildGroupReport();
  }
}

std::string CReportBuilder::Name(int category) const { return ui::MarkupOutsideText(groups_.GetName(category)); }

int CReportBuilder::AddTextRow(std::string_view text) { return list_.InsertRow(text, -1); }

// Amounts keep their sign, so a result is income plus expense: 700 and -3000 give -2300. A booking
// whose kind is neither income nor expense enters no sum.
void CReportBuilder::BuildGroupReport() {
  Sums income{}, expense{};
  Vats vat_income{}, vat_expense{};
  ForEachMatch(def_, [&](const app::CUmsatz& t) {
    const int g = CategorySlot(t.GetGroup());
    const GroupType kind = BookingKind(groups_, t.GetGroup(), t.GetAmount(), def_.transfers != 0);
    if (kind == GroupType::kIncome) income[Index(g)] += t.GetAmount();
    if (kind == GroupType::kExpense) expense[Index(g)] += t.GetAmount();
  });

  int64_t total_income = 0, total_expense = 0;
  double vat_income_total = 0, vat_expense_total = 0;
  // Runs over the slots, not over the display order, so that sums of unlisted categories reach the
  // totals. Slot kNoCategory has no category behind it and is kept from the VAT lookups.
  for (int c = 0; c < kCategoryArray; ++c) {
    if (c < kNoCategory && groups_.GetVatFlag(c)) {
      vat_income[Index(c)] = CalcVat(income[Index(c)], groups_.GetVatRate(c));
      vat_expense[Index(c)] = CalcVat(expense[Index(c)], groups_.GetVatRate(c));
      vat_income_total += vat_income[Index(c)];
      vat_expense_total += vat_expense[Index(c)];
    }
    total_income += income[Index(c)];
    total_expense += expense[Index(c)];
  }
  // Rounded only here: two categories with 1.6 cents of VAT each give 3.2 and so 3 cents, where
  // adding the rounded values would give 4.
  const int64_t vat_income_cents = VatToCents(vat_income_total);
  const int64_t vat_expense_cents = VatToCents(vat_expense_total);

  if (def_.list_accounts) AddAccountList();

  const size_t none = Index(kNoCategory);
  if (income[none] != 0 || expense[none] != 0) {
    const std::string no_group = text::LangText(IDS_KEINE_GRUPPE);
    if (def_.display_mode == 1) {
      AddRow(text::LangText(IDS_UMSAETZE_OHNE_GRUPPE), -1, income[none], 0, expense[none], 0, -1, false, false, true);
    } else {
      AddTextRow("<group>" + text::LangText(IDS_UMSAETZE_OHNE_GRUPPE));
      AddRow(no_group, -1, income[none], 0, expense[none], 0, -1, false, true, false);
      AddTextRow("<line>");
      AddRow(no_group + " Gesamt:", -1, income[none], 0, expense[none], 0, -1, true, false, true);
      AddTextRow("");
    }
  }

  for (size_t p = 0; p < order_.size(); ++p) {
    // Subcategories are passed over because AddGroupBlock takes them in with their main category.
    if (groups_.GetParent(order_[p]) < 0) {
      AddGroupBlock(static_cast<int>(p), income, expense, vat_income, vat_expense);
    }
  }

  if (def_.display_mode == 1) {
    AddTextRow("<line>");
    AddRow(text::LangText(IDS_ERGEBNIS), -1, total_income, vat_income_cents, total_expense, vat_expense_cents, -1, true, false,
           true);
  } else {
    AddTextRow("");
    AddTextRow("<group>" + text::LangText(IDS_GESAMT));
    if (def_.income) {
      AddRow(text::LangText(IDS_EINNAHMEN), -1, total_income, vat_income_cents, 0, 0, -1, false, true, true);
    }
    if (def_.expenses) {
      AddRow(text::LangText(IDS_AUSGABEN), -1, 0, 0, total_expense, vat_expense_cents, -1, false, true, true);
    }
    if ((def_.income != 0) == (def_.expenses != 0)) {
      AddTextRow("<line>");
      // Added without amounts so that the income and expense cells stay empty. The result cells
      // are filled below, where the VAT is written even when it is 0, unlike in AddRow.
      const int r = AddRow(text::LangText(IDS_ERGEBNIS), -1, 0, 0, 0, 0, -1, true, false, false);
      if (columns_.result >= 0) {
        list_.PutCellText(r, columns_.result, ResultCell(total_income + total_expense));
        if (def_.vat) list_.PutCellText(r, columns_.result + 1, ResultCell(vat_income_cents + vat_expense_cents));
      }
    }
  }
  AddTextRow("");
}

// `p` is the place of a main category in order_. Its subcategories must follow it directly,
// because the summing loop ends at the first entry with another parent. Mode 0 writes a heading, a
// row for each category with sums, a line and a total; mode 1 writes a single row for the whole
// block.
void CReportBuilder::AddGroupBlock(int p, const Sums& income, const Sums& expense, const Vats& vat_income,
                                   const Vats& vat_expense) {
  const int main = order_[Index(p)];
  const int n = static_cast<int>(order_.size());
  // Looks at sums, not at bookings: an expense category with 50.00 and -50.00 comes to 0 and
  // counts as empty.
  auto has_sums = [&](int c) { return income[Index(c)] != 0 || expense[Index(c)] != 0; };
  bool shown = has_sums(main);
  for (int q = p + 1; q < n && !shown; ++q) {
    const int c = order_[Index(q)];
    shown = groups_.GetParent(c) == main && has_sums(c);
  }
  if (!shown) return;

  const bool summary = def_.display_mode == 0;
  if (summary) AddTextRow("<group>" + Name(main));
  int64_t block_income = 0, block_expense = 0;
  double block_vat_income = 0, block_vat_expense = 0;
  for (int q = p; q < n; ++q) {
    const int c = order_[Index(q)];
    if (q != p && groups_.GetParent(c) != main) break;
    block_income += income[Index(c)];
    block_expense += expense[Index(c)];
    // Added up unrounded; the category rows below round their own values, so these need not add up
    // to the block's VAT.
    block_vat_income += vat_income[Index(c)];
    block_vat_expense += vat_expense[Index(c)];
    if (summary && has_sums(c)) {
      AddRow(Name(c), groups_.GetSymbol(c), income[Index(c)], VatToCents(vat_income[Index(c)]), expense[Index(c)],
             VatToCents(vat_expense[Index(c)]), c, false, true, false);
    }
  }
  if (summary) AddTextRow("<line>");
  AddRow(summary ? Name(main) + " Gesamt:" : Name(main), summary ? -1 : groups_.GetSymbol(main), block_income,
         VatToCents(block_vat_income), block_expense, VatToCents(block_vat_expense), main, summary, false, true);
  if (summary) AddTextRow("");
}

// An amount of 0 leaves its cell empty, but a requested result is written even when it is 0. VAT
// goes one column to the right of its amount and needs the VAT option, as without it that index
// belongs to the next amount or lies past the last column. `data` is a category number, or -1 for
// a row of no category.
int CReportBuilder::AddRow(const std::string& text, int image, int64_t income, int64_t vat_income, int64_t expense,
                           int64_t vat_expense, int32_t data, bool bold, bool tab, bool with_result) {
  const char* prefix = bold ? "<b>" : "";
  const int r = list_.InsertRow(std::string(prefix) + (tab ? "<tab>" : "") + text, image);
  if (columns_.income >= 0) {
    if (income != 0) list_.PutCellText(r, columns_.income, Amount(prefix, income));
    if (vat_income != 0 && def_.vat) list_.PutCellText(r, columns_.income + 1, Amount(prefix, vat_income));
  }
  if (columns_.expense >= 0) {
    if (expense != 0) list_.PutCellText(r, columns_.expense, Amount(prefix, expense));
    if (vat_expense != 0 && def_.vat) list_.PutCellText(r, columns_.expense + 1, Amount(prefix, vat_expense));
  }
  if (with_result && columns_.result >= 0) {
    list_.PutCellText(r, columns_.result, ResultCell(income + expense));
    if ((vat_income != 0 || vat_expense != 0) && def_.vat) {
      list_.PutCellText(r, columns_.result + 1, ResultCell(vat_income + vat_expense));
    }
  }
  list_.SetItemData(r, data);
  return r;
}

// A booking's rows are written into the list as the walk meets it, followed by
// one empty row (the separator to the next booking of its category, or for the
// last one the empty row that ends the category), so that its texts are stored
// once; the categories' own rows follow, and one reordering at the end puts
// every row in its place.
struct CReportBuilder::Booking {
  double date = 0;       // DateSortKey of the date cell
  int32_t position = 0;  // among the bookings in file order; breaks ties of dates
  int32_t first_row = 0;
  int32_t separator = 0;  // the empty row after its own rows
};

// Bookings arrive in file order but are shown by category and date. `order` collects the row
// numbers in the sequence wanted, and every row must enter it exactly once before Reorder.
void CReportBuilder::BuildDetailReport() {
  // Room for four rows of every record of the file (three purpose lines and
  // the separator) with a few for each category and the end, so that a long
  // report does not copy its rows as it grows; reserved pages that stay
  // unused cost nothing.
  list_.ReserveRows(static_cast<int>(std::min<int64_t>(
      int64_t{4} * std::max(app::CUmsatz().GetCount(), 0) + 64 + 6 * static_cast<int64_t>(order_.size()), 1 << 28)));
  if (def_.list_accounts) AddAccountList();
  // The account list already stands at the top, so its rows keep their places.
  std::vector<int> order(static_cast<size_t>(list_.RowCount()));
  for (size_t r = 0; r < order.size(); ++r) order[r] = static_cast<int>(r);

  // Categories the display order does not list count in the sums only.
  std::array<bool, kCategoryArray> listed{};
  listed[Index(kNoCategory)] = true;
  for (int c : order_) listed[Index(CategorySlot(c))] = true;

  std::array<Bookings, kCategoryArray> by_slot;
  Sums sum{};
  int64_t total_income = 0, total_expense = 0;
  int32_t position = 0;
  ForEachMatch(def_, [&](const app::CUmsatz& t) {
    const int g = CategorySlot(t.GetGroup());
    // Called without the transfer option, so that transfers can be told apart and given a side by
    // their sign; an amount of 0 goes to income.
    GroupType kind = BookingKind(groups_, t.GetGroup(), t.GetAmount());
    // A transfer counts on the side of its sign, and only where that side is
    // shown.
    if (kind == GroupType::kTransfer && def_.transfers) {
      if (def_.income && t.GetAmount() >= 0) {
        kind = GroupType::kIncome;
      } else if (def_.expenses && t.GetAmount() < 0) {
        kind = GroupType::kExpense;
      }
    }
    // Left before `position` is raised, so a dropped transfer uses up no number.
    if (kind == GroupType::kTransfer) return;
    sum[Index(g)] += t.GetAmount();
    (kind == GroupType::kExpense ? total_expense : total_income) += t.GetAmount();
    if (listed[Index(g)]) {
      Booking b;
      b.position = position;
      b.first_row = AddTransactionRows(t, position);
      b.separator = AddTextRow("");
      b.date = DateSortKey(list_.CellText(b.first_row, 0));
      by_slot[Index(g)].push_back(b);
    }
    // Raised for bookings of unlisted categories too, so the item data shown can skip a number.
    ++position;
  });

  double vat_income_total = 0, vat_expense_total = 0;
  // -1 stands for the bookings without a category, which come first; CategorySlot maps it to slot
  // 300.
  for (int p = -1; p < static_cast<int>(order_.size()); ++p) {
    const int c = p < 0 ? -1 : order_[Index(p)];
    const int slot = CategorySlot(c);
    int64_t vat = 0;
    if (def_.vat && c >= 0 && groups_.GetVatFlag(c)) {
      // Taken from the category's whole sum. The category's type picks the side of the total,
      // whatever the sign of the sum.
      const double v = CalcVat(sum[Index(slot)], groups_.GetVatRate(c));
      (groups_.GetType(c) != GroupType::kIncome ? vat_expense_total : vat_income_total) += v;
      vat = VatToCents(v);
    }
    if (!by_slot[Index(slot)].empty()) AddDetailGroup(c, by_slot[Index(slot)], sum[Index(slot)], vat, order);
  }
  const int64_t vat_income_cents = VatToCents(vat_income_total);
  const int64_t vat_expense_cents = VatToCents(vat_expense_total);

  // The rows from here on are written in their final sequence and join `order` unchanged.
  const int totals = list_.RowCount();
  AddTextRow("");
  AddTextRow("<group>" + text::LangText(IDS_GESAMT));
  if (def_.income) {
    const int r = AddTextRow(text::LangText(IDS_EINNAHMEN));
    SetAmountCell(r, 3, total_income, true);
    if (def_.vat && vat_income_cents != 0) SetAmountCell(r, 4, vat_income_cents, true);
  }
  if (def_.expenses) {
    const int r = AddTextRow(text::LangText(IDS_AUSGABEN));
    SetAmountCell(r, 3, total_expense, true);
    if (def_.vat && vat_expense_cents != 0) SetAmountCell(r, 4, vat_expense_cents, true);
  }
  if ((def_.income != 0) == (def_.expenses != 0)) {
    AddTextRow("<line>");
    const int r = AddTextRow("<b>" + text::LangText(IDS_ERGEBNIS));
    SetAmountCell(r, 3, total_income + total_expense, true);
    if (def_.vat && (vat_income_cents != 0 || vat_expense_cents != 0)) {
      SetAmountCell(r, 4, vat_income_cents + vat_expense_cents, true);
    }
  }
  AddTextRow("");
  for (int r = totals; r < list_.RowCount(); ++r) order.push_back(r);
  list_.Reorder(order);
}

// `set` must not be empty, as its last separator is read. Example: bookings in row 3 with
// separator 4 and in rows 5 and 6 with separator 7 get the title as row 8, the line as 9 and the
// sum as 10; the order appended is 8, 3, 4, 5, 6, 9, 10, 7. The last separator thus ends the
// category.
void CReportBuilder::AddDetailGroup(int c, Bookings& set, int64_t sum, int64_t vat, std::vector<int>& order) {
  const int parent = c < 0 ? -1 : groups_.GetParent(c);
  const std::string own = c < 0 ? text::LangText(IDS_KEINE_GRUPPE) : Name(c);
  const std::string title = parent < 0 ? own : Name(parent) + " - " + own;

  // Oldest first, equal dates in file order.
  std::sort(set.begin(), set.end(), [](const Booking& a, const Booking& b) {
    return a.date < b.date || (a.date == b.date && a.position < b.position);
  });

  order.push_back(AddTextRow("<group>" + title));
  for (size_t i = 0; i < set.size(); ++i) {
    for (int r = set[i].first_row; r < set[i].separator; ++r) order.push_back(r);
    if (i + 1 < set.size()) order.push_back(set[i].separator);
  }
  order.push_back(AddTextRow("<line>"));
  const int r = AddTextRow("");
  list_.PutCellText(r, 2, "<b>" + own + ":");
  SetAmountCell(r, 3, sum, true);
  if (vat != 0 && def_.vat) SetAmountCell(r, 4, vat, true);
  // Tells the sum row from the first row of a booking, which holds a position from 0 up.
  list_.SetItemData(r, -1);
  order.push_back(r);
  order.push_back(set.back().separator);
}

// The booking's rows; returns the first.
int CReportBuilder::AddTransactionRows(const app::CUmsatz& t, int32_t position) {
  const int first = AddTextRow(t.GetDate().Format());
  int r = first;
  // `lines` holds views into this string, so it must stay unchanged until the last purpose cell is
  // written.
  const std::string purpose = ui::MarkupOutsideText(t.GetPurpose());
  const std::vector<std::string_view> lines = Lines(purpose);
  std::string name = ui::MarkupOutsideText(t.GetPartnerName());
  std::string second;
  if (name.size() > kNameWidth) {
    // Searches backwards from index 28 for a break, but not below index 10, so that the first part
    // does not get too short. The break character stays with the first part: 20 letters, a blank
    // and 19 letters split into 21 and 19 characters.
    size_t i = std::min(name.size(), kNameWidth + 1);
    while (i >= 10 && (i >= name.size() || !IsNameBreak(name[i]))) --i;
    // With a single purpose line there is no second row to take the rest, so the name is cut to 27
    // characters and dots.
    if (lines.size() == 1 || i < 10) {
      name = name.substr(0, kNameWidth) + "...";
    } else {
      second = name.substr(i + 1);
      if (second.size() > kNameWidth) second = second.substr(0, kNameWidth) + "...";
      name.resize(i + 1);
    }
  }
  list_.PutCellText(r, 1, name);
  SetAmountCell(r, 3, t.GetAmount(), false);
  if (def_.vat && t.GetGroup() >= 0 && groups_.GetVatFlag(t.GetGroup())) {
    // Rounded for this booking alone, so three bookings with 0.02 each can stand above a category
    // VAT of 0.05.
    SetAmountCell(r, 4, CalcVatCents(t.GetAmount(), groups_.GetVatRate(t.GetGroup())), false);
  }
  list_.SetItemData(r, position);
  list_.PutCellText(r, 2, lines[0]);
  for (size_t j = 1; j < lines.size(); ++j) {
    // An empty line within the purpose gets no row; the first line needs no such test, as its row
    // also holds the date.
    if (lines[j].empty()) continue;
    r = AddTextRow("");
    list_.PutCellText(r, 2, lines[j]);
    if (j == 1 && !second.empty()) list_.PutCellText(r, 1, second);
  }
  return first;
}

// Writes an amount of 0 as well; callers that want an empty VAT cell test for 0 before the call.
void CReportBuilder::SetAmountCell(int row, int column, int64_t amount, bool bold) {
  list_.PutCellText(row, column, std::string(bold ? "<b>" : "") + (amount < 0 ? "<red>" : "") +
                                     store::FormatAmount(amount));
}

void CReportBuilder::AddAccountList() {
  AddTextRow("<group>" + text::LangText(IDS_ACCOUNTS_HEAD));
  if (def_.all_accounts) {
    banking::CBankKonto account;
    while (account.Iterate(nullptr, false)) {
      AddTextRow("<subgroup>    " + ui::MarkupOutsideText(account.GetName()) + " " +
                 ui::MarkupOutsideText(account.GetAccountNumber()));
    }
  } else {
    for (int32_t nummer : def_.accounts) {
      // Numbers of 0 or below are not looked up and add no row.
      if (nummer > 0) AddTextRow("<subgroup>    " + ui::MarkupOutsideText(names_.GetText(nummer)));
    }
  }
  AddTextRow("");
}

}  // namespace reports
