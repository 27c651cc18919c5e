// The exchange functions on a real edit of a template dialog: what a value
// shows as, and what a typed text gives back.
#include "ui/dialog_ddx.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialog/new_dialog.h"
#include "wnd/resources.h"
#include "store/amount.h"

namespace dialog {
namespace {

using namespace wnd;

// Control id 1010 is repeated in Run and in the exchange lambdas, which look the edit up by it.
constexpr char kTemplate[] = R"(
30400 DIALOGEX 0, 0, 100, 40
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Wert"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",1010,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,10,10,80,12
END
)";

// Runs one exchange function both ways over edit 1010: loads, reads what the
// edit shows, types text, saves.
class OneField : public CNewDialog {
 public:
  explicit OneField(std::function<void(DataExchange&)> exchange) : CNewDialog(30400), exchange_(std::move(exchange)) {}
  // Serves both directions: the load while the dialog is set up, and the save that Run starts with
  // UpdateData(true).
  void DoDataExchange(DataExchange& dx) override { exchange_(dx); }

  // DoModal calls OnInitDialog, which queues on_init_; that reads the loaded text, types, saves
  // and closes the dialog. Only then does DoModal return, so capturing the local shown by
  // reference works. Each call sets on_init_ anew, so one object can run several times.
  std::string Run(const std::string& typed) {
    std::string shown;
    on_init_ = [&, typed] {
      auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(1010));
      shown = edit->text().toStdString();
      edit->clear();
      // Typing key by key goes through the edit's own length limit, which the limited text test
      // relies on.
      QTest::keyClicks(edit, QString::fromStdString(typed));
      saved_ok_ = UpdateData(true);
      EndDialog(IDCANCEL);
    };
    DoModal();
    return shown;
  }
  bool OnInitDialog() override {
    CNewDialog::OnInitDialog();
    // The zero timer fires once the event loop runs, after the base class has loaded the edit and
    // this function has returned.
    QTimer::singleShot(0, [this] { on_init_(); });
    return true;
  }
  bool saved_ok() const { return saved_ok_; }

 private:
  std::function<void(DataExchange&)> exchange_;
  std::function<void()> on_init_;
  bool saved_ok_ = false;
};

class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = RegisterDialogTemplates(kTemplate);
    ASSERT_TRUE(registered);
    // The expected texts below, such as "-0.05 EUR", depend on these two settings, so they are set
    // before each test.
    store::CurrencyText("EUR");
    store::DecimalSeparator('.');
  }
};

TEST_F(ExchangeTest, NumbersAndAmountsBothWays) {
  // All values travel as int64_t so that one table holds every case; the 32-bit functions work on
  // a local copy that is written back. A null shown means the loaded text is not checked.
  struct Case {
    const char* name;
    std::function<void(DataExchange&, int64_t&)> exchange;
    int64_t value;
    const char* shown;
    const char* typed;
    int64_t saved;
  };
  // Surplus decimals are dropped, not rounded: "1,55" gives 15 tenths and "1,56789" gives 15678.
  // In the last case -1 stands for an empty field in both directions.
  const Case cases[] = {
      {"amount", [](DataExchange& dx, int64_t& v) { int32_t c = int32_t(v); ui::DDX_Amount(dx, 1010, c, "EUR"); v = c; },
       -5, "-0.05 EUR", "1.234,56 EUR", 123456},
      {"cents", [](DataExchange& dx, int64_t& v) { int32_t c = int32_t(v); ui::DDX_Cents(dx, 1010, c, "EUR"); v = c; },
       0, "0.00 EUR", "3,75", 375},
      {"tenths", [](DataExchange& dx, int64_t& v) { int32_t c = int32_t(v); ui::DDX_Tenths(dx, 1010, c, "%"); v = c; },
       15, "1.5 %", "1,55", 15},
      {"amount4", [](DataExchange& dx, int64_t& v) { ui::DDX_Amount4(dx, 1010, v, "EUR"); }, 15000, nullptr, "1,56789",
       15678},
      {"int unit", [](DataExchange& dx, int64_t& v) { int32_t c = int32_t(v); ui::DDX_IntUnit(dx, 1010, c, "Tage"); v = c; },
       30, "30 Tage", "  -7 Tage", -7},
      {"int or empty", [](DataExchange& dx, int64_t& v) { int32_t c = int32_t(v); ui::DDX_IntOrEmpty(dx, 1010, c, "x"); v = c; },
       -1, "", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t value = c.value;
    OneField dlg([&](DataExchange& dx) { c.exchange(dx, value); });
    const std::string shown = dlg.Run(c.typed);
    if (c.shown) {
      EXPECT_EQ(c.shown, shown);
    }
    EXPECT_TRUE(dlg.saved_ok());
    EXPECT_EQ(c.saved, value);
  }
}

TEST_F(ExchangeTest, DatesTimesAndLimitedText) {
  store::CDatum date(31, 12, 2009);
  OneField dates([&](DataExchange& dx) { ui::DDX_Date(dx, 1010, date); });
  // February 2010 has 28 days, so a typed 31.02.2010 is expected to come back as the 28th rather
  // than as an empty date.
  EXPECT_EQ("31.12.2009", dates.Run("31.02.2010"));
  EXPECT_EQ(store::CDatum(28, 2, 2010), date);
  dates.Run("abc");
  EXPECT_TRUE(date.IsEmpty());

  store::CUhrzeit time;
  OneField times([&](DataExchange& dx) { ui::DDX_Time(dx, 1010, time); });
  times.Run("12:30");
  EXPECT_FALSE(time.IsEmpty());

  // Six bytes hold five characters and the terminating zero, so the limit is 5 and "Kontoauszug"
  // ends as "Konto".
  char buffer[6] = "abc";
  int limit = 0;
  OneField text([&](DataExchange& dx) {
    ui::DDX_TextLimited(dx, 1010, buffer, sizeof buffer);
    limit = qobject_cast<QLineEdit*>(dx.Control(1010))->maxLength();
  });
  EXPECT_EQ("abc", text.Run("Kontoauszug"));
  EXPECT_EQ(5, limit);
  EXPECT_STREQ("Konto", buffer);
}

TEST_F(ExchangeTest, RequiredDatePassesALoadedEmptyDateAndATypedOne) {
  store::CDatum date;
  OneField dlg([&](DataExchange& dx) {
    // The date is exchanged first because the check looks at the variable: on saving it has to see
    // the typed date, not the empty one from before.
    ui::DDX_Date(dx, 1010, date);
    ui::DDV_DateRequired(dx, date);
  });
  // Loading an empty date passes; a typed date saves.
  dlg.Run("01.02.2003");
  EXPECT_TRUE(dlg.saved_ok());
  EXPECT_EQ(store::CDatum(1, 2, 2003), date);
}

}  // namespace
}  // namespace dialog
