/*
 * Builds the about text from language strings and shows it when the dialog opens. OnInitDialog
 * takes today's year, hands it to AboutText and puts the result in the HTML control together with
 * the masked header picture.
 */
#include "boxes/about_dlg.h"

#include "platform/qt/image_list.h"
#include "platform/qt/resources.h"
#include "store/datum.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "ui/html_ctrl.h"

namespace {

constexpr uint32_t kAboutString = 29011;
constexpr uint32_t kUpdatesString = 29015;
constexpr uint32_t kProductString = 57344;
// The resource-id table's entry of the header picture.
constexpr int kHeaderBitmapEntry = 2;

}  // namespace

// The caller passes the year, so no clock is read here; 987 appears in the text as 0987.
std::string AboutText(int year) {
  std::string text;
  FormatLangString(&text, kAboutString, LangText(kProductString), store::GetVersionText(), year);
  return text + LangText(kUpdatesString);
}

CMyInfoDlg::CMyInfoDlg(QWidget* parent) : CNewDialog(kTemplate, parent) {}

bool CMyInfoDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  store::CDatum today;
  today.SetToday();
  if (auto* view = GetControl<CNewHtmlCtrl>(kView)) {
    // The picture's purple key shows the view's background.
    view->SetHeadingBitmap(
        wnd::ApplyMask(wnd::LoadBitmapResource(GetBitmapId(kHeaderBitmapEntry)), wnd::kStripMaskColor));
    view->SetWindowText(AboutText(today.GetYear()));
  }
  return true;
}
