// Report definitions and statistics options in a "data.ini" that is there but
// cannot be read (mode 0200, as an ordinary user meets it): every place that
// edits them names the file in the file-error box instead of opening its
// sheet, so that the defaults that stood in are never saved over the stored
// settings. Root reads every file, so the user's steps run as the ordinary
// user.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "app/test_user_folder.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "dialog/property_sheet.h"
#include "lists/new_list_ctrl3.h"
#include "reports/bericht_page.h"
#include "reports/report_dlg.h"
#include "reports/stat_dlg.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "tests/support/ordinary_user.h"

namespace reports {
namespace {

TEST(UnreadSettings, NoReportOrStatisticsOptionsAreEditedOverThem) {
  namespace fs = std::filesystem;
  app::TestUserFolder user(testsupport::OrdinaryUserTempFolder());
  const std::string path = user.UserFile("data.ini");
  const std::string stored = "[GLOBAL]\r\nBerichtName3=Wohnen\r\nStatistikOption=0,1\r\n";
  banking::TestUserFolder::WritePath(path, stored);
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(user.Root()));
  fs::permissions(path, fs::perms::owner_write);

  const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
    std::string found;
    boxes_test::StoreMessagesAsBoxes store_boxes;
    std::vector<std::string> seen;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
      seen.push_back(b.Text);
      b.EndDialog(wnd::IDOK);
    });
    int sheets = 0;
    boxes_test::DialogAnswerer<dialog::CBgPropertySheet> sheet(dialog::kSheetTemplateId,
                                                              [&](dialog::CBgPropertySheet& s) {
                                                                ++sheets;
                                                                s.OnOK();
                                                              });
    const std::string told = boxes_test::FileErrorBoxText(path, platform::kFileAccessDenied);
    auto expect_told = [&](const char* step, size_t boxes) {
      if (seen != std::vector<std::string>(boxes, told) || sheets != 0) found += std::string(step) + "\n";
      seen.clear();
    };

    // The manager tells as it opens, and again for the edit, which does not open.
    boxes_test::DialogAnswerer<CBerichtVerwaltenDlg> manager(IDD_BERICHT_VERWALTEN, [&](CBerichtVerwaltenDlg& dlg) {
      dlg.List()->SelectOnly(3);
      dlg.OnCommand(IDC_EDIT, 0);
      dlg.EndDialog(wnd::IDOK);
    });
    ManageReports(nullptr);
    expect_told("the report manager", 2);

    QWidget main;
    main.resize(1000, 700);
    main.show();
    auto* report = new CReportDlg(3);
    if (!report->CreateView(IDD_REPORT, IDR_REPORT, &main)) return std::string("no report view\n");
    report->OnCommand(ID_BERICHTOPTIONEN, 0);
    expect_told("the report's options", 1);
    // Closing an own report stores it as the last one: that write is refused
    // too, without a word more about the file the user was told of.
    report->DestroyView();  // deletes the view
    expect_told("the report closed", 0);

    auto* groups = new CStat1Dlg();
    if (!groups->CreateView(groups->TemplateId, IDR_STAT, &main)) return std::string("no group statistics\n");
    groups->OnCommand(ID_STATISTIKOPTIONEN, 0);
    expect_told("the group statistics' options", 1);
    groups->DestroyView();
    auto* years = new CStat2Dlg();
    if (!years->CreateView(years->TemplateId, IDR_STAT, &main)) return std::string("no year statistics\n");
    years->OnCommand(ID_STATISTIKOPTIONEN, 0);
    expect_told("the year statistics' options", 1);
    years->DestroyView();
    return found;
  });
  EXPECT_EQ("", faults);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(stored, banking::TestUserFolder::ReadPath(path));
}

}  // namespace
}  // namespace reports
