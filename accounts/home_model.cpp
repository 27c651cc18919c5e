/*
 * Turns account records and pixel sizes into the overview's display data, keeping no state between
 * calls. Grouping returns indices, valid only while the caller's vector keeps its order. Layout
 * measures buttons and sum line from the list's final bottom edge.
 */
#include "accounts/home_model.h"

#include <algorithm>
#include <limits>

#include "accounts/konto_list_ctrl.h"
#include "platform/text_case.h"
#include "store/amount.h"
#include "ui/markup_escape.h"

namespace accounts {

namespace {

// Outweighs the wanted height up to five rows (5 * 34 + 20 = 190).
constexpr int kMinListHeight = 195;

}  // namespace

std::vector<size_t> GroupByBank(const std::vector<banking::CBankKonto>& accounts) {
  std::vector<std::string> banks;
  for (const banking::CBankKonto& a : accounts) {
    const std::string code = a.GetBankCode();
    if (std::none_of(banks.begin(), banks.end(), [&](const std::string& b) { return platform::EqualsNoCase(b, code); }))
      banks.push_back(code);
  }
  std::vector<size_t> order;
  // Banks are distinct ignoring case, so each account is placed exactly once: banks A, B, a give
  // 0, 2, 1.
  for (const std::string& bank : banks) {
    for (size_t i = 0; i < accounts.size(); ++i) {
      if (platform::EqualsNoCase(accounts[i].GetBankCode(), bank)) order.push_back(i);
    }
  }
  return order;
}

AccountRow AccountRowTexts(const banking::CBankKonto& account) {
  AccountRow texts;
  // Tags stay outside the escaping call, which would otherwise neutralise them too.
  texts[0] = "<big><b>" + ui::MarkupOutsideText(account.GetName());
  const std::string number = ui::MarkupOutsideText(account.GetAccountNumber());
  if (account.GetJobFlag(banking::kJobSynchronised))
    texts[1] = number + " " + ui::MarkupOutsideText(account.GetBankName());
  else
    texts[1] = "<red>" + number + " (Synchronisieren)";
  texts[2] = account.GetBalanceDate().Format();
  texts[3] = store::FormatAmount(account.GetBalance());
  return texts;
}

std::string SumLineText(int64_t cents) {
  // Clamped before the narrowing cast, so an oversized sum sticks at the limit instead of wrapping
  // to a wrong sign.
  const int64_t shown = std::clamp<int64_t>(cents, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max());
  return "<b><r>Summe:  " + store::FormatAmount(int32_t(shown));
}

HomeLayout LayoutControls(int rows, int client_bottom, int button_height, int list_top) {
  HomeLayout layout;
  const int wanted = std::max(WantedListHeight(rows), kMinListHeight);
  // The outer max catches negative room: 100 - 4 * 21 - 65 = -49 gives 0.
  layout.list_height = std::max(0, std::min(wanted, client_bottom - 4 * button_height - list_top));
  const int bottom = list_top + layout.list_height;
  layout.button_top = bottom + button_height / 2;
  layout.sum_top = bottom + button_height * 3 / 4;
  return layout;
}

}  // namespace accounts
