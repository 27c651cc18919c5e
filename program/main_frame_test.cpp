// View switching of the main frame with small test views in the view table.
#include "program/main_frame.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include "frame/main_child_frame.h"
#include "frame/test_views.h"
#include "wnd/menu_build.h"
#include "wnd/qt_test_app.h"
#include "wnd/qt_text.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/menus.h"
#include "ui/color_table.h"

namespace program {
namespace {

using frame_test::Log;
using frame_test::TestView;

// Fills the view table with small views that log their creation, and records each parameter the
// factories receive. One type is left without a factory and one can be made to fail, to reach both
// ways a switch can go wrong.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test::RegisterTestResources();
    Log().clear();
    for (int type = 1; type <= kViewTypes; ++type) {
      // Captures the fixture, so broken_type_ is read when a view is made and a test can set it
      // after SetUp.
      SetViewFactory(view::Type(type), [this, type](int32_t parameter) {
        parameters_.push_back(parameter);
        if (type == broken_type_)
          return new TestView("kaputt", frame_test::kMenuA, IDR_SIDEBAR, frame_test::kMissingTemplate);
        return new TestView(std::to_string(type));
      });
    }
    // Comes after the loop, which has just given this type a factory as well.
    SetViewFactory(kMissingType, nullptr);
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    frame_->main_window()->resize(800, 600);
  }
  void TearDown() override {
    // The frame goes first, then the factories: the table outlives the fixture, and they hold a
    // pointer to it.
    frame_->Close();
    frame_.reset();
    for (int type = 1; type <= kViewTypes; ++type) SetViewFactory(view::Type(type), nullptr);
  }
  // Counts the log entries that begin with "create"; SetUp empties the log, so the number belongs
  // to the current test.
  int Created() const { return int(std::count_if(Log().begin(), Log().end(), [](const std::string& s) {
    return s.rfind("create", 0) == 0;
  })); }
  // Asks along the command route, as a menu would, instead of reading the history directly.
  bool BackEnabled() {
    wnd::CmdUI ui(ID_ZURUECK);
    EXPECT_TRUE(frame_->OnCmdMsg(ID_ZURUECK, wnd::CN_UPDATE_COMMAND_UI, &ui));
    return ui.enabled();
  }
  void Command(uint32_t id) { EXPECT_TRUE(frame_->OnCmdMsg(id, 0, nullptr)); }

  static constexpr view::Type kMissingType = view::kYearStatistics;
  int broken_type_ = 0;
  std::vector<int32_t> parameters_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(MainFrameTest, StartViewMakesNoHistoryAndTheSameCommandTwiceChangesNothing) {
  // The 1 stands for coming from the history, so the first view leaves no entry and Back stays
  // disabled.
  ASSERT_TRUE(frame_->ShowView(view::kAccountOverview, -1, 1));
  EXPECT_EQ(view::kAccountOverview, frame_->CurrentViewType);
  EXPECT_FALSE(BackEnabled());
  EXPECT_EQ("Kontenübersicht", std::string(wnd::ToQString(frame_->child_frame()->title()).toStdString()));
  Command(ID_KONTENUEBERSICHT);  // "&Kontenübersicht" while it is shown
  // Still one creation: the second request for the same type ended before the factory.
  EXPECT_EQ(1, Created());
  EXPECT_FALSE(BackEnabled());
}

TEST_F(MainFrameTest, TransactionsReportsAndCollectiveOrdersAreAlwaysRebuilt) {
  frame_->ShowView(view::kTransactions, -1, 1);
  // Pretends a search was shown, to prove that the command returns the list to mode 0.
  TransactionListMode().mode = 1;
  Command(ID_UMSAETZE);
  EXPECT_EQ(0, TransactionListMode().mode);
  EXPECT_EQ(2, Created());
  EXPECT_FALSE(BackEnabled());   // same type: no history entry
  Command(ID_AUSWERTUNG);        // report 0
  Command(ID_BERICHT_AUSGABEN);  // report 2: same type, rebuilt, no entry
  // Two transaction views and two reports make four, although just one of these switches changed
  // the type.
  EXPECT_EQ(4, Created());
  EXPECT_EQ(2, frame_->view_parameter());
  EXPECT_EQ((std::vector<int32_t>{view::kTransactions}), frame_->type_history());
  Command(ID_SAMMELLASTSCHRIFT);  // collective direct debits
  EXPECT_EQ(1, frame_->view_parameter());
  // Same type and same parameter, yet built anew: the sixth view after the fifth from the command.
  frame_->ShowView(view::kCollectiveOrders, 1, 0);
  EXPECT_EQ(6, Created());
}

// Goes back to the empty history first, then checks that a report returns with its number and not
// merely its type.
TEST_F(MainFrameTest, BackWalksTheHistoryAndRestoresParameters) {
  frame_->ShowView(view::kAccountOverview, -1, 1);
  Command(ID_GRUNDEINSTELLUNGEN);  // options
  Command(ID_GRUPPENSTATISTIK);  // group statistics
  EXPECT_TRUE(BackEnabled());
  Command(ID_ZURUECK);
  EXPECT_EQ(view::kOptions, frame_->CurrentViewType);
  Command(ID_ZURUECK);
  EXPECT_EQ(view::kAccountOverview, frame_->CurrentViewType);
  EXPECT_FALSE(BackEnabled());
  Command(ID_ZURUECK);  // nothing left: nothing happens
  EXPECT_EQ(view::kAccountOverview, frame_->CurrentViewType);

  Command(ID_BERICHT_AUSGABEN);  // report 2
  Command(ID_UEBERWEISUNGEN);  // transfers
  Command(ID_LASTSCHRIFTEN);  // direct debits: another type, another entry
  // Three changes of type give three entries, each naming the view that was left; direct debits,
  // now shown, is not among them.
  EXPECT_EQ((std::vector<int32_t>{view::kAccountOverview, view::kReports, view::kTransfers}), frame_->type_history());
  Command(ID_ZURUECK);
  Command(ID_ZURUECK);
  EXPECT_EQ(view::kReports, frame_->CurrentViewType);
  EXPECT_EQ(2, frame_->view_parameter());
  // The factory was given the 2 as well, so the view itself was rebuilt for that report and not
  // just the frame's field set.
  EXPECT_EQ(2, parameters_.back());
}

TEST_F(MainFrameTest, AViewThatIsNotThereKeepsTheOldOneAndItsHistoryEntry) {
  frame_->ShowView(view::kAccountOverview, -1, 1);
  // Fails for want of a factory, after the entry for the overview was pushed.
  EXPECT_EQ(0, frame_->ShowView(kMissingType, -1, 0));
  EXPECT_EQ(view::kAccountOverview, frame_->CurrentViewType);
  EXPECT_EQ((std::vector<int32_t>{view::kAccountOverview}), frame_->type_history());
  // Passes 1 for from_history, so this attempt adds no entry to the count checked below.
  EXPECT_EQ(0, frame_->ShowView(view::Type(12), -1, 1));  // outside the table

  // Here the factory does return a view, but its template is missing, so the failure comes later,
  // when the child frame tries to take it.
  broken_type_ = view::kOptions;
  const frame::CMainChildDlg* hosted = frame_->child_frame()->view();
  EXPECT_EQ(0, frame_->ShowView(view::kOptions, -1, 0));
  // The same pointer shows that the old view was kept, not replaced by an equal one.
  EXPECT_EQ(hosted, frame_->child_frame()->view());
  EXPECT_EQ(view::kAccountOverview, frame_->CurrentViewType);
  // One entry from each of the two failed switches that were not marked as history.
  EXPECT_EQ(2u, frame_->type_history().size());
}

TEST_F(MainFrameTest, CommandIconsAndAlwaysEnabledCommands) {
  EXPECT_EQ(IDB_COMMAND_ICONS, GetBitmapId(6));
  EXPECT_EQ(4, GetCommandIcon(ID_APP_ABOUT));  // replaces the frame base's 20
  EXPECT_EQ(13, GetCommandIcon(ID_HANDBUCH));
  EXPECT_EQ(54, GetCommandIcon(ID_SUCHEN));
  // Not in the frame's own icon table, so the number set elsewhere must survive the constructor.
  EXPECT_EQ(24, GetCommandIcon(ID_FRAME_COMMAND));
  // No view has been shown yet, so the answer comes from the frame itself.
  wnd::CmdUI output(ID_AUSGABE_DROPDOWN);
  EXPECT_TRUE(frame_->OnCmdMsg(ID_AUSGABE_DROPDOWN, wnd::CN_UPDATE_COMMAND_UI, &output));
  EXPECT_TRUE(output.enabled());
  // Commands only a view handles are disabled without one.
  wnd::CmdUI new_account(ID_NEUES_KONTO);
  EXPECT_FALSE(frame_->OnCmdMsg(ID_NEUES_KONTO, wnd::CN_UPDATE_COMMAND_UI, &new_account));
}

TEST_F(MainFrameTest, SearchWithoutDialogDoesNothingAndWithOneShowsTheResults) {
  frame_->ShowView(view::kAccountOverview, -1, 1);
  // With no dialog installed, the command is still handled but the view stays.
  Command(ID_SUCHEN);
  EXPECT_EQ(view::kAccountOverview, frame_->CurrentViewType);
  // Stands in for a dialog closed with OK; 1250 cents are 12.50.
  SetSearchDialog([](QWidget*, std::string* text, int32_t* amount) {
    *text = "Miete";
    *amount = 1250;
    return true;
  });
  Command(ID_SUCHEN);
  // The slot is shared by the whole program, so it is emptied again for the tests that follow.
  SetSearchDialog(nullptr);
  EXPECT_EQ(view::kTransactions, frame_->CurrentViewType);
  EXPECT_EQ(1, TransactionListMode().mode);
  EXPECT_EQ("Miete", TransactionListMode().search_text);
  EXPECT_EQ(1250, TransactionListMode().search_amount);
}

}  // namespace
}  // namespace program
