/*
 * Fills the about box as it opens. OnInitDialog takes today's year, gives the markup view its
 * header picture and then the text from AboutText, which needs no window and accepts any year.
 */
#include "boxes/my_info_dlg.h"

#include "wnd/image_list.h"
#include "wnd/resources.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/datum.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "ui/html_ctrl.h"

namespace {

// The resource-id table's entry of the header picture.
constexpr int kHeaderBitmapEntry = 2;

}  // namespace

namespace boxes {

std::string AboutText(int year) {
  std::string text;
  // Name, version and year must be passed in the order of the string's placeholders.
  FormatLangString(&text, IDS_ABOUT_STRING, text::LangText(IDS_APP_TITLE), store::GetVersionText(), year);
  // Appended after the formatting, so a percent sign in this string is not read as a placeholder.
  return text + text::LangText(IDS_UPDATES_STRING);
}

}  // namespace boxes

CMyInfoDlg::CMyInfoDlg(QWidget* parent) : CNewDialog(IDD_ABOUT, parent) {}

bool CMyInfoDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  store::CDatum today;
  today.SetToday();
  if (auto* view = GetControl<CNewHtmlCtrl>(IDC_VIEW)) {
    // The picture's purple key shows the view's background.
    view->SetHeadingBitmap(
        wnd::ApplyMask(wnd::LoadBitmapResource(GetBitmapId(kHeaderBitmapEntry)), wnd::kStripMaskColor));
    view->SetWindowText(boxes::AboutText(today.GetYear()));
  }
  return true;
}
