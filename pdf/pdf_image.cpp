/*
 * Loads a picture file and decides by its first three bytes how it is embedded. JPEG bytes are
 * kept whole once ReadJpegHeader has found their size and component count; everything else goes to
 * the caller's decoder, whose result is accepted only if its dimensions, data size and palette
 * agree.
 */
#include "pdf/pdf_image.h"

#include "platform/atomic_file.h"

namespace pdf {
namespace {

bool IsJpeg(const std::string& b) {
  return b.size() >= 3 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8 && uint8_t(b[2]) == 0xFF;
}

// Goes through uint8_t because a signed char would turn 0xFF into -1 and break the comparisons and
// shifts.
int Byte(const std::string& b, size_t i) { return uint8_t(b[i]); }

}  // namespace

bool ReadJpegHeader(const std::string& bytes, PdfImage* image) {
  if (!IsJpeg(bytes)) return false;
  size_t i = 2;
  // Each segment: FF, marker, then (except for the stand-alone markers) a
  // two-byte big-endian length that counts itself.
  while (i + 4 <= bytes.size()) {
    if (Byte(bytes, i) != 0xFF) return false;
    const int marker = Byte(bytes, i + 1);
    if (marker == 0xFF) { ++i; continue; }  // fill byte
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { i += 2; continue; }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image data before a frame header
    const size_t length = size_t(Byte(bytes, i + 2)) << 8 | size_t(Byte(bytes, i + 3));
    // The length counts from i + 2, so this check keeps the whole segment inside the file; a
    // length below 2 could not even cover itself.
    if (length < 2 || length > bytes.size() - i - 2) return false;
    // C4, C8 and CC lie in the frame range but are not frame headers.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Two length bytes plus the six read below.
      if (length < 8) return false;
      const size_t p = i + 4;  // precision, height (2), width (2), components
      image->height = Byte(bytes, p + 1) << 8 | Byte(bytes, p + 2);
      image->width = Byte(bytes, p + 3) << 8 | Byte(bytes, p + 4);
      image->components = Byte(bytes, p + 5);
      return image->width > 0 && image->height > 0 &&
             (image->components == 1 || image->components == 3 || image->components == 4);
    }
    i += 2 + length;
  }
  return false;
}

bool LoadPdfImage(const std::string& path, const PdfImageDecoder& decoder, PdfImage* image) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return false;
  *image = PdfImage();
  if (IsJpeg(bytes)) {
    if (!ReadJpegHeader(bytes, image)) return false;
    image->kind = PdfImage::Kind::kJpeg;
    image->data = std::move(bytes);
    return true;
  }
  // Calling an empty std::function would throw, so it is tested first.
  if (!decoder || !decoder(bytes, image)) return false;
  const size_t pixels = size_t(image->width) * size_t(image->height);
  if (image->width <= 0 || image->height <= 0) return false;
  // An index is one byte, hence at most 256 colours.
  if (image->kind == PdfImage::Kind::kIndexed)
    return image->data.size() == pixels && !image->palette.empty() && image->palette.size() <= 256;
  return image->kind == PdfImage::Kind::kRgb && image->data.size() == pixels * 3;
}

}  // namespace pdf
