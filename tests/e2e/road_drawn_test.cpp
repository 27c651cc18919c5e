// What the screen shows where controls were drawn broken, at 800 x 600 and
// 1280 x 800, by keys as a user presses them: the side bar with "Banking"
// closed, the own-account combo of the transfer and the direct debit with the
// focus and without, and the options' icon list (as its view opens) and the
// rules list (after Tab) right when they took the focus. The pictures are
// read from the screen (a control that is not repainted shows its old look
// there) and saved as "e2e-drawn<width>x<height>-<nn>_<what>.png".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <filesystem>
#include <string>

#include "app/current_user.h"
#include "app/regel.h"
#include "banking/zahlung.h"
#include "controls/group_list.h"
#include "dialog/property_sheet.h"
#include "frame/main_child_frame.h"
#include "lists/new_list_ctrl2.h"
#include "options/option_dlg.h"
#include "payments/ueberweisung_dlg.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/regel_edit_dlg.h"
#include "settings/regeln_dlg.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"
#include "wnd/dc.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// The window as the screen shows it once its pending repaints are done,
// saved under the step's name.
QImage OnScreen(QWidget* window, const std::string& step, const std::string& name) {
  QTest::qWait(30);
  const QImage shot =
      window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  shot.save(QString::fromStdString(testsupport::RenderPath("e2e-" + step + "-" + name)));
  return shot;
}

wnd::COLORREF At(const QImage& img, QPoint p) { return wnd::FromQColor(QColor(img.pixel(p))); }

// Pixels of r (in the picture) darker than mid grey: text and lines.
int Dark(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) n += QColor(img.pixel(x, y)).lightness() < 110;
  return n;
}

// Two rules for the rules list, written before the program starts.
void PrepareRules() {
  store::SetProgramFolder(fs::current_path().string() + "/");
  fs::create_directories(fs::current_path() / "daten" / "000001");
  app::CurrentUser(1);
  for (const char* name : {"Strom", "Miete"}) {
    app::CRegel rule;
    rule.SetName(name);
    rule.SetGroup(4);
    ASSERT_TRUE(rule.Append());
  }
}

// The side bar with "Banking" closed by keys: every group drawn whole where
// the list placed it, the entries of "Optionen" with their texts, and only the
// bar's ground below the last group.
void SideBar(program::CpennaroApp& pennaro, const std::string& step) {
  QMainWindow* w = MainWindow(pennaro);
  controls::CNewGroupList* list = SideBarList(pennaro);
  ASSERT_NE(nullptr, list);
  OnScreen(w, step, "01_side_bar");
  Key(Qt::Key_F6);
  ASSERT_EQ(list->widget(), QApplication::focusWidget());
  Key(Qt::Key_Home);  // the title "Banking"
  Key(Qt::Key_Left);
  ASSERT_TRUE(list->group(0)->Collapsed);
  const QImage shot = OnScreen(w, step, "02_banking_closed");
  int top = 10;
  for (int g = 0; g < list->count(); ++g) {
    SCOPED_TRACE(list->group(g)->Title);
    QWidget* gw = list->group(g)->widget();
    EXPECT_EQ(top, gw->y());  // 10 below the group above
    top = gw->geometry().bottom() + 1 + 10;
    // On the screen the group shows what it paints, whole.
    const QImage own = gw->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = gw->mapTo(w, QPoint(0, 0));
    EXPECT_EQ(own, shot.copy(at.x(), at.y(), own.width(), own.height()));
  }
  // "Optionen" with the texts of both its entries.
  controls::CNewGroupCtrl* options = list->group(list->count() - 1);
  for (int e = 0; e < options->count(); ++e) {
    SCOPED_TRACE(options->item_text(e));
    const wnd::Rect item = options->ItemRect(e);
    const QPoint at = options->widget()->mapTo(w, QPoint(item.left + 34, item.top));
    EXPECT_GT(Dark(shot, QRect(at, QSize(item.Width() - 40, item.Height()))), 20);
  }
  QWidget* last = options->widget();
  const QRect below(last->mapTo(w, QPoint(0, last->height() + 1)),
                    QSize(last->width(), list->widget()->height() - last->geometry().bottom() - 3));
  int stray = 0;
  for (int y = below.top(); y <= below.bottom(); ++y)
    for (int x = below.left(); x <= below.right(); ++x) stray += At(shot, QPoint(x, y)) != list->BackColor;
  EXPECT_EQ(0, stray) << "below the last group";
}

// The payment dialog opens with the focus on the own-account combo, which
// shows it: its field in the highlight colour inside a dotted frame. Tab
// goes on to the payee, and the combo's field is plain again.
void ComboFocus(wnd::Dialog& dlg, const std::string& step, const std::string& name) {
  ASSERT_TRUE(WaitUntil([&] { return FocusIn(dlg.widget()); }, 5000));
  ASSERT_EQ(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX, FocusId(dlg));
  auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX));
  ASSERT_NE(nullptr, combo);
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  const QRect field = combo->style()
                          ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                          .translated(combo->mapTo(dlg.widget(), QPoint(0, 0)));
  const QColor highlight = combo->palette().color(QPalette::Highlight);
  // The focus rectangle's dots invert what they stand on.
  const QColor dot(255 - highlight.red(), 255 - highlight.green(), 255 - highlight.blue());
  struct Look {
    int fill = 0, dots = 0;
  };
  auto look = [&](const QImage& shot) {
    Look l;
    for (int x = field.left(); x <= field.right(); ++x) {
      for (int y = field.top(); y <= field.bottom(); ++y) l.fill += shot.pixelColor(x, y) == highlight;
      l.dots += (shot.pixelColor(x, field.top()) == dot) + (shot.pixelColor(x, field.bottom()) == dot);
    }
    return l;
  };
  const Look focused = look(OnScreen(dlg.widget(), step, name + "_focus"));
  EXPECT_GT(focused.fill * 2, field.width() * field.height());
  EXPECT_GT(focused.dots, field.width() / 2);
  Key(Qt::Key_Tab);
  EXPECT_EQ(IDC_NAME_DES_EMPFAENGERS_EDIT, FocusId(dlg));
  const Look left = look(OnScreen(dlg.widget(), step, name + "_left"));
  EXPECT_EQ(0, left.fill);
  EXPECT_EQ(0, left.dots);
  Key(Qt::Key_Escape);
}

// The text of the box that says no own account may make the payments the
// word `kind` names, as the box shows it: the road's user has no account yet.
std::string NoAccountText(int kind) {
  const std::string word = text::LangText(uint32_t(kind));
  std::string text;
  FormatLangString(&text, IDS_KEIN_KONTO_FREIGEGEBEN, word.c_str(), word.c_str());
  return wnd::ToQString(text).toStdString();
}

// From the side bar's "Überweisungen" and "Lastschriften" to a new payment
// of each, by keys; each dialog is looked at and cancelled.
void Payments(program::CpennaroApp& pennaro, ModalAnswers& answers, const std::string& step) {
  QMainWindow* w = MainWindow(pennaro);
  ExpectBoxText(answers, NoAccountText(IDS_FREIGABE_UEBERWEISUNGEN), wnd::IDOK, step, "03_transfer_no_account");
  ExpectBoxText(answers, NoAccountText(IDS_FREIGABE_LASTSCHRIFTEN), wnd::IDOK, step, "04_debit_no_account");
  answers.Expect(IDD_UEBERWEISUNG_EDIT, [step](wnd::Dialog& dlg) { ComboFocus(dlg, step, "03_transfer_combo"); });
  answers.Expect(IDD_UEBERWEISUNG_EDIT, [step](wnd::Dialog& dlg) { ComboFocus(dlg, step, "04_debit_combo"); });
  controls::CNewGroupList* list = SideBarList(pennaro);
  Key(Qt::Key_Right);  // "Banking" open again
  ASSERT_FALSE(list->group(0)->Collapsed);
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Down);
  ASSERT_EQ((controls::GroupItem{0, 2}), list->focus_item());  // "Überweisungen"
  for (auto kind : {banking::PaymentKind::kTransfer, banking::PaymentKind::kDirectDebit}) {
    Key(Qt::Key_Return);
    payments::CUeberweisungDlg* view = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      view = dynamic_cast<payments::CUeberweisungDlg*>(ShownView(pennaro));
      return view && view->kind() == kind;
    }));
    ASSERT_TRUE(SettleIdle());
    ASSERT_TRUE(TabTo(*view, IDC_NEW_PAYMENT));
    Key(Qt::Key_Space);
    BackTo(w);
    ASSERT_TRUE(SettleIdle());
    Key(Qt::Key_F6);
    ASSERT_EQ(list->widget(), QApplication::focusWidget());
    Key(Qt::Key_Down);  // "Lastschriften"
  }
  EXPECT_EQ(2, answers.answered(IDD_UEBERWEISUNG_EDIT));
}

// The share of r's pixels in colour c, in percent.
int Percent(const QImage& img, const QRect& r, wnd::COLORREF c) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += At(img, QPoint(x, y)) == c;
  return n * 100 / std::max(1, r.width() * r.height());
}

// The rules list: Tab brings the focus to it, its ringed first rule is the
// selected one at once and drawn so; Space keeps it, Delete asks to delete
// it, Return opens it in the editor.
void RulesList(ModalAnswers& answers, wnd::Dialog& dialog, const std::string& step) {
  auto& rules = dynamic_cast<settings::CRegelnDlg&>(dialog);
  lists::CNewListCtrl2* list = rules.list();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(2, list->GetItemCount());
  ASSERT_TRUE(TabTo(rules, IDC_LIST));
  EXPECT_TRUE(list->IsRowSelected(0));
  EXPECT_EQ(0, list->GetFocusedRow());
  const QImage shot = OnScreen(rules.widget(), step, "07_rules_after_tab");
  QWidget* port = list->view()->viewport();
  const QRect first(port->mapTo(rules.widget(), QPoint(20, 2)), QSize(60, list->view()->RowHeight() - 4));
  EXPECT_GT(Percent(shot, first, GetColor(ui::ColorSlot::kHighlightBack)), 40);
  Key(Qt::Key_Space);
  EXPECT_TRUE(list->IsRowSelected(0));
  std::string ask = StringText(IDS_DELETE_TEXT);
  ask.replace(ask.find("%d"), 2, "1");
  ExpectBoxText(answers, ask, wnd::IDCANCEL, step, "08_rules_delete_asked");
  const int boxes_before = answers.answered(IDD_MESSAGE_BOX);
  Key(Qt::Key_Delete);
  ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_MESSAGE_BOX) == boxes_before + 1; }));
  BackTo(rules.widget());
  std::string edited;
  answers.Expect(IDD_REGEL_EDIT, [&edited](wnd::Dialog& editor) {
    edited = wnd::GetWindowText(editor.GetDlgItem(IDC_REGEL_EDIT_NAME));
    editor.EndDialog(wnd::IDCANCEL);
  });
  Key(Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_REGEL_EDIT) == 1; }));
  EXPECT_EQ("Strom", edited);
  BackTo(rules.widget());
  Key(Qt::Key_Escape);
}

// The options view from the side bar's "Einstellungen": the icon list has
// the focus with its first icon ringed and selected, so Return opens the
// basic settings; Right and Return the rules.
void Options(program::CpennaroApp& pennaro, ModalAnswers& answers, const std::string& step) {
  QMainWindow* w = MainWindow(pennaro);
  controls::CNewGroupList* side = SideBarList(pennaro);
  Key(Qt::Key_End);
  Key(Qt::Key_Up);
  ASSERT_EQ((controls::GroupItem{2, 0}), side->focus_item());  // "Einstellungen"
  Key(Qt::Key_Return);
  options::COptionDlg* view = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (view = dynamic_cast<options::COptionDlg*>(ShownView(pennaro))) != nullptr; }));
  ASSERT_TRUE(SettleIdle());
  lists::CNewListCtrl3& icons = view->list();
  ASSERT_TRUE(FocusIn(icons.widget()));
  EXPECT_TRUE(icons.IsRowSelected(0));
  const QImage shot = OnScreen(w, step, "05_options_icons");
  const wnd::Rect cell = icons.view()->IconCell(0);
  const QRect text(icons.view()->viewport()->mapTo(w, QPoint(cell.left, cell.top + 56)), QSize(cell.Width(), cell.Height() - 56));
  EXPECT_GT(Percent(shot, text, wnd::RGB(10, 36, 106)), 10);  // the ringed icon's text on the selection's fill
  answers.Expect(dialog::kSheetTemplateId, [step](wnd::Dialog& sheet) {
    EXPECT_TRUE(Shot(sheet.widget(), step, "06_basic_settings"));
    sheet.EndDialog(wnd::IDCANCEL);
  });
  Key(Qt::Key_Space);
  Key(Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return answers.answered(dialog::kSheetTemplateId) == 1; }));
  BackTo(w);
  answers.Expect(IDD_REGELN, [&answers, step](wnd::Dialog& rules) { RulesList(answers, rules, step); });
  Key(Qt::Key_Right);
  Key(Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_REGELN) == 1; }));
  BackTo(w);
}

void DrawnRoad(QSize size) {
  const std::string step = "drawn" + std::to_string(size.width()) + "x" + std::to_string(size.height());
  PrepareRules();
  ModalAnswers answers;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        ASSERT_TRUE(ShowAtSize(MainWindow(pennaro), size));
        SideBar(pennaro, step);
        if (::testing::Test::HasFatalFailure()) return;
        Payments(pennaro, answers, step);
        if (::testing::Test::HasFatalFailure()) return;
        Options(pennaro, answers, step);
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
}

void DrawnRoadSmall() { DrawnRoad(QSize(800, 600)); }
void DrawnRoadMedium() { DrawnRoad(QSize(1280, 800)); }

const bool kRegistered = AddStep("drawn_800x600", DrawnRoadSmall) && AddStep("drawn_1280x800", DrawnRoadMedium);

TEST(DrawnRoad, SideBarComboAndListsAtTwoSizes) {
  for (const char* step : {"drawn_800x600", "drawn_1280x800"}) {
    SCOPED_TRACE(step);
    const ChildResult child = RunChildInFreshFolder(step, PENNARO_INSTITUTE_LIST, kParentWaitSeconds);
    EXPECT_TRUE(child.finished && child.exit_code == 0) << "exit code " << child.exit_code << ":\n" << child.output;
  }
}

}  // namespace
}  // namespace e2e
