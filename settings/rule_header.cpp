#include "settings/rule_header.h"

#include "platform/qt/image_list.h"
#include "platform/qt/resources.h"
#include "text/lang_string.h"
#include "ui/html_ctrl.h"

namespace settings {

void ShowRuleHeader(dialog::CNewDialog& dlg, uint32_t text_id) {
  auto* view = dlg.GetControl<CNewHtmlCtrl>(kRuleHeaderId);
  if (!view) return;
  view->SetHeadingBitmap(wnd::ApplyMask(wnd::LoadBitmapResource(kRuleHeaderBitmap), wnd::kStripMaskColor));
  view->SetWindowText(LangText(text_id));
}

}  // namespace settings
