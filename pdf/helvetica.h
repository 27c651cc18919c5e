// Character widths of the standard Type 1 fonts Helvetica and Helvetica-Bold
// (Adobe's font metrics, standard encoding) in thousandths of the font size.
// Only the codes 32 to 122 have their own width; every other byte, also 128 to
// 255 of a Windows-1252 text, counts 500. The layout engine measures with the
// same tables, so a layout fits the PDF, the screen and the printer alike.
#ifndef PENNARO_PDF_HELVETICA_H_
#define PENNARO_PDF_HELVETICA_H_

namespace pdf {

int GetHelveticaWidth(unsigned char code, bool bold);

}  // namespace pdf

#endif  // PENNARO_PDF_HELVETICA_H_
