// The cover note ("Begleitzettel") that goes with a DTAUS data carrier: one
// page per copy with the file's date, item count, amount and control sums and
// the sender, printed through CPrinter (a PDF file while the printer's PDF
// target is set). Both DTAUS documents print the same note from their data.
// False when the print job or a page cannot be started. GUI thread only.
#ifndef PENNARO_PAYMENTS_COVER_NOTE_H_
#define PENNARO_PAYMENTS_COVER_NOTE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "banking/bank_verbindung.h"
#include "banking/dtaus_datei.h"
#include "banking/lastschrift_dtaus.h"
#include "store/datum.h"

namespace payments {

struct CoverNote {
  store::CDatum date;
  int32_t count = 0;
  // The zero-filled amount sum in cents and the file's currency.
  std::string amount_sum;
  std::string currency;
  std::string account_sum;
  std::string bank_code_sum;
  banking::CBankVerbindung sender;
};

// The amount sum as the note shows it: a point before the last two digits,
// leading zeros dropped down to "0.00".
std::string CoverNoteAmount(std::string_view zero_filled_cents);

bool PrintCoverNote(const CoverNote& note, int copies);

bool PrintBegleitzettel(banking::CDtausDatei& file, int copies);
bool PrintBegleitzettel(banking::CLastschriftDatei& file, int copies);

}  // namespace payments

#endif  // PENNARO_PAYMENTS_COVER_NOTE_H_
