/*
 * Fills and reads the dialog in which the user picks the language and the date format. Each date
 * format is offered as today's date written in it, followed by its pattern. The caller sets
 * Available, Language and DateFormat before the dialog runs and reads the last two after OK.
 */
#include "boxes/language_dlg.h"

#include <QComboBox>

#include "controls/bitmap_combo.h"
#include "platform/printf_format.h"
#include "platform/qt/qt_text.h"
#include "store/datum.h"
#include "text/lang_string.h"
#include "ui/dialog_ddx.h"

namespace {

// The string ids run on from these two values: date-format code 3 has its pattern at 29503,
// language 2 its name at 29854.
constexpr uint32_t kFirstPattern = 29500;
constexpr uint32_t kFirstLanguageName = 29852;
constexpr int kDateFormats = 5;

void ReplaceAll(std::string* text, std::string_view what, std::string_view with) {
  // The search goes on behind the inserted text, so a replacement is not searched again. The text
  // looked for must not be empty, as it would match at every position and the loop would not end.
  for (size_t at = text->find(what); at != std::string::npos; at = text->find(what, at + with.size()))
    text->replace(at, what.size(), with);
}

}  // namespace

std::string DateFormatChoiceText(int code, int day, int month, int year) {
  // The pattern is kept beside the filled-in copy for the brackets: code 3 on 15 December 2026
  // gives "12/15/2026 (mm/dd/yyyy)".
  const std::string pattern = LangText(kFirstPattern + uint32_t(code));
  std::string text = pattern;
  ReplaceAll(&text, "dd", platform::FormatPrintf("%02d", day));
  ReplaceAll(&text, "mm", platform::FormatPrintf("%02d", month));
  ReplaceAll(&text, "yyyy", platform::FormatPrintf("%04d", year));
  return text + " (" + pattern + ")";
}

CMySpracheDlg::CMySpracheDlg(QWidget* parent) : CNewDialog(kTemplate, parent) { BackColor = wnd::RGB(255, 255, 255); }

bool CMySpracheDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (auto* languages = qobject_cast<QComboBox*>(GetDlgItem(kLanguageCombo))) {
    languages->clear();
    // The conversion made it the icon combo; it draws the flags.
    if (auto* combo = GetControl<controls::CBitmapCombo>(kLanguageCombo)) combo->LoadImages(kFlagStrip, 16);
    // Rows are counted apart from languages because unavailable ones are skipped: with language 1
    // missing, language 2 stands in row 1 but keeps 2 as its value and icon.
    int index = 0;
    for (int language = 0; language < int(Available.size()); ++language) {
      if (language != 0 && !Available[size_t(language)]) continue;
      controls::InsertIconItem(languages, index++, LangText(kFirstLanguageName + uint32_t(language)), language,
                               uint32_t(language));
    }
  }
  if (auto* formats = qobject_cast<QComboBox*>(GetDlgItem(kDateFormatCombo))) {
    formats->clear();
    store::CDatum today;
    today.SetToday();
    // One row per code, in order and without gaps, since DoDataExchange takes the row index as the
    // code.
    for (int code = 0; code < kDateFormats; ++code)
      formats->addItem(wnd::ToQString(DateFormatChoiceText(code, today.GetDay(), today.GetMonth(), today.GetYear())));
  }
  // Selects the current values, so both combos must be filled by now.
  UpdateData(false);
  return true;
}

void CMySpracheDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  ui::DDX_ComboItemValue(dx, kLanguageCombo, Language);
  wnd::DDX_CBIndex(dx, kDateFormatCombo, DateFormat);
  // Without a selected row the index is negative, and the first format is used.
  if (dx.save() && DateFormat < 0) DateFormat = 0;
}
