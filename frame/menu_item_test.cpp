#include "frame/menu_item.h"

#include <gtest/gtest.h>

#include <QImage>

#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "wnd/qt_test_app.h"
#include "ui/color_table.h"

namespace frame {
namespace {

using wnd::RGB;

TEST(MenuItemValue, PacksPlaceKindAndIcon) {
  struct Case {
    int top, kind, icon;
    uint32_t value;
  };
  const Case cases[] = {
      {1, kMenuCommand, 4, 0x00040001u},
      {0, kMenuCommand, 13, 0x000D0000u},
      {0, kMenuSeparator, -1, 0xFFFF0100u},
      {1, kMenuPopup, -1, 0xFFFF0201u},
      {0, kMenuCommand, 0, 0x00000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.value, PackMenuItemValue(c.top, c.kind, c.icon));
    const MenuItemValue v = UnpackMenuItemValue(c.value);
    EXPECT_EQ(c.top, v.top_level);
    EXPECT_EQ(c.kind, v.kind);
    EXPECT_EQ(c.icon < 0 ? kNoMenuIcon : uint32_t(c.icon), v.icon);
  }
  EXPECT_EQ(kMenuSeparator, MenuItemKindOf(0));
  EXPECT_EQ(kMenuPopup, MenuItemKindOf(-1));
  EXPECT_EQ(kMenuCommand, MenuItemKindOf(32772));
}

TEST(MenuItemSize, SeparatorsTenHighItemsAtLeastTwentyPopupsFortyWider) {
  EXPECT_EQ((wnd::Size{10 - 3, 10}), MenuItemSize(10, 3, false, true, 18));
  EXPECT_EQ((wnd::Size{60 - 3 + 40, 20}), MenuItemSize(60, 3, true, false, 18));
  EXPECT_EQ((wnd::Size{60 - 3, 24}), MenuItemSize(60, 3, false, false, 24));
  EXPECT_EQ("Datei", StripAmpersands("&Datei"));
  EXPECT_EQ("Konto l\xF6schen", StripAmpersands("Konto &l\xF6schen"));
}

// A menu item painted into a picture with colours that stand out.
class MenuPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ResetColorTable();
    SetColor(ui::ColorSlot::kMenuBack, RGB(255, 255, 200));  // text area
    SetColor(ui::ColorSlot::kMenuText, RGB(0, 0, 255));      // text
    SetColor(ui::ColorSlot::kMenuGrayedText, RGB(255, 0, 0));      // greyed text
    SetColor(ui::ColorSlot::kMenuSelectionFrame, RGB(0, 128, 0));      // selection frame
    SetColor(ui::ColorSlot::kSelectionFill, RGB(200, 230, 255));  // selection fill
    SetColor(ui::ColorSlot::kMenuSeparator, RGB(128, 0, 255));    // separator
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(QColor(0, 200, 0));
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(QColor(200, 100, 0));
    icons_.Add(strip, wnd::kStripMaskColor);  // images 0 and 1: orange
    QImage check(16, 16, QImage::Format_RGB32);
    check.fill(QColor(0, 0, 0));
    checks_.Add(check, wnd::kStripMaskColor);
    image_ = QImage(200, 20, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
  void TearDown() override { ui::ResetColorTable(); }

  void Paint(const MenuItemPaint& item) {
    wnd::Dc dc(&image_);
    PaintMenuItem(dc, wnd::Rect{0, 0, 200, 20}, item);
  }
  QRgb At(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFF; }
  static QRgb Q(int r, int g, int b) { return QRgb((r << 16) | (g << 8) | b); }
  // Pixels of a colour in the rows of the text, between x0 and x1.
  int Count(QRgb c, int x0, int x1) const {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == c;
    return n;
  }

  wnd::ImageList icons_{16, 16};
  wnd::ImageList checks_{16, 16};
  QImage image_;
};

TEST_F(MenuPaintTest, PopupItemHasIconColumnTextAreaAndIcon) {
  MenuItemPaint item{PackMenuItemValue(0, kMenuCommand, 1), "&Umsätze\tF5", false, false, false, &icons_, &checks_};
  Paint(item);
  EXPECT_EQ(Q(240, 240, 240), At(1, 1));       // icon column in the menu colour
  EXPECT_EQ(Q(200, 100, 0), At(4 + 8, 10));    // icon at (4, (20 - 16) / 2)
  EXPECT_EQ(Q(255, 255, 200), At(30, 1));      // text area 28
  EXPECT_GT(Count(Q(0, 0, 255), 32, 120), 0);  // the text on the left in 30
  EXPECT_GT(Count(Q(0, 0, 255), 160, 192), 0); // the accelerator right-aligned before the 8-pixel margin
  EXPECT_EQ(0, Count(Q(0, 0, 255), 192, 200));
  EXPECT_EQ(0, Count(Q(255, 0, 0), 0, 200));
}

TEST_F(MenuPaintTest, GreyedTextSelectionCheckAndSeparator) {
  Paint({PackMenuItemValue(0, kMenuCommand, 1), "Konto", false, false, true, &icons_, &checks_});
  EXPECT_GT(Count(Q(255, 0, 0), 32, 120), 0);
  EXPECT_EQ(0, Count(Q(0, 0, 255), 32, 120));

  Paint({PackMenuItemValue(0, kMenuCommand, 1), "Konto", true, true, false, &icons_, &checks_});
  EXPECT_EQ(Q(0, 128, 0), At(0, 0));        // selection frame 32
  EXPECT_EQ(Q(200, 230, 255), At(150, 10)); // filled with 33
  EXPECT_EQ(Q(0, 0, 0), At(4 + 8, 10));     // the check mark in place of the icon

  image_.fill(Qt::white);
  Paint({PackMenuItemValue(0, kMenuSeparator, -1), "", false, false, false, &icons_, &checks_});
  EXPECT_EQ(Q(128, 0, 255), At(24 + 8, 9));   // across T at its middle minus 1
  EXPECT_EQ(Q(128, 0, 255), At(200 - 9, 9));
  EXPECT_EQ(Q(255, 255, 200), At(24 + 7, 9)); // T narrowed by 8 on each side
  EXPECT_EQ(Q(255, 255, 200), At(24 + 8, 10));
}

TEST_F(MenuPaintTest, NoIconWithoutRegistrationOrPastTheStripAndNoneInTheMenuBar) {
  Paint({PackMenuItemValue(0, kMenuCommand, -1), "Ohne", false, false, false, &icons_, &checks_});
  EXPECT_EQ(Q(240, 240, 240), At(4 + 8, 10));
  Paint({PackMenuItemValue(0, kMenuCommand, 7), "Zu weit", false, false, false, &icons_, &checks_});
  EXPECT_EQ(Q(240, 240, 240), At(4 + 8, 10));
  Paint({PackMenuItemValue(1, kMenuCommand, 1), "&Datei", false, false, false, &icons_, &checks_});
  EXPECT_EQ(Q(240, 240, 240), At(4 + 8, 10));  // the whole bar item in the menu colour
  EXPECT_EQ(Q(240, 240, 240), At(150, 10));
  EXPECT_GT(Count(Q(0, 0, 255), 8, 60), 0);    // text from 8 pixels in
}

}  // namespace
}  // namespace frame
