#include "controls/new_button_ctrl2.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "controls/control_bitmap.h"
#include "controls/control_test_support.h"
#include "wnd/dialog.h"
#include "wnd/resources.h"
#include "store/paths.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"

using ui::ColorSlot;

namespace controls {
namespace {

using controls_test::Px;
using wnd::Rect;

TEST(ButtonCaption, PrefixesAreReadOnceEachInOrderAtTheStart) {
  struct Case {
    const char* caption;
    const char* text;
    bool left, big, bold;
  };
  const Case cases[] = {
      {"Speichern", "Speichern", false, false, false},
      {"<LEFT>Konto", "Konto", true, false, false},
      {"<left><big><b>Alle", "Alle", true, true, true},
      {"<Big><B>Titel", "Titel", false, true, true},
      {"<b><left>Fett", "<left>Fett", false, false, true},   // "<left>" only at the very start
      {"<big>Gross", "Gross", false, true, false},
      {"<b><b>Zwei", "<b>Zwei", false, false, true},
      {"<left", "<left", false, false, false},
      {"", "", false, false, false},
      {"A <b>B", "A <b>B", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const ButtonCaption p = ParseButtonCaption(c.caption);
    EXPECT_EQ(c.text, p.text);
    EXPECT_EQ(c.left, p.left);
    EXPECT_EQ(c.big, p.big);
    EXPECT_EQ(c.bold, p.bold);
  }
}

TEST(ButtonContent, IconStandsTwentyLeftOfTheCentredCaptionOrAtFourWithLeftOrWithoutRoom) {
  struct Case {
    const char* name;
    Rect r;
    int caption_width;
    bool left, icon;
    wnd::Point corner;
    int caption_left, caption_right;
    bool left_aligned;
  };
  const Case cases[] = {
      // 100 wide, caption 40: it starts at 30, the icon at 10.
      {"centred", {0, 0, 100, 24}, 40, false, true, {10, 4}, 4, 96, false},
      {"left", {0, 0, 100, 24}, 40, true, true, {4, 4}, 28, 96, true},
      {"left without icon", {0, 0, 100, 24}, 40, true, false, {0, 0}, 4, 96, true},
      {"pressed content", {2, 2, 100, 24}, 40, false, true, {11, 5}, 6, 96, false},
      // No room for the icon left of the centred caption: it goes to 4 and the
      // caption is centred right of it, never under it.
      {"icon short of room", {0, 0, 100, 24}, 64, false, true, {4, 4}, 28, 96, false},
      {"caption wider than button", {0, 0, 60, 20}, 100, false, true, {4, 2}, 28, 56, true},
      {"caption wider, no icon", {0, 0, 60, 20}, 100, false, false, {0, 0}, 4, 56, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ButtonContent b = LayOutButtonContent(c.r, c.caption_width, c.left, c.icon);
    if (c.icon) {
      EXPECT_EQ(c.corner, b.icon);
    }
    EXPECT_EQ(c.caption_left, b.caption.left);
    EXPECT_EQ(c.caption_right, b.caption.right);
    EXPECT_EQ(c.left_aligned, b.left_aligned);
  }
}

class HoverButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::ResetColorTable(); }
  QImage Look(CNewButtonCtrl2& b, uint32_t state) {
    const Rect r = b.GetClientRect();
    QImage img(r.Width(), r.Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    wnd::Dc dc(&img);
    b.Paint(dc, r, state);
    return img;
  }
  controls_test::Parent parent;
};

TEST_F(HoverButtonTest, ClickAndSpaceReachTheParentAsTheButtonsClick) {
  CNewButtonCtrl2 b;
  ASSERT_TRUE(b.CreateChild(parent.w(), Rect{10, 10, 110, 34}, 1001, wnd::WS_VISIBLE | wnd::WS_TABSTOP | wnd::BS_OWNERDRAW,
                            "OK"));
  QWidget* w = b.widget();
  controls_test::Click(w, 20, 10);
  EXPECT_EQ(std::vector<controls_test::Message>{controls_test::Clicked(w)}, parent.Take());
  // A press that leaves the button before the release is no click.
  controls_test::Mouse(w, QEvent::MouseButtonPress, 20, 10);
  controls_test::Mouse(w, QEvent::MouseButtonRelease, 200, 100);
  EXPECT_TRUE(parent.Take().empty());
  w->setFocus();
  controls_test::Tap(w, Qt::Key_Space, " ");
  EXPECT_EQ(std::vector<controls_test::Message>{controls_test::Clicked(w)}, parent.Take());
}

TEST_F(HoverButtonTest, HoverAndPressedLooksFollowTheMouse) {
  parent.w()->show();
  CNewButtonCtrl2 b;
  ASSERT_TRUE(b.CreateChild(parent.w(), Rect{10, 10, 110, 34}, 1001, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW, "Weiter"));
  QWidget* w = b.widget();
  const COLORREF hover_frame = GetColor(ColorSlot::kButtonHoverFrame), frame = GetColor(ColorSlot::kButtonOutline),
                 fill = GetColor(ColorSlot::kButtonFace);

  QImage img = controls_test::Grab(w);
  EXPECT_EQ(frame, Px(img, 0, 12));
  EXPECT_EQ(fill, Px(img, 1, 12));
  EXPECT_FALSE(b.IsHovered());

  controls_test::Move(w, 50, 12);
  EXPECT_TRUE(b.IsHovered());
  EXPECT_TRUE(w->testAttribute(Qt::WA_SetCursor));  // the hand
  img = controls_test::Grab(w);
  EXPECT_EQ(frame, Px(img, 0, 12));
  EXPECT_EQ(hover_frame, Px(img, 1, 12));
  EXPECT_NE(hover_frame, Px(img, 2, 12));  // the mixed frame inside it
  EXPECT_GT(controls_test::CountColor(img, Rect{20, 4, 80, 20}, GetColor(ColorSlot::kButtonHoverText)), 0);

  // Pressed: shadow along the top and left, content moved down and right.
  controls_test::Mouse(w, QEvent::MouseButtonPress, 50, 12);
  img = controls_test::Grab(w);
  EXPECT_EQ(wnd::RGB(190, 190, 190), Px(img, 1, 1));
  EXPECT_EQ(wnd::RGB(190, 190, 190), Px(img, 1, 12));
  EXPECT_NE(hover_frame, Px(img, 2, 12));
  controls_test::Mouse(w, QEvent::MouseButtonRelease, 50, 12);
  // The release ends the hover look until the mouse moves again.
  EXPECT_FALSE(b.IsHovered());
  parent.Take();

  controls_test::Move(w, 60, 12);
  EXPECT_TRUE(b.IsHovered());
  controls_test::Leave(w);
  EXPECT_FALSE(b.IsHovered());
  img = controls_test::Grab(w);
  EXPECT_EQ(fill, Px(img, 1, 12));
}

TEST_F(HoverButtonTest, EveryLookIsRenderedAndCheckedAtKeyPixels) {
  CNewButtonCtrl2 normal, icon_left, disabled, link, newstyle, bigbold;
  const Rect r{0, 0, 120, 26};
  normal.CreateChild(parent.w(), r, 1, wnd::BS_OWNERDRAW, "Speichern");
  icon_left.IconIndex = 1;
  icon_left.CreateChild(parent.w(), r, 2, wnd::BS_OWNERDRAW, "<left>Mit Bild");
  disabled.IconIndex = 1;
  disabled.CreateChild(parent.w(), r, 3, wnd::BS_OWNERDRAW, "Gesperrt");
  link.LinkLook = true;
  link.FillColor = GetColor(ColorSlot::kViewBack);
  link.TextColor = GetColor(ColorSlot::kLink);
  link.HoverTextColor = GetColor(ColorSlot::kLinkHover);
  link.CreateChild(parent.w(), r, 4, wnd::BS_OWNERDRAW, "Verweis");
  newstyle.NewStyle = true;
  newstyle.FillColor = GetColor(ColorSlot::kViewBack);
  newstyle.CreateChild(parent.w(), r, 5, wnd::BS_OWNERDRAW, "Neu");
  bigbold.CreateChild(parent.w(), r, 6, wnd::BS_OWNERDRAW, "<big><b>Gross");

  struct Shot {
    const char* name;
    QImage img;
  };
  std::vector<Shot> shots = {
      {"normal", Look(normal, 0)},
      {"focus", Look(normal, wnd::ODS_FOCUS)},
      {"pressed", Look(normal, wnd::ODS_SELECTED)},
      {"icon left", Look(icon_left, 0)},
      {"disabled", Look(disabled, wnd::ODS_DISABLED)},
      {"link", Look(link, 0)},
      {"new style", Look(newstyle, 0)},
      {"big bold", Look(bigbold, 0)},
      {"default", Look(normal, wnd::ODS_DEFAULT)},
      {"focus default", Look(normal, wnd::ODS_FOCUS | wnd::ODS_DEFAULT)},
      {"link focus", Look(link, wnd::ODS_FOCUS)},
      {"disabled default", Look(disabled, wnd::ODS_DISABLED | wnd::ODS_DEFAULT)},
  };
  controls_test::Move(normal.widget(), 30, 10);
  shots.push_back({"hover", Look(normal, 0)});

  QImage sheet(130 * int(shots.size()), 30, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    QPainter p(&sheet);
    for (size_t i = 0; i < shots.size(); ++i) p.drawImage(int(i) * 130 + 5, 2, shots[i].img);
  }
  ASSERT_TRUE(sheet.save(QString::fromStdString(testsupport::RenderPath("hover_button_looks"))));

  // The focus: a ring outside the outline and a dotted rectangle inside the
  // face; the button Return presses: a doubled outline. Row 4 and column 4
  // hold the dots of a focused 120 x 26 button and nothing of the caption.
  const COLORREF ring = GetColor(ColorSlot::kHighlightBack), outline = GetColor(ColorSlot::kButtonOutline),
                 face = GetColor(ColorSlot::kButtonFace);
  auto dots = [&](const QImage& img, int inset) {
    return controls_test::CountDark(img, Rect{inset, inset, 120 - inset, inset + 1}) +
           controls_test::CountDark(img, Rect{inset, inset + 1, inset + 1, 26 - inset - 1});
  };
  struct Edge {
    size_t shot;
    COLORREF x0, x1, x2;
    int dots_at_4;  // at least this many dark pixels on the dotted rectangle
  };
  const Edge edges[] = {
      {0, outline, face, face, 0},      // normal
      {1, ring, outline, face, 50},     // focus
      {8, outline, outline, face, 0},   // default
      {9, ring, outline, outline, 50},  // focus and default
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(shots[e.shot].name);
    const QImage& img = shots[e.shot].img;
    EXPECT_EQ(e.x0, Px(img, 0, 13));
    EXPECT_EQ(e.x1, Px(img, 1, 13));
    EXPECT_EQ(e.x2, Px(img, 2, 13));
    if (e.dots_at_4 == 0) EXPECT_EQ(0, dots(img, 4));
    else EXPECT_GE(dots(img, 4), e.dots_at_4);
  }
  EXPECT_GE(dots(shots[10].img, 1), 50);  // a link's focus has no frames but the dots
  EXPECT_EQ(0, dots(shots[5].img, 1));
  // A disabled button presses nothing: no doubled outline.
  EXPECT_EQ(GetColor(ColorSlot::kButtonDisabledFace), Px(shots[11].img, 1, 13));
  const QImage& icon = shots[3].img;
  // "<left>": the icon at x 4, nothing of the caption left of 28.
  const QImage* icon1 = GetSmallImageList()->Image(1);
  ASSERT_NE(nullptr, icon1);
  const int green_in_icon =
      controls_test::FirstColumnWith(icon1->convertToFormat(QImage::Format_RGB32), Rect{0, 0, 16, 16}, wnd::RGB(40, 160, 40));
  EXPECT_EQ(4 + green_in_icon, controls_test::FirstColumnWith(icon, Rect{2, 5, 27, 21}, wnd::RGB(40, 160, 40)));
  EXPECT_EQ(0, controls_test::CountDark(icon, Rect{21, 2, 28, 24}));
  EXPECT_GT(controls_test::CountDark(icon, Rect{28, 2, 60, 24}), 0);
  const QImage& grey = shots[4].img;
  EXPECT_EQ(GetColor(ColorSlot::kButtonDisabledOutline), Px(grey, 0, 13));
  EXPECT_EQ(GetColor(ColorSlot::kButtonDisabledFace), Px(grey, 1, 13));
  EXPECT_EQ(0, controls_test::CountColor(grey, r, wnd::RGB(40, 160, 40)));  // the icon is grey
  EXPECT_GT(controls_test::CountColor(grey, r, wnd::RGB(128, 128, 128)), 0);
  EXPECT_GT(controls_test::CountColor(grey, r, GetColor(ColorSlot::kButtonDisabledText)), 0);
  const QImage& lk = shots[5].img;
  EXPECT_EQ(GetColor(ColorSlot::kViewBack), Px(lk, 0, 0));  // no frame of any kind
  EXPECT_EQ(GetColor(ColorSlot::kViewBack), Px(lk, 1, 13));
  EXPECT_GT(controls_test::CountColor(lk, r, GetColor(ColorSlot::kLink)), 0);
  const QImage& ns = shots[6].img;
  EXPECT_EQ(GetColor(ColorSlot::kViewBack), Px(ns, 0, 13));  // no outline
  // Bold 10 points is wider than the plain caption of the same text.
  EXPECT_GT(controls_test::CountDark(shots[7].img, r), controls_test::CountDark(Look(normal, 0), r) / 2);
  const QImage& hv = shots[12].img;
  EXPECT_EQ(GetColor(ColorSlot::kButtonHoverFrame), Px(hv, 1, 13));
  // Under the mouse a disabled button keeps its grey look without hover frames.
  controls_test::Move(disabled.widget(), 30, 10);
  const QImage grey_hover = Look(disabled, wnd::ODS_DISABLED);
  EXPECT_EQ(GetColor(ColorSlot::kButtonDisabledFace), Px(grey_hover, 1, 13));
  EXPECT_EQ(GetColor(ColorSlot::kButtonDisabledFace), Px(grey_hover, 2, 13));
}

TEST_F(HoverButtonTest, RoundedFromStyleLevelTwo) {
  CNewButtonCtrl2 b;
  b.CreateChild(parent.w(), Rect{0, 0, 80, 24}, 1, wnd::BS_OWNERDRAW, "Rund");
  EXPECT_EQ(0, b.WindowProc(wnd::WM_ERASEBKGND, 0, 0));  // below level 2 the background is erased
  QImage square = Look(b, 0);
  EXPECT_EQ(GetColor(ColorSlot::kButtonOutline), Px(square, 0, 0));
  store::UiStyleLevel(2);
  QImage round = Look(b, 0);
  EXPECT_EQ(wnd::RGB(255, 255, 255), Px(round, 0, 0));  // the corner is left alone
  EXPECT_EQ(GetColor(ColorSlot::kButtonOutline), Px(round, 0, 12));
  EXPECT_EQ(1, b.WindowProc(wnd::WM_ERASEBKGND, 0, 0));  // not erased
  store::UiStyleLevel(1);
}

constexpr char kButtons[] = R"(
9140 DIALOGEX 0, 0, 160, 40
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "&Speichern",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,4,4,60,14
    CONTROL "",1400,"Button",BS_OWNERDRAW,70,4,60,14
END
)";

// A template's push button becomes the hover button in its place; it keeps
// its text and id and still clicks its dialog by mouse and keyboard.
TEST_F(HoverButtonTest, APushButtonOfATemplateIsReplacedInPlace) {
  std::string error;
  ASSERT_TRUE(wnd::RegisterDialogTemplates(kButtons, &error)) << error;
  wnd::Dialog dlg(9140);
  ASSERT_TRUE(dlg.Create(9140, nullptr));
  auto* b = new CNewButtonCtrl2;
  b->AutoDelete = true;
  QWidget* old = dlg.GetDlgItem(1);
  ASSERT_TRUE(qobject_cast<QPushButton*>(old));
  ASSERT_TRUE(AttachOwnerDrawn(b, old));
  QWidget* w = dlg.GetDlgItem(1);
  EXPECT_EQ(b, wnd::WindowFromWidget(w));
  EXPECT_EQ("&Speichern", b->GetWindowText());
  CNewButtonCtrl2 drawn;
  QWidget* own = dlg.GetDlgItem(1400);
  ASSERT_TRUE(AttachOwnerDrawn(&drawn, own));
  EXPECT_EQ(own, drawn.widget());  // already owner-drawn: taken as it is
  EXPECT_FALSE(AttachOwnerDrawn(&drawn, own));
  dlg.widget()->show();
  dlg.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
  controls_test::Leave(w);  // wherever the offscreen pointer stands
  // With the focus it wears the ring; as the template's default button it
  // keeps the doubled outline when the focus goes to a control that is no
  // push button.
  const COLORREF ring = GetColor(ColorSlot::kHighlightBack), outline = GetColor(ColorSlot::kButtonOutline);
  w->setFocus();
  QImage img = controls_test::Grab(w);
  const int mid = img.height() / 2;
  EXPECT_EQ(ring, Px(img, 0, mid));
  EXPECT_EQ(outline, Px(img, 1, mid));
  EXPECT_EQ(outline, Px(img, 2, mid));
  EXPECT_GT(controls_test::CountDark(img, Rect{4, 2, img.width() - 4, img.height() - 2}), 0);
  own->setFocus();
  img = controls_test::Grab(w);
  EXPECT_EQ(outline, Px(img, 0, mid));
  EXPECT_EQ(outline, Px(img, 1, mid));
  EXPECT_EQ(GetColor(ColorSlot::kButtonFace), Px(img, 2, mid));
  dlg.DestroyWindow();  // the button deletes itself with its widget
}

}  // namespace
}  // namespace controls
