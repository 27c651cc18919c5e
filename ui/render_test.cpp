// Renders each control of this folder into a PNG under the build folder
// (PENNARO_RENDER_DIR) for people to look at, and checks the pixels that show
// each one drew what it should.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProgressBar>

#include <string>
#include <vector>

#include "res/ids/bitmaps.h"
#include "ui/draw_gradient.h"
#include "ui/html_ctrl.h"
#include "ui/html_text_ctrl.h"
#include "ui/new_bitmap.h"
#include "ui/status_ctrl.h"
#include "ui/text_wnd.h"
#include "tests/support/render_path.h"

namespace {

using testsupport::RenderPath;
using wnd::RGB;

// Showing the widget and handling the pending events lets layout and painting settle before the
// picture is taken. The fixed RGB32 format gives the pixel checks plain opaque colours.
QImage Grab(QWidget& w) {
  w.show();
  QApplication::processEvents();
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Save(const QImage& image, const std::string& name) { EXPECT_TRUE(image.save(QString::fromStdString(RenderPath(name)))); }

wnd::COLORREF At(const QImage& image, int x, int y) { return wnd::FromQColor(image.pixelColor(x, y)); }
wnd::COLORREF At(const QImage& image, QPoint p) { return At(image, p.x(), p.y()); }

// Pixels of the rectangle that pass the test.
template <typename Pred>
int Count(const QImage& image, const QRect& r, Pred pred) {
  // The rectangle is clipped to the image, because reading a pixel outside it is invalid. QRect's
  // bottom and right are inclusive, so a top of 10 and a height of 20 cover rows 10 to 29.
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x) n += pred(image.pixel(x, y));
  return n;
}
// The limits leave room for blended edges: (200, 60, 60) still counts as red, a pink (255, 150,
// 150) does not.
bool Reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }
bool Bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 90; }
bool Dark(QRgb c) { return qGray(c) < 90; }

// Passes width and height rather than corners, since QRect counts its right and bottom edge as
// inside and the window rectangle does not.
QRect ToQRect(const wnd::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A white window the controls of one picture sit on.
class Canvas : public QWidget {
 public:
  Canvas(int w, int h) {
    setFixedSize(w, h);
    // Without the automatic fill the palette's white would not be painted, and the checks that
    // compare against the canvas colour need it.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }
};

TEST(Render, MarkupTextControls) {
  Canvas canvas(320, 200);
  CHtmlTextCtrl heading, link, error, info, gradient;
  heading.BackColor = RGB(255, 255, 255);
  // The literal is split after the umlaut because a hex escape swallows all hex digits that
  // follow, and the next letter, b, is one.
  ASSERT_TRUE(heading.CreateChild(&canvas, wnd::Rect{10, 10, 310, 40}, 1, wnd::WS_VISIBLE,
                                  "<big><b>Konto\xFC" "bersicht</b></big><br>alle Konten auf einen Blick"));
  link.BackColor = RGB(255, 255, 255);
  ASSERT_TRUE(link.CreateChild(&canvas, wnd::Rect{10, 50, 310, 70}, 2, wnd::WS_VISIBLE,
                               "Neue <link>Suche...</link> oder <u>unterstrichen</u>"));
  // The strip holds images 32 pixels wide, counted from 0, so index 2 is the third one, the red
  // error sign.
  error.BitmapId = IDB_MESSAGE_ICONS;
  error.IconIndex = 2;
  error.BackColor = RGB(255, 255, 255);
  error.CenterVertically = true;
  ASSERT_TRUE(error.CreateChild(&canvas, wnd::Rect{10, 76, 310, 116}, 3, wnd::WS_VISIBLE,
                                "<b>Fehler</b> beim Abruf<br>Die Bank antwortet nicht."));
  info.BitmapId = IDB_MESSAGE_ICONS;
  info.IconIndex = 0;
  info.BackColor = RGB(255, 255, 255);
  info.CenterVertically = true;
  ASSERT_TRUE(info.CreateChild(&canvas, wnd::Rect{10, 120, 310, 160}, 4, wnd::WS_VISIBLE,
                               "<b>Hinweis</b><line><br>Ums\xE4tze werden abgeglichen."));
  gradient.GradientBackground = true;
  gradient.BackColor = RGB(70, 110, 180);
  gradient.TextColor = RGB(255, 255, 255);
  ASSERT_TRUE(gradient.CreateChild(&canvas, wnd::Rect{10, 166, 310, 192}, 5, wnd::WS_VISIBLE,
                                   "<b>Verlauf</b> als Hintergrund"));
  const QImage image = Grab(canvas);
  Save(image, "html_text_ctrl");

  // The heading's ink starts near the top, the link is underlined in the link colour.
  EXPECT_GT(Count(image, QRect(10, 10, 300, 20), Dark), 50);
  // The control reports the link in its own coordinates, so it is moved by the control's corner to
  // match the picture.
  const QRect link_rect = ToQRect(link.link_rect()).translated(10, 50);
  // An empty link rectangle would make the pixel count below meaningless, so the test stops here.
  ASSERT_GT(link_rect.width(), 10);
  // Counts whatever differs from the canvas white at the corner, so it shows that ink is there but
  // not its exact colour.
  EXPECT_GT(Count(image, link_rect, [&](QRgb c) { return At(image, 0, 0) != wnd::FromQColor(QColor(c)); }), 20);
  // The error sign is red, the information sign is not.
  EXPECT_GT(Count(image, QRect(10, 80, 40, 32), Reddish), 50);
  // A 32-pixel icon centred in a control 40 high starts 4 below its top, hence 124 for a control
  // that starts at 120.
  EXPECT_LT(Count(image, QRect(10, 124, 40, 32), Reddish), 10);
  // The gradient runs from the background colour at the top to white.
  EXPECT_EQ(At(image, 300, 166), RGB(70, 110, 180));
  // Sampled far to the right, away from the text. Blue climbs from 180 towards 255 on the way
  // down, so the lower row must have more of it.
  EXPECT_GT(qBlue(image.pixel(300, 185)), qBlue(image.pixel(300, 170)));
  EXPECT_GT(Count(image, QRect(14, 168, 120, 22), [](QRgb c) { return qGray(c) > 240; }), 20);  // white text
}

// Three pages of the markup view side by side: an account overview with
// images, right tabs and links, a message with the big images, and a long text
// scrolled to its middle.
TEST(Render, MarkupView) {
  // Room for three views 300 wide, each with a gap of 10 before it, and a last gap at the right:
  // 940 pixels.
  Canvas canvas(3 * 310 + 10, 280);
  CNewHtmlCtrl accounts, message, scrolled;
  ASSERT_TRUE(accounts.CreateChild(&canvas, wnd::Rect{10, 10, 310, 270}, 2000, wnd::WS_VISIBLE | wnd::WS_VSCROLL));
  accounts.SetImageList(IDB_SYMBOLS, 16);
  accounts.SetWindowText(
      "<h1>Konto\xFC" "bersicht</h1><br>"
      "<tab24>Konto<rtab280>Saldo/EUR<smallhr>"
      "<img0><tab24><strong>Girokonto</strong><rtab280>1.234,56<br>"
      "<img1><tab24>Sparbuch<rtab280>5.000,00<br>"
      "<img2><tab24>Kreditkarte<rtab280><red>-312,40</red><smallhr>"
      "<tab24>Summe<rtab280><strong>5.922,16</strong><hr>"
      "Kontoausz\xFCge und Hilfe unter www.pennaro.de oder per E-Mail an mailto:hilfe@pennaro.de "
      "<br><br><button><strong>Ums\xE4tze abrufen</strong></button><br>"
      "<yellowline><tab40>einger\xFC" "ckt<tab160>Spalte zwei<br>"
      "<tab40>n\xE4" "chste Zeile<tab160>ohne Band");
  ASSERT_TRUE(message.CreateChild(&canvas, wnd::Rect{320, 10, 620, 270}, 2001, wnd::WS_VISIBLE | wnd::WS_VSCROLL));
  message.SetImageList(IDB_MESSAGE_ICONS, 32);
  message.SetWindowText(
      "<img2><tab40><strong>Kennwort falsch</strong><br><tab40>Das eingegebene Kennwort ist falsch. Bitte "
      "geben Sie das korrekte Kennwort f\xFCr diesen Benutzer ein.<br><br>"
      "<img1><tab40><strong>Frage</strong><br><tab40>Sollen die Ums\xE4tze \xFC" "bernommen werden?<br><br>"
      "<img3><tab40><strong>Warnung</strong><br><tab40>Die Sicherung ist \xE4lter als 30 Tage.<br><br>"
      "<img0><tab40><strong>Information</strong><br><tab40>12 neue Ums\xE4tze.");
  std::string lines;
  // Sixty lines are far more than the view's 260 pixels can hold, so there is something to scroll.
  // Each tenth line is bold to make the position visible in the picture.
  for (int i = 1; i <= 60; ++i)
    lines += (i % 10 == 0 ? "<strong>Zeile " : "Zeile ") + std::to_string(i) + (i % 10 == 0 ? "</strong>" : "") +
             "<rtab260>" + std::to_string(i * 7) + ",00<br>";
  ASSERT_TRUE(scrolled.CreateChild(&canvas, wnd::Rect{630, 10, 930, 270}, 2002, wnd::WS_VISIBLE | wnd::WS_VSCROLL,
                                   lines));
  // This picture is thrown away; the call is made so that the views are shown and laid out before
  // the scroll range is read.
  Grab(canvas);
  // Acts like a user dragging the thumb to the middle of the range.
  scrolled.OnVScroll(wnd::SB_THUMBTRACK, scrolled.scroll_max() / 2);
  const QImage image = Grab(canvas);
  Save(image, "html_view");

  // The link is drawn in blue, the red amount in red, the big error sign red.
  const ui::HtmlPageLayout& l = accounts.layout();
  // The regions stand in the order of the text: web address, mail address, button.
  ASSERT_EQ(l.regions[0].kind, ui::HtmlRegion::Kind::kWebLink);
  EXPECT_GT(Count(image, ToQRect(l.regions[0].rect).translated(10, 10), Bluish), 10);
  EXPECT_EQ(l.regions[1].kind, ui::HtmlRegion::Kind::kMailLink);
  EXPECT_EQ(l.regions[2].kind, ui::HtmlRegion::Kind::kButton);
  const ui::HtmlPageLayout& m = message.layout();
  bool found_error_image = false;
  for (const ui::HtmlPageOp& op : m.ops) {
    // The message has four images, and only the one with index 2 is the error sign whose colour
    // can be checked.
    if (op.kind != ui::HtmlPageOp::kImage || op.index != 2) continue;
    found_error_image = true;
    // The image's rectangle is relative to the view, so the view's corner at (320, 10) is added.
    EXPECT_GT(Count(image, QRect(320 + op.rect.left, 10 + op.rect.top, 32, 32), Reddish), 100);
  }
  // Without the flag, a layout that lost the image would skip the check in the loop and still
  // pass.
  EXPECT_TRUE(found_error_image);
  EXPECT_GT(scrolled.scroll_pos(), 0);
  // The rectangle stops 20 pixels short of the view's right edge so that the scroll bar does not
  // count as text.
  EXPECT_GT(Count(image, QRect(630, 10, 280, 260), Dark), 200);
}

TEST(Render, TextBoxesAndTextWindows) {
  Canvas canvas(320, 190);
  CNewTextCtrl note, rounded;
  ASSERT_TRUE(note.CreateChild(&canvas, wnd::Rect{10, 10, 310, 40}, 1, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW,
                               "<b>Hinweis: gelbe Notiz, ganz fett"));
  rounded.Rounded = true;
  rounded.SetBkColor(RGB(200, 220, 255));
  ASSERT_TRUE(rounded.CreateChild(&canvas, wnd::Rect{10, 46, 310, 76}, 2, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW,
                                  "<b><c>zentriert, oben gerundet"));
  CTextWnd plain, with_icon, bold;
  ASSERT_TRUE(plain.CreateChild(&canvas, wnd::Rect{10, 86, 310, 106}, 3, wnd::WS_VISIBLE));
  plain.SetColors(RGB(255, 255, 255), 0);
  // 1.5 x 1024 x 1024 bytes, a size that needs decimals once it is shown in megabytes.
  plain.SetByteSize(1572864);
  ASSERT_TRUE(with_icon.CreateChild(&canvas, wnd::Rect{10, 110, 310, 130}, 4, wnd::WS_VISIBLE));
  with_icon.SetColors(RGB(255, 255, 255), 0);
  with_icon.SetImageList(IDB_SYMBOLS);
  with_icon.SetIcon(2);
  with_icon.SetText("Textfenster mit Symbol");
  ASSERT_TRUE(bold.CreateChild(&canvas, wnd::Rect{10, 134, 310, 154}, 5, wnd::WS_VISIBLE));
  bold.SetColors(RGB(240, 240, 240), RGB(0, 0, 160));
  bold.SetBold(true);
  bold.SetAlignment(wnd::DT_RIGHT);
  bold.SetText("fett und rechtsb\xFCndig");
  QImage image = Grab(canvas);
  {
    // The plain painter beneath the controls: right-aligned in a square box.
    wnd::Dc dc(&image);
    // Painted straight onto the grabbed picture, below the last control, which ends at 154. The
    // context lives in its own block so that painting is finished before the image is saved and
    // read.
    DrawTextBox(dc, wnd::Rect{10, 160, 310, 184}, "<r>DrawTextBox rechts", RGB(220, 255, 220), 0, wnd::DT_VCENTER,
                8, "Ms Sans Serif", nullptr, false);
  }
  Save(image, "text_box");

  EXPECT_EQ(At(image, 300, 36), RGB(255, 255, 192));  // the note's default fill
  EXPECT_EQ(At(image, 10, 46), RGB(255, 255, 255));   // rounded corner shows the canvas
  // Two rows above the lower edge and so below the text, where only the fill can show.
  EXPECT_EQ(At(image, 160, 74), RGB(200, 220, 255));
  EXPECT_EQ(At(image, 12, 182), RGB(220, 255, 220));
  EXPECT_GT(Count(image, QRect(12, 88, 100, 16), Dark), 10);            // "1.50 MB"
  // The text colour has a blue of 160, so the limit is 120 here; Bluish asks for more than 150 and
  // would lose most blended edges.
  EXPECT_GT(Count(image, QRect(230, 136, 78, 16), [](QRgb c) { return qBlue(c) > 120 && qRed(c) < 60; }), 10);
  // Only the pair of counts proves the alignment: ink at the right and none at the left.
  EXPECT_EQ(Count(image, QRect(12, 136, 80, 16), [](QRgb c) { return qBlue(c) > 120 && qRed(c) < 60; }), 0);
  EXPECT_GT(Count(image, QRect(200, 162, 108, 20), Dark), 10);         // right-aligned text
  EXPECT_EQ(Count(image, QRect(14, 162, 100, 20), Dark), 0);
}

TEST(Render, StatusBarWithProgressAtHalf) {
  CNewStatusBar bar;
  bar.resize(400, 22);
  // Qt reads this literal as UTF-8, hence two bytes for the umlaut, unlike the one-byte
  // Windows-1252 texts given to the other controls.
  bar.showMessage("Ums\xC3\xA4tze werden eingelesen ...");
  ASSERT_EQ(bar.CreateStatusCtrl(), 1);
  Grab(bar);
  // The progress functions take no bar as an argument, so the status control has to exist before
  // they are called.
  ASSERT_EQ(StatusProgressBegin(1000, false), 1);
  StatusProgressSetPos(500);
  QProgressBar* p = bar.status_ctrl().progress_bar();
  ASSERT_NE(p, nullptr);
  // Position 500 of 1000 shows as 10, so the widget counts in coarser steps of its own and not in
  // the caller's units.
  EXPECT_EQ(p->value(), 10);
  const QImage image = Grab(bar);
  Save(image, "status_bar");

  // The filled half of the bar differs from the empty half.
  const QPoint origin = p->mapTo(&bar, QPoint(0, 0));
  // One quarter and three quarters of the width lie well to either side of the edge at one half.
  const QPoint filled = origin + QPoint(p->width() / 4, p->height() / 2);
  const QPoint empty = origin + QPoint(p->width() * 3 / 4, p->height() / 2);
  EXPECT_GE(origin.x(), 250);  // in the pane at the right
  // Left of the bar the pane shows the status bar's own background.
  const QPoint pane = bar.status_ctrl().widget()->mapTo(&bar, QPoint(5, 5));
  // Equal colours show that the pane does not paint a background of its own.
  EXPECT_EQ(At(image, pane), At(image, 5, 2));
  EXPECT_NE(At(image, filled), At(image, empty));
  EXPECT_GT(Count(image, QRect(0, 0, 200, 22), Dark), 20);  // the message text
  // Ends the progress while the bar still exists, so none is left running for a later test.
  StatusProgressEnd();
}

TEST(Render, GradientAndBitmaps) {
  QImage image(300, 170, QImage::Format_RGB32);
  image.fill(Qt::white);
  CNewBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(IDB_MESSAGE_ICONS));
  CNewBitmap picture;
  ASSERT_TRUE(picture.LoadBitmap(IDB_ABOUT_GREEN));
  {
    wnd::Dc dc(&image);
    DrawGradient(dc, wnd::Rect{10, 10, 290, 60}, RGB(255, 255, 255), RGB(70, 110, 180), 10);
    // The target is 256 by 64, exactly twice the strip's 128 by 32, so positions in the strip
    // simply double.
    EXPECT_EQ(strip.DrawStretched(dc, wnd::Rect{10, 70, 266, 134}), 1);
    // Drawn at its natural size: rows 136 to 167, which just fit the image height of 170.
    EXPECT_EQ(strip.DrawAt(dc, 10, 136), 1);
    EXPECT_EQ(picture.DrawAt(dc, 150, 136), 1);
    EXPECT_EQ(picture.DrawStretched(dc, wnd::Rect{190, 136, 222, 152}), 1);
  }
  Save(image, "gradient_and_bitmaps");

  EXPECT_EQ(At(image, 150, 15), RGB(255, 255, 255));  // the solid band
  EXPECT_EQ(At(image, 150, 59), RGB(70, 110, 180));   // ends in the bottom colour
  // Row 45 lies inside the blend, so its red must be strictly between the two end colours, 255 and
  // 70.
  EXPECT_LT(qRed(image.pixel(150, 45)), 240);
  EXPECT_GT(qRed(image.pixel(150, 45)), 70);
  // The third image of the strip (error) is red, also stretched to twice its size.
  EXPECT_GT(Count(image, QRect(10 + 128, 70, 64, 64), Reddish), 400);
  // Two images of 32 pixels come before the error sign, so it starts 64 to the right of the
  // strip's corner.
  EXPECT_GT(Count(image, QRect(10 + 64, 136, 32, 32), Reddish), 100);
  EXPECT_EQ(strip.GetSize(), (wnd::Size{128, 32}));
}

}  // namespace
