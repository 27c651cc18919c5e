#include <gtest/gtest.h>

#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "ui/fixed_measurer_test.h"
#include "ui/html_ctrl.h"
#include "ui/html_page_layout.h"
#include "ui/mail_link.h"
#include "ui/markup_escape.h"

namespace ui {
namespace {

// Fixed figures: the 8-point line is 13 high, so the base line is 13 + 3.
constexpr int kBase = 16;
constexpr int kW = 6;  // a character of the normal font

TEST(HtmlPageToken, WordsCarryTheirBlanks) {
  std::string_view text = "Hallo  Welt<br><b";
  EXPECT_EQ(HtmlNextToken(text), "Hallo  ");
  EXPECT_EQ(HtmlNextToken(text), "Welt");
  EXPECT_EQ(HtmlNextToken(text), "<br>");
  EXPECT_EQ(HtmlNextToken(text), "[Syntax Error]");
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(HtmlNextToken(text), "");
}

TEST(HtmlPageToken, ClassifyTagsAndNumbers) {
  struct Case {
    const char* tag;
    int index, number;
  };
  const Case cases[] = {
      {"<br>", kTagBr, 0},          {"<STRONG>", kTagStrong, 0},   {"<tab40>", kTagTab, 40},
      {"<tab0>", -1, 0},            {"<tab>", -1, 0},              {"<tabx>", kTagTab, 0},
      {"<img3>", kTagImg, 3},       {"<img-1>", kTagImg, -1},      {"<img>", -1, 0},
      {"<bmp137>", kTagBmp, 137},   {"<rtab80>", kTagRTab, 80},    {"<rtab0>", -1, 0},
      {"<newline30>", kTagNewline, 30}, {"<newline0>", -1, 0},    {"<foo>", -1, 0},
      {"<tab99999999999999>", kTagTab, kMaxTagNumber}, {"<newline99999999999999>", kTagNewline, kMaxTagNumber},
      {"<Hr>", kTagHr, 0},          {"</Button>", kTagButtonEnd, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    int n = -99;
    EXPECT_EQ(HtmlClassifyTag(c.tag, &n), c.index);
    if (c.index >= 0) {
      EXPECT_EQ(n, c.number);
    }
  }
}

HtmlPageLayout Page(std::string_view text, int width = 300) {
  return LayoutHtmlPage(text, wnd::Rect{0, 0, width, 100}, FixedMeasurer(), HtmlPageOptions{});
}

const HtmlPageOp* Word(const HtmlPageLayout& l, std::string_view text) {
  for (const HtmlPageOp& op : l.ops)
    if (op.kind == HtmlPageOp::kWord && op.text == text) return &op;
  return nullptr;
}

TEST(HtmlPageLayout, LinksByPrefix) {
  struct Case {
    const char* text;
    HtmlRegion::Kind kind;
    const char* region_text;
  };
  using K = HtmlRegion::Kind;
  const Case cases[] = {
      {"www.x", K::kWebLink, "www.x"},     {"www.", K::kNone, ""},   {"WWW.bank.de ", K::kWebLink, "WWW.bank.de "},
      {"http://", K::kWebLink, "http://"}, {"http:/", K::kNone, ""}, {"mailto:a@b.de", K::kMailLink, "a@b.de"},
      {"MAILTO:", K::kNone, ""},           {"mailto:x", K::kMailLink, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HtmlPageLayout l = Page(c.text);
    EXPECT_EQ(l.regions[0].kind, c.kind);
    EXPECT_EQ(l.regions[0].text, c.region_text);
    if (c.kind != K::kNone) {
      EXPECT_TRUE(l.ops[0].font.underline);
      EXPECT_EQ(l.ops[0].color, wnd::RGB(0, 0, 255));
    }
  }
  // A mail link keeps the width of the whole word: a gap follows it.
  const HtmlPageLayout mail = Page("mailto:a@b.de danach");
  EXPECT_EQ(mail.regions[0].rect, (wnd::Rect{3, 2, 3 + 14 * kW, 2 + 13}));
  EXPECT_EQ(Word(mail, "danach")->rect.left, 3 + 14 * kW);
}

TEST(HtmlPageLayout, TenLinksAndTwentyRegions) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "www.a" + std::to_string(i) + " ";
  const HtmlPageLayout l = Page(text, 2000);
  int links = 0;
  for (const HtmlRegion& r : l.regions) links += r.kind == HtmlRegion::Kind::kWebLink;
  EXPECT_EQ(links, 10);
  EXPECT_FALSE(Word(l, "www.a10 ")->font.underline);
  EXPECT_EQ(Word(l, "www.a10 ")->color, 0u);

  std::string buttons;
  for (int i = 0; i < 22; ++i) buttons += "<button>b" + std::to_string(i) + "</button><br>";
  const HtmlPageLayout b = Page(buttons);
  EXPECT_EQ(b.regions[19].kind, HtmlRegion::Kind::kButton);
  EXPECT_EQ(b.regions[12].rect, (wnd::Rect{3, 2 + 12 * kBase, 3 + 3 * kW, 2 + 13 * kBase}));
  // Only the first 10 regions answer the mouse.
  EXPECT_EQ(HtmlHitTest(b, 5, 2 + 3 * kBase + 1), 3);
  EXPECT_EQ(HtmlHitTest(b, 5, 2 + 12 * kBase + 1), -1);
  // The hit test stops at the first empty region.
  const HtmlPageLayout one = Page("www.ab.de");
  EXPECT_EQ(HtmlHitTest(one, 4, 3), 0);
  EXPECT_EQ(HtmlHitTest(one, 200, 3), -1);
}

TEST(HtmlPageLayout, TabsBreaksAndRules) {
  // "<tab40>" after a word already past 40 leaves px; the wrapped line starts at 40.
  const HtmlPageLayout tab = Page("abcdefghij <tab40>x " + std::string(40, 'y'), 300);
  EXPECT_EQ(Word(tab, "x ")->rect.left, 3 + 11 * kW);
  EXPECT_EQ(Word(tab, std::string(40, 'y'))->rect.left, 3 + 40);
  EXPECT_EQ(Word(tab, std::string(40, 'y'))->rect.top, 2 + kBase);

  const HtmlPageLayout tab2 = Page("<tab40>x");
  EXPECT_EQ(Word(tab2, "x")->rect.left, 43);

  // "<newline30>" moves down 30 from the line's top, whatever its height.
  const HtmlPageLayout nl = Page("<strong>a<newline30>b");
  EXPECT_EQ(Word(nl, "b")->rect.top, 2 + 30);

  const HtmlPageLayout rtab = Page("a <rtab100>12,50 b");
  const HtmlPageOp* amount = Word(rtab, "12,50 ");
  EXPECT_TRUE(amount->right_aligned);
  EXPECT_EQ(amount->rect.right, 103);
  EXPECT_EQ(Word(rtab, "b")->rect.left, 103);

  const HtmlPageLayout hr = Page("a<hr>b<smallhr>c");
  std::vector<wnd::Rect> rules;
  for (const HtmlPageOp& op : hr.ops)
    if (op.kind == HtmlPageOp::kRule) rules.push_back(op.rect);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].top, 2 + kBase + kBase / 2);
  EXPECT_EQ(Word(hr, "b")->rect.top, 2 + 2 * kBase);
  EXPECT_EQ(rules[1].top, 2 + 3 * kBase + 2);
  EXPECT_EQ(Word(hr, "c")->rect.top, 2 + 3 * kBase + 5);

  const HtmlPageLayout img = Page("<img-1>a<img2>b", 300);
  EXPECT_EQ(Word(img, "a")->rect.left, 3);
  EXPECT_EQ(Word(img, "b")->rect.left, 3 + kW + 16 + 4);
  // A huge newline is clamped.
  EXPECT_LE(Page("<newline999999999999>x").bottom, 2 + kMaxTagNumber + kBase);
  EXPECT_EQ(Page("").bottom, 2 + kBase);
}

// A word wider than a whole line (a path to read in a message) is broken over
// lines of its own, after a "/" or "\" where one fits, so none of it is cut
// at the right edge; a link stays whole.
TEST(HtmlPageLayout, AWordWiderThanTheLineBreaksOverLines) {
  const std::string a(30, 'a'), b(30, 'b'), c(30, 'c'), x(120, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> parts;  // the words drawn, one a line
    int left;                        // where every line of them starts
    int top;                         // the first one's line
  };
  const Case cases[] = {
      // 294 pixels of content take 49 characters.
      {"/" + a + "/" + b + "/" + c, {"/" + a + "/", b + "/", c}, 3, 2},
      {"C:\\" + a + "\\" + b, {"C:\\" + a + "\\", b}, 3, 2},
      {x, {x.substr(0, 49), x.substr(49, 49), x.substr(98)}, 3, 2},
      // After the tab the line has 254 pixels, 42 characters; the path
      // starts on the tab's line, not below an empty one.
      {"<tab40>" + x, {x.substr(0, 42), x.substr(42, 42), x.substr(84)}, 43, 2},
      // After a word the path goes to the next line.
      {"Datei: " + x, {x.substr(0, 49), x.substr(49, 49), x.substr(98)}, 3, 2 + kBase},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    const HtmlPageLayout l = Page(k.text);
    std::vector<std::string> parts;
    for (const HtmlPageOp& op : l.ops) {
      if (op.kind != HtmlPageOp::kWord || op.text == "Datei: ") continue;
      parts.push_back(op.text);
      EXPECT_EQ(op.rect.left, k.left) << op.text;
      EXPECT_EQ(op.rect.top, k.top + int(parts.size() - 1) * kBase) << op.text;
      EXPECT_LE(op.rect.left + int(op.text.size()) * kW, 297) << op.text;
    }
    EXPECT_EQ(parts, k.parts);
    EXPECT_EQ(l.bottom, k.top + int(k.parts.size()) * kBase);
  }
  const std::string link = "http://" + x;
  const HtmlPageLayout l = Page(link);
  ASSERT_NE(nullptr, Word(l, link));
  EXPECT_EQ(l.regions[0].text, link);
}

// A word that fits its line is measured once, as the layout runs at every
// paint of a markup view; only a word wider than a line is measured again.
TEST(HtmlPageLayout, AWordThatFitsIsMeasuredOnce) {
  class Counting : public FixedMeasurer {
   public:
    wnd::Size Measure(std::string_view text, const wnd::LogFont& f) const override {
      ++words[std::string(text)];
      return FixedMeasurer::Measure(text, f);
    }
    mutable std::map<std::string, int> words;
  };
  Counting measurer;
  LayoutHtmlPage("eins zwei <b>drei", wnd::Rect{0, 0, 300, 100}, measurer, HtmlPageOptions{});
  EXPECT_EQ(1, measurer.words["eins "]);
  EXPECT_EQ(1, measurer.words["zwei "]);
  EXPECT_EQ(1, measurer.words["drei"]);
}

TEST(MarkupOutsideText, AngleBracketsCannotBecomeTags) {
  EXPECT_EQ(MarkupOutsideText("a<br>b <strong>"), "a\x8B" "br\x9B" "b \x8Bstrong\x9B");
  const std::string escaped = MarkupOutsideText("x<strong>y");
  std::string_view e = escaped;
  EXPECT_EQ(HtmlNextToken(e), "x\x8Bstrong\x9By");  // one word, no tag
}

TEST(MailLink, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* text;
    const char* url;
  };
  const Case web[] = {
      {"www.bank.de ", "http://www.bank.de"}, {"http://x.de/a?b=1", "http://x.de/a?b=1"},
      {"https://x.de", "https://x.de"},       {"http://", ""},
      {"file:///etc/passwd", ""},             {"javascript:alert(1)", ""},
      // Links with a host: only the scheme check refuses them.
      {"file://server/etc/passwd", ""},       {"javascript://bank.de/%0Aalert(1)", ""},
      {"ftp://bank.de/datei", ""},            {"HTTPS://bank.de", "https://bank.de"},
  };
  for (const Case& c : web) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WebLinkUrl(c.text).toString().toStdString(), c.url);
  }
  EXPECT_EQ(MailToUrl("info@bank.de", "", "").toString().toStdString(), "mailto:info@bank.de");
  EXPECT_TRUE(MailToUrl("a@b.de?subject=x", "", "").isEmpty());
  EXPECT_TRUE(MailToUrl("", "", "").isEmpty());
  const QUrl long_subject = MailToUrl("a@b.de", std::string(300, 'S'), "Text");
  EXPECT_NE(long_subject.toString().toStdString().find(std::string(255, 'S') + "&"), std::string::npos);
  EXPECT_FALSE(SendMail("a@b.de", "", "", "/tmp/anhang.pdf"));
}

class Parent : public wnd::Window {
 public:
  int clicks = 0;
  bool OnCommand(uint32_t, int code) override {
    clicks += code == wnd::BN_CLICKED;
    return true;
  }
};

TEST(HtmlCtrl, PageScrollingAndClicks) {
  std::vector<QUrl> opened;
  SetUrlOpenerForTest([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  QWidget host;
  Parent parent;
  ASSERT_TRUE(parent.CreateChild(&host, wnd::Rect{0, 0, 400, 400}, 1, wnd::WS_VISIBLE));
  CNewHtmlCtrl view;
  ASSERT_TRUE(view.CreateChild(parent.widget(), wnd::Rect{0, 0, 200, 100}, 2000, wnd::WS_VISIBLE | wnd::WS_VSCROLL,
                               "<strong>Kurz</strong>"));
  view.widget()->grab();
  // Short text: no scroll bar, and the page is laid out again for the width
  // the hidden bar leaves.
  EXPECT_EQ(view.scroll_max(), 0);
  EXPECT_EQ(view.GetClientRect().Width(), 200);
  view.widget()->grab();
  EXPECT_EQ(view.page().width(), 200);
  const int client_height = view.GetClientRect().Height();
  EXPECT_EQ(view.page().height(), client_height);  // a page of the client height

  std::string lines = "Start <br>www.bank.de <br>mailto:info@bank.de <br><button>Knopf</button>";
  for (int i = 0; i < 30; ++i) lines += "<br>Zeile";
  view.SetWindowText(lines);
  view.widget()->grab();
  view.widget()->grab();
  ASSERT_GT(view.scroll_max(), 0);
  EXPECT_LT(view.GetClientRect().Width(), 200);  // the scroll bar is back and takes its part
  EXPECT_EQ(view.page().width(), view.GetClientRect().Width());
  EXPECT_EQ(view.page().height(), view.GetTextHeight());
  view.OnVScroll(wnd::SB_PAGEDOWN, 0);
  EXPECT_EQ(view.scroll_pos(), view.base_line_height());
  view.OnVScroll(wnd::SB_LINEUP, 0);
  EXPECT_EQ(view.scroll_pos(), view.base_line_height() - 1);
  view.OnVScroll(wnd::SB_THUMBTRACK, 1 << 20);
  EXPECT_EQ(view.scroll_pos(), view.scroll_max());
  view.OnVScroll(wnd::SB_LINEDOWN, 0);
  EXPECT_EQ(view.scroll_pos(), view.scroll_max());
  // Resizing renders again from the top.
  view.widget()->resize(220, 120);
  view.widget()->grab();
  EXPECT_EQ(view.scroll_pos(), 0);

  const HtmlRegion& web = view.layout().regions[0];
  const HtmlRegion& mail = view.layout().regions[1];
  const HtmlRegion& button = view.layout().regions[2];
  ASSERT_EQ(web.kind, HtmlRegion::Kind::kWebLink);
  ASSERT_EQ(mail.kind, HtmlRegion::Kind::kMailLink);
  ASSERT_EQ(button.kind, HtmlRegion::Kind::kButton);
  QTest::mouseClick(view.widget(), Qt::LeftButton, {}, QPoint(web.rect.left + 2, web.rect.top + 2));
  QTest::mouseClick(view.widget(), Qt::LeftButton, {}, QPoint(mail.rect.left + 2, mail.rect.top + 2));
  EXPECT_EQ(parent.clicks, 0);  // link clicks do not reach the parent
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].toString(), "http://www.bank.de");
  EXPECT_EQ(opened[1].toString(), "mailto:info@bank.de");
  QTest::mouseClick(view.widget(), Qt::LeftButton, {}, QPoint(button.rect.left + 2, button.rect.top + 2));
  QTest::mouseClick(view.widget(), Qt::LeftButton, {}, QPoint(150, 5));
  EXPECT_EQ(parent.clicks, 2);
  SetUrlOpenerForTest(nullptr);
}

}  // namespace
}  // namespace ui
