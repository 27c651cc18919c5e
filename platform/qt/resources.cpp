/*
 * Looks up the program's bitmaps, cursors and dialog templates in Qt's resource system by number.
 * Templates live in one map shared by lookup and registration; both entry points first load the
 * compiled .rc files, once, and a later template with the same id replaces the earlier.
 */
#include "platform/qt/resources.h"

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

void Store(std::vector<DialogTemplate>& list) {
  for (DialogTemplate& d : list) TemplateStore().by_id[d.id] = std::move(d);
}

void LoadCompiledTemplates() {
  Templates& t = TemplateStore();
  if (t.loaded) return;
  // Set before reading, so a file that fails isn't tried again on the next lookup.
  t.loaded = true;
  const QDir dir(QStringLiteral(":/dialogs"));
  // Sorted by name, which fixes the file that wins a duplicate id: the last.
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

}  // namespace

QImage LoadBitmapResource(int id) {
  if (id <= 0) return {};
  return QImage(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

bool LoadCursorResource(int id, QCursor* out) {
  const QPixmap pixmap(QStringLiteral(":/cursors/%1.png").arg(id));
  if (pixmap.isNull()) return false;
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
  // Points into the map and stays valid when others are added; registering the same id changes
  // what it points to.
  return it == by_id.end() ? nullptr : &it->second;
}

bool RegisterDialogTemplates(std::string_view script, std::string* error) {
  // Loading first keeps a compiled template from replacing the registered one later.
  LoadCompiledTemplates();
  std::vector<DialogTemplate> list;
  if (!ParseResourceScript(script, &list, error)) return false;
  Store(list);
  return true;
}

}  // namespace wnd
