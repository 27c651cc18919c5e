/*
 * Feeds small scripts to ParseMenuResources and compares what comes back field by field. The first
 * test reads a script with menus, a tool bar and accelerators between blocks of other kinds, the
 * second checks id names against bare numbers, and the last two check that a failed parse leaves
 * the result empty. Expected ids written as numbers for named ids depend on the id headers, so
 * renumbering an id there needs the same change here.
 */
#include "wnd/resource_menus.h"

#include <gtest/gtest.h>

#include "wnd/resource_script.h"

namespace wnd {
namespace {

// Blocks the reader must skip stand on both sides of those it keeps: a dialog before them and a
// string table after. The inner pop-up uses braces where the others use BEGIN and END, and its
// options are separated by a blank in one item and by commas in the next. The umlauts are there to
// check the conversion from UTF-8 to Windows-1252.
const char kScript[] = R"(// menus, a tool bar and keys beside a dialog
#include "resource.h"
7 DIALOGEX 0, 0, 10, 10
CAPTION "Nebenbei"
BEGIN
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON,0,0,10,10
END
128 MENU DISCARDABLE
BEGIN
    POPUP "&Datei"
    BEGIN
        MENUITEM "&Drucken...\tStrg+P", 32884
        MENUITEM SEPARATOR
        POPUP "&Export", GRAYED
        {
            MENUITEM "&HTML...", 32919, CHECKED GRAYED
            MENUITEM "&Text...", 32921 , INACTIVE, MENUBREAK
        }
        MENUITEM "&Beenden", 57665
    END
    POPUP "&Hilfe", HELP
    BEGIN
        MENUITEM "&Info über Pennaro...", 57664
        MENUITEM "Tab am Ende\t", 40004
    END
    MENUITEM "&Zurück", 32770
END
130 TOOLBAR 22, 20
BEGIN
    BUTTON 32772
    SEPARATOR
    BUTTON 32812
END
131 ACCELERATORS
BEGIN
    "P", 32884, VIRTKEY, CONTROL, NOINVERT
    VK_F1, 40004, VIRTKEY
    VK_DELETE, 32799, VIRTKEY, SHIFT
    "^C", 57634
    "x", 57635, ALT
    "X", 57636, ASCII
    0x70, 57637, VIRTKEY, ALT, SHIFT, CONTROL
    "ä", 57638
END
STRINGTABLE
BEGIN
    1 "nicht hier"
END
)";

// Walks the result in script order: the nested menu first, then the tool bar, then the
// accelerators. The same script then goes to the dialog reader, so both readers have to accept
// each other's blocks.
TEST(ResourceMenus, ReadsNestedMenuToolBarAndAccelerators) {
  MenuResources r;
  std::string error;
  ASSERT_TRUE(ParseMenuResources(kScript, &r, &error)) << error;

  // ASSERT stops the test on a wrong count, so the index on the next line cannot reach past the
  // vector.
  ASSERT_EQ(r.menus.size(), 1u);
  const MenuResource& m = r.menus[0];
  EXPECT_EQ(m.id, 128);
  ASSERT_EQ(m.items.size(), 3u);
  const MenuItem& file = m.items[0];
  EXPECT_TRUE(file.IsPopup());
  EXPECT_EQ(file.text, "&Datei");
  EXPECT_EQ(file.id, 0);
  ASSERT_EQ(file.items.size(), 4u);
  EXPECT_EQ(file.items[0].text, "&Drucken...");
  EXPECT_EQ(file.items[0].accel_text, "Strg+P");
  EXPECT_EQ(file.items[0].id, 32884);
  EXPECT_EQ(file.items[0].flags, 0u);
  EXPECT_TRUE(file.items[1].IsSeparator());
  EXPECT_EQ(file.items[1].id, 0);
  const MenuItem& exp = file.items[2];
  // A pop-up's own options are added to MF_POPUP, so the flags must be compared as a whole and not
  // just through IsPopup().
  EXPECT_EQ(exp.flags, MF_POPUP | MF_GRAYED);
  ASSERT_EQ(exp.items.size(), 2u);
  // CHECKED GRAYED has only a blank between the words, yet both bits must arrive.
  EXPECT_EQ(exp.items[0].flags, MF_CHECKED | MF_GRAYED);
  // INACTIVE in the script becomes MF_DISABLED, a different bit from the MF_GRAYED that GRAYED
  // gives.
  EXPECT_EQ(exp.items[1].flags, MF_DISABLED | MF_MENUBREAK);
  EXPECT_EQ(exp.items[1].id, 32921);
  EXPECT_EQ(file.items[3].id, 57665);
  const MenuItem& help = m.items[1];
  EXPECT_EQ(help.flags, MF_POPUP | MF_HELP);
  // The literal is split after \xFC because a hex escape takes in all hex digits that follow, and
  // the "be" of "ber" would count as such. The ck below is split for the same reason.
  EXPECT_EQ(help.items[0].text, "&Info \xFC" "ber Pennaro...");
  EXPECT_EQ(help.items[1].text, "Tab am Ende");
  // The text ends in a tab with nothing behind it: the tab is dropped from the text and the
  // accelerator text stays empty.
  EXPECT_EQ(help.items[1].accel_text, "");
  // An item directly on the menu bar need not be a pop-up; it keeps its command id.
  EXPECT_FALSE(m.items[2].IsPopup());
  EXPECT_EQ(m.items[2].text, "&Zur\xFC" "ck");
  EXPECT_EQ(m.items[2].id, 32770);

  ASSERT_EQ(r.tool_bars.size(), 1u);
  EXPECT_EQ(r.tool_bars[0].id, 130);
  EXPECT_EQ(r.tool_bars[0].cx, 22);
  EXPECT_EQ(r.tool_bars[0].cy, 20);
  // The separator keeps its place in the list as 0, so button positions match the order in the
  // script.
  EXPECT_EQ(r.tool_bars[0].buttons, (std::vector<int>{32772, 0, 32812}));

  ASSERT_EQ(r.accelerators.size(), 1u);
  EXPECT_EQ(r.accelerators[0].id, 131);
  struct Want {
    uint8_t flags;
    uint16_t key;
    int cmd;
  };
  // One row per accelerator line, in script order. "^C" becomes 3, since C is the third letter.
  // Without VIRTKEY the case of a character is kept, so "x" and "X" are different keys. The number
  // 0x70 is the value of VK_F1, and "ä" turns into its Windows-1252 code 0xE4.
  const Want want[] = {
      {FVIRTKEY | FCONTROL | FNOINVERT, 'P', 32884},
      {FVIRTKEY, VK_F1, 40004},
      {FVIRTKEY | FSHIFT, VK_DELETE, 32799},
      {0, 3, 57634},
      {FALT, 'x', 57635},
      {0, 'X', 57636},
      {FVIRTKEY | FALT | FSHIFT | FCONTROL, VK_F1, 57637},
      {0, 0xE4, 57638},
  };
  const auto& entries = r.accelerators[0].entries;
  // The loop indexes want by the position in entries, so the two lengths have to agree first.
  ASSERT_EQ(entries.size(), std::size(want));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].flags, want[i].flags);
    EXPECT_EQ(entries[i].key, want[i].key);
    EXPECT_EQ(entries[i].cmd, want[i].cmd);
  }

  // The dialog reader passes over the same file's menus.
  std::vector<DialogTemplate> dialogs;
  ASSERT_TRUE(ParseResourceScript(kScript, &dialogs, &error)) << error;
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].caption, "Nebenbei");
}

// Named ids must resolve to their numbers and only ids written as digits may be reported.
// IDR_MAINFRAME serves both the tool bar and the accelerator table, so an id is unique only within
// its kind of resource.
TEST(ResourceMenus, NamesStandForTheirNumbersAndBareNumbersAreFound) {
  MenuResources r;
  std::vector<int> bare_lines;
  std::string error;
  ASSERT_TRUE(ParseMenuResources("IDR_OUTPUT MENU\nBEGIN\n POPUP \"A\"\n BEGIN\n  MENUITEM \"&Drucken\", ID_DRUCKEN\n"
                                 "  MENUITEM \"x\", 7\n END\nEND\n"
                                 "IDR_MAINFRAME TOOLBAR 22, 20\nBEGIN\n BUTTON ID_APP_ABOUT\n BUTTON 9\nEND\n"
                                 "IDR_MAINFRAME ACCELERATORS\nBEGIN\n VK_F1, ID_HANDBUCH, VIRTKEY\nEND\n",
                                 &r, &error, &bare_lines))
      << error;
  ASSERT_EQ(r.menus.size(), 1u);
  EXPECT_EQ(r.menus[0].id, 191);
  EXPECT_EQ(r.menus[0].items[0].items[0].id, 32884);
  ASSERT_EQ(r.tool_bars.size(), 1u);
  EXPECT_EQ(r.tool_bars[0].id, 128);
  EXPECT_EQ(r.tool_bars[0].buttons, (std::vector<int>{57664, 9}));
  ASSERT_EQ(r.accelerators.size(), 1u);
  EXPECT_EQ(r.accelerators[0].entries[0].cmd, 40004);
  EXPECT_EQ(bare_lines, (std::vector<int>{6, 12}));
}

TEST(ResourceMenus, MalformedLinesFailNamingTheLine) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;
  };
  // In "dangling comma" the reader takes END on the next line for an option, hence the message
  // about END. "nested too deeply" opens eight pop-ups inside each other; its blocks are properly
  // closed, so depth alone makes it fail.
  const Case cases[] = {
      {"item without id", "1 MENU\nBEGIN\nMENUITEM \"a\"\nEND\n", "line 4: ',' expected"},
      {"item id not a number", "1 MENU\nBEGIN\n  MENUITEM \"a\", \"b\"\nEND\n", "line 3: command id expected"},
      {"item id an unknown name", "1 MENU\nBEGIN\n  MENUITEM \"a\", ID_X\nEND\n", "line 3: unknown id ID_X"},
      {"item id too large", "1 MENU\nBEGIN\nMENUITEM \"a\", 70000\nEND\n", "line 3: command id out of range"},
      {"negative id", "1 MENU\nBEGIN\nMENUITEM \"a\", -5\nEND\n", "line 3: command id out of range"},
      {"unknown option", "1 MENU\nBEGIN\nMENUITEM \"a\", 5, BOLD\nEND\n", "line 3: unknown menu option BOLD"},
      {"dangling comma", "1 MENU\nBEGIN\nMENUITEM \"a\", 5,\nEND\n", "line 4: unknown menu option END"},
      {"item text missing", "1 MENU\nBEGIN\nMENUITEM 5, 6\nEND\n", "line 3: menu text expected"},
      {"stray word", "1 MENU\nBEGIN\nPOPUP \"a\"\nBEGIN\nITEM \"b\", 1\nEND\nEND\n", "line 5: MENUITEM or POPUP"},
      {"popup without block", "1 MENU\nBEGIN\nPOPUP \"a\"\nMENUITEM \"b\", 1\nEND\n", "line 4: BEGIN expected"},
      {"menu without BEGIN", "1 MENU\nMENUITEM \"b\", 1\nEND\n", "line 2: BEGIN expected"},
      {"menu cut short", "1 MENU\nBEGIN\nPOPUP \"a\"\nBEGIN\nMENUITEM \"b\", 1\n", "END missing"},
      {"unterminated text", "1 MENU\nBEGIN\nMENUITEM \"abc, 1\nEND\n", "line 3: unterminated text"},
      {"nested too deeply",
       "1 MENU\nBEGIN\nPOPUP \"1\" BEGIN POPUP \"2\" BEGIN POPUP \"3\" BEGIN POPUP \"4\" BEGIN POPUP \"5\" BEGIN "
       "POPUP \"6\" BEGIN POPUP \"7\" BEGIN POPUP \"8\" BEGIN END END END END END END END END\nEND\n",
       "menu nested too deeply"},
      {"MENUEX", "1 MENUEX\nBEGIN\nEND\n", "line 1: MENUEX is not supported"},
      {"tool bar without size", "2 TOOLBAR\nBEGIN\nBUTTON 1\nEND\n", "line 2: number expected"},
      {"tool bar size zero", "2 TOOLBAR 0, 20\nBEGIN\nEND\n", "line 2: bad button size"},
      {"button without id", "2 TOOLBAR 16, 15\nBEGIN\nBUTTON\nEND\n", "line 4: command id expected"},
      {"button id zero", "2 TOOLBAR 16, 15\nBEGIN\nBUTTON 0\nEND\n", "button needs a command id"},
      {"tool bar stray word", "2 TOOLBAR 16, 15\nBEGIN\nMENUITEM 1\nEND\n", "line 3: BUTTON or SEPARATOR"},
      {"key without id", "3 ACCELERATORS\nBEGIN\n\"a\"\nEND\n", "line 4: ',' expected"},
      {"key of two letters", "3 ACCELERATORS\nBEGIN\n\"ab\", 1\nEND\n", "line 3: key must be one character"},
      {"empty key", "3 ACCELERATORS\nBEGIN\n\"\", 1\nEND\n", "line 3: key must be one character"},
      {"control key not a letter", "3 ACCELERATORS\nBEGIN\n\"^1\", 1\nEND\n", "line 3: bad control key"},
      {"control key as virtual key", "3 ACCELERATORS\nBEGIN\n\"^C\", 1, VIRTKEY\nEND\n", "line 3: control key"},
      {"SHIFT without VIRTKEY", "3 ACCELERATORS\nBEGIN\n\"a\", 1, SHIFT\nEND\n", "line 3: SHIFT and CONTROL need"},
      {"VK name without VIRTKEY", "3 ACCELERATORS\nBEGIN\nVK_F1, 1\nEND\n", "line 3: VK_F1 needs VIRTKEY"},
      {"unknown VK name", "3 ACCELERATORS\nBEGIN\nVK_BOGUS, 1, VIRTKEY\nEND\n", "line 3: unknown key VK_BOGUS"},
      {"unknown key option", "3 ACCELERATORS\nBEGIN\n\"a\", 1, META\nEND\n", "line 3: unknown accelerator option"},
      {"ASCII and VIRTKEY", "3 ACCELERATORS\nBEGIN\n\"A\", 1, ASCII, VIRTKEY\nEND\n", "ASCII and VIRTKEY"},
      {"virtual key not a letter", "3 ACCELERATORS\nBEGIN\n\"+\", 1, VIRTKEY\nEND\n", "line 3: bad virtual key"},
      {"key code zero", "3 ACCELERATORS\nBEGIN\n0, 1\nEND\n", "line 3: key code out of range"},
      {"key code too large", "3 ACCELERATORS\nBEGIN\n300, 1\nEND\n", "line 3: key code out of range"},
      {"key a plain word", "3 ACCELERATORS\nBEGIN\nCTRL_P, 1\nEND\n", "line 3: key expected"},
      {"table cut short", "3 ACCELERATORS\nBEGIN\n\"a\", 1\n", "END missing"},
      {"number too large", "1 MENU\nBEGIN\nMENUITEM \"a\", 99999999999\nEND\n", "line 3: bad number"},
      {"stray character", "1 MENU\nBEGIN\nMENUITEM \"a\", 1 @\nEND\n", "line 3: unexpected character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuResources r;
    std::string error;
    EXPECT_FALSE(ParseMenuResources(c.script, &r, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Nothing may be left in the result, even where the failure comes after some items were
    // already read.
    EXPECT_TRUE(r.menus.empty());
    EXPECT_TRUE(r.tool_bars.empty());
    EXPECT_TRUE(r.accelerators.empty());
  }
}

// The menu in the first block is valid and BUTTON x in the second fails, so the menu must be held
// back until the whole text has been read.
TEST(ResourceMenus, BadTextAfterGoodResourcesAddsNothing) {
  MenuResources r;
  const char script[] = "1 MENU\nBEGIN\nMENUITEM \"a\", 1\nEND\n2 TOOLBAR 16, 15\nBEGIN\nBUTTON x\nEND\n";
  // The null error pointer is deliberate: a caller may leave out the message and still gets false.
  EXPECT_FALSE(ParseMenuResources(script, &r, nullptr));
  EXPECT_TRUE(r.menus.empty());
}

}  // namespace
}  // namespace wnd
