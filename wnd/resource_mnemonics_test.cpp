// The mnemonics of the compiled-in menus and dialog templates: Alt and a
// letter reaches one menu of a bar and one control of a dialog, never two.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <string>
#include <vector>

#include "wnd/dialog_keys.h"
#include "wnd/resource_menus.h"
#include "wnd/resource_script.h"

namespace wnd {
namespace {

struct Script {
  std::string name;
  std::string text;
};

std::vector<Script> CompiledInScripts(const QString& folder) {
  std::vector<Script> scripts;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.rc")}, QDir::Files)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << name.toStdString() << " cannot be read";
      continue;
    }
    const QByteArray bytes = f.readAll();
    scripts.push_back({dir.filePath(name).toStdString(), std::string(bytes.constData(), size_t(bytes.size()))});
  }
  return scripts;
}

// Fails for each mnemonic that more than one of the texts carries.
void ExpectDistinctMnemonics(const std::vector<std::string>& texts) {
  std::map<char16_t, std::string> first;
  for (const std::string& text : texts) {
    const QChar key = MnemonicOf(text);
    if (key.isNull()) continue;
    const auto [at, fresh] = first.emplace(key.unicode(), text);
    EXPECT_TRUE(fresh) << "\"" << at->second << "\" and \"" << text << "\" share the mnemonic";
  }
}

TEST(ResourceMnemonics, NoTwoMenusOfABarShareALetter) {
  int bars = 0;
  for (const Script& s : CompiledInScripts(QStringLiteral(":/menus"))) {
    MenuResources r;
    std::string error;
    ASSERT_TRUE(ParseMenuResources(s.text, &r, &error)) << s.name << ": " << error;
    for (const MenuResource& menu : r.menus) {
      SCOPED_TRACE(s.name + ", menu " + std::to_string(menu.id));
      std::vector<std::string> titles;
      for (const MenuItem& item : menu.items) titles.push_back(item.text);
      ExpectDistinctMnemonics(titles);
      ++bars;
    }
  }
  EXPECT_GE(bars, 10);
}

// What the dialog's key handling reaches by a mnemonic: buttons and static
// texts; an owner-drawn button without a tab stop is a text box.
bool TakesMnemonic(const ControlTemplate& c) {
  const bool button = c.class_name == "Button";
  if (button && (c.style & BS_TYPEMASK) == BS_OWNERDRAW && !(c.style & WS_TABSTOP)) return false;
  return button || (c.class_name == "Static" && !(c.style & SS_NOPREFIX));
}

TEST(ResourceMnemonics, NoTwoControlsOfADialogShareALetter) {
  int dialogs = 0;
  for (const Script& s : CompiledInScripts(QStringLiteral(":/dialogs"))) {
    std::vector<DialogTemplate> templates;
    std::string error;
    ASSERT_TRUE(ParseResourceScript(s.text, &templates, &error)) << s.name << ": " << error;
    for (const DialogTemplate& t : templates) {
      SCOPED_TRACE(s.name + ", dialog " + std::to_string(t.id));
      std::vector<std::string> texts;
      for (const ControlTemplate& c : t.controls) {
        if (TakesMnemonic(c)) texts.push_back(c.text);
      }
      ExpectDistinctMnemonics(texts);
      ++dialogs;
    }
  }
  EXPECT_GE(dialogs, 40);
}

}  // namespace
}  // namespace wnd
