/*
 * Fills a language list and a date format list, then lets the data exchange move Language and
 * DateFormat between the members and the two combos. The lists are built in OnInitDialog before
 * the exchange runs, because a selection needs its row to exist.
 */
#include "boxes/my_sprache_dlg.h"

#include <QComboBox>

#include "controls/bitmap_combo.h"
#include "platform/printf_format.h"
#include "wnd/qt_text.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/datum.h"
#include "text/lang_string.h"
#include "ui/dialog_ddx.h"

namespace {

constexpr int kDateFormats = 5;

void ReplaceAll(std::string* text, std::string_view what, std::string_view with) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = text->find(what); at != std::string::npos; at = text->find(what, at + with.size()))
    text->replace(at, what.size(), with);
}

}  // namespace

namespace boxes {

// With the pattern "dd.mm.yyyy", day 5, month 3 and year 2024 give "05.03.2024 (dd.mm.yyyy)". The
// copy in pattern keeps the letters for the part in brackets.
std::string DateFormatChoiceText(int code, int day, int month, int year) {
  const std::string pattern = text::LangText(IDS_DD_MM_YYYY + uint32_t(code));
  std::string text = pattern;
  ReplaceAll(&text, "dd", platform::FormatPrintf("%02d", day));
  ReplaceAll(&text, "mm", platform::FormatPrintf("%02d", month));
  ReplaceAll(&text, "yyyy", platform::FormatPrintf("%04d", year));
  return text + " (" + pattern + ")";
}

}  // namespace boxes

CMySpracheDlg::CMySpracheDlg(QWidget* parent) : CNewDialog(IDD_LANGUAGE, parent) { BackColor = wnd::RGB(255, 255, 255); }

bool CMySpracheDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (auto* languages = qobject_cast<QComboBox*>(GetDlgItem(IDC_LANGUAGE_COMBO))) {
    languages->clear();
    // The conversion made it the icon combo; it draws the flags.
    if (auto* combo = GetControl<controls::CBitmapCombo>(IDC_LANGUAGE_COMBO)) combo->LoadImages(IDB_FLAGS, 16);
    // Rows are counted apart from languages: with Available[1] false, language 2 lands in row 1.
    // The row therefore does not tell the language, and the exchange goes by the item's value.
    int index = 0;
    for (int language = 0; language < int(Available.size()); ++language) {
      if (language != 0 && !Available[size_t(language)]) continue;
      controls::InsertIconItem(languages, index++, text::LangText(IDS_FIRST_LANGUAGE_NAME + uint32_t(language)),
                               language, uint32_t(language));
    }
  }
  if (auto* formats = qobject_cast<QComboBox*>(GetDlgItem(IDC_DATE_FORMAT_COMBO))) {
    formats->clear();
    store::CDatum today;
    today.SetToday();
    // Here the row is the format code itself, which DDX_CBIndex relies on; leaving out or sorting
    // rows would change what DateFormat means.
    for (int code = 0; code < kDateFormats; ++code)
      formats->addItem(
          wnd::ToQString(boxes::DateFormatChoiceText(code, today.GetDay(), today.GetMonth(), today.GetYear())));
  }
  UpdateData(false);
  return true;
}

void CMySpracheDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  ui::DDX_ComboItemValue(dx, IDC_LANGUAGE_COMBO, Language);
  wnd::DDX_CBIndex(dx, IDC_DATE_FORMAT_COMBO, DateFormat);
  // A negative index, as for a combo without a selection, is stored as the first format.
  if (dx.save() && DateFormat < 0) DateFormat = 0;
}
