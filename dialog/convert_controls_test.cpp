// Every kind of the conversion on one template: each control made, in its
// place, with its settings; and a picture of the result.
#include "dialog/convert_controls.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QRadioButton>
#include <QTest>

#include "controls/bitmap_combo.h"
#include "controls/bitmap_list.h"
#include "controls/button_bar.h"
#include "controls/check_box.h"
#include "controls/group_list.h"
#include "controls/headline_ctrl.h"
#include "controls/link_button_ctrl.h"
#include "controls/new_button_ctrl2.h"
#include "controls/tab_ctrl.h"
#include "dialog/bitmap_button.h"
#include "dialog/new_dialog.h"
#include "dialog/shown_dialog_test.h"
#include "lists/column_wnd.h"
#include "lists/new_jpg_list_ctrl.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "store/paths.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"
#include "ui/html_ctrl.h"
#include "ui/html_text_ctrl.h"
#include "ui/text_wnd.h"

namespace dialog {
namespace {

using namespace wnd;

// The ids name the blocks in kTemplates, so a number changed here has to change there too.
constexpr int kGallery = 30300;
constexpr int kNoLists = 30301;
constexpr int kSymbols = 30302;

// The order of the controls is their Z order, and the pairing of strips with lists depends on it:
// 2001 stands before list 2002, 2004 after list 2003, and 2005 follows with no list left to join.
// Putting another list or strip among them changes the pairs the first test expects. In the raw
// string the \n of "<h1>" stays a backslash and an n, so the template reader gets two characters
// and no line break.
constexpr char kTemplates[] = R"(
30300 DIALOGEX 0, 0, 400, 260
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Alle Arten"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "<colwnd>",2001,"Button",BS_OWNERDRAW,10,100,180,10
    CONTROL "",2002,"SysListView32",LVS_REPORT | WS_BORDER | WS_TABSTOP,10,60,180,40
    CONTROL "",2003,"SysListView32",LVS_REPORT | WS_BORDER | WS_TABSTOP,10,115,180,30
    CONTROL "<colwnd>",2004,"Button",BS_OWNERDRAW,10,145,180,10
    CONTROL "<colwnd>",2005,"Button",BS_OWNERDRAW,10,160,180,10
    CONTROL "<check>Mit Haken",2010,"Button",BS_OWNERDRAW | WS_TABSTOP,200,10,90,10
    CONTROL "Dreifach",2011,"Button",BS_AUTO3STATE | WS_TABSTOP,300,10,90,10
    CONTROL "<html><b>Seite</b>",2012,"Button",BS_OWNERDRAW,200,25,190,30
    CONTROL "<text>Name:",2013,"Button",BS_OWNERDRAW,200,60,60,10
    CONTROL "<htext>sym:99999999999Betrag",2014,"Button",BS_OWNERDRAW,270,60,120,10
    CONTROL "<itext>sym:2Hinweis",2015,"Button",BS_OWNERDRAW,200,72,190,12
    CONTROL "<lbutton>Eins|Zwei",2016,"Button",BS_OWNERDRAW,200,88,190,12
    CONTROL "<h1>Titel\nUnter",2017,"Button",BS_OWNERDRAW,200,104,190,20
    CONTROL "<tab>Monat|Jahr",2018,"Button",BS_OWNERDRAW,200,128,190,16
    CONTROL "<textwnd>Fenster",2019,"Button",BS_OWNERDRAW,200,148,90,12
    CONTROL "<bluewnd>Blau",2020,"Button",BS_OWNERDRAW,300,148,90,12
    CONTROL "<headwnd><b>Kopf",2021,"Button",BS_OWNERDRAW,200,164,190,12
    CONTROL "<buttonbar>Neu|Alt",2022,"Button",BS_OWNERDRAW,200,180,190,14
    CONTROL "<cal>",2023,"Button",BS_OWNERDRAW,200,198,14,12
    CONTROL "<line>",2024,"Button",BS_OWNERDRAW,220,202,80,4
    CONTROL "<grayline>",2025,"Button",BS_OWNERDRAW,310,202,80,4
    CONTROL "<img>",2026,"Button",BS_OWNERDRAW,200,214,24,24
    CONTROL "<newstyle>Neu",2027,"Button",BS_PUSHBUTTON | WS_TABSTOP,230,216,50,14
    CONTROL "<blink>Text",2028,"Button",BS_PUSHBUTTON | WS_TABSTOP,290,216,50,14
    CONTROL "Option",2029,"Button",BS_AUTORADIOBUTTON | WS_TABSTOP,350,216,40,10
    CONTROL "<group>",2030,"Button",BS_OWNERDRAW,10,175,80,40
    CONTROL "",2031,"ComboBox",CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_TABSTOP,10,10,90,60
    CONTROL "",2032,"ListBox",LBS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP,100,10,90,40
    CONTROL "",2033,"Static",SS_ETCHEDHORZ,10,230,180,1
    CONTROL "Rechts",2034,"Static",SS_RIGHT | WS_DISABLED,100,240,90,10
END
30301 DIALOGEX 0, 0, 200, 60
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Ohne Listen"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",2002,"SysListView32",LVS_REPORT | WS_BORDER | WS_TABSTOP,10,10,180,40
    CONTROL "",2032,"ListBox",LBS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP,100,10,90,40
END
30302 DIALOGEX 0, 0, 200, 60
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Symbole"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "<itext>sym:1Eins",2040,"Button",BS_OWNERDRAW,0,0,200,20
    CONTROL "<itext>sym:999Fehlt",2041,"Button",BS_OWNERDRAW,0,30,200,20
END
)";

using Gallery = dialog_test::ShownDialog;

// A missing control is recorded as a failure with its id, but the test runs on and null is
// returned. A caller that has to stop adds an ASSERT, as the first use does; where the result is
// dropped, the check in here is the whole test.
template <class T>
T* Get(const CNewDialog& d, int id) {
  T* t = d.GetControl<T>(id);
  EXPECT_NE(nullptr, t) << id;
  return t;
}

class ConvertControlsTest : public ::testing::Test {
 protected:
  // The static makes the registration happen once per process although this runs before each test.
  // Its result is kept, so a failed registration fails each test of the fixture and not just the
  // first.
  void SetUp() override {
    static const bool registered = RegisterDialogTemplates(kTemplates);
    ASSERT_TRUE(registered);
    ui::ResetColorTable();
  }
};

// BackColor is set before DoModal because the conversion hands it to the controls as it makes
// them. The checks run in on_init, while the dialog and its converted controls exist; an ASSERT in
// there leaves only the lambda, not the test.
TEST_F(ConvertControlsTest, EveryKindTakesItsControlOver) {
  Gallery dlg(kGallery);
  dlg.BackColor = RGB(240, 240, 200);
  dlg.on_init = [](Gallery& d) {
    // The expected place is worked out from the template's own units, so a control that moved or
    // changed size while being replaced fails here.
    const Rect text_place = DluToPixels(200, 60, 60, 10);
    auto* text = Get<CNewTextCtrl>(d, 2013);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(text_place, GetWindowRectInParent(text->widget()));
    EXPECT_EQ("Name:", text->GetWindowText());

    auto* check = Get<controls::CNewCheckBox>(d, 2010);
    EXPECT_FALSE(check->ThreeState);
    EXPECT_EQ(d.BackColor, check->BackColor);
    EXPECT_EQ("Mit Haken", check->GetWindowText());
    EXPECT_TRUE(Get<controls::CNewCheckBox>(d, 2011)->ThreeState);
    // The template gave 2011 BS_AUTO3STATE, not BS_OWNERDRAW: the conversion replaces the button
    // type, and the third state is then found in ThreeState.
    EXPECT_EQ(BS_OWNERDRAW, GetStyle(d.GetDlgItem(2011)) & BS_TYPEMASK);

    auto* html = Get<CNewHtmlCtrl>(d, 2012);
    EXPECT_TRUE(html->GetStyle() & WS_VSCROLL);
    EXPECT_EQ("<b>Seite</b>", html->GetWindowText());

    // A symbol past the int range gives none; "<itext>" its strip.
    auto* big = Get<CHtmlTextCtrl>(d, 2014);
    // 99999999999 is above 2147483647, hence -1; the digits are still taken off the caption, which
    // leaves "Betrag".
    EXPECT_EQ(-1, big->IconIndex);
    EXPECT_EQ("Betrag", big->GetWindowText());
    auto* icon = Get<CHtmlTextCtrl>(d, 2015);
    EXPECT_EQ(2, icon->IconIndex);
    EXPECT_TRUE(icon->CenterVertically);
    // The strip comes from bitmap slot 7, the slot the symbol test below swaps to get pictures it
    // knows.
    EXPECT_EQ(unsigned(GetBitmapId(7)), icon->BitmapId);

    auto* links = Get<controls::CLinkButtonCtrl>(d, 2016);
    auto* headline = Get<controls::CNewHeadlineCtrl>(d, 2017);
    EXPECT_TRUE(headline->SideBySide);
    EXPECT_EQ(d.BackColor, headline->BackColor);
    EXPECT_EQ(d.BackColor, Get<controls::CMyTabCtrl>(d, 2018)->BkColor);
    Get<CTextWnd>(d, 2019);
    Get<CTextWnd>(d, 2020);
    EXPECT_EQ("Kopf", Get<CTextWnd>(d, 2021)->GetWindowText());
    // Flat 1-pixel border on the text windows, none on the headline window.
    EXPECT_TRUE(GetStyle(d.GetDlgItem(2019)) & WS_BORDER);
    EXPECT_FALSE(GetStyle(d.GetDlgItem(2021)) & WS_BORDER);
    // The caption splits at the bar into two buttons. This count is there before any painting,
    // unlike the link control's, which is checked after the grab.
    EXPECT_EQ(2, Get<controls::CButtonBar>(d, 2022)->count());
    EXPECT_EQ("", Get<CMyBitmapButton>(d, 2023)->GetWindowText());
    EXPECT_EQ(d.BackColor, Get<controls::CLineCtrl>(d, 2024)->BackColor);
    EXPECT_EQ(RGB(220, 220, 220), Get<controls::CLineCtrl>(d, 2025)->LineColor);
    EXPECT_EQ(32, Get<controls::CImagelistButton>(d, 2026)->ImageSize);
    EXPECT_TRUE(Get<controls::CNewButtonCtrl2>(d, 2027)->NewStyle);
    // Here the tag stays in the window text, whereas "<check>" and "<text>" are taken off.
    EXPECT_EQ("<blink>Text", Get<controls::CNewButtonCtrl2>(d, 2028)->GetWindowText());
    EXPECT_NE(nullptr, qobject_cast<QRadioButton*>(d.GetDlgItem(2029)));
    Get<controls::CNewGroupList>(d, 2030);
    Get<controls::CBitmapCombo>(d, 2031);
    Get<controls::CBitmapList>(d, 2032);

    // The etched line keeps its kind; the disabled right-aligned text static
    // is the dialog's to paint.
    EXPECT_NE(nullptr, qobject_cast<QFrame*>(d.GetDlgItem(2033)));
    EXPECT_EQ(SS_OWNERDRAW, GetStyle(d.GetDlgItem(2034)) & SS_TYPEMASK);
    EXPECT_FALSE(d.GetDlgItem(2034)->isEnabled());

    // The strip before the first list pairs with it, the one after the
    // second list with that; the third strip stays alone.
    auto* first = Get<lists::CNewListCtrl3>(d, 2002);
    auto* second = Get<lists::CNewListCtrl3>(d, 2003);
    EXPECT_TRUE(first->HasFooter());
    EXPECT_TRUE(second->HasFooter());
    EXPECT_NE(nullptr, d.GetControl<lists::CColumnWnd>(2005));
    // In template units list 2002 ends at 60 + 40 = 100, where strip 2001 starts, and list 2003
    // ends at 115 + 30 = 145, where 2004 starts. Each pair still has to touch after the
    // conversion.
    EXPECT_EQ(GetWindowRectInParent(first->widget()).bottom, GetWindowRectInParent(d.GetDlgItem(2001)).top);
    EXPECT_EQ(GetWindowRectInParent(second->widget()).bottom, GetWindowRectInParent(d.GetDlgItem(2004)).top);
    EXPECT_EQ(DluToPixels(10, 160, 180, 10), GetWindowRectInParent(d.GetDlgItem(2005)));
    EXPECT_EQ(2003, d.ListCtrlId);

    // The grab paints the dialog, and the link count below depends on that paint, so the two
    // cannot change places.
    QImage image = d.widget()->grab().toImage();
    image.save(QString::fromStdString(testsupport::RenderPath("all_kinds")));
    EXPECT_EQ(2, links->count());  // read at the first paint
    // The disabled static in grey on the dialog's background.
    const Rect right = GetWindowRectInParent(d.GetDlgItem(2034));
    // One pixel in from the top left corner lies clear of the short right-aligned text, so the
    // background shows there.
    EXPECT_EQ(d.BackColor, FromQColor(image.pixelColor(right.left + 1, right.top + 1)));
  };
  dlg.DoModal();
}

// With ConvertLists off the list view and the owner-drawn list box are both left unconverted, and
// ListCtrlId stays 0. The list view still gets the flat border: WS_BORDER in its style and a plain
// box as its Qt frame.
TEST_F(ConvertControlsTest, ListsOffKeepListViewsButFlattenThem) {
  Gallery dlg(kNoLists);
  dlg.ConvertLists = false;
  dlg.on_init = [](Gallery& d) {
    EXPECT_EQ(nullptr, d.GetListCtrl(2002));
    EXPECT_EQ(0, d.ListCtrlId);
    QWidget* view = d.GetDlgItem(2002);
    EXPECT_TRUE(GetStyle(view) & WS_BORDER);
    auto* frame = qobject_cast<QFrame*>(view);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(QFrame::Box | QFrame::Plain, frame->frameStyle());
    EXPECT_EQ(nullptr, d.GetControl<controls::CBitmapList>(2032));
  };
  dlg.DoModal();
}

TEST_F(ConvertControlsTest, ASymbolTheStripDoesNotHoldDrawsNothing) {
  // The slot outlives the test, so its value is kept and put back right after DoModal. The ASSERTs
  // wait until then, since one failing earlier would return with the slot still changed.
  const int32_t strip = GetBitmapId(7);
  SetBitmapId(7, IDB_MESSAGE_ICONS);  // four 32 x 32 images
  const QImage pictures = LoadBitmapResource(IDB_MESSAGE_ICONS);
  Gallery dlg(kSymbols);
  QImage image;
  dlg.on_init = [&](Gallery& d) {
    // The index is kept as written; that the strip has no image 999 shows only in the drawing.
    EXPECT_EQ(999, d.GetControl<CHtmlTextCtrl>(2041)->IconIndex);
    image = d.widget()->grab().toImage();
  };
  dlg.DoModal();
  SetBitmapId(7, strip);
  ASSERT_FALSE(image.isNull());
  ASSERT_FALSE(pictures.isNull());
  // Image 1 stands at the left of the first text; the second shows none.
  int differs = 0, drawn = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The images lie side by side, 32 pixels wide, so image 1 covers columns 32 to 63: x = 0
      // reads column 32.
      const COLORREF p = FromQColor(pictures.pixelColor(32 + x, y));
      // Pixels of this colour count neither as drawn nor as different, so the dialog may show
      // anything there.
      if (p == RGB(128, 0, 128)) continue;
      ++drawn;
      differs += FromQColor(image.pixelColor(x, y)) != p;
    }
  }
  // Without this check a picture made up only of skipped pixels would pass with differs at 0.
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(0, differs);
  // The second control starts at 30 template units; with a base height of 13 pixels that is 30 *
  // 13 / 8 = 48.75, so row 49. The 32 rows from there are where an image would stand. ASSERT stops
  // at the first wrong pixel instead of reporting up to 1024.
  for (int y = 49; y < 81; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(dlg.BackColor, FromQColor(image.pixelColor(x, y))) << x << "," << y;
  }
}

TEST_F(ConvertControlsTest, LibraryOptionOffLeavesTheTemplateAsItIs) {
  // Passing -1 reads the option without setting it. The checks in the lambda are EXPECTs, so the
  // old value is put back at the end even when they fail.
  const int option = store::LibraryOption(-1);
  store::LibraryOption(0);
  Gallery dlg(kGallery);
  dlg.on_init = [](Gallery& d) {
    EXPECT_EQ(nullptr, d.GetControl<CNewTextCtrl>(2013));
    EXPECT_EQ("<text>Name:", GetWindowText(d.GetDlgItem(2013)));
  };
  dlg.DoModal();
  store::LibraryOption(option);
}

}  // namespace
}  // namespace dialog
