/*
 * Sets up a page with its own, shorter order of steps, passes OK and Cancel on to the owning
 * sheet, and works out the tab text.
 */
#include "dialog/property_page.h"

#include "dialog/convert_controls.h"
#include "dialog/property_sheet.h"
#include "wnd/resources.h"
#include "text/lang_string.h"

namespace dialog {

CBgPropertyPage::CBgPropertyPage(int template_id, uint32_t caption_id)
    : CNewDialog(template_id), caption_id_(caption_id) {}

bool CBgPropertyPage::OnInitDialog() {
  // Calls the base of CNewDialog, not CNewDialog itself, whose content area and LibraryOption test
  // would otherwise apply.
  wnd::Dialog::OnInitDialog();
  if (text::IsTranslating()) TranslateControls(true);
  ConvertDialogControls(widget(), BackColor, TextColor, HeadBackColor, HeadTextColor, ConvertLists, false, false,
                        nullptr, ConvertCombos);
  Initialized = true;
  UpdateData(false);
  return true;
}

void CBgPropertyPage::OnOK() {
  if (sheet_) sheet_->OnOK();
}

void CBgPropertyPage::OnCancel() {
  if (sheet_) sheet_->OnCancel();
}

std::string CBgPropertyPage::GetTabText() const {
  if (caption_id_ != 0) {
    CLangString text;
    // A string that fails to load falls through to the template's caption.
    if (text.LoadString(caption_id_)) return text;
  }
  const wnd::DialogTemplate* t = wnd::FindDialogTemplate(template_id());
  return t ? t->caption : std::string();
}

}  // namespace dialog
