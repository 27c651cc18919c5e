/*
 * Cuts statement bytes down to bounded texts, for a logical line or for an entry's tag 86 fields.
 * FillDetails lets the caller's splitter advance through the subfields until it returns false,
 * gathers their texts in locals and moves them into the entry last. Bytes past a bound are dropped
 * without a signal.
 */
#include "hbci/mt940_texts.h"

#include <algorithm>
#include <utility>

namespace hbci::mt940 {

void AppendWithoutBreaks(std::string& out, std::string_view text, bool drop_lf, size_t max) {
  for (char c : text) {
    if (out.size() >= max) return;
    if (c == '\r' || (drop_lf && c == '\n')) continue;
    out.push_back(c);
  }
}

void PutInLine(std::string& line, std::string_view bytes) {
  // The min gives a line already past kMaxLine a room of 0; the unsigned subtraction would
  // otherwise wrap.
  const size_t room = kMaxLine - std::min(line.size(), kMaxLine);
  line.append(bytes.substr(0, std::min(room, bytes.size())));
}

void FillDetails(int32_t code, std::string_view rest, bool structured, SubfieldSplitter next, CMt940Umsatz& entry) {
  std::string purpose;
  std::string name;
  std::string posting;
  std::string partner_account;
  std::string partner_bank;
  if (structured) {
    int32_t number = 0;
    std::string_view text;
    // A later subfield of a single text replaces an earlier one.
    auto replace = [&text](std::string& field) {
      field.clear();
      AppendWithoutBreaks(field, text, true, kMaxField);
    };
    while (next(rest, number, text)) {
      if ((number >= 20 && number <= 29) || (number >= 60 && number <= 63)) {
        // An empty subfield still adds its break: "AB", "", "CD" give "AB\n\nCD".
        if (!purpose.empty() && purpose.size() < kMaxPurpose) purpose.push_back('\n');
        AppendWithoutBreaks(purpose, text, true, kMaxPurpose);
      } else if (number == 32 || number == 33) {
        if (!name.empty() && name.size() < kMaxName) name.push_back(' ');
        AppendWithoutBreaks(name, text, true, kMaxName);
      } else if (number == 30) {
        replace(partner_bank);
      } else if (number == 31) {
        replace(partner_account);
      } else if (number == 0) {
        replace(posting);
      }
    }
  } else {
    AppendWithoutBreaks(purpose, rest, false, kMaxPurpose);
  }
  entry.transaction_code = code;
  // A text whose subfield never came is moved in empty, so no earlier value stays.
  entry.purpose = std::move(purpose);
  entry.partner_name = std::move(name);
  entry.posting_text = std::move(posting);
  entry.partner_account = std::move(partner_account);
  entry.partner_bank_code = std::move(partner_bank);
}

}  // namespace hbci::mt940
