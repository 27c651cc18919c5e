// How statements were read before the reader took a "?" inside a text as text,
// a tag 86 without a code as whole text, every line end and a "-" inside a
// text as text. Kept so that bookings filed then are recognised: a line
// fetched again reads whole now, and its stored twin holds the text as it was
// read then. Nothing here may change, or the twins it finds are lost.
//
// The old reading walks the same data beside the reader, forward only: for the
// tag 61 that begins at a byte of the data it gives the statement line the old
// reading made of it, or nothing when it made none there (it had stopped
// before, or read that tag 61 as part of another line). It gives the fields
// the reader reads of a line (date, amount, credit mark, transaction code and
// the texts of its tag 86), never its account, statement number or running
// balance. Bounded as the reader is: every line keeps at most kMaxLine bytes,
// every text its bound; time linear in the data.
//
// Where the data read alike both ways, the reader need not run it: it can
// set the reading at a tag boundary as if it had read up to there
// (ResumeAt), and ask whether the reading has come back to such a state
// (StandsAt).
#ifndef PENNARO_HBCI_MT940_FORMER_H_
#define PENNARO_HBCI_MT940_FORMER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "hbci/mt940_entry.h"

class CMt940FormerReading {
 public:
  // data must outlive the object.
  explicit CMt940FormerReading(std::string_view data);

  // The line the old reading gave for the tag 61 whose ":" stands at byte at;
  // false when it gave none. Calls come with growing at.
  bool LineAt(size_t at, CMt940Umsatz& line);

  // Reads on from byte pos, the start of a line, as if everything before it
  // had been read: with the tag 61 at byte open_at waiting for its tag 86 as
  // waiting (its date, amount and credit mark), or with none waiting when
  // waiting is null, no line read ahead, and the reading not ended.
  void ResumeAt(size_t pos, const CMt940Umsatz* waiting, size_t open_at);
  // Whether the reading stands in just that state, having given every line
  // it read.
  bool StandsAt(size_t pos, const CMt940Umsatz* waiting, size_t open_at) const;

  // The old rules for the texts of a tag 86: the first three characters are
  // the code whatever they are, and every "?" starts a subfield.
  static void ParseDetails(std::string_view content, CMt940Umsatz& entry);

 private:
  bool ReadLine(std::string& line);
  bool ReadTag(int32_t& number, std::string& content, size_t& at);
  // The next line of the old reading and the byte of its tag 61.
  bool NextLine(CMt940Umsatz& line, size_t& at);

  std::string_view data_;
  size_t pos_ = 0;
  char s1_ = '\r';
  char s2_ = '\n';
  bool ended_ = false;
  std::string text_;     // the line being read
  std::string content_;  // the content of the tag read
  // A tag 61 waiting for its tag 86.
  bool open_ = false;
  size_t open_at_ = 0;
  CMt940Umsatz open_line_;
  // The line read ahead of the reader.
  bool ahead_ = false;
  size_t ahead_at_ = 0;
  CMt940Umsatz ahead_line_;
};

#endif  // PENNARO_HBCI_MT940_FORMER_H_
