/*
 * Turns the stored transactions a query selects into list rows, and the query, the account copy
 * and the filled rows into the texts around the list. LoadAccounts must run before any text that
 * names an account, since lookups go to the copy in memory. FillList then scans the records and
 * leaves behind which account the rows belong to and which new bookings the period left out;
 * BalanceText and StatusText read that state, so they speak of the last fill. StatusText also
 * counts from the cells AddRow wrote, so the two must agree on the "<b>" mark and the form of the
 * amount.
 */
#include "transactions/umsatz_view_logic.h"

#include "banking/bank_konto.h"
#include "lists/list_markup.h"
#include "lists/list_sort.h"
#include "platform/printf_format.h"
#include "res/ids/strings.h"
#include "store/amount.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"

namespace transactions {

namespace {

constexpr std::string_view kHeaderScheme0 =
    "  <big><b>%s %s</b></big>       Kontoums\xE4tze   <link></u>%s</link><line>";
constexpr std::string_view kHeaderOther = "  <big><b>%s %s</big>       Kontoums\xE4tze   <link>%s</link>";
constexpr std::string_view kSearchBoth =
    "<big>Suche nach <b>%s</b> und <b>%s</b></big>   <link>Neue Suche...</link>";
constexpr std::string_view kSearchOne = "<big>Suche nach <b>%s</b></big>   <link>Neue Suche...</link>";

// The amount a cell shows, in cents: markup and every "." dropped, the
// leading integer read.
int64_t ShownCents(std::string_view raw) {
  // "<red>-750.00 EUR" loses its markup, then its dot, and "-75000 EUR" reads as -75000 cents.
  // This holds only while the amount cell shows two decimals.
  std::string text = lists::MarkupDisplayText(raw);
  std::erase(text, '.');
  return lists::LeadingInt(text);
}

// Whether the escape would change the text; a plain loop, as the library's
// find_first_of calls memchr once per character.
bool HasAngleBracket(std::string_view text) {
  for (char c : text) {
    if (c == '<' || c == '>') return true;
  }
  return false;
}

}  // namespace

bool CUmsatzViewLogic::LoadAccounts() {
  accounts_.Empty();
  banking::CBankKonto account;
  // The loop calls AddCopy before it looks at ok, so one failed copy makes the result false but
  // the records after it are still copied.
  bool ok = true;
  while (account.Iterate(nullptr, false)) ok = accounts_.AddCopy(account) && ok;
  return ok;
}

bool CUmsatzViewLogic::CurrentAccount(banking::CBankKonto* account) const {
  return query_.account >= 0 && accounts_.GetCount() > 0 && accounts_.FindByNummer(query_.account, account);
}

std::string CUmsatzViewLogic::OwnAccountText(int32_t nummer) const {
  banking::CBankKonto account;
  if (nummer < 0 || accounts_.GetCount() == 0 || !accounts_.FindByNummer(nummer, account)) return std::string();
  return account.GetName() + " " + account.GetAccountNumber();
}

int CUmsatzViewLogic::FillList(lists::ListModel& model) {
  model.DeleteAllRows();
  stored_.clear();
  app::CUmsatzFilter filter;
  if (query_.mode == kModeSearch) {
    filter.search_text = query_.search_text;
    filter.amount = query_.search_amount;
  } else {
    filter.account = query_.account;
  }
  outside_new_ = 0;
  outside_new_cents_ = 0;
  listed_account_ = kNoAccount;
  app::CUmsatz t;
  while (t.FindNext(filter)) {
    // A booking outside the period gets no row and has no say in listed_account_. If it is new it
    // is still counted: a new one of 1250 cents in July, under a June period, adds 1 and 1250 to
    // the two totals. A search has no period, so both stay 0.
    if (query_.mode != kModeSearch && !query_.period.Contains(t.GetDate())) {
      if (t.GetFlag(app::kUmsatzFlagNew) != 0) {
        ++outside_new_;
        outside_new_cents_ += t.GetAmount();
      }
      continue;
    }
    if (AddRow(model, -1, t) < 0) continue;
    // Rows of accounts 3, 3 and 5 take the value from -1 to 3 and then to -2, where it stays, as a
    // later 3 differs from -2 too.
    if (listed_account_ == kNoAccount) {
      listed_account_ = t.GetNummer();
    } else if (listed_account_ != t.GetNummer()) {
      listed_account_ = kSeveralAccounts;
    }
  }
  SortList(model, layout_.sort_column);
  return model.RowCount();
}

void CUmsatzViewLogic::SortList(lists::ListModel& model, int column) const {
  // Views of the stored texts: sorting a long list makes no string per row.
  lists::SortRows(model, column, lists::MarkupShownTexts(model));
}

int CUmsatzViewLogic::AddRow(lists::ListModel& model, int row, const app::CUmsatz& t) {
  const size_t n = layout_.visible.size();
  if (n == 0) return -1;
  const bool is_new = t.GetFlag(app::kUmsatzFlagNew) != 0;
  const int image = t.GetGroup() >= 0 ? groups_.GetSymbol(t.GetGroup()) : -1;
  // Each cell's text as the record gives it, and the length of the prefix the
  // record class put in front (only the note and amount columns have one).
  std::vector<std::string>& texts = row_texts_;
  std::vector<size_t>& prefix = row_prefixes_;
  texts.resize(n);
  prefix.assign(n, 0);
  bool escaped = false;
  for (size_t p = 0; p < n; ++p) {
    const int j = layout_.visible[p];
    texts[p] = j == app::kUmsatzColOwnAccount ? OwnAccountText(t.GetNummer()) : t.GetColumnText(j, groups_);
    // A prefix set by the record class is meant as markup, so it must not count as an angle
    // bracket of the record's text: "<red>-7.50 EUR" gets prefix 5 and only "-7.50 EUR" is looked
    // at.
    std::string_view rest = texts[p];
    if ((j == app::kUmsatzColNote && lists::TakePrefix(rest, "<green>", &rest)) ||
        (j == app::kUmsatzColAmount && lists::TakePrefix(rest, "<red>", &rest))) {
      prefix[p] = texts[p].size() - rest.size();
    }
    escaped = escaped || HasAngleBracket(rest);
  }
  // Only a row whose texts the escape changed needs its stored texts apart.
  if (escaped) {
    // One changed cell is enough to store the texts of all n cells, by their position in the
    // layout and without prefix. A new layout therefore needs a new fill before stored_ is read
    // again.
    std::vector<std::string>& plain = stored_[t.GetDnr()];
    plain.resize(n);
    for (size_t p = 0; p < n; ++p) {
      plain[p] = texts[p].substr(prefix[p]);
      texts[p] = texts[p].substr(0, prefix[p]) + ui::MarkupOutsideText(plain[p]);
    }
  } else {
    // AddRow may be refilling a row whose earlier text had brackets; the old entry would otherwise
    // outlive that text.
    stored_.erase(t.GetDnr());
  }
  // Only now, after the escape and the stored copy: earlier, the mark would be escaped with the
  // text and would reach the exports.
  if (is_new) texts[0].insert(0, "<b>");
  if (row < 0) {
    row = model.InsertRow(std::string_view(), image);
    if (row < 0) return -1;
  }
  for (size_t p = 0; p < n; ++p) model.MoveCellText(row, int(p), std::move(texts[p]));
  // InsertRow already got the image for a new row; a row that is being refilled gets it only here.
  model.SetCellImage(row, 0, image);
  model.SetItemData(row, t.GetDnr());
  return row;
}

std::string CUmsatzViewLogic::HeaderText(int scheme) const {
  if (query_.mode == kModeSearch) {
    const std::string text = ui::MarkupOutsideText(query_.search_text);
    const std::string amount = store::FormatAmount(query_.search_amount);
    // An amount of either sign is named next to a text, but alone only if positive: -1250 without
    // text gives the heading for no terms.
    if (query_.search_amount != 0 && !text.empty()) return platform::FormatPrintf(kSearchBoth, text, amount);
    if (query_.search_amount > 0) return platform::FormatPrintf(kSearchOne, amount);
    if (!text.empty()) return platform::FormatPrintf(kSearchOne, text);
    return text::LangText(IDS_SEARCH_WITHOUT_TERMS_TEXT);
  }
  banking::CBankKonto account;
  if (!CurrentAccount(&account)) return text::LangText(IDS_NO_ACCOUNT_TEXT);
  return platform::FormatPrintf(scheme == 0 ? kHeaderScheme0 : kHeaderOther, ui::MarkupOutsideText(account.GetName()),
                                ui::MarkupOutsideText(account.GetAccountNumber()), query_.period.GetText());
}

std::string CUmsatzViewLogic::BalanceText() const {
  banking::CBankKonto account;
  const bool statement = query_.mode != kModeSearch && CurrentAccount(&account);
  if (!statement) {
    // Both marks, for no rows and for several accounts, are negative, so this one test turns them
    // away before the lookup.
    if (listed_account_ < 0 || accounts_.GetCount() == 0 || !accounts_.FindByNummer(listed_account_, account)) {
      return std::string();
    }
  }
  return platform::FormatPrintf(text::LangText(IDS_BALANCE_TEXT), store::FormatAmount(account.GetBalance()));
}

std::string CUmsatzViewLogic::ExportTitle() const {
  banking::CBankKonto account;
  if (!CurrentAccount(&account)) return text::LangText(IDS_NO_ACCOUNT_TEXT);
  if (query_.mode == kModeSearch) {
    return platform::FormatPrintf("Suchergebnis %s %s", account.GetAccountNumber(), account.GetBankName());
  }
  return platform::FormatPrintf("Kontoums\xE4tze %s %s   %s", account.GetAccountNumber(), account.GetBankName(),
                                query_.period.GetText());
}

std::string CUmsatzViewLogic::StatusText(const lists::ListModel& model) const {
  // The amount's position among the visible columns, -1 when it is hidden. The sums then stay 0
  // and the texts without a sum are used.
  const int amount = layout_.amount_position;
  int selected = 0;
  int64_t selected_sum = 0;
  int fresh = 0;
  int64_t fresh_sum = 0;
  for (int r = 0; r < model.RowCount(); ++r) {
    const int64_t cents = amount >= 0 ? ShownCents(model.CellText(r, amount)) : 0;
    if (model.IsRowSelected(r)) {
      ++selected;
      selected_sum += cents;
    }
    // The mark AddRow put on a new row. A booking's own "<b>" cannot pass for it, as it was
    // escaped before it got into the cell.
    if (lists::TakePrefix(model.CellText(r, 0), "<b>")) {
      ++fresh;
      fresh_sum += cents;
    }
  }
  // Sums of many rows may leave the 32-bit range of an amount; they are shown
  // clamped rather than wrapped.
  auto shown = [](int64_t cents) {
    return store::FormatAmount(int32_t(std::clamp<int64_t>(cents, INT32_MIN, INT32_MAX)));
  };
  // A single selected row does not count as a selection here; the new bookings are reported until
  // a second one is selected.
  if (selected >= 2) {
    if (amount < 0) return platform::FormatPrintf(text::LangText(IDS_SELECTED_TEXT), selected);
    return platform::FormatPrintf(text::LangText(IDS_SELECTED_WITH_SUM_TEXT), selected, shown(selected_sum));
  }
  // outside_new_ comes from the last fill, so the model must be the one FillList filled. With one
  // new row of -75000 and one left out of 1250, the text names 2 and -737.50.
  const int all_new = fresh + outside_new_;
  if (all_new == 0) return text::LangText(IDS_NO_NEW_TEXT);
  std::string text =
      amount < 0 ? platform::FormatPrintf(text::LangText(text::ForCount(all_new, IDS_ONE_NEW_TEXT, IDS_NEW_TEXT)), all_new)
                 : platform::FormatPrintf(
                       text::LangText(text::ForCount(all_new, IDS_ONE_NEW_WITH_SUM_TEXT, IDS_NEW_WITH_SUM_TEXT)), all_new,
                       shown(fresh_sum + outside_new_cents_));
  if (outside_new_ > 0) text += platform::FormatPrintf(text::LangText(IDS_NEW_OUTSIDE_PERIOD_TEXT), outside_new_);
  return text;
}

}  // namespace transactions
