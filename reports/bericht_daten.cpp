/*
 * Holds the filter and the settings storage of report definitions. LoadBerichtDaten lays the
 * stored keys over the defaults of the type, and SaveBerichtDaten writes the same keys in the same
 * order, so the two must change together. Matches then decides for each transaction, using the
 * period, the account slots, the category settings and the kind that BookingKind finds. Loading
 * replaces period_kind and period_days but leaves the period itself alone; a caller who wants them
 * applied calls SetPeriod afterwards.
 */
#include "reports/bericht_daten.h"

#include <algorithm>

#include "app/umsatz.h"
#include "app/user_global_daten.h"
#include "platform/printf_format.h"
#include "res/ids/strings.h"
#include "store/global_daten.h"
#include "store/split_string.h"
#include "text/lang_string.h"

namespace reports {
namespace {

// Filled by position in DefaultsOf, so the order of the fields matters. It is not the order of the
// stored option text, where display_mode comes fifth and list_accounts last.
struct TypeDefaults {
  int32_t income, expenses, transfers, vat, list_accounts, display_mode;
};

TypeDefaults DefaultsOf(int type) {
  switch (type) {
    case 0: return {1, 1, 0, 1, 1, 0};
    case 1: return {1, 0, 0, 1, 1, 2};
    case 2: return {0, 1, 0, 1, 1, 2};
    default: return {1, 1, 0, 0, 0, 0};
  }
}

std::string Key(const char* base, int type) { return base + std::to_string(type); }

// The pieces of a comma list, empty ones left out.
std::vector<std::string> Pieces(const std::string& text) {
  // Dropping empty pieces moves the later ones forward: "x,,5" gives "x" and "5", so the 5 is read
  // as the second value.
  store::CSplitString split(text, ",");
  std::vector<std::string> out;
  for (int i = 0; i < split.GetCount(); ++i) {
    std::string piece = split.GetAt(i);
    if (!piece.empty()) out.push_back(std::move(piece));
  }
  return out;
}

store::CDatum Today() {
  store::CDatum d;
  d.SetToday();
  return d;
}

}  // namespace

CBerichtDaten::CBerichtDaten() { SetDefaults(); }

void CBerichtDaten::SetDefaults() {
  name.clear();
  income = 1;
  expenses = 1;
  transfers = 0;
  vat = 1;
  list_accounts = 1;
  predefined = 0;
  period_kind = PeriodKind::kCurrentMonth;
  period_days = 30;
  all_accounts = 1;
  accounts.fill(0);
  category_mode = 0;
  category_flags.fill(1);
  display_mode = 0;
  // Has to come after period_kind and period_days are set, since SetPeriod reads both.
  SetPeriod();
}

// With today at 15 August 2024, kLastDays with 10 days starts on 5 August and kCurrentMonth on 1
// August. Another kind leaves both ends as they were.
void CBerichtDaten::SetPeriod() {
  const store::CDatum today = Today();
  if (period_kind == PeriodKind::kLastDays) {
    period.SetEnd(today);
    period.from = today.MinusDays(period_days);
  } else if (period_kind == PeriodKind::kCurrentMonth) {
    period.SetEnd(today);
    period.from = today;
    period.from.SetDay(1);
  }
}

bool CBerichtDaten::Matches(const app::CUmsatz& t) const {
  if (!period.Contains(t.GetDate())) return false;
  if (!all_accounts && std::find(accounts.begin(), accounts.end(), t.GetNummer()) == accounts.end()) return false;
  const int32_t group = t.GetGroup();
  // A transaction without category uses slot 300 of the flags, so it can be selected like a
  // category. It has no VAT flag and thus fails category mode 1.
  const int g = group < 0 ? kNoCategory : group;
  const int32_t vat_relevant = group < 0 ? 0 : groups.GetVatFlag(g);
  using app::GroupType;
  const GroupType kind = BookingKind(groups, group, t.GetAmount());
  if (category_mode == 1 && !vat_relevant) return false;
  if (category_mode == 2 && !category_flags[static_cast<size_t>(g)]) return false;
  // Only the switch belonging to the transaction's own kind can reject it; the other two
  // conditions hold by themselves.
  return (kind != GroupType::kIncome || income) && (kind != GroupType::kExpense || expenses) &&
         (kind != GroupType::kTransfer || transfers);
}

app::GroupType BookingKind(const app::CGruppenTabelle& groups, int32_t group, int32_t amount,
                           bool transfers_by_sign) {
  const app::GroupType by_sign = amount < 0 ? app::GroupType::kExpense : app::GroupType::kIncome;
  // The range is checked before the table is asked, so GetType sees only numbers of existing
  // slots.
  if (group < 0 || group >= app::kGroupSlots) return by_sign;
  const app::GroupType type = groups.GetType(group);
  return type == app::GroupType::kTransfer && transfers_by_sign ? by_sign : type;
}

std::string FormatAccountSlots(int32_t all_accounts, const std::array<int32_t, kAccountSlots>& slots) {
  // Empty text is reserved for "all accounts". A selection, even one of thirty zeros, gives a
  // non-empty text, and loading tells the two apart by that.
  if (all_accounts) return std::string();
  std::string text;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(slots[i]);
  }
  return text;
}

void ParseAccountSlots(const std::string& text, std::array<int32_t, kAccountSlots>& slots) {
  slots.fill(0);
  const std::vector<std::string> pieces = Pieces(text);
  for (size_t i = 0; i < pieces.size() && i < slots.size(); ++i) slots[i] = store::CGlobalDaten::ParseInt(pieces[i]);
}

int LoadBerichtDaten(app::CUserGlobalDaten& settings, int type, CBerichtDaten& def) {
  const TypeDefaults d = DefaultsOf(type);
  // These fields are reset first because a short or missing option text overwrites only the
  // leading ones. period_kind and period_days are not reset and keep what def held before.
  def.income = d.income;
  def.expenses = d.expenses;
  def.transfers = d.transfers;
  def.vat = d.vat;
  def.list_accounts = d.list_accounts;
  def.display_mode = d.display_mode;

  const std::vector<std::string> options = Pieces(settings.GetString(Key("BerichtOption", type), ""));
  int32_t period_kind = int32_t(def.period_kind);
  // The position in this array is the position in the stored text and must agree with the format
  // string in SaveBerichtDaten. The first four are switches, where a stored 5 becomes 1 and a
  // negative number 0; the others are kept as read.
  int32_t* const targets[] = {&def.income,       &def.expenses, &def.transfers,   &def.vat,
                              &def.display_mode, &period_kind,  &def.period_days, &def.list_accounts};
  for (size_t i = 0; i < options.size() && i < std::size(targets); ++i) {
    const int32_t value = store::CGlobalDaten::ParseInt(options[i]);
    *targets[i] = i < 4 ? (value > 0 ? 1 : 0) : value;
  }
  def.period_kind = PeriodKind(period_kind);

  const std::string slots = settings.GetString(Key("BerichtKonten", type), "");
  if (slots.empty()) {
    // The slots keep their old numbers here, which has no effect on Matches while all_accounts is
    // set.
    def.all_accounts = 1;
  } else {
    def.all_accounts = 0;
    ParseAccountSlots(slots, def.accounts);
  }
  def.category_mode = settings.GetInt(Key("BerichtGruppenTyp", type), 0);
  // Categories whose bytes the stored text lacks come back selected, so a user without this key
  // starts with all of them.
  settings.GetBitArray(Key("BerichtGruppen", type), def.category_flags.data(), kCategoryArray, true);
  def.name = GetBerichtName(settings, type);
  def.predefined = type < kFirstOwnReport ? 1 : 0;
  return settings.ReadFailed() ? 0 : 1;
}

bool SaveBerichtDaten(app::CUserGlobalDaten& settings, int type, const CBerichtDaten& def) {
  const std::string options =
      platform::FormatPrintf("%d,%d,%d,%d,%d,%d,%d,%d", def.income, def.expenses, def.transfers, def.vat,
                             def.display_mode, int32_t(def.period_kind), def.period_days, def.list_accounts);
  bool ok = settings.WriteString(Key("BerichtOption", type), options);
  // The call stands before "&& ok" so that a failed write does not keep the remaining keys from
  // being written.
  ok = settings.WriteString(Key("BerichtKonten", type), FormatAccountSlots(def.all_accounts, def.accounts)) && ok;
  ok = settings.WriteInt(Key("BerichtGruppenTyp", type), def.category_mode) && ok;
  ok = settings.WriteBitArray(Key("BerichtGruppen", type), def.category_flags.data(), kCategoryArray) && ok;
  ok = settings.WriteString(Key("BerichtName", type), def.name) && ok;
  return ok;
}

std::string GetBerichtName(app::CUserGlobalDaten& settings, int type) {
  // Own reports are numbered from 1, so type 3 becomes number 1 and type 12 number 10. The
  // predefined names need consecutive string ids starting at IDS_FIRST_PREDEFINED_NAME.
  const std::string def = type >= kFirstOwnReport
                              ? platform::FormatPrintf("%s %d", text::LangText(IDS_OWN_REPORT_NAME).c_str(), type - 2)
                              : text::LangText(IDS_FIRST_PREDEFINED_NAME + static_cast<uint32_t>(std::max(type, 0)));
  // A key that is there but empty still names the report: the default only
  // stands in for a missing key.
  constexpr char kMissing[] = "\x01missing";
  const std::string stored = settings.GetString(Key("BerichtName", type), kMissing);
  return stored == kMissing ? def : stored;
}

}  // namespace reports
