/*
 * Gives the rule dialogs their shared picture and text at the top.
 */
#include "settings/rule_header.h"

#include "wnd/image_list.h"
#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "text/lang_string.h"
#include "ui/html_ctrl.h"

namespace settings {

// A dialog without the IDC_VIEW control is left as it is. The mask colour makes the bitmap's
// background transparent.
void ShowRuleHeader(dialog::CNewDialog& dlg, uint32_t text_id) {
  auto* view = dlg.GetControl<CNewHtmlCtrl>(IDC_VIEW);
  if (!view) return;
  view->SetHeadingBitmap(wnd::ApplyMask(wnd::LoadBitmapResource(IDB_RULE_HEADER), wnd::kStripMaskColor));
  view->SetWindowText(text::LangText(text_id));
}

}  // namespace settings
