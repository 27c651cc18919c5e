// For the end-to-end runs: what a user does in the main window, with QTest
// mouse clicks on the real widgets, and waits that follow the event loop
// (events are handled while a condition is awaited; nothing sleeps).
#ifndef PENNARO_TESTS_E2E_DRIVE_H_
#define PENNARO_TESTS_E2E_DRIVE_H_

#include <gtest/gtest.h>

#include <QSize>
#include <QString>

#include <functional>

namespace lists {
class CNewListCtrl2;
}

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace program {
class CpennaroApp;
}

namespace e2e {

// Handles events until condition holds; false when timeout_ms passed first.
bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 30000);

// Handles events until the idle handlers (the frame's update handlers among
// them) have run once more; false on timeout.
bool SettleIdle(int timeout_ms = 30000);

QMainWindow* MainWindow(const program::CpennaroApp& pennaro);
// The window shown normal at that size, active, and its idle handlers run;
// a failure names what did not come.
::testing::AssertionResult ShowAtSize(QWidget* window, QSize size);

// Clicks the menu bar's pop-up of that title; the menu once it shows, else null.
QMenu* OpenMenu(QMainWindow* window, const QString& title);
// The item of the menu with that text ("&Zurück"), or null.
QAction* MenuItem(const QMenu* menu, const QString& text);
// Clicks the item of the open menu; false when it is missing or disabled.
// Returns after the command ran (a modal dialog it opens has been answered).
bool ClickMenuItem(QMenu* menu, const QString& text);
// OpenMenu, then ClickMenuItem.
bool ChooseMenu(QMainWindow* window, const QString& title, const QString& text);

// Clicks the side bar's entry of that text ("Überweisungen"); false when no
// open group shows it. Returns once the click is delivered; the entry's
// command comes through the event queue (SettleIdle waits for it).
bool ClickSideBarEntry(const program::CpennaroApp& pennaro, const QString& text);

// A click into the middle of the widget, as the user's mouse does.
void Click(QWidget* widget);
// A key pressed while the widget's window is active (accelerators too).
void PressKey(QWidget* widget, Qt::Key key);
// Clicks into the line edit and replaces its text by typing.
void TypeInto(QWidget* edit, const QString& text);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_DRIVE_H_
