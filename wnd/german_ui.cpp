/*
 * Sets the default locale, then the number format, then the translator, so a failed load leaves
 * the first two in force.
 */
#include "wnd/german_ui.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <clocale>

namespace wnd {

bool StartGermanUi(QCoreApplication* app) {
  const QLocale german(QLocale::German, QLocale::Germany);
  QLocale::setDefault(german);
  std::setlocale(LC_NUMERIC, "C");
  if (!app) return false;
  // One translator for the whole run, however often the start asks.
  static QPointer<QTranslator> translator;
  // The application owns the translator; when it is destroyed the QPointer reads null, and a later
  // application loads its own.
  if (translator) return true;
  auto* t = new QTranslator(app);
  if (!t->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  translator = t;
  return true;
}

}  // namespace wnd
