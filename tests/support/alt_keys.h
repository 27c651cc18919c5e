// For the tests of a real dialog's keys: Alt and a letter as a user presses
// them in an edit, checked on the edit's text and on its picture, where a
// letter typed by mistake would be drawn. SteadyCursor keeps the text cursor
// from blinking while it lives (make it before the edit takes the focus), so
// two pictures of one text are alike. Header only; GUI thread.
#ifndef PENNARO_TESTS_SUPPORT_ALT_KEYS_H_
#define PENNARO_TESTS_SUPPORT_ALT_KEYS_H_

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <initializer_list>
#include <string>

namespace testsupport {

class SteadyCursor {
 public:
  SteadyCursor() : flash_ms_(QApplication::cursorFlashTime()) { QApplication::setCursorFlashTime(0); }
  ~SteadyCursor() { QApplication::setCursorFlashTime(flash_ms_); }
  SteadyCursor(const SteadyCursor&) = delete;
  SteadyCursor& operator=(const SteadyCursor&) = delete;

 private:
  int flash_ms_;
};

// Presses Alt with each key in edit; empty when its text and picture stayed
// as they were, else what changed.
inline std::string WhatAltKeysChanged(QLineEdit* edit, std::initializer_list<Qt::Key> keys) {
  const QString text = edit->text();
  const QImage before = edit->grab().toImage();
  for (Qt::Key key : keys) QTest::keyClick(edit, key, Qt::AltModifier);
  if (edit->text() != text) return "the text became \"" + edit->text().toStdString() + "\"";
  if (edit->grab().toImage() != before) return "the edit is drawn otherwise";
  return {};
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_ALT_KEYS_H_
