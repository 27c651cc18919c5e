/*
 * Checks StartGermanUi by its effects: a calendar's month name, a translated menu text and a
 * number formatted by the C library.
 */
#include "wnd/german_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QToolButton>

#include <cstdio>

#include "wnd/qt_text.h"
#include "tests/support/render_path.h"

namespace wnd {
namespace {

TEST(GermanUi, CalendarAndQtsOwnTextsAreGermanAndNumbersStayC) {
  // A default-constructed QLocale copies the default in force, so the end of the test can put it
  // back for tests that run after it.
  const QLocale before;
  ASSERT_TRUE(StartGermanUi(QCoreApplication::instance()));
  EXPECT_TRUE(StartGermanUi(QCoreApplication::instance()));  // a second call changes nothing

  QCalendarWidget calendar;
  calendar.setCurrentPage(2026, 3);
  calendar.resize(300, 220);
  QToolButton* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  // March serves well here, since its German name differs from the English one.
  EXPECT_EQ(month->text(), QString::fromUtf8("März"));
  calendar.grab().save(QString::fromStdString(testsupport::RenderPath("german_calendar")));
  // The edit fields' context menu.
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QString::fromUtf8("&Rückgängig"));
  // The C library keeps the point.
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", 1.5);
  EXPECT_STREQ(text, "1.50");
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace wnd
