#include "boxes/language_dlg.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

#include "platform/printf_format.h"
#include "platform/qt/image_list.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/resources.h"
#include "store/datum.h"
#include "ui/text/lang_string.h"

namespace {

constexpr uint32_t kFirstPattern = 29500;
constexpr uint32_t kFirstLanguageName = 29852;
constexpr int kDateFormats = 5;

void ReplaceAll(std::string* text, std::string_view what, std::string_view with) {
  for (size_t at = text->find(what); at != std::string::npos; at = text->find(what, at + with.size()))
    text->replace(at, what.size(), with);
}

}  // namespace

std::string DateFormatChoiceText(int code, int day, int month, int year) {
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
    wnd::ImageList flags(16, 16);
    flags.Add(wnd::LoadBitmapResource(kFlagStrip), wnd::kStripMaskColor);
    for (int language = 0; language < int(Available.size()); ++language) {
      if (language != 0 && !Available[size_t(language)]) continue;
      QIcon icon;
      if (const QImage* flag = flags.Image(language)) icon = QIcon(QPixmap::fromImage(*flag));
      languages->addItem(icon, wnd::ToQString(LangText(kFirstLanguageName + uint32_t(language))),
                         language * 256 + language);
    }
  }
  if (auto* formats = qobject_cast<QComboBox*>(GetDlgItem(kDateFormatCombo))) {
    formats->clear();
    store::CDatum today;
    today.SetToday();
    for (int code = 0; code < kDateFormats; ++code)
      formats->addItem(wnd::ToQString(DateFormatChoiceText(code, today.GetDay(), today.GetMonth(), today.GetYear())));
  }
  UpdateData(false);
  return true;
}

void CMySpracheDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  if (auto* languages = qobject_cast<QComboBox*>(dx.Control(kLanguageCombo)); languages && !dx.failed()) {
    if (dx.save()) {
      const int index = languages->currentIndex();
      Language = index < 0 ? 0 : languages->itemData(index).toInt() / 256;
    } else {
      int index = -1;
      for (int i = 0; i < languages->count() && index < 0; ++i)
        if (languages->itemData(i).toInt() / 256 == Language) index = i;
      languages->setCurrentIndex(index);
    }
  }
  wnd::DDX_CBIndex(dx, kDateFormatCombo, DateFormat);
  if (dx.save() && DateFormat < 0) DateFormat = 0;
}
