#include "transactions/umsatz_view_logic.h"

#include "banking/bank_konto.h"
#include "controls/list_markup.h"
#include "controls/list_sort.h"
#include "platform/printf_format.h"
#include "store/amount.h"
#include "ui/markup_escape.h"
#include "ui/text/lang_string.h"

namespace transactions {

namespace {

constexpr uint32_t kNoAccountText = 143;
constexpr uint32_t kBalanceText = 144;
constexpr uint32_t kSearchWithoutTermsText = 146;
constexpr uint32_t kNoNewText = 206;
constexpr uint32_t kNewWithSumText = 207;
constexpr uint32_t kNewText = 208;
constexpr uint32_t kSelectedWithSumText = 209;
constexpr uint32_t kSelectedText = 210;

constexpr std::string_view kHeaderScheme0 =
    "  <big><b>%s %s</b></big>       Kontoums\xE4tze   <link></u>%s</link><line>";
constexpr std::string_view kHeaderOther = "  <big><b>%s %s</big>       Kontoums\xE4tze   <link>%s</link>";
constexpr std::string_view kSearchBoth =
    "<big>Suche nach <b>%s</b> und <b>%s</b></big>   <link>Neue Suche...</link>";
constexpr std::string_view kSearchOne = "<big>Suche nach <b>%s</b></big>   <link>Neue Suche...</link>";

// The amount a cell shows, in cents: markup and every "." dropped, the
// leading integer read.
int64_t ShownCents(std::string_view raw) {
  std::string text = controls::MarkupDisplayText(raw);
  std::erase(text, '.');
  return controls::LeadingInt(text);
}

}  // namespace

bool CUmsatzViewLogic::LoadAccounts() {
  accounts_.Empty();
  banking::CBankKonto account;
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

int CUmsatzViewLogic::FillList(controls::ListModel& model) {
  model.DeleteAllRows();
  stored_.clear();
  app::CUmsatzFilter filter;
  if (query_.mode == kModeSearch) {
    filter.search_text = query_.search_text;
    filter.amount = query_.search_amount;
  } else {
    filter.account = query_.account;
  }
  app::CUmsatz t;
  while (t.FindNext(filter)) {
    if (query_.mode != kModeSearch && !query_.period.Contains(t.GetDate())) continue;
    AddRow(model, -1, t);
  }
  controls::SortRows(model, layout_.sort_column,
                     [&model](int r, int c) { return controls::MarkupDisplayText(model.CellText(r, c)); });
  return model.RowCount();
}

int CUmsatzViewLogic::AddRow(controls::ListModel& model, int row, const app::CUmsatz& t) {
  std::vector<std::string>& plain = stored_[t.GetDnr()];
  plain.assign(layout_.visible.size(), std::string());
  const bool is_new = t.GetFlag(app::kUmsatzFlagNew) != 0;
  const int image = t.GetGroup() >= 0 ? groups_.GetSymbol(t.GetGroup()) : -1;
  for (size_t p = 0; p < layout_.visible.size(); ++p) {
    const int j = layout_.visible[p];
    std::string text = j == kOwnAccountColumn ? OwnAccountText(t.GetNummer()) : t.GetColumnText(j, groups_);
    // Only the columns whose text the record class marks carry a prefix.
    std::string_view prefix;
    std::string_view rest = text;
    if (j == 5 && controls::TakePrefix(rest, "<green>", &rest)) prefix = "<green>";
    if (j == kAmountColumn && controls::TakePrefix(rest, "<red>", &rest)) prefix = "<red>";
    std::string cell = (p == 0 && is_new) ? "<b>" : "";
    cell += prefix;
    cell += MarkupOutsideText(rest);
    plain[p] = std::string(rest);
    if (p == 0 && row < 0) {
      row = model.InsertRow(cell, image);
      if (row < 0) return -1;
    } else {
      model.PutCellText(row, int(p), cell);
    }
  }
  if (layout_.visible.empty()) return -1;
  model.SetCellImage(row, 0, image);
  model.SetItemData(row, t.GetDnr());
  return row;
}

std::string CUmsatzViewLogic::HeaderText(int scheme) const {
  if (query_.mode == kModeSearch) {
    const std::string text = MarkupOutsideText(query_.search_text);
    const std::string amount = store::FormatAmount(query_.search_amount);
    if (query_.search_amount != 0 && !text.empty()) return platform::FormatPrintf(kSearchBoth, text, amount);
    if (query_.search_amount > 0) return platform::FormatPrintf(kSearchOne, amount);
    if (!text.empty()) return platform::FormatPrintf(kSearchOne, text);
    return LangText(kSearchWithoutTermsText);
  }
  banking::CBankKonto account;
  if (!CurrentAccount(&account)) return LangText(kNoAccountText);
  return platform::FormatPrintf(scheme == 0 ? kHeaderScheme0 : kHeaderOther, MarkupOutsideText(account.GetName()),
                                MarkupOutsideText(account.GetAccountNumber()), query_.period.GetText());
}

std::string CUmsatzViewLogic::BalanceText() const {
  banking::CBankKonto account;
  if (query_.mode == kModeSearch || !CurrentAccount(&account)) account.Clear();
  return platform::FormatPrintf(LangText(kBalanceText), store::FormatAmount(account.GetBalance()));
}

std::string CUmsatzViewLogic::ExportTitle() const {
  banking::CBankKonto account;
  if (!CurrentAccount(&account)) return LangText(kNoAccountText);
  if (query_.mode == kModeSearch) {
    return platform::FormatPrintf("Suchergebnis %s %s", account.GetAccountNumber(), account.GetBankName());
  }
  return platform::FormatPrintf("Kontoums\xE4tze %s %s   %s", account.GetAccountNumber(), account.GetBankName(),
                                query_.period.GetText());
}

std::string CUmsatzViewLogic::StatusText(const controls::ListModel& model) const {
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
    if (controls::TakePrefix(model.CellText(r, 0), "<b>")) {
      ++fresh;
      fresh_sum += cents;
    }
  }
  // Sums of many rows may leave the 32-bit range of an amount; they are shown
  // clamped rather than wrapped.
  auto shown = [](int64_t cents) {
    return store::FormatAmount(int32_t(std::clamp<int64_t>(cents, INT32_MIN, INT32_MAX)));
  };
  if (selected >= 2) {
    if (amount < 0) return platform::FormatPrintf(LangText(kSelectedText), selected);
    return platform::FormatPrintf(LangText(kSelectedWithSumText), selected, shown(selected_sum));
  }
  if (fresh == 0) return LangText(kNoNewText);
  if (amount < 0) return platform::FormatPrintf(LangText(kNewText), fresh);
  return platform::FormatPrintf(LangText(kNewWithSumText), fresh, shown(fresh_sum));
}

}  // namespace transactions
