// Mnemonics in a template dialog as a user presses them: Alt+letter from an
// edit, the plain letter from a button, labels that hand the focus on, a
// frame's menu mnemonic that no control claims, and Alt+letter that nothing
// takes, which types nothing.
#include "wnd/dialog_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

#include "wnd/dialog.h"
#include "wnd/resources.h"
#include "wnd/window.h"

namespace wnd {
namespace {

// The statements' order is the Z order the mnemonic search walks, so a label or group box stands
// ahead of the control it hands the focus to: 20 before edit 21, 24 before radio 25. Buttons 28
// and 31 are disabled and 32 is hidden, so A, E and H belong to no usable control; a new control
// with one of these letters would change what the tests expect.
constexpr char kKeysDialog[] = R"(
9102 DIALOGEX 0, 0, 220, 120
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "&Name:",20,"Static",SS_LEFT,4,4,40,10
    CONTROL "",21,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,50,4,80,12
    CONTROL "&Speichern",22,"Button",BS_PUSHBUTTON | WS_TABSTOP,140,4,60,14
    CONTROL "&Mit Kopie",23,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,4,22,80,10
    CONTROL "&Optionen",24,"Button",BS_GROUPBOX,4,36,120,40
    CONTROL "Erste",25,"Button",BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,8,46,50,10
    CONTROL "&Zweite",26,"Button",BS_AUTORADIOBUTTON,8,58,50,10
    CONTROL "&Rund",27,"Button",BS_OWNERDRAW | WS_GROUP | WS_TABSTOP,140,22,60,14
    CONTROL "&Aus",28,"Button",BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP,140,40,60,14
    CONTROL "Text &&Bild",29,"Button",BS_PUSHBUTTON | WS_TABSTOP,140,58,60,14
    CONTROL "&Kein Text",30,"Static",SS_LEFT | SS_NOPREFIX,4,80,60,10
    CONTROL "&Extras",31,"Button",BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP,70,96,60,14
    CONTROL "&Hilfe",32,"Button",BS_PUSHBUTTON | NOT WS_VISIBLE | WS_TABSTOP,4,96,60,14
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,140,96,60,14
END
)";

// Records the ids of BN_CLICKED in order, so a control pressed twice shows up as two entries.
// Other notification codes are ignored.
class KeysDialog : public Dialog {
 public:
  KeysDialog() : Dialog(9102) {}
  std::vector<int> clicks;
  bool OnCommand(uint32_t id, int code) override {
    if (code == BN_CLICKED) clicks.push_back(int(id));
    return true;
  }
};

// A frame with menus around the dialog, built anew for each case so that clicks, text and focus do
// not carry over. The destructor destroys the dialog's window first, while the frame and the
// central widget it is a child of still exist.
struct Shown {
  QMainWindow frame;
  QMenu* file_menu = nullptr;
  QMenu* extras_menu = nullptr;
  QMenu* help_menu = nullptr;
  KeysDialog dlg;
  explicit Shown() {
    // A function-local static runs the registration once per process, though a Shown is built per
    // case. The lambda returns bool, so it can use EXPECT but not ASSERT, which returns without a
    // value.
    static const bool registered = [] {
      std::string error;
      EXPECT_TRUE(RegisterDialogTemplates(kKeysDialog, &error)) << error;
      return true;
    }();
    (void)registered;
    file_menu = frame.menuBar()->addMenu(QStringLiteral("&Datei"));
    file_menu->addAction(QStringLiteral("&Beenden"));
    extras_menu = frame.menuBar()->addMenu(QStringLiteral("&Extras"));
    extras_menu->addAction(QStringLiteral("&Optionen"));
    help_menu = frame.menuBar()->addMenu(QStringLiteral("&Hilfe"));
    help_menu->addAction(QStringLiteral("&Info"));
    frame.setCentralWidget(new QWidget);
    frame.resize(500, 300);
    EXPECT_TRUE(dlg.Create(9102, frame.centralWidget()));
    frame.show();
    frame.activateWindow();
    // QApplication::focusWidget() is null until a window of the application is active, and both
    // FocusId and the key filter go by it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  ~Shown() { dlg.DestroyWindow(); }
  QWidget* Item(int id) const { return dlg.GetDlgItem(id); }
  // Gives 0 when nothing has the focus or the widget that has it is not a direct child of the
  // dialog.
  int FocusId() const {
    QWidget* f = QApplication::focusWidget();
    return f && f->parentWidget() == dlg.widget() ? GetDlgCtrlID(f) : 0;
  }
};

TEST(DialogKeys, MnemonicIsTheLetterAfterASingleAmpersand) {
  struct Case {
    const char* text;
    char16_t expected;
  };
  // An expected 0 is the null QChar. In "A && &B" the pair is skipped as a whole and the search
  // goes on to B; in "Ende&" no character follows; "&amp;" is passed over because letters up to a
  // semicolon follow. Byte E4 is ä in Windows-1252, which becomes Ä (U+00C4).
  constexpr Case kCases[] = {{"&Neue Regel", u'N'},   {"Jetzt &ausf\xFChren", u'A'}, {"Text &&Bild", 0},
                             {"A && &B", u'B'},       {"&\xE4ndern", u'\xC4'},       {"Ende&", 0},
                             {"Preis &amp; Ort", 0},  {"kein", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QChar(c.expected), MnemonicOf(c.text));
  }
}

TEST(DialogKeys, KeysPressToggleOrFocusTheControlWithTheMnemonic) {
  struct Case {
    const char* name;
    int focus;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::vector<int> clicks;
    int focus_after;
    const char* edit_text;
  };
  // With Alt+O from edit 21 the search finds group box 24, and the focus goes to the next control
  // after it that Tab reaches, radio 25, without a click; hence the empty click list.
  const Case kCases[] = {
      {"Alt from the edit presses the button", 21, Qt::Key_S, Qt::AltModifier, {22}, 22, ""},
      {"a plain letter in the edit is text", 21, Qt::Key_S, Qt::NoModifier, {}, 21, "s"},
      {"a plain letter on a button presses", 1, Qt::Key_S, Qt::NoModifier, {22}, 22, ""},
      {"a check box is toggled", 21, Qt::Key_M, Qt::AltModifier, {23}, 23, ""},
      {"a radio button is checked", 21, Qt::Key_Z, Qt::AltModifier, {26}, 26, ""},
      {"a label gives the focus to the edit after it", 22, Qt::Key_N, Qt::AltModifier, {}, 21, ""},
      {"a group box gives the focus to its first radio", 21, Qt::Key_O, Qt::AltModifier, {}, 25, ""},
      {"an owner-drawn button is clicked", 21, Qt::Key_R, Qt::AltModifier, {27}, 27, ""},
      {"a disabled button is left alone", 22, Qt::Key_A, Qt::AltModifier, {}, 22, ""},
      {"a double ampersand is no mnemonic", 22, Qt::Key_B, Qt::AltModifier, {}, 22, ""},
      {"a static without prefix has none", 22, Qt::Key_K, Qt::AltModifier, {}, 22, ""},
      {"Alt and a letter nothing has types nothing", 21, Qt::Key_Q, Qt::AltModifier, {}, 21, ""},
      {"nor does Alt and a digit", 21, Qt::Key_7, Qt::AltModifier, {}, 21, ""},
      {"nor Alt and the letter of a disabled button", 21, Qt::Key_A, Qt::AltModifier, {}, 21, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Shown s;
    QWidget* focus = s.Item(c.focus);
    focus->setFocus();
    // Stops here if the focus did not arrive, since the filter passes over a key sent to a widget
    // other than the focused one.
    ASSERT_EQ(c.focus, s.FocusId());
    QTest::keyClick(focus, c.key, c.mods);
    EXPECT_EQ(c.clicks, s.dlg.clicks);
    EXPECT_EQ(c.focus_after, s.FocusId());
    EXPECT_EQ(QString::fromLatin1(c.edit_text), qobject_cast<QLineEdit*>(s.Item(21))->text());
    EXPECT_FALSE(s.file_menu->isVisible());
  }
}

// Alt without Ctrl types nothing, whatever the key, in a dialog's edit and in
// an edit of no dialog; AltGr (Ctrl+Alt on Windows) types its character.
TEST(DialogKeys, AltTypesNothingWhateverTheKeyButAltGrTypes) {
  struct Case {
    const char* name;
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers mods;
    const char* typed;
  };
  const Qt::KeyboardModifiers alt = Qt::AltModifier;
  const Case kCases[] = {
      {"Alt+.", Qt::Key_Period, ".", alt, ""},
      {"Alt+,", Qt::Key_Comma, ",", alt, ""},
      {"Alt+-", Qt::Key_Minus, "-", alt, ""},
      {"Alt+#", Qt::Key_NumberSign, "#", alt, ""},
      {"Alt++", Qt::Key_Plus, "+", alt, ""},
      {"Alt+Space", Qt::Key_Space, " ", alt, ""},
      {"Alt+Shift+!", Qt::Key_Exclam, "!", alt | Qt::ShiftModifier, ""},
      {"Alt and + of the number pad", Qt::Key_Plus, "+", alt | Qt::KeypadModifier, ""},
      {"Alt and a letter", Qt::Key_Q, "q", alt, ""},
      {"Ctrl+Alt is AltGr and types", Qt::Key_At, "@", Qt::ControlModifier | alt, "@"},
      {"AltGr as the X keyboard reports it types", Qt::Key_At, "@", Qt::GroupSwitchModifier, "@"},
      {"a plain key types", Qt::Key_Period, ".", Qt::NoModifier, "."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Shown s;
    QLineEdit loose;  // an edit in no dialog
    loose.show();
    // Alt+Q takes a different path in each edit: in the dialog HandledAtFocus uses up the key,
    // while around the loose edit OutermostDialog finds no dialog and only AltWouldType stops it.
    for (QWidget* edit : {s.Item(21), static_cast<QWidget*>(&loose)}) {
      edit->activateWindow();
      edit->setFocus();
      // The text is passed along because AltWouldType judges by the event's text, not by its key
      // code.
      QTest::sendKeyEvent(QTest::Click, edit, c.key, QString::fromLatin1(c.text), c.mods);
      EXPECT_EQ(QString::fromLatin1(c.typed), qobject_cast<QLineEdit*>(edit)->text())
          << (edit == &loose ? "outside" : "in") << " the dialog";
    }
    EXPECT_TRUE(s.dlg.clicks.empty());
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
  }
}

// A disabled or hidden control does not claim its letter: the frame's menu
// of that letter opens as if the control were not there.
TEST(DialogKeys, AMnemonicNoUsableControlHasOpensTheFramesMenu) {
  struct Case {
    const char* name;
    Qt::Key key;
    // A pointer to member, because the menus exist only once the case has built its own Shown.
    QMenu* Shown::*menu;
  };
  const Case kCases[] = {
      {"no control has the letter", Qt::Key_D, &Shown::file_menu},
      {"only a disabled button has it", Qt::Key_E, &Shown::extras_menu},
      {"only a hidden button has it", Qt::Key_H, &Shown::help_menu},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Shown s;
    QMenu* menu = s.*c.menu;
    s.Item(21)->setFocus();
    // Control 31 has the letter E but fails Usable, so FindMnemonic gives -1, the shortcut
    // override is not accepted and the menu bar's own mnemonic takes Alt+E.
    QTest::keyClick(s.Item(21), c.key, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(s.dlg.clicks.empty());
    // An open pop-up receives the application's keys, so it must not outlast its case.
    menu->close();
  }
}

}  // namespace
}  // namespace wnd
