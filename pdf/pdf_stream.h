// CPdfStream is the memory file the PDF writer builds its output and its
// encoded streams in. It grows in steps of 1024 bytes. WriteAscii85 and
// WriteRaw replace the whole content; Append adds to its end; CopyTo appends
// the whole content to another stream in pieces of 30000 bytes. Nothing fails:
// memory exhaustion ends the process as it does for any std::string.
// Not thread-safe.
#ifndef PENNARO_PDF_PDF_STREAM_H_
#define PENNARO_PDF_PDF_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace pdf {

// The ASCII85 form of the PDF standard's ASCII85Decode filter: groups of four
// bytes, the first most significant, as five digits plus 33; a full zero group
// as "z"; a last group of n < 4 bytes padded with zeros and cut to n + 1
// digits; "~>" at the end; no start marker, no line breaks.
std::string Ascii85(std::string_view bytes);

class CPdfStream {
 public:
  void WriteAscii85(std::string_view bytes);
  void WriteRaw(std::string_view bytes);
  void Append(std::string_view bytes);
  void CopyTo(CPdfStream* target) const;
  void Clear() { data_.clear(); }

  size_t GetLength() const { return data_.size(); }
  std::string_view View() const { return data_; }

 private:
  std::string data_;
};

}  // namespace pdf

#endif  // PENNARO_PDF_PDF_STREAM_H_
