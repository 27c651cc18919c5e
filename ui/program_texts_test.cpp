// The texts the program shows, from its string table, dialog templates and
// menus, hold none of the misspellings that once slipped into them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <string_view>
#include <vector>

#include "text/string_table.h"
#include "wnd/resource_menus.h"
#include "wnd/resource_script.h"

namespace ui {
namespace {

// The origin travels with the text only so that a failure can say where to look.
struct Text {
  std::string where;
  std::string text;  // Windows-1252
};

// Descends into submenus of any depth; an item without children ends the recursion, as its list is
// empty.
void AddMenuTexts(const std::string& where, const std::vector<wnd::MenuItem>& items, std::vector<Text>* out) {
  for (const wnd::MenuItem& item : items) {
    out->push_back({where, item.text});
    AddMenuTexts(where, item.items, out);
  }
}

std::vector<Text> ProgramTexts() {
  std::vector<Text> texts;
  for (size_t i = 0; i < text::detail::kStringTableSize; ++i) {
    const text::detail::StringTableEntry& e = text::detail::kStringTable[i];
    // The length comes from the table entry, so the copy does not rely on a terminator.
    texts.push_back({"string " + std::to_string(e.id), std::string(e.text, e.size)});
  }
  for (const QString& folder : {QStringLiteral(":/dialogs"), QStringLiteral(":/menus")}) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.rc")}, QDir::Files)) {
      QFile f(dir.filePath(name));
      // A file that fails to open is reported but does not stop the run, so the remaining files
      // are still collected.
      EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
      const QByteArray bytes = f.readAll();
      // The view only borrows the bytes, which therefore have to outlive both parser calls.
      const std::string_view script(bytes.constData(), size_t(bytes.size()));
      const std::string where = dir.filePath(name).toStdString();
      std::vector<wnd::DialogTemplate> dialogs;
      wnd::MenuResources menus;
      std::string error;
      // Every script goes through both parsers, so each must also accept a file that holds only
      // the other's kind of resource.
      EXPECT_TRUE(wnd::ParseResourceScript(script, &dialogs, &error)) << error;
      EXPECT_TRUE(wnd::ParseMenuResources(script, &menus, &error)) << error;
      for (const wnd::DialogTemplate& d : dialogs) {
        texts.push_back({where, d.caption});
        for (const wnd::ControlTemplate& c : d.controls) texts.push_back({where, c.text});
      }
      for (const wnd::MenuResource& m : menus.menus) AddMenuTexts(where, m.items, &texts);
    }
  }
  return texts;
}

TEST(ProgramTexts, HoldNoKnownMisspelling) {
  const std::vector<Text> texts = ProgramTexts();
  // Without a lower bound, an empty collection would pass the search below unnoticed.
  ASSERT_GT(texts.size(), 500u);
  // The protocols are "HBCI 2.2" and "FinTS 3.0"; a disk "aufweist" free space.
  constexpr std::string_view kWrong[] = {"synchronsiert", "HBCI2", "Fin TS", "aufweisst"};
  for (const Text& t : texts) {
    for (const std::string_view wrong : kWrong) {
      // The search is case-sensitive and matches inside words. "HBCI 2.2" passes because of its
      // blank, while "HBCI2" is reported, and the loop goes on to list further hits.
      EXPECT_EQ(std::string::npos, t.text.find(wrong)) << t.where << ": " << t.text;
    }
  }
}

}  // namespace
}  // namespace ui
