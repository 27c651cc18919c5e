/*
 * Opens, translates, converts and paints a dialog made from a template. OnInitDialog does the
 * set-up in a fixed order, and what it leaves behind steers the later calls: ContentRect, taken
 * from a hidden static, picks the branch in OnPaint, and the colour members are shared by the
 * conversion, the background and the owner-drawn statics. The header picture is loaded when first
 * painted and dropped in OnDestroy.
 */
#include "dialog/new_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>

#include <array>
#include <string_view>

#include "dialog/convert_controls.h"
#include "lists/new_list_ctrl2.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "res/ids/controls.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "ui/text_wnd.h"

namespace dialog {

namespace {

using namespace wnd;

// The markup a translated caption's width is measured without.
constexpr std::array<std::string_view, 8> kMeasureTags = {"<text>",    "<html>",  "</big>", "<line>",
                                                          "<strong>", "</strong>", "<link>", "</link>"};

std::string WithoutMeasureTags(std::string text) {
  for (std::string_view tag : kMeasureTags) {
    // The search resumes at the erased position because the text behind the tag has moved there.
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
  }
  return text;
}

bool IsCheckButton(const QWidget* w) {
  // The type bits name a button kind only for the button class, so the class is tested too; radio
  // buttons and three-state boxes do not count.
  const uint32_t type = GetStyle(w) & BS_TYPEMASK;
  return QString::fromStdString(GetWindowClassName(w)).compare("button", Qt::CaseInsensitive) == 0 &&
         (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
}

COLORREF GrayTextColor() { return FromQColor(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText)); }

}  // namespace

// The colours are copied here, so a later change of the table does not reach an existing dialog,
// but a caller can overwrite the members before opening it.
CNewDialog::CNewDialog(int template_id, QWidget* parent)
    : wnd::Dialog(template_id, parent),
      OuterColor(GetColor(ui::ColorSlot::kDialogOuter)),
      BackColor(GetColor(ui::ColorSlot::kDialogBack)),
      FrameColor(GetColor(ui::ColorSlot::kDialogFrame)),
      TextColor(GetColor(ui::ColorSlot::kDialogText)),
      HeadBackColor(GetColor(ui::ColorSlot::kHeadBack)),
      HeadTextColor(GetColor(ui::ColorSlot::kHeadText)) {}

CNewDialog::~CNewDialog() = default;

lists::CNewListCtrl2* CNewDialog::GetListCtrl(int id) const { return GetControl<lists::CNewListCtrl2>(id); }

bool CNewDialog::OnInitDialog() {
  wnd::Dialog::OnInitDialog();
  // Must come before the conversion: that gives a check box the owner-draw style, which
  // IsCheckButton does not recognise, and takes the tags out of the captions looked up here.
  if (text::IsTranslating()) TranslateControls(true);
  TakeContentArea();
  if (store::LibraryOption(-1))
    ConvertDialogControls(widget(), BackColor, TextColor, HeadBackColor, HeadTextColor, ConvertLists, IsView,
                          PictureLists, &ListCtrlId, ConvertCombos);
  Initialized = true;
  UpdateData(false);
  return true;
}

void CNewDialog::TakeContentArea() {
  for (QWidget* c = GetFirstChild(widget()); c; c = GetNextSibling(c)) {
    // Without a match ContentRect stays as it was, by default empty; with several, the last one
    // wins.
    if (wnd::GetDlgCtrlID(c) != IDC_CONTENT) continue;
    // The child's client rectangle in the dialog's client coordinates.
    const Rect outer = GetWindowRectInParent(c);
    const Rect client = wnd::GetClientRect(c);
    ContentRect = Rect{outer.left, outer.top, outer.left + client.Width(), outer.top + client.Height()};
    c->hide();
  }
}

void CNewDialog::TranslateControls(bool widen) {
  const int language = CurrentLanguage(-1);
  const CTranslation& table = GetTranslation();
  SetWindowText(table.Translate(GetWindowText(), language));
  const QFontMetrics metrics(widget()->font());
  for (QWidget* c = GetFirstChild(widget()); c; c = GetNextSibling(c)) {
    const std::string text = wnd::GetWindowText(c);
    const std::string translated = table.Translate(text, language);
    // Only a translation with more bytes than the original is measured. Children 25 or more pixels
    // high and combo boxes keep their width.
    if (widen && !IsView && !text.empty() && translated.size() > text.size() && c->height() < 25 &&
        !qobject_cast<QComboBox*>(c) &&
        QString::fromStdString(GetWindowClassName(c)).compare("combobox", Qt::CaseInsensitive) != 0) {
      // One 0 is added as slack, and a check box gets 15 more. A text 150 wide with a 0 of 6 needs
      // 156, or 171 on a check box; a wider control is not shrunk.
      int needed = metrics.horizontalAdvance(ToQString(WithoutMeasureTags(translated))) +
                   metrics.horizontalAdvance(QStringLiteral("0"));
      if (IsCheckButton(c)) needed += 15;
      if (c->width() < needed) c->resize(needed, c->height());
    }
    wnd::SetWindowText(c, translated);
  }
}

void CNewDialog::OnPaint(Dc& dc) {
  const Rect client = GetClientRect();
  dc.SaveDC();
  dc.SelectPen(SolidPen(FrameColor));
  dc.SelectBrush(SolidBrush(BackColor));
  if (ContentRect.IsEmpty()) {
    if (!IsView) {
      dc.FillSolidRect(client, BackColor);
    } else if (ClassicFrameFlag || !store::IsVistaOrNewer()) {
      dc.Rectangle(client);
    } else if (ViewLeftEdgeFlag) {
      dc.FillSolidRect(Rect{client.left + 1, client.top, client.right, client.bottom}, BackColor);
      dc.MoveTo(client.left, client.top);
      dc.LineTo(client.left, client.bottom);
    } else {
      dc.FillSolidRect(client, BackColor);
    }
  } else {
    const bool rounded = store::UiStyleLevel(0) >= 2;
    dc.SaveDC();
    if (rounded) {
      // The hole is 8 pixels smaller on each side, so OuterColor gets under the corners that
      // RoundRect leaves open. For an area of 11, 11, 440, 274 the hole is 19, 19, 432, 266.
      dc.ExcludeClipRect(Rect{ContentRect.left + 8, ContentRect.top + 8, ContentRect.right - 8,
                              ContentRect.bottom - 8});
    } else {
      dc.Rectangle(ContentRect);
      dc.ExcludeClipRect(ContentRect);
    }
    dc.FillSolidRect(client, OuterColor);
    // Lifts the clip, which would keep RoundRect from filling the interior.
    dc.RestoreDC();
    if (rounded) dc.RoundRect(ContentRect, 10, 10);
  }
  PaintHeader(dc);
  dc.RestoreDC();
}

void CNewDialog::PaintHeader(Dc& dc) {
  if (HeaderBitmapId == 0) return;
  if (!HeaderImages) {
    const QImage image = LoadBitmapResource(HeaderBitmapId);
    // HeaderImages stays null after a failed load, so the next painting tries again.
    if (image.isNull()) return;
    HeaderImages = std::make_unique<ImageList>(image.width(), image.height());
    HeaderImages->AddWhole(image, RGB(128, 0, 128));
  }
  HeaderImages->Draw(dc, 0, 8, 6, ILD_NORMAL);
}

void CNewDialog::DrawStaticText(const DrawItemStruct& dis, COLORREF back, COLORREF text) {
  const bool enabled = !dis.item || dis.item->isEnabled();
  const QWidget* dialog = dis.item ? dis.item->parentWidget() : nullptr;
  // The parent's control id is used as the template id. When no template has it, DrawTextBox gets
  // no font, just the face name and the 8.
  const DialogTemplate* t = dialog ? FindDialogTemplate(wnd::GetDlgCtrlID(dialog)) : nullptr;
  const LogFont font = t ? PointFont(t->font_face, t->font_points, dis.dc->LogPixelsY()) : LogFont{};
  DrawTextBox(*dis.dc, dis.rect, dis.item ? wnd::GetWindowText(dis.item) : std::string(), back,
              enabled ? text : GrayTextColor(), 0, 8, "MS Sans Serif", t ? &font : nullptr, false);
}

bool CNewDialog::OnDrawItem(int id, DrawItemStruct& dis) {
  if (dis.ctl_type != ODT_STATIC) return wnd::Dialog::OnDrawItem(id, dis);
  DrawStaticText(dis, BackColor, TextColor);
  return true;
}

void CNewDialog::OnDestroy() {
  wnd::Dialog::OnDestroy();
  HeaderImages.reset();
}

}  // namespace dialog
