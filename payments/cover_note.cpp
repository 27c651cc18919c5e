/*
 * Prints the cover note for a DTAUS file. Either PrintBegleitzettel overload passes its file to
 * one template, which gathers the figures in a CoverNote for PrintCoverNote. That function
 * prepares the texts once and draws the same lines on a new page for each copy.
 */
#include "payments/cover_note.h"

#include "platform/printf_format.h"
#include "wnd/dc.h"
#include "wnd/fonts.h"
#include "ui/printer.h"
#include "wnd/win.h"

namespace payments {

// Short input is filled up to three digits so that one stands before the point: "5" becomes "005"
// and then "0.05", and empty input gives "0.00". "0000012345" becomes "00000123.45" and, without
// its leading zeros, "123.45".
std::string CoverNoteAmount(std::string_view zero_filled_cents) {
  std::string text(zero_filled_cents);
  while (text.size() < 3) text.insert(text.begin(), '0');
  text.insert(text.size() - 2, 1, '.');
  while (text.size() > 1 && text[0] == '0' && text[1] != '.') text.erase(0, 1);
  return text;
}

bool PrintCoverNote(const CoverNote& note, int copies) {
  CPrinter printer;
  if (!printer.BeginPrint("Begleitzettel", 0)) return false;
  wnd::Dc* dc = printer.GetPrintDC();
  const int saved = dc->SaveDC();
  dc->SelectFont(wnd::PointFont("Arial", 12, dc->LogPixelsY()));

  const std::string sum = CoverNoteAmount(note.amount_sum);
  // A currency other than "EUR" puts the sum in the DM line, and the other line shows "0.00".
  const bool euro = note.currency == "EUR";
  const std::string dm_text = euro ? "0.00" : sum;
  const std::string euro_text = euro ? sum : "0.00";
  const std::string date = note.date.Format();
  const std::string holder = note.sender.GetInhaber();
  const std::string sender =
      platform::FormatPrintf("%s\nBLZ:%s\nKTO:%s", holder, note.sender.GetBlz(), note.sender.GetKonto());
  const std::string receiver = platform::FormatPrintf("%s\nBLZ:%s", note.sender.GetBank(), note.sender.GetBlz());

  struct Line {
    // Counted in text heights from the top of the entry before, not from its bottom. An entry of
    // several lines therefore needs a larger distance after it: the sender takes three lines and
    // the next entry follows at 4.
    int distance;
    std::string left;
    std::string value;
  };
  const Line lines[] = {
      {2, "BEGLEITZETTEL", ""},
      {3, "Belegloser Datentr\xE4geraustausch\nSammeleinziehungsauftrag", ""},
      {4, "Diskettennummer:", "1"},
      {2, "Diskettenerstellungsdatum:", date},
      {2, "Anzahl der Datens\xE4tze C:", std::to_string(note.count)},
      {2, "Summe DM der Datens\xE4tze C:", dm_text},
      {2, "Summe Euro der Datens\xE4tze C:", euro_text},
      {2, "Kontrollsumme Kontonummern:", note.account_sum},
      {2, "Kontrollsumme Bankleitzahlen:", note.bank_code_sum},
      {2, "Absender:", sender},
      {4, "Empf\xE4nger:", receiver},
      {3, date, ""},
      {4, platform::FormatPrintf("----------------------------\n(%s)", holder), ""},
  };

  for (int copy = 0; copy < copies; ++copy) {
    if (!printer.NewPage()) return false;
    wnd::Rect area = printer.GetPageRect();
    area.left += (area.right - area.left) / 10;
    const int h = dc->GetTextExtent("Abq").cy;
    // Values start halfway across what the left margin leaves: on a page 1000 wide, the margin
    // ends at 100 and the values begin at 550.
    const int value_left = area.left + (area.right - area.left) / 2;
    int y = area.top;
    for (const Line& line : lines) {
      y += line.distance * h;
      // DT_NOPREFIX prints an ampersand in a name as it is, not as an underline mark.
      dc->DrawText(line.left, wnd::Rect{area.left, y, value_left, area.bottom}, wnd::DT_NOPREFIX);
      if (!line.value.empty())
        dc->DrawText(line.value, wnd::Rect{value_left, y, area.right, area.bottom}, wnd::DT_NOPREFIX);
    }
  }
  dc->RestoreDC(saved);
  return printer.EndPrint();
}

namespace {

// Both file kinds give the figures of the cover note alike.
template <typename File>
bool PrintNoteOf(File& file, int copies) {
  CoverNote note;
  note.date = file.GetDate();
  note.count = file.GetCount();
  note.amount_sum = file.GetAmountSum();
  note.currency = file.GetCurrency();
  note.account_sum = file.GetAccountSum();
  note.bank_code_sum = file.GetBankCodeSum();
  note.sender = file.GetSender();
  return PrintCoverNote(note, copies);
}

}  // namespace

bool PrintBegleitzettel(banking::CDtausDatei& file, int copies) { return PrintNoteOf(file, copies); }

bool PrintBegleitzettel(banking::CLastschriftDatei& file, int copies) { return PrintNoteOf(file, copies); }

}  // namespace payments
