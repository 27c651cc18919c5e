/*
 * Turns a parsed dialog template into Qt widgets that report to their parent as Windows controls
 * do. BuildFromTemplate prepares the parent, makes the controls in script order through
 * CreateTemplateControl and gathers radio buttons into exclusive runs. CreateTemplateControl picks
 * a widget by class name and then gives it its id, styles, text, place and visibility in one
 * common tail. Qt signals come back through Notify as WM_COMMAND to the widget's parent.
 */
#include "wnd/template_controls.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTextCharFormat>
#include <QTreeWidget>

#include "platform/clock.h"
#include "wnd/drop_list_combo.h"
#include "wnd/fonts.h"
#include "wnd/owner_draw_items.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "wnd/template_diagnostics.h"
#include "wnd/window.h"

namespace wnd {

namespace {

bool SameClass(const std::string& a, const char* b) { return QString::fromStdString(a).compare(b, Qt::CaseInsensitive) == 0; }

// Check boxes and radio buttons as on Windows: the whole control takes the
// click, not only its box and text; without the automatic style a click is
// only reported, and the program sets the state.
template <typename Base>
class TemplateButton : public Base {
 public:
  TemplateButton(QWidget* parent, bool automatic) : Base(parent), automatic_(automatic) {}

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
  // Qt calls this during a click, before it emits clicked. Doing nothing here keeps the state but
  // still lets the click be reported.
  void nextCheckState() override {
    if (automatic_) Base::nextCheckState();
  }

 private:
  bool automatic_;
};

// Must name the same classes as the branches of CreateTemplateControl: one missing here would be
// reported as unknown although it gets its proper widget.
constexpr const char* kKnownClasses[] = {"Button",        "Static",           "Edit",
                                         "ComboBox",      "ListBox",          "SysListView32",
                                         "SysTabControl32", "msctls_progress32", "msctls_updown32",
                                         "SysMonthCal32", "SysDateTimePick32"};

// The type is a value in the masked bits and not a set of flags, so it is compared whole.
// BuildFromTemplate casts to QRadioButton on the strength of this test, so it must accept only the
// types for which MakeButton makes one.
bool IsRadio(const ControlTemplate& c) {
  const uint32_t type = c.style & BS_TYPEMASK;
  return SameClass(c.class_name, "Button") && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// The radio buttons of one WS_GROUP run are exclusive among themselves, and as
// on Windows Tab reaches the run at its checked button (the first while none
// is checked), when the run has a tab stop at all.
void MakeRadioRun(const std::vector<QRadioButton*>& radios, bool tab_stop, QWidget* parent) {
  // Called at each WS_GROUP, also when no radio came before it.
  if (radios.empty()) return;
  auto* group = new QButtonGroup(parent);
  group->setExclusive(true);
  for (QRadioButton* r : radios) group->addButton(r);
  auto update_tab_stops = [group, tab_stop] {
    const QList<QAbstractButton*> buttons = group->buttons();
    // Falls back to the first button while none is checked, as with a payment of -1 in a dialog's
    // data.
    QAbstractButton* stop = group->checkedButton() ? group->checkedButton() : buttons.value(0);
    // Qt::StrongFocus takes Tab and clicks, Qt::ClickFocus clicks only. In a run 101 to 103 with
    // 103 checked, Tab therefore stops at 103 alone, and a run without a tab stop is left to the
    // mouse.
    for (QAbstractButton* b : buttons) b->setFocusPolicy(tab_stop && b == stop ? Qt::StrongFocus : Qt::ClickFocus);
  };
  update_tab_stops();
  // A change of choice toggles two buttons, the old one off and the new one on. The policies are
  // worked out from scratch each time, so the last call leaves them right. With group as context
  // the connection ends when the group does.
  QObject::connect(group, &QButtonGroup::buttonToggled, group, update_tab_stops);
}

// The id goes in the low word and the code in the high word, with the widget's own pointer as the
// last argument. A widget without a parent reports nothing.
void Notify(QWidget* w, int code) {
  if (QWidget* parent = w->parentWidget())
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(uint32_t(GetDlgCtrlID(w)), uint32_t(code)), reinterpret_cast<intptr_t>(w));
}

// Group boxes and owner-drawn buttons return from inside the switch, so they do not get the
// clicked connection at the end that the other types share.
QWidget* MakeButton(const ControlTemplate& c, QWidget* parent) {
  const uint32_t type = c.style & BS_TYPEMASK;
  QAbstractButton* button = nullptr;
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* box = new TemplateButton<QCheckBox>(parent, type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE);
      box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      button = box;
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      button = new TemplateButton<QRadioButton>(parent, type == BS_AUTORADIOBUTTON);
      break;
    case BS_GROUPBOX: {
      // As on Windows a group box takes no clicks: they reach what lies below.
      auto* box = new QGroupBox(parent);
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      return box;
    }
    case BS_OWNERDRAW: {
      auto* o = new OwnerDrawWidget(parent);
      if (c.style & WS_VSCROLL) o->EnableVScroll(true);
      if (c.style & WS_HSCROLL) o->EnableHScroll(true);
      return o;
    }
    default: {
      auto* push = new QPushButton(parent);
      // Inside a QDialog Qt makes push buttons auto-default, so the focused one would take over
      // the Enter key. Turned off, only a BS_DEFPUSHBUTTON starts as the default.
      push->setAutoDefault(false);
      push->setDefault(type == BS_DEFPUSHBUTTON);
      button = push;
      break;
    }
  }
  // The pointer turns null once the button is destroyed, so the handler does not pass a dead
  // widget to Notify.
  QPointer<QAbstractButton> guard(button);
  QObject::connect(button, &QAbstractButton::clicked, button, [guard] {
    if (guard) Notify(guard, BN_CLICKED);
  });
  return button;
}

QWidget* MakeStatic(const ControlTemplate& c, QWidget* parent) {
  const uint32_t kind = c.style & SS_TYPEMASK;
  switch (kind) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: {
      auto* label = new QLabel(parent);
      // SS_SIMPLE and SS_LEFTNOWORDWRAP keep their text on one line; the other three wrap.
      label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
      // QLabel would otherwise guess the format, and a text with tags such as <b> would show as
      // rich text.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment((kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                          ((c.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
      return label;
    }
    case SS_OWNERDRAW:
      return new OwnerDrawWidget(parent);
    case SS_BITMAP:
    case SS_ICON: {
      auto* label = new QLabel(parent);
      // The control's text holds the bitmap number: "12" loads bitmap 12. A text that is no number
      // converts to 0, for which LoadBitmapResource gives a null image, and no pixmap is set.
      const QImage image = LoadBitmapResource(QString::fromStdString(c.text).toInt());
      if (!image.isNull()) label->setPixmap(QPixmap::fromImage(image));
      return label;
    }
    default: {
      auto* frame = new QFrame(parent);
      // Frames and rectangles are decoration and may lie over other controls, even over a whole
      // dialog, so clicks must pass through them.
      frame->setAttribute(Qt::WA_TransparentForMouseEvents);
      switch (kind) {
        case SS_ETCHEDHORZ: frame->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
        case SS_ETCHEDVERT: frame->setFrameStyle(QFrame::VLine | QFrame::Sunken); break;
        case SS_ETCHEDFRAME: frame->setFrameStyle(QFrame::Box | QFrame::Sunken); break;
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT: {
          // Without this a plain child frame does not paint its palette's window colour, and the
          // rectangle would not be filled.
          frame->setAutoFillBackground(true);
          QPalette pal = frame->palette();
          pal.setColor(QPalette::Window, kind == SS_BLACKRECT ? Qt::black : kind == SS_GRAYRECT ? Qt::gray : Qt::white);
          frame->setPalette(pal);
          break;
        }
        default: frame->setFrameStyle(QFrame::Box | QFrame::Plain); break;
      }
      return frame;
    }
  }
}

// A line edit that tells its parent when the user moves the focus away
// (EN_KILLFOCUS); a focus that leaves with its window or for a pop-up menu
// comes back to it, so that is not leaving.
class TemplateLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    // The base class finishes its own handling first, so the parent hears of the loss only after
    // that.
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    Notify(this, EN_KILLFOCUS);
  }
};

QWidget* MakeEdit(const ControlTemplate& c, QWidget* parent) {
  if (c.style & ES_MULTILINE) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(c.style & ES_READONLY);
    QPointer<QPlainTextEdit> guard(edit);
    // textChanged fires for changes made by the program too, not only for typing, so setting the
    // text from code also reports EN_CHANGE.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [guard] {
      if (guard) Notify(guard, EN_CHANGE);
    });
    return edit;
  }
  auto* edit = new TemplateLineEdit(parent);
  if (c.style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
  // The pattern also matches an empty text, so the user can clear the field.
  if (c.style & ES_NUMBER)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setReadOnly(c.style & ES_READONLY);
  edit->setAlignment((c.style & ES_CENTER) ? Qt::AlignHCenter : (c.style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
  QPointer<QLineEdit> guard(edit);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [guard] {
    if (guard) Notify(guard, EN_CHANGE);
  });
  return edit;
}

// Week numbers down the side on request; today is marked (bold, standing in
// for the circle) unless the style asks for no mark.
QWidget* MakeMonthCalendar(const ControlTemplate& c, QWidget* parent) {
  auto* calendar = new QCalendarWidget(parent);
  calendar->setVerticalHeaderFormat((c.style & MCS_WEEKNUMBERS) ? QCalendarWidget::ISOWeekNumbers
                                                                : QCalendarWidget::NoVerticalHeader);
  const platform::LocalTime now = platform::Now();
  const QDate today(now.year, now.month, now.day);
  QTextCharFormat mark;
  // With MCS_NOTODAYCIRCLE the format stays empty and the day looks like its neighbours.
  if (!(c.style & MCS_NOTODAYCIRCLE)) mark.setFontWeight(QFont::Bold);
  calendar->setDateTextFormat(today, mark);
  return calendar;
}

}  // namespace

// Each branch leaves a widget in w, with OwnerDrawWidget for a class it does not know, so the tail
// needs no null check. The order of that tail matters in places, as noted there.
QWidget* CreateTemplateControl(const ControlTemplate& c, QWidget* parent) {
  QWidget* w = nullptr;
  const std::string& k = c.class_name;
  if (SameClass(k, "Button")) {
    w = MakeButton(c, parent);
  } else if (SameClass(k, "Static")) {
    w = MakeStatic(c, parent);
  } else if (SameClass(k, "Edit")) {
    w = MakeEdit(c, parent);
  } else if (SameClass(k, "ComboBox")) {
    auto* combo = (c.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ? new OwnerDrawComboBox(parent)
                                                                           : new DropListComboBox(parent);
    // The two low bits hold the type as one value. CBS_DROPDOWNLIST has both set, so testing it as
    // a flag would also match the other types; comparing the masked value makes only the drop-down
    // list lack an edit field.
    combo->setEditable((c.style & 0x3) != CBS_DROPDOWNLIST);
    QPointer<QComboBox> guard(combo);
    // activated comes only from a choice by the user, so selecting an item from code does not
    // report CBN_SELCHANGE.
    QObject::connect(combo, &QComboBox::activated, combo, [guard] {
      if (guard) Notify(guard, CBN_SELCHANGE);
    });
    w = combo;
  } else if (SameClass(k, "ListBox")) {
    auto* list = new QListWidget(parent);
    if (c.style & LBS_EXTENDEDSEL) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (c.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) list->setItemDelegate(new OwnerDrawItemDelegate(list));
    QPointer<QListWidget> guard(list);
    // Unlike the combo box's signal, this one also fires when code changes the selection.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [guard] {
      if (guard) Notify(guard, LBN_SELCHANGE);
    });
    w = list;
  } else if (SameClass(k, "SysListView32")) {
    auto* tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    w = tree;
  } else if (SameClass(k, "SysTabControl32")) {
    w = new QTabBar(parent);
  } else if (SameClass(k, "msctls_progress32")) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    w = bar;
  } else if (SameClass(k, "msctls_updown32")) {
    w = new UpDownWidget(c.style, parent);
  } else if (SameClass(k, "SysMonthCal32")) {
    w = MakeMonthCalendar(c, parent);
  } else if (SameClass(k, "SysDateTimePick32")) {
    auto* date = new QDateEdit(parent);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    w = date;
  } else {
    w = new OwnerDrawWidget(parent);
  }
  // The id comes before the text, because a text change can already run Notify, which reads the
  // id.
  SetDlgCtrlID(w, c.id);
  SetWindowClassName(w, c.class_name);
  SetStyle(w, c.style);
  SetExStyle(w, c.ex_style);
  SetWindowText(w, c.text);
  // The combo box keeps the smaller height: a template height of 120 pixels with a size hint of 25
  // leaves it 25 high.
  Rect r = DluToPixels(c.x, c.y, c.cx, c.cy);
  // A combo box's template height is that of its open list.
  if (auto* combo = qobject_cast<QComboBox*>(w)) r.bottom = r.top + std::min(r.Height(), combo->sizeHint().height());
  MoveWindow(w, r);
  if (c.style & WS_DISABLED) w->setEnabled(false);
  ApplyTabStop(w);
  // Each new control goes below those made before it, so the Z order matches the script, which the
  // tab order follows. Qt alone would put the newest on top.
  PlaceAtBottom(w);
  // Comes last, so a control appears only with its text, place and enabled state already set.
  w->setVisible(c.style & WS_VISIBLE);
  return w;
}

bool IsKnownControlClass(const std::string& class_name) {
  for (const char* k : kKnownClasses) {
    if (SameClass(class_name, k)) return true;
  }
  return false;
}

void BuildFromTemplate(const DialogTemplate& t, QWidget* parent) {
  // The parent's font is set before any control exists. The controls inherit it, and the size hint
  // that cuts down a combo box's height is measured with it.
  LogFont font = PointFont(t.font_face, t.font_points);
  parent->setFont(ToQFont(font));
  SetStyle(parent, t.style);
  SetExStyle(parent, t.ex_style);
  SetWindowText(parent, t.caption);
  std::vector<QRadioButton*> run;
  bool run_tab_stop = false;
  for (const ControlTemplate& c : t.controls) {
    // Faults are only reported; the control is made all the same, so one bad line does not cost
    // the rest of the dialog.
    if (!IsKnownControlClass(c.class_name))
      ReportTemplateProblem(t.id, c.id, "unknown window class \"" + c.class_name + "\", made an owner-drawn control");
    if ((c.style & WS_TABSTOP) && !(c.style & WS_VISIBLE)) ReportTemplateProblem(t.id, c.id, "tab stop on a hidden control");
    QWidget* w = CreateTemplateControl(c, parent);
    // A control with WS_GROUP belongs to the new run, so the old one is closed before it is looked
    // at. With controls 100 to 121 of a dialog whose 100, 110 and 120 have the style, 110 closes
    // 101 to 103 and 120 closes 111 and 112.
    if (c.style & WS_GROUP) {
      MakeRadioRun(run, run_tab_stop, parent);
      run.clear();
      run_tab_stop = false;
    }
    if (IsRadio(c)) {
      run.push_back(static_cast<QRadioButton*>(w));
      // One tab stop is enough for the whole run: when only 101 has WS_TABSTOP, Tab can still land
      // on 103 once that is checked.
      run_tab_stop = run_tab_stop || (c.style & WS_TABSTOP);
    }
  }
  // No WS_GROUP follows the last run, so it is closed here; otherwise its radios would get neither
  // their group nor their tab stop.
  MakeRadioRun(run, run_tab_stop, parent);
  parent->resize(DluToPixelsX(t.cx), DluToPixelsY(t.cy));
}

}  // namespace wnd
