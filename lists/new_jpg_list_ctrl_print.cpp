// The picture list prints in the markup list's layout with settings of its own.
#include "lists/new_jpg_list_ctrl.h"

namespace lists {

bool CNewJpgListCtrl::PrintList(const std::string& title, int landscape) {
  CMarkupPrintInfo info;
  info.title = title;
  info.landscape = landscape;
  info.left = info.top = info.right = info.bottom = 10;
  info.color = 1;
  info.grid = 1;
  return PrintMarkup(info, MarkupPrintRules{false, true, true});
}

}  // namespace lists
