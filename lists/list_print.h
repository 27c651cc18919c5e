// The print options a view hands its list. Margins are millimetres from the
// paper's edges; all four 0 print on the printer's whole page. Titles are
// Windows-1252 and drawn as text, never interpreted. A list with no rows asks
// for no printer: its print says so in a message box (TellNothingToPrint).
#ifndef PENNARO_LISTS_LIST_PRINT_H_
#define PENNARO_LISTS_LIST_PRINT_H_

#include <string>

class CPrinter;

namespace lists {

// The plain layout (CNewListCtrl2::PrintList).
struct CListPrintInfo {
  std::string title;
  int landscape = 0;  // the printer's orientation mode: 1 landscape
  int font_size = 10; // points
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The markup layout (CNewListCtrl3::PrintList).
struct CMarkupPrintInfo {
  std::string title;
  int landscape = 0;  // non-zero asks for landscape
  int left = 0, top = 0, right = 0, bottom = 0;
  int color = 0;      // print the cells' colours
  int grid = 0;       // frame every cell
};

// Rows first..last in the plain layout, without the footer line.
struct CPrintRangeInfo {
  int first = 0;
  int last = -1;
  std::string title;
  int landscape = 0;
  int font_size = 10;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The plain layout into a job its owner has started and will end.
struct CPrintIntoInfo {
  int top_offset = 0;  // device pixels below the area's top
  std::string title;
  CPrinter* printer = nullptr;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The message of a print command on a list without rows, through the store's
// message box (store_ui.h): the list has no entries and nothing is printed.
void TellNothingToPrint();

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_PRINT_H_
