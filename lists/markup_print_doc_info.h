// The markup list laid out as a print-layout document: the layout of the
// markup list's printing (page head with a bold title and "Seite %d von %d",
// a shaded band of column titles, group and subgroup headings, separator
// lines, bold, indented and coloured cells, percentage bars, the footer
// strip's texts after an empty line and a separator) built as items of a
// CPrintDoc in tenths of a millimetre, measured with the document's
// Helvetica measures, with document page breaks between the pages.
// CNewListCtrl3::RenderToPrintDoc (new_list_ctrl3.h) builds it.
#ifndef PENNARO_LISTS_MARKUP_PRINT_DOC_INFO_H_
#define PENNARO_LISTS_MARKUP_PRINT_DOC_INFO_H_

#include <string>

#include "controls/print_doc.h"

namespace lists {

struct CMarkupPrintDocInfo {
  // Receives the items; not owned.
  controls::CPrintDoc* document = nullptr;
  std::string title;              // Windows-1252, line feeds start new lines
  int left = 0;                   // margins in millimetres
  int top = 0;
  int right = 0;
  int bottom = 0;
  int colour = 0;                 // print the colours of the markup
  int grid = 0;                   // print cell frames (or row lines at UI style 2 and up)
  int stretch_column = -1;        // the column that gives up width first
  int landscape = 0;              // a page of 2970 x 2100 instead of 2100 x 2970
};

}  // namespace lists

#endif  // PENNARO_LISTS_MARKUP_PRINT_DOC_INFO_H_
