// The program speaks German, Qt's own widgets too: the calendars' month and
// day names, the file and print dialogs, the edit fields' context menus.
// StartGermanUi, called by the program's start once the application object
// exists, makes German (Germany) the default locale, loads Qt's German
// translations ("qtbase_de" from Qt's translation folder, Debian package
// qt6-translations-l10n) into the application, and puts LC_NUMERIC back to
// "C" (QApplication set it from the environment), so that number texts of
// files and bank messages never follow the user's locale.
// Returns false when the translations cannot be loaded; the locale is set
// all the same, and Qt's texts stay English. GUI thread only.
#ifndef PENNARO_WND_GERMAN_UI_H_
#define PENNARO_WND_GERMAN_UI_H_

class QCoreApplication;

namespace wnd {

bool StartGermanUi(QCoreApplication* app);

}  // namespace wnd

#endif  // PENNARO_WND_GERMAN_UI_H_
