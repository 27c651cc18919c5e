/*
 * Finds bitmaps, cursors, dialog templates and menu data by number among the files compiled into
 * the program. Images are opened anew on each call, while parsed scripts stay in two
 * function-local static stores, each filled once by its loader. The find and register functions
 * run that loader before they touch a store, so text registered later lands on top of the
 * compiled-in entries. Pointers handed out point into the maps, whose nodes do not move when other
 * ids are added.
 */
#include "wnd/resources.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

#include <map>

namespace wnd {

namespace {

struct Templates {
  bool loaded = false;
  std::map<int, DialogTemplate> by_id;
};

Templates& TemplateStore() {
  static Templates t;
  return t;
}

// Assigning over an existing id reuses its map node, so a pointer found earlier stays valid but
// then shows the new template. std::move is only a cast until the assignment runs, so d.id is
// still intact as the key.
void Store(std::vector<DialogTemplate>& list) {
  for (DialogTemplate& d : list) TemplateStore().by_id[d.id] = std::move(d);
}

void LoadCompiledTemplates() {
  Templates& t = TemplateStore();
  if (t.loaded) return;
  // Set before reading, so a file that fails to open or parse is not tried again on the next
  // lookup.
  t.loaded = true;
  const QDir dir(QStringLiteral(":/dialogs"));
  // Sorted by name, so a clash of ids has a fixed winner: with a.rc and b.rc both holding 100, the
  // one from b.rc stays.
  for (const QString& name : dir.entryList({QStringLiteral("*.rc")}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    std::vector<DialogTemplate> list;
    std::string error;
    // A broken file is a build mistake; the test of the templates catches it.
    if (ParseResourceScript(std::string_view(bytes.constData(), size_t(bytes.size())), &list, &error)) Store(list);
  }
}

struct MenuStore {
  bool loaded = false;
  std::map<int, MenuResource> menus;
  std::map<int, ToolBarResource> tool_bars;
  std::map<int, AcceleratorTable> accelerators;
};

MenuStore& Menus() {
  static MenuStore m;
  return m;
}

void Store(MenuResources& r) {
  MenuStore& m = Menus();
  for (MenuResource& x : r.menus) m.menus[x.id] = std::move(x);
  for (ToolBarResource& x : r.tool_bars) m.tool_bars[x.id] = std::move(x);
  for (AcceleratorTable& x : r.accelerators) m.accelerators[x.id] = std::move(x);
}

void LoadCompiledMenus() {
  MenuStore& m = Menus();
  if (m.loaded) return;
  m.loaded = true;
  // An id found in both folders ends up with the entry from ":/menus", which is read second.
  for (const QString& folder : {QStringLiteral(":/dialogs"), QStringLiteral(":/menus")}) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.rc")}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(name));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = f.readAll();
      MenuResources r;
      std::string error;
      // A broken file is a build mistake; the test of the compiled-in resources catches it.
      if (ParseMenuResources(std::string_view(bytes.constData(), size_t(bytes.size())), &r, &error)) Store(r);
    }
  }
}

template <typename T>
const T* FindIn(const std::map<int, T>& by_id, int id) {
  const auto it = by_id.find(id);
  return it == by_id.end() ? nullptr : &it->second;
}

}  // namespace

QImage LoadBitmapResource(int id) {
  if (id <= 0) return {};
  return QImage(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

bool LoadCursorResource(int id, QCursor* out) {
  const QPixmap pixmap(QStringLiteral(":/cursors/%1.png").arg(id));
  if (pixmap.isNull()) return false;
  // QCursor takes -1 as the centre of the pixmap. Only a companion text of exactly two fields
  // replaces it: "3 5" with a trailing newline simplifies to "3 5" and gives hx 3, hy 5.
  int hx = -1, hy = -1;
  QFile hot(QStringLiteral(":/cursors/%1.txt").arg(id));
  if (hot.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> parts = hot.readAll().simplified().split(' ');
    if (parts.size() == 2) {
      hx = parts[0].toInt();
      hy = parts[1].toInt();
    }
  }
  *out = QCursor(pixmap, hx, hy);
  return true;
}

const DialogTemplate* FindDialogTemplate(int id) {
  LoadCompiledTemplates();
  const auto& by_id = TemplateStore().by_id;
  const auto it = by_id.find(id);
  return it == by_id.end() ? nullptr : &it->second;
}

bool RegisterDialogTemplates(std::string_view script, std::string* error) {
  // Loads first, since a later first lookup would otherwise put the compiled-in templates over the
  // ones registered here.
  LoadCompiledTemplates();
  std::vector<DialogTemplate> list;
  // Parsing goes into a local list, so bad text leaves the store as it was.
  if (!ParseResourceScript(script, &list, error)) return false;
  Store(list);
  return true;
}

const MenuResource* FindMenuResource(int id) {
  LoadCompiledMenus();
  return FindIn(Menus().menus, id);
}

const ToolBarResource* FindToolBarResource(int id) {
  LoadCompiledMenus();
  return FindIn(Menus().tool_bars, id);
}

const AcceleratorTable* FindAcceleratorTable(int id) {
  LoadCompiledMenus();
  return FindIn(Menus().accelerators, id);
}

bool RegisterMenuResources(std::string_view script, std::string* error) {
  LoadCompiledMenus();
  MenuResources r;
  if (!ParseMenuResources(script, &r, error)) return false;
  Store(r);
  return true;
}

}  // namespace wnd
