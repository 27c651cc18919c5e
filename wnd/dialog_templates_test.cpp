// The dialog templates compiled in from res/dialogs: each one as the program's
// dialogs expect it, and the widgets a dialog built from it gets.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCharFormat>

#include <map>
#include <string>

#include "platform/clock.h"
#include "wnd/resource_menus.h"
#include "wnd/resources.h"
#include "wnd/template_controls.h"
#include "wnd/window.h"
#include "rctools/id_names.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/standard.h"

namespace wnd {
namespace {

// The widget a control should become. The window class alone does not tell: "Button" covers the
// first three, which the style bits separate.
enum class Kind { kPush, kDefPush, kOwnerDraw, kFrame, kMonthCal };

// One control, checked twice: field by field against the parsed template, then against the widget
// built from it.
struct ExpectedControl {
  int id;
  const char* class_name;
  uint32_t style;
  const char* text;
  Rect pixels;  // in the dialog's client area
  Kind kind;
};

// cx and cy are the template's size, client the pixels it should give. With 6 pixels to 4 units
// across and 13 to 8 down, 200 by 214 units are 300 by 347.75, so 300 by 348.
struct ExpectedDialog {
  int id;
  const char* caption;
  int cx, cy;  // dialog units
  QSize client;
  const char* font;
  std::vector<ExpectedControl> controls;
};

// Rows that use WS_CHILD alone are for controls that are built hidden.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// The rows of a dialog stand in the order of its script, since the tests compare them by index
// with the template and with the sibling order of the widgets. Moving a statement in a script
// means moving its row here.
const std::vector<ExpectedDialog>& Expected() {
  static const std::vector<ExpectedDialog> dialogs = {
      {IDD_MESSAGE_BOX, "Hinweis", 274, 63, QSize(411, 102), "MS Sans Serif",
       {
           {IDC_BUTTON_SECOND, "Button", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, "&Abbrechen", Rect{168, 68, 243, 91}, Kind::kPush},
           {IDC_BUTTON_FIRST, "Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", Rect{90, 68, 165, 91}, Kind::kDefPush},
           {IDC_VIEW, "Button", kChild | BS_OWNERDRAW, "<html>", Rect{23, 20, 389, 51}, Kind::kOwnerDraw},
           {IDC_CONTENT, "Static", kChild | SS_BLACKFRAME, "", Rect{11, 11, 401, 63}, Kind::kFrame},
           {IDC_BUTTON_THIRD, "Button", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, "Abbrechen", Rect{246, 68, 321, 91}, Kind::kPush},
       }},
      {IDD_ABOUT, "Info", 200, 214, QSize(300, 348), "MS Shell Dlg",
       {
           {IDCANCEL, "Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", Rect{215, 314, 290, 337}, Kind::kDefPush},
           {IDC_VIEW, "Button", kChild | BS_OWNERDRAW, "<html>", Rect{21, 20, 278, 298}, Kind::kOwnerDraw},
           {IDC_CONTENT, "Static", kChild | SS_BLACKFRAME, "", Rect{11, 11, 290, 307}, Kind::kFrame},
       }},
      {IDD_CALENDAR, "Kalender", 140, 101, QSize(210, 164), "MS Shell Dlg",
       {
           {IDC_CALENDAR_CALENDAR, "SysMonthCal32", kChild | WS_TABSTOP | MCS_WEEKNUMBERS | MCS_NOTODAYCIRCLE, "",
            Rect{0, 0, 210, 163}, Kind::kMonthCal},
       }},
  };
  return dialogs;
}

// The loader passes over a file it cannot read; here such a file fails. Every
// id of the program's scripts is a name of res/ids, so that the code and the
// scripts cannot drift apart by a number.
TEST(DialogTemplates, EveryCompiledInScriptReadsAndNamesItsIds) {
  // Counted because entryList gives an empty list for a missing folder, and the loop would then
  // pass without reading a thing.
  int files = 0;
  for (const QString& folder : {QStringLiteral(":/dialogs"), QStringLiteral(":/menus")}) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.rc")}, QDir::Files)) {
      SCOPED_TRACE(dir.filePath(name).toStdString());
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray bytes = f.readAll();
      const std::string_view text(bytes.constData(), size_t(bytes.size()));
      std::vector<DialogTemplate> dialogs;
      MenuResources menus;
      std::string error;
      std::vector<int> bare_lines;
      // Both parsers get each script from either folder, so each has to get past statements meant
      // for the other.
      EXPECT_TRUE(ParseResourceScript(text, &dialogs, &error, &bare_lines)) << error;
      EXPECT_TRUE(ParseMenuResources(text, &menus, &error, &bare_lines)) << error;
      for (const int line : bare_lines) ADD_FAILURE() << "line " << line << ": an id is a number, not a name";
      ++files;
    }
  }
  EXPECT_GE(files, 3);
}

// A dialog's script is found by its name: "stat_groups.rc" holds the one
// template IDD_STAT_GROUPS.
TEST(DialogTemplates, EveryDialogScriptIsNamedByItsTemplate) {
  // Captures the word before DIALOG or DIALOGEX; MultilineOption lets ^ match at the start of each
  // line, not just of the text.
  const QRegularExpression statement(QStringLiteral("^(\\w+)\\s+DIALOG(EX)?\\b"),
                                     QRegularExpression::MultilineOption);
  int files = 0;
  const QDir dir(QStringLiteral(":/dialogs"));
  for (const QString& name : dir.entryList({QStringLiteral("*.rc")}, QDir::Files)) {
    SCOPED_TRACE(name.toStdString());
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList templates;
    for (const QRegularExpressionMatch& m : statement.globalMatch(QString::fromUtf8(f.readAll()))) {
      templates << m.captured(1);
    }
    // "stat_groups.rc" loses its last three characters and becomes "IDD_STAT_GROUPS". Comparing
    // whole lists also fails a script with no template or more than one.
    EXPECT_EQ(templates, QStringList{QStringLiteral("IDD_") + name.chopped(3).toUpper()});
    ++files;
  }
  EXPECT_GE(files, 40);
}

// Bitmap files are named by number: chopped(4) takes "137.png" to 137, which then needs an IDB_
// name.
TEST(DialogTemplates, EveryBitmapHasAName) {
  std::map<int, std::string> names;
  for (const rctools::IdName& n : rctools::IdNames()) {
    // The prefix matters: an id of another kind with the same number would hide a missing bitmap
    // name. Of two IDB_ names with one value the later stays, which is enough, as only presence is
    // tested.
    if (std::string_view(n.name).substr(0, 4) == "IDB_") names[n.value] = n.name;
  }
  int bitmaps = 0;
  const QDir dir(QStringLiteral(":/bitmaps"));
  for (const QString& file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    bool number = false;
    const int id = file.chopped(4).toInt(&number);
    EXPECT_TRUE(number) << file.toStdString();
    EXPECT_EQ(1u, names.count(id)) << file.toStdString() << " has no IDB_ name in res/ids/bitmaps.h";
    ++bitmaps;
  }
  EXPECT_GE(bitmaps, 10);
}

TEST(DialogTemplates, CompiledInTemplatesMatchTheirDialogs) {
  for (const ExpectedDialog& e : Expected()) {
    SCOPED_TRACE(e.id);
    const DialogTemplate* t = FindDialogTemplate(e.id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, e.caption);
    EXPECT_EQ(t->cx, e.cx);
    EXPECT_EQ(t->cy, e.cy);
    EXPECT_EQ(t->font_points, 8);
    EXPECT_EQ(t->font_face, e.font);
    // A modal popup with a caption and a close box (the close box ends with Cancel).
    EXPECT_EQ(t->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    EXPECT_EQ(t->style & WS_CHILD, 0u);
    // The loop indexes both lists by i, so unequal lengths have to stop the test first.
    ASSERT_EQ(t->controls.size(), e.controls.size());
    for (size_t i = 0; i < e.controls.size(); ++i) {
      const ControlTemplate& c = t->controls[i];
      const ExpectedControl& x = e.controls[i];
      SCOPED_TRACE(x.id);
      EXPECT_EQ(c.id, x.id);
      EXPECT_EQ(c.class_name, x.class_name);
      EXPECT_EQ(c.style, x.style);
      EXPECT_EQ(c.ex_style, 0u);
      EXPECT_EQ(c.text, x.text);
      EXPECT_EQ(DluToPixels(c.x, c.y, c.cx, c.cy), x.pixels);
    }
  }
}

// Labels whose German spelling was mended: they reach the dialogs as
// Windows-1252, "ß" and "à" included.
TEST(DialogTemplates, LabelsReadInTheirGermanSpelling) {
  struct Label {
    int dialog;
    int control;
    const char* text;
  };
  // A hex escape takes in all hex digits that follow, so "\xDFe" would be read as one number;
  // splitting the literal ends the escape before the e. A space or a backslash ends it too, as
  // after \xE0 and \xF6.
  const Label kLabels[] = {
      {IDD_REGEL_EDIT, IDC_MINIMUM_ON, "Betrag ist gr\xF6\xDF" "er als:"},
      {IDD_UEBERWEISUNG_EDIT, IDC_VERWENDUNGSZWECK, "Verwendungszweck (2 Zeilen \xE0 27 Zeichen)"},
      {IDD_SUCHEN, IDC_SUCHE_NACH_BUCHUNGEN, "Suche nach Buchungen, die diesen Text enthalten:"},
      {IDD_BENUTZER, IDOK, "Schlie\xDF" "en"},
      {IDD_REGELN, IDOK, "&Schlie\xDF" "en"},
      {IDD_BERICHT_VERWALTEN, IDOK, "&Schlie\xDF" "en"},
  };
  for (const Label& l : kLabels) {
    SCOPED_TRACE(l.text);
    const DialogTemplate* t = FindDialogTemplate(l.dialog);
    ASSERT_NE(t, nullptr);
    const ControlTemplate* found = nullptr;
    // Without a break, the last control with the id wins where a dialog uses one id twice.
    for (const ControlTemplate& c : t->controls) {
      if (c.id == l.control) found = &c;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text, l.text);
  }
}

TEST(DialogTemplates, BuildingGivesTheWidgetsInTemplateOrder) {
  for (const ExpectedDialog& e : Expected()) {
    SCOPED_TRACE(e.id);
    const DialogTemplate* t = FindDialogTemplate(e.id);
    ASSERT_NE(t, nullptr);
    QWidget dialog;
    BuildFromTemplate(*t, &dialog);
    EXPECT_EQ(dialog.size(), e.client);
    EXPECT_EQ(GetWindowText(&dialog), e.caption);
    // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
    EXPECT_EQ(dialog.font().pixelSize(), 11);

    // The sibling walk is the order CollectControls uses for mnemonics, so a builder that
    // reordered the widgets would also change which control a key reaches.
    std::vector<int> walk;
    for (QWidget* c = GetFirstChild(&dialog); c; c = GetNextSibling(c)) walk.push_back(GetDlgCtrlID(c));
    ASSERT_EQ(walk.size(), e.controls.size());
    for (size_t i = 0; i < e.controls.size(); ++i) {
      const ExpectedControl& x = e.controls[i];
      SCOPED_TRACE(x.id);
      EXPECT_EQ(walk[i], x.id);
      QWidget* w = GetDlgItem(&dialog, x.id);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(GetWindowRectInParent(w), x.pixels);
      EXPECT_EQ(GetStyle(w), x.style);
      EXPECT_EQ(GetWindowText(w), x.text);
      // The parent is never shown, so isVisible() would be false for all controls; isHidden()
      // tells the control's own state.
      EXPECT_EQ(w->isHidden(), !(x.style & WS_VISIBLE));
      auto* push = qobject_cast<QPushButton*>(w);
      switch (x.kind) {
        case Kind::kPush:
        case Kind::kDefPush:
          ASSERT_NE(push, nullptr);
          EXPECT_EQ(push->isDefault(), x.kind == Kind::kDefPush);
          break;
        case Kind::kOwnerDraw:
          EXPECT_NE(dynamic_cast<OwnerDrawWidget*>(w), nullptr);
          break;
        // The braces keep the declaration of frame in this case; without them the jump to the next
        // label would cross its initialisation, which C++ rejects.
        case Kind::kFrame: {
          auto* frame = qobject_cast<QFrame*>(w);
          ASSERT_NE(frame, nullptr);
          EXPECT_EQ(frame->frameShape(), QFrame::Box);
          break;
        }
        case Kind::kMonthCal:
          EXPECT_NE(qobject_cast<QCalendarWidget*>(w), nullptr);
          break;
      }
    }
  }
}

TEST(DialogTemplates, MonthCalendarHonoursWeekNumbersAndTodayMark) {
  // Fixes the program's clock so that today is known, whatever day the test runs on.
  platform::ScopedFixedClock clock(2026, 12, 15);
  const QDate today(2026, 12, 15);
  struct Case {
    const char* name;
    uint32_t style;
    bool week_numbers;
    bool today_marked;
  };
  // MCS_NOTODAYCIRCLE works in reverse: setting the bit removes the mark, so style 0 expects today
  // marked.
  const Case cases[] = {
      {"plain", 0, false, true},
      {"week numbers", MCS_WEEKNUMBERS, true, true},
      {"no today mark", MCS_NOTODAYCIRCLE, false, false},
      {"both, as the date picker", MCS_WEEKNUMBERS | MCS_NOTODAYCIRCLE, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    ControlTemplate t;
    t.id = 49152;
    t.class_name = "SysMonthCal32";
    t.style = WS_CHILD | WS_VISIBLE | c.style;
    t.cx = 140;
    t.cy = 100;
    auto* calendar = qobject_cast<QCalendarWidget*>(CreateTemplateControl(t, &parent));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->verticalHeaderFormat(),
              c.week_numbers ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
    // The today mark is a bold text format on that one date; the check of the next day makes sure
    // the bold is not on all dates.
    EXPECT_EQ(calendar->dateTextFormat(today).fontWeight() == QFont::Bold, c.today_marked);
    EXPECT_NE(calendar->dateTextFormat(today.addDays(1)).fontWeight(), QFont::Bold);
  }
}

}  // namespace
}  // namespace wnd
