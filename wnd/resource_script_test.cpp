/*
 * Checks the dialog reader and the conversion of dialog units to pixels. Scripts are passed to
 * ParseResourceScript as literals, and the tests compare the templates, the lines of bare ids or
 * the error message. The line numbers expected depend on the layout of those literals, so adding
 * or removing a line in one shifts them.
 */
#include "wnd/resource_script.h"

#include <gtest/gtest.h>

#include "wnd/win.h"

namespace wnd {
namespace {

// Covers quoting, escapes, numeric styles and the optional extended style in one dialog, followed
// by a menu that must not show up as a second result.
TEST(ResourceScript, ReadsDialogWithControls) {
  const char* script = R"(// comment
#include "resource.h"
112 DIALOGEX 0, 0, 274, 63
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Hinweis ""ü"""
FONT 8, "MS Sans Serif", 0, 0, 0x1
BEGIN
    CONTROL "&Abbrechen",2011,"Button",BS_PUSHBUTTON | NOT WS_VISIBLE | WS_TABSTOP,112,42,50,14
    CONTROL "",1000,"Static",SS_BLACKFRAME,7,7,260,32, WS_EX_STATICEDGE
    CONTROL "a\tb\\c",7,"Edit",0x2000 | ES_PASSWORD,1,2,3,4
END
1 MENU
BEGIN
    POPUP "x" BEGIN MENUITEM "y", 1 END
END
)";
  std::vector<DialogTemplate> out;
  std::string error;
  ASSERT_TRUE(ParseResourceScript(script, &out, &error)) << error;
  ASSERT_EQ(out.size(), 1u);
  const DialogTemplate& d = out[0];
  EXPECT_EQ(d.id, 112);
  EXPECT_EQ(d.cx, 274);
  EXPECT_EQ(d.cy, 63);
  EXPECT_EQ(d.style, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION);
  // Each doubled quote in the caption stands for one, and the ü arrives as the single byte 0xFC.
  EXPECT_EQ(d.caption, "Hinweis \"\xFC\"");
  EXPECT_EQ(d.font_face, "MS Sans Serif");
  ASSERT_EQ(d.controls.size(), 3u);
  EXPECT_EQ(d.controls[0].text, "&Abbrechen");
  EXPECT_EQ(d.controls[0].id, 2011);
  // NOT WS_VISIBLE removes the bit that each control starts with; WS_CHILD remains although the
  // script never names it.
  EXPECT_EQ(d.controls[0].style, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON);
  EXPECT_EQ(d.controls[1].style, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME);
  EXPECT_EQ(d.controls[1].ex_style, WS_EX_STATICEDGE);
  EXPECT_EQ(d.controls[1].x, 7);
  EXPECT_EQ(d.controls[1].cy, 32);
  EXPECT_EQ(d.controls[2].text, "a\tb\\c");
  // The script writes 0x2000, the value of ES_NUMBER, so numbers and names can be mixed in one
  // style.
  EXPECT_EQ(d.controls[2].style, WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_PASSWORD);
}

TEST(ResourceScript, NamesOfTheIdHeadersStandForTheirNumbers) {
  const char* script = R"(IDD_ABOUT DIALOGEX 0, 0, 10, 10
BEGIN
    CONTROL "OK",IDCANCEL,"Button",BS_DEFPUSHBUTTON,1,1,5,5
    CONTROL IDB_LANGUAGE,IDC_STATIC,"Static",SS_BITMAP,1,1,5,5
    CONTROL "",1000,"Static",SS_BLACKFRAME,1,1,5,5
END
7 DIALOGEX 0, 0, 10, 10
BEGIN
END
)";
  std::vector<DialogTemplate> out;
  std::vector<int> bare_lines;
  std::string error;
  ASSERT_TRUE(ParseResourceScript(script, &out, &error, &bare_lines)) << error;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].id, 106);
  ASSERT_EQ(out[0].controls.size(), 3u);
  EXPECT_EQ(out[0].controls[0].id, IDCANCEL);
  // A name in place of the quoted text gives the id as decimal digits, which is how a picture
  // control refers to its bitmap.
  EXPECT_EQ(out[0].controls[1].text, "24593");
  EXPECT_EQ(out[0].controls[1].id, -1);
  EXPECT_EQ(bare_lines, (std::vector<int>{5, 7}));

  EXPECT_FALSE(ParseResourceScript("IDD_NONE DIALOGEX 0,0,1,1\nBEGIN\nEND\n", &out, &error));
  EXPECT_EQ(error, "line 1: unknown id IDD_NONE");
  EXPECT_FALSE(ParseResourceScript("1 DIALOGEX 0,0,1,1\nBEGIN\n CONTROL \"\",IDC_NONE,\"Button\",0,1,2,3,4\nEND\n",
                                   &out, &error));
  // The same error string is used again and must hold only the new message, not both.
  EXPECT_EQ(error, "line 3: unknown id IDC_NONE");
}

TEST(ResourceScript, BadInputNamesTheLine) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"unterminated text", "1 DIALOGEX 0,0,1,1\nCAPTION \"abc\nBEGIN\nEND\n", "line 2"},
      {"unknown style", "1 DIALOGEX 0,0,1,1\nSTYLE WS_BOGUS\nBEGIN\nEND\n", "WS_BOGUS"},
      {"missing END", "1 DIALOGEX 0,0,1,1\nBEGIN\nCONTROL \"\",1,\"Button\",0,1,2,3,4\n", "END"},
      {"short control", "1 DIALOGEX 0,0,1,1\nBEGIN\nCONTROL \"\",1,\"Button\",0,1,2\nEND\n", "line 4"},
      {"number too large", "1 DIALOGEX 0,0,1,99999999999\nBEGIN\nEND\n", "bad number"},
      {"stray END", "END\n", "END without BEGIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DialogTemplate> out;
    std::string error;
    EXPECT_FALSE(ParseResourceScript(c.script, &out, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
  }
}

// The first check traces as 112 * 6 / 4 = 168 and 42 * 13 / 8 = 68.25, rounded to 68. The size 50
// x 14 becomes 75 x 23, which puts the right edge at 243 and the bottom at 91.
TEST(ResourceScript, DialogUnitsUseFixedBaseUnits) {
  // 6 x 13 pixels per 4 x 8 units, rounded.
  EXPECT_EQ(DluToPixels(112, 42, 50, 14), (Rect{168, 68, 243, 91}));
  EXPECT_EQ(DluToPixelsX(1), 2);   // 1.5 rounds up
  EXPECT_EQ(DluToPixelsY(1), 2);   // 1.625
  // Exactly one half must round up, which a plain integer division would not do.
  EXPECT_EQ(DluToPixelsY(4), 7);   // 6.5
  EXPECT_EQ(DluToPixelsX(274), 411);
  EXPECT_EQ(DluToPixelsY(63), 102);
}

}  // namespace
}  // namespace wnd
