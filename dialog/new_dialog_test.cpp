// A template dialog as the user meets it: converted, painted, driven with keys
// and clicks, its values exchanged both ways.
#include "dialog/new_dialog.h"
#include "dialog/shown_dialog_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QFontMetrics>

#include <functional>

#include "controls/check_box.h"
#include "controls/new_button_ctrl2.h"
#include "lists/new_list_ctrl3.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "ui/dialog_ddx.h"
#include "wnd/qt_test_app.h"
#include "wnd/resources.h"
#include "store/amount.h"
#include "store/fake_store_ui.h"
#include "store/paths.h"
#include "tests/support/modal_guard.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"
#include "ui/html_ctrl.h"
#include "ui/html_text_ctrl.h"
#include "text/lang_string.h"
#include "ui/text_wnd.h"

namespace dialog {
namespace {

using namespace wnd;

// These match the numbers that open the two templates in kTemplates, by which the dialogs find
// them.
constexpr int kBooking = 30100;
constexpr int kPlain = 30101;

// Pixels: x = units * 6 / 4, y = units * 13 / 8.
constexpr char kTemplates[] = R"(
30100 DIALOGEX 0, 0, 300, 200
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Buchung"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "<head>Buchung",1100,"Button",BS_OWNERDRAW,14,12,272,12
    CONTROL "<text>Betrag:",1101,"Button",BS_OWNERDRAW,14,30,60,10
    CONTROL "",1010,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,80,28,80,16
    CONTROL "<text>Datum:",1102,"Button",BS_OWNERDRAW,14,50,60,10
    CONTROL "",1011,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,80,48,80,12
    CONTROL "",1012,"Edit",ES_MULTILINE | WS_BORDER | WS_TABSTOP,80,66,80,30
    CONTROL "Alle Konten anzeigen",1013,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,14,100,120,10
    CONTROL "<htext>sym:12Betrag",1103,"Button",BS_OWNERDRAW,170,30,100,12
    CONTROL "Hinweis",1104,"Static",SS_LEFT,170,50,100,10
    CONTROL "<u>Mehr",1106,"Button",BS_PUSHBUTTON,170,66,40,12
    CONTROL "",1006,"SysListView32",LVS_REPORT | WS_BORDER | WS_TABSTOP,14,115,272,40
    CONTROL "<colwnd>",1105,"Button",BS_OWNERDRAW,14,155,272,10
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,180,175,50,14
    CONTROL "Abbrechen",2,"Button",BS_PUSHBUTTON | WS_TABSTOP,236,175,50,14
    CONTROL "",1000,"Static",SS_BLACKFRAME,7,7,286,162
END
30101 DIALOGEX 0, 0, 100, 60
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Schlicht"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "Abbrechen",2,"Button",BS_PUSHBUTTON | WS_TABSTOP,10,40,50,14
    CONTROL "",1010,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,10,10,50,12
END
)";

void RegisterTemplates() {
  // SetUp calls this before each test, but the static initializer registers the templates once per
  // process.
  static const bool done = [] {
    std::string error;
    EXPECT_TRUE(RegisterDialogTemplates(kTemplates, &error)) << error;
    return true;
  }();
  (void)done;
}

// RGB32 drops the alpha channel, so grabbed pixels compare by colour alone.
QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
COLORREF Pixel(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// A dialog with amount, date, text and check-box exchange, scripted through on_init. The test sets
// the lambda before DoModal, which blocks, and the lambda works the open dialog from inside the
// modal loop. Unless its input closes the dialog, the lambda must call EndDialog, or DoModal does
// not return.
class BookingDialog : public CNewDialog {
 public:
  explicit BookingDialog(int id = kBooking) : CNewDialog(id) {}

  void DoDataExchange(DataExchange& dx) override {
    ui::DDX_Amount(dx, 1010, cents, store::CurrencyText());
    ui::DDX_Date(dx, 1011, date);
    ui::DDV_DateRequired(dx, date);
    DDX_Text(dx, 1012, memo);
    controls::DDX_NewCheck(dx, 1013, all_accounts);
    ++exchanges;
  }
  bool OnInitDialog() override {
    CNewDialog::OnInitDialog();
    if (on_init) {
      // The zero timer holds the lambda back until the event loop runs, after OnInitDialog has
      // returned, so that it meets a fully converted dialog. The captured pointer stays valid
      // because the test keeps the dialog on its stack throughout DoModal.
      QTimer::singleShot(0, [this] {
        on_init(*this);
        // A failed ASSERT returns from the lambda only, which would leave DoModal waiting; this
        // call is for that case.
        testsupport::EndIfFailedFatally(*this);
      });
    }
    return true;
  }

  int32_t cents = 1999;
  store::CDatum date{15, 3, 2010};
  std::string memo = "Miete";
  int all_accounts = 1;
  int exchanges = 0;
  std::function<void(BookingDialog&)> on_init;
};

class NewDialogTest : public ::testing::Test {
 protected:
  // The colour table is reset before a test builds its dialog, because the constructor copies the
  // colours. UiStyleLevel(0) only asks for the current level, which is kept before level 2 is set.
  void SetUp() override {
    RegisterTemplates();
    ui::ResetColorTable();
    store::CurrencyText("EUR");
    level_ = store::UiStyleLevel(0);
    store::UiStyleLevel(2);
  }
  // The style level outlives the fixture, so it is put back, also after a test that switched it to
  // 1.
  void TearDown() override { store::UiStyleLevel(level_); }
  int level_ = 1;
};

// Checks what the conversion made of each control, then walks the tab order. The expected
// rectangles are template units turned into pixels, with corner and size rounded separately: for
// the content area, 7 units down are 11.375, so 11, and 162 units of height are 263.25, so 263,
// which puts the bottom at 274.
TEST_F(NewDialogTest, ConvertsTheTemplateKeepingIdsGeometryAndTabOrder) {
  BookingDialog dlg;
  dlg.on_init = [](BookingDialog& d) {
    QWidget* w = d.widget();
    // Content area: static IDC_CONTENT's rectangle in client pixels, hidden.
    EXPECT_EQ((Rect{11, 11, 440, 274}), d.ContentRect);
    EXPECT_FALSE(d.GetDlgItem(IDC_CONTENT)->isVisible());

    auto* head = d.GetControl<CNewTextCtrl>(1100);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ("Buchung", head->GetWindowText());
    EXPECT_EQ((Rect{21, 20, 429, 40}), GetWindowRectInParent(head->widget()));
    auto* label = d.GetControl<CNewTextCtrl>(1101);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Betrag:", label->GetWindowText());

    auto* markup = d.GetControl<CHtmlTextCtrl>(1103);
    ASSERT_NE(nullptr, markup);
    EXPECT_EQ("Betrag", markup->GetWindowText());
    // The number after sym: becomes the icon and is cut from the caption, leaving Betrag.
    EXPECT_EQ(12, markup->IconIndex);
    EXPECT_EQ(d.BackColor, markup->BackColor);

    // A 26-pixel single-line edit becomes 20 high, its top kept; the
    // multi-line one keeps its height.
    const Rect amount = GetWindowRectInParent(d.GetDlgItem(1010));
    EXPECT_EQ(46, amount.top);
    EXPECT_EQ(20, amount.Height());
    EXPECT_EQ(49, GetWindowRectInParent(d.GetDlgItem(1012)).Height());

    // Check box and push buttons are the program's own, the default button
    // still the default; the text static is painted by the dialog.
    auto* check = d.GetControl<controls::CNewCheckBox>(1013);
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(1, check->State);  // from the exchange after the conversion
    EXPECT_EQ("Alle Konten anzeigen", check->GetWindowText());
    // The conversion replaces the check-box style bits, so the style no longer tells a check box;
    // whether it is ticked is read from State.
    EXPECT_EQ(BS_OWNERDRAW, check->GetStyle() & BS_TYPEMASK);
    auto* ok = d.GetControl<controls::CNewButtonCtrl2>(IDOK);
    ASSERT_NE(nullptr, ok);
    EXPECT_FALSE(ok->LinkLook);
    EXPECT_EQ(IDOK, d.GetDefID());
    auto* more = d.GetControl<controls::CNewButtonCtrl2>(1106);
    ASSERT_NE(nullptr, more);
    EXPECT_TRUE(more->LinkLook);
    EXPECT_EQ("Mehr", more->GetWindowText());
    EXPECT_EQ(GetColor(ui::ColorSlot::kLink), more->TextColor);
    EXPECT_NE(nullptr, d.GetControl<controls::CNewButtonCtrl2>(IDCANCEL));
    QWidget* note = d.GetDlgItem(1104);
    EXPECT_EQ(SS_OWNERDRAW, GetStyle(note) & SS_TYPEMASK);
    EXPECT_EQ("Hinweis", GetWindowText(note));
    EXPECT_EQ((Rect{255, 81, 405, 97}), GetWindowRectInParent(note));

    // The list view became the markup list, paired with the strip below it.
    lists::CNewListCtrl2* list = d.GetListCtrl(1006);
    ASSERT_NE(nullptr, list);
    EXPECT_NE(nullptr, dynamic_cast<lists::CNewListCtrl3*>(list));
    EXPECT_TRUE(list->HasFooter());
    EXPECT_EQ(1006, d.ListCtrlId);
    // The list spans 115 to 155 units and the strip starts at 155. Both edges come out at 252
    // pixels: 187 + 65 for the list, 251.875 rounded for the strip.
    EXPECT_EQ(GetWindowRectInParent(list->widget()).bottom,
              GetWindowRectInParent(d.GetDlgItem(1105)).top);

    // The focus chain keeps the template's order.
    std::vector<int> chain;
    QWidget* start = d.GetDlgItem(1010);
    QWidget* at = start;
    do {
      // Only visible direct children that take Tab count, which leaves out widgets nested in a
      // control and also 1106, whose template line lacks WS_TABSTOP.
      if (at->parentWidget() == w && (at->focusPolicy() & Qt::TabFocus) && at->isVisible())
        chain.push_back(GetDlgCtrlID(at));
      at = at->nextInFocusChain();
    } while (at && at != start);
    EXPECT_EQ((std::vector<int>{1010, 1011, 1012, 1013, 1006, 1, 2}), chain);
    d.GetDlgItem(1010)->setFocus();
    QTest::keyClick(d.GetDlgItem(1010), Qt::Key_Tab);
    EXPECT_EQ(d.GetDlgItem(1011), w->focusWidget());
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_TRUE(dlg.Initialized);
  // Once before the conversion and once after it.
  EXPECT_EQ(2, dlg.exchanges);
}

// Types into the open dialog and reads the members after OK. Two inputs need interpretation: -12,5
// with a decimal comma gives -1250 cents, and 31.02.2011, a day that does not exist, becomes
// 28.02.2011.
TEST_F(NewDialogTest, ExchangesTypedValuesBothWays) {
  BookingDialog dlg;
  dlg.on_init = [](BookingDialog& d) {
    auto* amount = qobject_cast<QLineEdit*>(d.GetDlgItem(1010));
    auto* date = qobject_cast<QLineEdit*>(d.GetDlgItem(1011));
    QWidget* check = d.GetDlgItem(1013);
    ASSERT_TRUE(amount && date && check);
    EXPECT_EQ("19.99 EUR", amount->text().toStdString());
    EXPECT_EQ("15.03.2010", date->text().toStdString());
    EXPECT_EQ("Miete", GetWindowText(d.GetDlgItem(1012)));
    EXPECT_EQ(1, d.GetControl<controls::CNewCheckBox>(1013)->State);

    amount->clear();
    QTest::keyClicks(amount, "-12,5 EUR");
    date->clear();
    QTest::keyClicks(date, "31.02.2011");
    auto* memo = qobject_cast<QPlainTextEdit*>(d.GetDlgItem(1012));
    memo->clear();
    QTest::keyClicks(memo, "Strom");
    // The click lands 5 pixels from the left edge at mid height and turns the box from 1 to 0.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    // OK moves the values out of the controls before the modal loop ends, so the members hold the
    // typed values below.
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
  };
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(-1250, dlg.cents);
  EXPECT_EQ(store::CDatum(28, 2, 2011), dlg.date);
  EXPECT_EQ("Strom", dlg.memo);
  EXPECT_EQ(0, dlg.all_accounts);
}

// A check box with the focus is no button that Return presses: the default
// button keeps its doubled outline, and Return presses it.
TEST_F(NewDialogTest, WithTheFocusOnACheckBoxReturnPressesTheMarkedDefaultButton) {
  BookingDialog dlg;
  // Both start with the value that fails, so a lambda that stops early cannot pass the test.
  bool ok_doubled = false, cancel_doubled = true;
  dlg.on_init = [&](BookingDialog& d) {
    QWidget* w = d.widget();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The list follows the check box in the tab order, so Shift+Tab from here lands on the box.
    d.GetDlgItem(1006)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(d.GetDlgItem(1013), QApplication::focusWidget());
    const QImage shot = Grab(w);
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath("booking_check_box_focus"))));
    auto doubled = [&](int id) {
      const Rect r = GetWindowRectInParent(d.GetDlgItem(id));
      // One pixel inside the left edge, the outline colour shows only where the outline is at
      // least two pixels wide.
      return Pixel(shot, r.left + 1, r.top + r.Height() / 2) == GetColor(ui::ColorSlot::kButtonOutline);
    };
    ok_doubled = doubled(IDOK);
    cancel_doubled = doubled(IDCANCEL);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // If Return did not close the dialog, this ends it with IDCANCEL, and the result check fails
    // instead of the test hanging.
    if (d.widget() && d.widget()->isVisible()) d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_TRUE(ok_doubled);
  EXPECT_FALSE(cancel_doubled);
  EXPECT_EQ(1, dlg.all_accounts);  // Return did not click the box
}

TEST_F(NewDialogTest, AMissingDateKeepsTheDialogOpenWithTheFocusOnIt) {
  store::FakeStoreUi messages;
  BookingDialog dlg;
  bool stayed_open = false;
  dlg.on_init = [&](BookingDialog& d) {
    auto* date = qobject_cast<QLineEdit*>(d.GetDlgItem(1011));
    date->clear();
    QTest::keyClicks(date, "abc");
    // Enter in the amount presses OK.
    QWidget* amount = d.GetDlgItem(1010);
    amount->setFocus();
    // This Return triggers OK, and the exchange fails on the date: the dialog stays, and the focus
    // moves from the amount to the date field.
    QTest::keyClick(amount, Qt::Key_Return);
    stayed_open = d.widget() && d.widget()->isVisible();
    EXPECT_EQ(date, d.widget()->focusWidget());
    date->setText("01.04.2012");
    // With a readable date the second Return closes the dialog and adds no message, so the count
    // below stays at one.
    QTest::keyClick(date, Qt::Key_Return);
  };
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_TRUE(stayed_open);
  ASSERT_EQ(1u, messages.messages.size());
  // The escape is the single byte 0xFC, u umlaut in Latin-1; the l after it is no hex digit and so
  // ends the escape.
  EXPECT_EQ("Bitte geben Sie ein g\xFCltiges Datum ein", messages.messages[0]);
  EXPECT_EQ(wnd::MB_OK | wnd::MB_ICONEXCLAMATION, messages.types[0]);
  EXPECT_EQ(store::CDatum(1, 4, 2012), dlg.date);
}

TEST_F(NewDialogTest, RoundedContentAreaShowsTheOuterColourInItsCorners) {
  BookingDialog dlg;
  QImage level2;
  QImage level1;
  dlg.on_init = [&](BookingDialog& d) {
    level2 = Grab(d.widget());
    level2.save(QString::fromStdString(testsupport::RenderPath("converted_dialog")));
    // OnPaint asks for the style level at each painting, so the same open dialog can be grabbed in
    // both looks. Level 2 comes first because SetUp left that level.
    store::UiStyleLevel(1);
    level1 = Grab(d.widget());
    d.EndDialog(IDCANCEL);
  };
  dlg.DoModal();
  ASSERT_FALSE(level2.isNull());
  const Rect c = dlg.ContentRect;
  // Outside the content area, the outer colour; inside, the background.
  EXPECT_EQ(dlg.OuterColor, Pixel(level2, 3, 3));
  EXPECT_EQ(dlg.BackColor, Pixel(level2, c.left + 40, c.bottom - 5));
  // Round corners show the outer colour, the edges the frame.
  EXPECT_EQ(dlg.OuterColor, Pixel(level2, c.left, c.top));
  // Right and bottom lie just outside the area, so for 11, 11, 440, 274 its last pixel is 439,
  // 273.
  EXPECT_EQ(dlg.OuterColor, Pixel(level2, c.right - 1, c.bottom - 1));
  // Twenty pixels along the edge is past the rounding, which ends 5 pixels from the corner.
  EXPECT_EQ(dlg.FrameColor, Pixel(level2, c.left, c.top + 20));
  EXPECT_EQ(dlg.FrameColor, Pixel(level2, c.left + 20, c.bottom - 1));
  // Below level 2 the corners are square.
  EXPECT_EQ(dlg.FrameColor, Pixel(level1, c.left, c.top));
  EXPECT_EQ(dlg.FrameColor, Pixel(level1, c.right - 1, c.bottom - 1));
  // The "<head>" box in the headline colours.
  EXPECT_EQ(GetColor(ui::ColorSlot::kHeadBack), Pixel(level2, 25, 22));
}

TEST_F(NewDialogTest, WithoutContentAreaAPlainDialogIsFilledWithItsBackground) {
  BookingDialog dlg(kPlain);
  // Set after construction, which has filled in the table's colour, and before DoModal. A colour
  // of the test's own shows that the painting uses the member.
  dlg.BackColor = RGB(254, 219, 137);
  QImage image;
  dlg.on_init = [&](BookingDialog& d) {
    image = Grab(d.widget());
    d.EndDialog(IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_TRUE(dlg.ContentRect.IsEmpty());
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(RGB(254, 219, 137), Pixel(image, 1, 1));
  EXPECT_EQ(RGB(254, 219, 137), Pixel(image, image.width() - 2, image.height() - 2));
}

}  // namespace
}  // namespace dialog

namespace dialog {
namespace {

using PlainDialog = dialog_test::ShownDialog;

// Opens a template of the program instead of one from kTemplates. Most checks sit in the lambda,
// so Initialized is tested afterwards: it would stay false if the dialog had not opened.
TEST_F(NewDialogTest, TheAboutBoxTemplateOpensConverted) {
  PlainDialog about(IDD_ABOUT);
  about.on_init = [](PlainDialog& d) {
    EXPECT_EQ((Rect{11, 11, 290, 307}), d.ContentRect);
    auto* view = d.GetControl<CNewHtmlCtrl>(IDC_VIEW);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(d.BackColor, FromQColor(Grab(d.widget()).pixelColor(30, 300)));
    EXPECT_NE(nullptr, d.GetControl<controls::CNewButtonCtrl2>(IDCANCEL));
  };
  about.DoModal();
  EXPECT_TRUE(about.Initialized);
}

TEST_F(NewDialogTest, HeaderBitmapStandsAtEightSix) {
  const QImage picture = LoadBitmapResource(IDB_MESSAGE_ICONS);
  ASSERT_FALSE(picture.isNull());
  // A pixel of the picture that is not its transparent colour.
  int px = -1, py = -1;
  // Takes the first usable pixel row by row; the outer loop stops once px is set. Pixels in the
  // background colour are passed over too, since they would match even with no picture drawn.
  for (int y = 0; y < picture.height() && px < 0; ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const COLORREF c = FromQColor(picture.pixelColor(x, y));
      if (c != RGB(128, 0, 128) && c != GetColor(ui::ColorSlot::kDialogBack)) {
        px = x;
        py = y;
        break;
      }
    }
  }
  ASSERT_GE(px, 0);
  PlainDialog dlg(kPlain);
  dlg.HeaderBitmapId = IDB_MESSAGE_ICONS;
  QImage image;
  dlg.on_init = [&](PlainDialog& d) { image = Grab(d.widget()); };
  dlg.DoModal();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(FromQColor(picture.pixelColor(px, py)), Pixel(image, 8 + px, 6 + py));
  EXPECT_EQ(dlg.BackColor, Pixel(image, 7, 5));
}

// The inner block ends the view's life while the host still stands. A QPointer clears itself when
// its widget is deleted, so a null window at the end shows that the view took its window along.
TEST_F(NewDialogTest, AViewIsAChildWithItsLeftEdgeLine) {
  QWidget host;
  host.resize(400, 300);
  host.show();
  const int32_t edge = ViewLeftEdgeFlag;
  ViewLeftEdgeFlag = 1;
  QPointer<QWidget> window;
  {
    CNewDialog view;
    // Set before Create, because OnInitDialog already hands IsView and the colours to the
    // conversion.
    view.IsView = true;
    view.BackColor = RGB(211, 217, 230);
    view.FrameColor = RGB(128, 128, 128);
    ASSERT_TRUE(view.Create(kPlain, &host));
    ASSERT_TRUE(view.HasWindow());
    window = view.widget();
    EXPECT_EQ(&host, view.widget()->parentWidget());
    EXPECT_TRUE(view.Initialized);
    // The view's own controls are converted too.
    EXPECT_NE(nullptr, view.GetControl<controls::CNewButtonCtrl2>(IDCANCEL));
    const QImage image = Grab(view.widget());
    EXPECT_EQ(RGB(128, 128, 128), Pixel(image, 0, 10));
    EXPECT_EQ(RGB(211, 217, 230), Pixel(image, 1, 10));
  }
  ViewLeftEdgeFlag = edge;
  // The view's window went with it.
  EXPECT_TRUE(window.isNull());
}

TEST_F(NewDialogTest, TranslatedCaptionsWidenShortControls) {
  CTranslation& table = GetTranslation();
  // The table is shared by the program, so a full copy is kept and put back before the checks and
  // the second dialog.
  const CTranslation saved = table;
  // Entries at the same position belong together: column 0 holds the template's texts, column 2
  // those of language 2.
  table.Columns[0] = {"Abbrechen", "Schlicht"};
  table.Columns[2] = {"Cancel the whole booking now", "Plain"};
  table.Loaded = true;
  const int language = CurrentLanguage(-1);
  CurrentLanguage(2);
  PlainDialog dlg(kPlain);
  std::string caption, button;
  int width = 0;
  dlg.on_init = [&](PlainDialog& d) {
    caption = d.GetWindowText();
    button = GetWindowText(d.GetDlgItem(IDCANCEL));
    width = d.GetDlgItem(IDCANCEL)->width();
  };
  dlg.DoModal();
  CurrentLanguage(language);
  table = saved;
  EXPECT_EQ("Plain", caption);
  EXPECT_EQ("Cancel the whole booking now", button);
  const QFontMetrics metrics(ToQFont(PointFont("MS Shell Dlg", 8)));
  // The button passes the tests for widening: 28 characters against the 9 of Abbrechen, and 14
  // units of height are 23 pixels, below 25. As a push button it does not get the extra 15 of a
  // check box.
  EXPECT_EQ(metrics.horizontalAdvance("Cancel the whole booking now") + metrics.horizontalAdvance("0"), width);

  // With language 0 nothing changes.
  PlainDialog german(kPlain);
  german.on_init = [&](PlainDialog& d) {
    button = GetWindowText(d.GetDlgItem(IDCANCEL));
    width = d.GetDlgItem(IDCANCEL)->width();
  };
  german.DoModal();
  EXPECT_EQ("Abbrechen", button);
  EXPECT_EQ(DluToPixelsX(50), width);
}

}  // namespace
}  // namespace dialog
