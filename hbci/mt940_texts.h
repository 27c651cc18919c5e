// The bounded text pieces both readings of a statement build: a logical line,
// and the fields of a tag 86 once its code is taken off. The reader and the
// former reading (hbci/mt940_former.h) differ in where a subfield begins, not
// in what a subfield number means, so that rule lives here once.
#ifndef PENNARO_HBCI_MT940_TEXTS_H_
#define PENNARO_HBCI_MT940_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hbci/mt940_entry.h"

namespace hbci::mt940 {

// Appends text without its CR (and, with drop_lf, LF) bytes while out holds
// fewer than max bytes.
void AppendWithoutBreaks(std::string& out, std::string_view text, bool drop_lf, size_t max);

// Appends to a logical line while it holds fewer than kMaxLine bytes.
void PutInLine(std::string& line, std::string_view bytes);

// Splits the next subfield off rest: its number and its text; false when rest
// holds no further subfield.
using SubfieldSplitter = bool (*)(std::string_view& rest, int32_t& number, std::string_view& text);

// Sets the entry's code and the texts of a tag 86 from what follows the code:
// subfields taken off by next when structured (?20-?29 and ?60-?63 the
// purpose, ?32 ?33 the name, ?30 the partner's bank code, ?31 the partner's
// account, ?00 the posting text), else the whole text as the purpose. Each
// text keeps its bound.
void FillDetails(int32_t code, std::string_view rest, bool structured, SubfieldSplitter next, CMt940Umsatz& entry);

}  // namespace hbci::mt940

#endif  // PENNARO_HBCI_MT940_TEXTS_H_
