// A property sheet of three template pages, driven as a user does: tabs
// clicked, a page that refuses to leave, OK and Cancel; and its picture.
#include "dialog/property_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "controls/new_button_ctrl2.h"
#include "ui/dialog_ddx.h"
#include "wnd/resources.h"
#include "store/fake_store_ui.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"

namespace dialog {
namespace {

using namespace wnd;

// The widest page (200) and the tallest (120) are different ones, so the sheet has to take each
// maximum on its own. The first and third hold an edit with WS_TABSTOP; the second has no control
// that Tab reaches, so nothing in it takes the focus when it comes to the front.
constexpr char kPages[] = R"(
30200 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD | WS_CAPTION
CAPTION "Allgemein"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "<text>Datum:",1101,"Button",BS_OWNERDRAW,10,10,50,10
    CONTROL "",1011,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,70,8,80,12
END
30201 DIALOGEX 0, 0, 180, 120
STYLE DS_SETFONT | WS_CHILD | WS_CAPTION
CAPTION "Konten"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "<head>Konten",1100,"Button",BS_OWNERDRAW,10,10,160,12
END
30202 DIALOGEX 0, 0, 150, 60
STYLE DS_SETFONT | WS_CHILD | WS_CAPTION
CAPTION "Drucken"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",1012,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,10,10,80,12
END
)";

// The static registers the templates once per process, while the assertion runs on each call, so a
// failed registration shows in each test that needs the pages.
void RegisterPages() {
  static const bool done = RegisterDialogTemplates(kPages);
  ASSERT_TRUE(done);
}

QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
COLORREF Pixel(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// The page that can refuse to leave: DDV_DateRequired follows the exchange of control 1011 and
// rejects an empty date. sheet_oks counts how often OK reached the page.
class DatePage : public CBgPropertyPage {
 public:
  DatePage() : CBgPropertyPage(30200) {}
  void DoDataExchange(DataExchange& dx) override {
    ui::DDX_Date(dx, 1011, date);
    ui::DDV_DateRequired(dx, date);
  }
  void OnSheetOK() override { ++sheet_oks; }
  store::CDatum date{1, 1, 2020};
  int sheet_oks = 0;
};

class PlainPage : public CBgPropertyPage {
 public:
  explicit PlainPage(int id) : CBgPropertyPage(id) {}
  void OnSheetOK() override { ++sheet_oks; }
  int sheet_oks = 0;
};

// Runs fn once the sheet's window is up, then whatever fn leaves running.
class Sheet : public CBgPropertySheet {
 public:
  Sheet() : CBgPropertySheet(std::string("Einstellungen")) {
    AddPage(&date);
    AddPage(&accounts);
    AddPage(&print);
  }
  bool OnInitDialog() override {
    CBgPropertySheet::OnInitDialog();
    // The zero timer fires from the event loop, after OnInitDialog has returned, so on_init finds
    // the first page shown and may itself wait, click and end the dialog.
    if (on_init) QTimer::singleShot(0, [this] { on_init(*this); });
    return true;
  }
  void ClickTab(int i) {
    const Rect r = TabCtrl.GetItemRect(i);
    QTest::mouseClick(TabCtrl.widget(), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
  }
  QWidget* Button(int id) { return GetDlgItem(id); }

  DatePage date;
  PlainPage accounts{30201};
  PlainPage print{30202};
  std::function<void(Sheet&)> on_init;
};

// Cancels a sheet that a failed check left open, so the test ends.
class CancelWhenDone {
 public:
  explicit CancelWhenDone(Sheet& sheet) : sheet_(sheet) {}
  // A failed ASSERT_ only returns from the on_init lambda; without this the modal loop would go on
  // and DoModal not return. A sheet already closed is left alone, which keeps its own result.
  ~CancelWhenDone() {
    if (sheet_.widget() && sheet_.widget()->isVisible()) sheet_.EndDialog(IDCANCEL);
  }

 private:
  Sheet& sheet_;
};

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPages();
    ui::ResetColorTable();
  }
};

// Goes from page 0 to 2 and back, then presses OK and leaves page 1 untouched, so that created and
// never created pages can be told apart at the end.
TEST_F(PropertySheetTest, TabsSwitchPagesAndOkEndsWithEveryCreatedPage) {
  Sheet sheet;
  sheet.on_init = [](Sheet& s) {
    ASSERT_EQ(3, s.TabCtrl.GetItemCount());
    EXPECT_EQ("Allgemein", s.TabCtrl.GetItemText(0));
    EXPECT_EQ("Drucken", s.TabCtrl.GetItemText(2));
    EXPECT_EQ("Einstellungen", s.GetWindowText());
    // OK and Cancel as hover buttons, and no Apply or Help.
    std::vector<int> buttons;
    // Walks the sheet's direct children only, so the Button controls inside the pages do not
    // count; comparing vectors checks the order as well.
    for (QWidget* c = GetFirstChild(s.widget()); c; c = GetNextSibling(c)) {
      if (GetWindowClassName(c) == "Button") buttons.push_back(GetDlgCtrlID(c));
    }
    EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), buttons);
    auto* ok = dynamic_cast<controls::CNewButtonCtrl2*>(WindowFromWidget(s.Button(IDOK)));
    ASSERT_NE(nullptr, ok);
    EXPECT_TRUE(ok->AutoDelete);
    EXPECT_EQ("OK", ok->GetWindowText());
    EXPECT_NE(nullptr, dynamic_cast<controls::CNewButtonCtrl2*>(WindowFromWidget(s.Button(IDCANCEL))));
    EXPECT_EQ(IDOK, s.GetDefID());
    // Pages are made when they first come to the front.
    EXPECT_TRUE(s.date.HasWindow());
    EXPECT_FALSE(s.print.HasWindow());
    EXPECT_EQ("01.01.2020", GetWindowText(s.date.GetDlgItem(1011)));

    s.ClickTab(2);
    EXPECT_EQ(2, s.GetActiveIndex());
    EXPECT_EQ(2, s.TabCtrl.GetCurSel());
    ASSERT_TRUE(s.print.HasWindow());
    EXPECT_TRUE(s.print.widget()->isVisible());
    EXPECT_FALSE(s.date.widget()->isVisible());
    // Pages lie below the tabs, at the same place.
    EXPECT_EQ(GetWindowRectInParent(s.TabCtrl.widget()).bottom, GetWindowRectInParent(s.print.widget()).top);

    s.ClickTab(0);
    EXPECT_TRUE(s.date.widget()->isVisible());
    auto* date = qobject_cast<QLineEdit*>(s.date.GetDlgItem(1011));
    // The date page is in front, so pressing OK has to run its exchange; the new date checked
    // after DoModal proves it.
    date->setText("24.12.2021");
    QTest::mouseClick(s.Button(IDOK), Qt::LeftButton);
  };
  ASSERT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(store::CDatum(24, 12, 2021), sheet.date.date);
  EXPECT_EQ(1, sheet.date.sheet_oks);
  // Hidden behind the date page when OK was pressed, yet told, because it had been created.
  EXPECT_EQ(1, sheet.print.sheet_oks);
  EXPECT_EQ(0, sheet.accounts.sheet_oks);  // never shown, never made
}

TEST_F(PropertySheetTest, APageThatFailsItsExchangeStaysInFront) {
  // The required-date messages, answered with OK.
  store::FakeStoreUi messages;
  Sheet sheet;
  sheet.on_init = [](Sheet& s) {
    auto* date = qobject_cast<QLineEdit*>(s.date.GetDlgItem(1011));
    date->clear();
    s.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.widget()));
    s.ClickTab(1);
    EXPECT_EQ(0, s.GetActiveIndex());
    EXPECT_FALSE(s.accounts.HasWindow());
    // Qt delivers a window shortcut only in the active window, so the sheet has to be active again
    // before Ctrl+Page Down.
    s.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.widget()));
    QTest::keyClick(s.widget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(0, s.GetActiveIndex());
    // Enter in the page presses the sheet's OK.
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(s.widget()->isVisible());
    EXPECT_EQ(date, s.widget()->focusWidget());
    QTest::mouseClick(s.Button(IDCANCEL), Qt::LeftButton);
  };
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  // One message for each try to leave: the tab click, Ctrl+Page Down and Enter. Cancel runs no
  // exchange and adds none.
  EXPECT_EQ(3u, messages.messages.size());
  EXPECT_EQ(0, sheet.date.sheet_oks);
}

// The keys go to the control in front, as a user's keys do. The keyboard
// gives Ctrl+Shift+Tab as Backtab with Shift.
TEST_F(PropertySheetTest, KeysStepThroughThePages) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int after;
  };
  // The cases build on each other, each starting where the one before ended: 0, 1, 2, 0, 2, 1, 0.
  // Reordering them changes the expected pages.
  const Case cases[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
      {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier, 2},
      {"Ctrl+Tab round from the last", Qt::Key_Tab, Qt::ControlModifier, 0},
      {"Ctrl+Shift+Tab round from the first", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
      {"Ctrl+Shift+Tab as plain Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
      {"Ctrl+Page Up", Qt::Key_PageUp, Qt::ControlModifier, 0},
  };
  Sheet sheet;
  sheet.on_init = [&](Sheet& s) {
    CancelWhenDone cancel(s);
    s.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.widget()));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Read again for each key, since a page brought to the front may take the focus; without a
      // focus inside the sheet the key goes to the window.
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && s.widget()->isAncestorOf(focus) ? focus : s.widget(), c.key, c.mods);
      EXPECT_EQ(c.after, s.GetActiveIndex());
    }
    // Escape inside a page cancels the sheet.
    ASSERT_TRUE(s.print.HasWindow());
    QTest::keyClick(s.print.GetDlgItem(1012), Qt::Key_Escape);
  };
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

// Tab reaches the row of tabs, whose selected caption is then dotted, and
// Left and Right step through the pages from there; Tab on takes the dots.
TEST_F(PropertySheetTest, TheTabRowShowsItsFocusAndStepsWithTheArrows) {
  Sheet sheet;
  sheet.on_init = [](Sheet& s) {
    CancelWhenDone cancel(s);
    s.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.widget()));
    QWidget* tabs = s.TabCtrl.widget();
    tabs->setFocus();
    ASSERT_TRUE(tabs->hasFocus());
    // The top line of the dots on the selected tab, 2 pixels inside it.
    auto dotted = [&](int tab) {
      // Counts dark pixels, lightness under 110, along the tab's third pixel row, leaving out 3 at
      // each end. The row is grabbed anew on each call, so the count shows the state after the
      // last key.
      const QImage img = Grab(tabs);
      const Rect r = s.TabCtrl.GetItemRect(tab);
      int dark = 0;
      for (int x = r.left + 3; x < r.right - 3; ++x) dark += QColor(img.pixel(x, r.top + 2)).lightness() < 110;
      return dark;
    };
    EXPECT_GE(dotted(0), 8);
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(1, s.GetActiveIndex());
    EXPECT_TRUE(tabs->hasFocus());
    EXPECT_GE(dotted(1), 8);
    EXPECT_EQ(0, dotted(0));
    QTest::keyClick(tabs, Qt::Key_Right);
    QTest::keyClick(tabs, Qt::Key_Right);  // no further than the last
    // Unlike the shortcuts, the arrows do not wrap round: the steps lead to 2 and then stay at 2.
    EXPECT_EQ(2, s.GetActiveIndex());
    QTest::keyClick(tabs, Qt::Key_Left);
    EXPECT_EQ(1, s.GetActiveIndex());
    QTest::keyClick(tabs, Qt::Key_Tab);
    EXPECT_FALSE(tabs->hasFocus());
    EXPECT_EQ(0, dotted(1));
    QTest::mouseClick(s.Button(IDCANCEL), Qt::LeftButton);
  };
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(PropertySheetTest, PaintsTabsInTheirPagesColours) {
  Sheet sheet;
  // Set before DoModal, because OnInitDialog copies the page colours into the tabs.
  sheet.accounts.BackColor = RGB(255, 255, 255);
  QImage image;
  Rect tab0, tab1, page;
  sheet.on_init = [&](Sheet& s) {
    s.ClickTab(1);
    // The picture and the rectangles are taken while the window exists; the checks run on them
    // after DoModal has returned.
    image = Grab(s.widget());
    image.save(QString::fromStdString(testsupport::RenderPath("property_sheet")));
    const Rect tabs = GetWindowRectInParent(s.TabCtrl.widget());
    tab0 = s.TabCtrl.GetItemRect(0);
    tab1 = s.TabCtrl.GetItemRect(1);
    tab0.Offset(tabs.left, tabs.top);
    tab1.Offset(tabs.left, tabs.top);
    page = GetWindowRectInParent(s.accounts.widget());
    s.EndDialog(IDCANCEL);
  };
  sheet.DoModal();
  ASSERT_FALSE(image.isNull());
  const COLORREF strip = GetColor(ui::ColorSlot::kSheetBack);
  EXPECT_EQ(strip, sheet.BackColor);
  // The selected tab is 2 pixels taller and merges with its page.
  EXPECT_EQ(tab0.Height() + 2, tab1.Height());
  EXPECT_EQ(RGB(255, 255, 255), Pixel(image, tab1.left + 2, tab1.bottom - 1));
  // The same pixel row under the unselected tab, which ends 2 pixels higher, shows the strip.
  EXPECT_EQ(strip, Pixel(image, tab0.left + 2, tab1.bottom - 1));
  EXPECT_EQ(GetColor(ui::ColorSlot::kDialogBack), Pixel(image, tab0.left + 2, tab0.top + 2));
  // The page in its own colour, framed by the sheet's.
  EXPECT_EQ(RGB(255, 255, 255), Pixel(image, page.left + 3, page.bottom - 3));
  EXPECT_EQ(strip, Pixel(image, page.left - 2, page.bottom - 3));
  EXPECT_EQ(strip, Pixel(image, page.left + 3, page.bottom + 2));
}

TEST(SheetTabs, LayoutAndColourEntries) {
  // Each width is the caption's plus 12, with 2 between tabs: 30 gives 0 to 42, 40 gives 44 to 96,
  // 20 gives 98 to 130. The selected tab 1 takes the full height of 22, the others 20.
  const std::vector<Rect> r = LayOutSheetTabs({30, 40, 20}, 22, 1);
  ASSERT_EQ(3u, r.size());
  EXPECT_EQ((Rect{0, 0, 42, 20}), r[0]);
  EXPECT_EQ((Rect{44, 0, 96, 22}), r[1]);
  EXPECT_EQ((Rect{98, 0, 130, 20}), r[2]);
  // Index 29 is the last with an entry of its own; indexes outside the table fall back to 0.
  EXPECT_EQ(0, TabColorIndex(30));
  EXPECT_EQ(0, TabColorIndex(31));
  EXPECT_EQ(29, TabColorIndex(29));
  EXPECT_EQ(0, TabColorIndex(-1));
}

TEST(SheetTabs, TabsPastTheTableDrawInTheColoursOfTabZero) {
  CBgTabCtrl tabs;
  // Entry 0 stands out in red, so tab 31 coming out red shows the fallback, while tab 29, the last
  // with an entry, stays blue.
  tabs.BackColors.fill(RGB(0, 0, 255));
  tabs.BackColors[0] = RGB(255, 0, 0);
  std::vector<std::string> captions(32, "x");
  tabs.SetTabs(captions);
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    // The inner scope ends the Dc before the picture is read.
    Dc dc(&image);
    tabs.DrawTab(dc, 31, Rect{0, 0, 10, 20}, false);
    tabs.DrawTab(dc, 29, Rect{10, 0, 20, 20}, false);
  }
  EXPECT_EQ(RGB(255, 0, 0), Pixel(image, 1, 1));
  EXPECT_EQ(RGB(0, 0, 255), Pixel(image, 11, 1));
}

}  // namespace
}  // namespace dialog
