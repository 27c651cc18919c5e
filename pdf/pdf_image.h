// Pictures as the PDF writer embeds them. A file whose bytes begin with the
// JPEG signature FF D8 FF is embedded unchanged (its size and component count
// read from its frame header); any other file goes through a decoder that the
// caller supplies (the writer itself knows no picture formats), which gives
// either 8-bit palette indices with their colour table or RGB bytes.
// Loading fails, with false, when the file cannot be read, a JPEG has no
// readable frame header, there is no decoder, or the decoder refuses the file.
#ifndef PENNARO_PDF_PDF_IMAGE_H_
#define PENNARO_PDF_PDF_IMAGE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pdf {

struct PdfImage {
  enum class Kind { kJpeg, kIndexed, kRgb };
  Kind kind = Kind::kRgb;
  int width = 0;
  int height = 0;
  int components = 3;  // of a JPEG: 1 grey, 3 RGB, 4 CMYK
  // kJpeg: the file's bytes; kIndexed: one palette index per pixel; kRgb: red,
  // green and blue per pixel; rows from the top.
  std::string data;
  std::vector<uint32_t> palette;  // kIndexed: 0xRRGGBB entries
};

// Decodes a non-JPEG picture file's bytes.
using PdfImageDecoder = std::function<bool(const std::string& bytes, PdfImage* image)>;

// Width, height and component count from a JPEG's first frame header.
bool ReadJpegHeader(const std::string& bytes, PdfImage* image);

bool LoadPdfImage(const std::string& path, const PdfImageDecoder& decoder, PdfImage* image);

}  // namespace pdf

#endif  // PENNARO_PDF_PDF_IMAGE_H_
