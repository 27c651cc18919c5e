/*
 * Runs a real dialog, built from a resource script in the test, through UpdateData in both
 * directions and compares controls with members. BookingDialog ties its members to controls 300 to
 * 304, and Opened creates it, fills the combo boxes and does the first load, so a test starts with
 * the values already on show. The tests then type or select something, save, and look at the
 * members.
 */
#include "ui/dialog_ddx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "wnd/list_boxes.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "store/ddx.h"
#include "store/fake_store_ui.h"

namespace ui {
namespace {

// The number 9201 must agree with the one BookingDialog and Opened use, and the control ids with
// those in DoDataExchange.
constexpr char kDdxDialog[] = R"(
9201 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",300,"Edit",ES_AUTOHSCROLL | WS_TABSTOP,4,4,80,12
    CONTROL "",301,"Edit",ES_AUTOHSCROLL | WS_TABSTOP,4,20,80,12
    CONTROL "",302,"ComboBox",CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_TABSTOP,4,36,80,60
    CONTROL "",303,"Edit",ES_AUTOHSCROLL | WS_TABSTOP,4,52,80,12
    CONTROL "",304,"ComboBox",CBS_DROPDOWNLIST | WS_TABSTOP,90,36,80,60
END
)";

class BookingDialog : public wnd::Dialog {
 public:
  BookingDialog() : Dialog(9201) {}
  store::CDatum date{31, 1, 2026};
  int32_t cents = 1999;
  int32_t category = 7;
  // Five letters and the terminating zero fill the array, hence the expected edit limit of 5.
  char memo[6] = "Miete";
  int32_t number = 0;
  bool date_required = false;
  // The order matters to the tests: the date and its check come first, so a missing date leaves
  // all the later members as they were.
  void DoDataExchange(wnd::DataExchange& dx) override {
    DDX_Date(dx, 300, date);
    if (date_required) DDV_DateRequired(dx, date);
    DDX_Amount(dx, 301, cents, "EUR");
    DDX_ComboItemValue(dx, 302, category);
    DDX_TextLimited(dx, 303, memo, sizeof memo);
    DDX_ComboTextNumber(dx, 304, number);
  }
};

struct Opened {
  BookingDialog dlg;
  Opened() {
    std::string error;
    EXPECT_TRUE(wnd::RegisterDialogTemplates(kDdxDialog, &error)) << error;
    EXPECT_TRUE(dlg.Create(9201, nullptr));
    QWidget* combo = dlg.GetDlgItem(302);
    // Bitmap combo items: value * 256 + icon.
    for (auto [text, data] : {std::pair{"Lebensmittel", 3 * 256 + 5}, {"Miete", 7 * 256 + 1}}) {
      wnd::SetItemData(combo, wnd::AddString(combo, text), data);
    }
    for (const char* text : {"12 Monate", "24 Monate"}) wnd::AddString(dlg.GetDlgItem(304), text);
    // The load must come after the boxes are filled, because it looks for the matching item among
    // those present.
    EXPECT_TRUE(dlg.UpdateData(false));
  }
  ~Opened() { dlg.DestroyWindow(); }
  std::string Text(int id) { return wnd::GetWindowText(dlg.GetDlgItem(id)); }
  void Type(int id, const char* text) { wnd::SetWindowText(dlg.GetDlgItem(id), text); }
};

TEST(DialogDdx, ValuesShowInTheirControlsAndComeBackFromWhatWasTyped) {
  Opened o;
  EXPECT_EQ(o.Text(300), "31.01.2026");
  EXPECT_EQ(o.Text(301), "19.99 EUR");
  EXPECT_EQ(wnd::GetCurSel(o.dlg.GetDlgItem(302)), 1);
  EXPECT_EQ(o.Text(303), "Miete");
  EXPECT_EQ(wnd::GetLimitText(o.dlg.GetDlgItem(303)), 5);
  // The number is 0, and neither "12 Monate" nor "24 Monate" matches it.
  EXPECT_EQ(wnd::GetCurSel(o.dlg.GetDlgItem(304)), -1);

  // A day past the end of the month is pulled back to its last day, here 28 February.
  o.Type(300, "31.02.2010");
  o.Type(301, "12,5 EUR");
  wnd::SetCurSel(o.dlg.GetDlgItem(302), 0);
  o.Type(303, "Strom");
  wnd::SetCurSel(o.dlg.GetDlgItem(304), 1);
  ASSERT_TRUE(o.dlg.UpdateData(true));
  EXPECT_EQ(o.dlg.date, store::CDatum(28, 2, 2010));
  EXPECT_EQ(o.dlg.cents, 1250);
  EXPECT_EQ(o.dlg.category, 3);
  EXPECT_STREQ(o.dlg.memo, "Strom");
  EXPECT_EQ(o.dlg.number, 24);

  // Nothing selected: the value is 0 and the number stays.
  wnd::SetCurSel(o.dlg.GetDlgItem(302), -1);
  wnd::SetCurSel(o.dlg.GetDlgItem(304), -1);
  ASSERT_TRUE(o.dlg.UpdateData(true));
  EXPECT_EQ(o.dlg.category, 0);
  EXPECT_EQ(o.dlg.number, 24);
}

TEST(DialogDdx, AMissingRequiredDateWarnsAndKeepsTheDialogOpenAtTheDate) {
  Opened o;
  o.dlg.widget()->show();
  o.dlg.date_required = true;
  o.Type(300, "");
  o.Type(301, "1,00");
  // Records the warning so the test can read its text and type; it has to exist before the save
  // that warns.
  store::FakeStoreUi messages;
  EXPECT_FALSE(o.dlg.UpdateData(true));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], store::kDateRequiredMessage);
  EXPECT_EQ(messages.types[0], store::kMbOk | store::kMbIconExclamation);
  EXPECT_EQ(o.dlg.widget()->focusWidget(), o.dlg.GetDlgItem(300));
  EXPECT_EQ(o.dlg.cents, 1999);  // the exchange stopped at the date
  // Only the date is typed again. The "1,00" still stands in its control, so this second save
  // turns it into 100.
  o.Type(300, "01.03.2026");
  EXPECT_TRUE(o.dlg.UpdateData(true));
  EXPECT_EQ(o.dlg.cents, 100);
}

}  // namespace
}  // namespace ui
