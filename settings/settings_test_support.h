// What the settings dialogs' tests share: a fixed today, pictures of shown
// dialogs, the answerer of the dialogs that open (boxes/box_answer_test.h),
// clicks on the program's controls, and the day cells of a month calendar.
// Header only.
#ifndef PENNARO_SETTINGS_SETTINGS_TEST_SUPPORT_H_
#define PENNARO_SETTINGS_SETTINGS_TEST_SUPPORT_H_

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QTest>

#include <optional>
#include <string>

#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "platform/clock.h"
#include "wnd/window.h"
#include "res/ids/dialogs.h"
#include "tests/support/render_path.h"

namespace settings_test {

using boxes_test::DialogAnswerer;

// Fixes today for one test.
class FixedDay {
 public:
  FixedDay(int day, int month, int year) {
    platform::LocalTime t;
    t.day = day, t.month = month, t.year = year, t.hour = 12;
    platform::FixClock(t);
  }
  ~FixedDay() { platform::FixClock(std::nullopt); }
};

inline QImage Grab(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32);
  w->render(&image);
  return image;
}

inline QImage SaveRender(wnd::Window& dialog, const std::string& name) {
  const QImage shot = Grab(dialog.widget());
  shot.save(QString::fromStdString(testsupport::RenderPath(name)));
  return shot;
}

// How many pixels of area have exactly the colour rgb (alpha ignored).
inline int CountColor(const QImage& image, const QRect& area, QRgb rgb) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFFu) == (rgb & 0xFFFFFFu);
  return n;
}

// A user's click on a control of a dialog.
inline void Click(wnd::Window& dialog, int id) {
  QWidget* w = wnd::GetDlgItem(dialog.widget(), id);
  ASSERT_NE(w, nullptr) << id;
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The centre of the cell showing day in the calendar's month table, in the
// table's viewport (a day from 13 to 22 appears once in the six weeks shown).
inline QPoint DayCell(QCalendarWidget* cal, int day, QWidget** viewport) {
  auto* table = cal->findChild<QAbstractItemView*>("qt_calendar_calendarview");
  if (!table) return {};
  *viewport = table->viewport();
  QAbstractItemModel* model = table->model();
  for (int row = 1; row < model->rowCount(); ++row)
    for (int col = 1; col < model->columnCount(); ++col)
      if (model->index(row, col).data().toInt() == day) return table->visualRect(model->index(row, col)).center();
  return {};
}

// Answers the next message box with the button of that result, noting its text.
class BoxAnswer {
 public:
  explicit BoxAnswer(int result)
      : answerer_(IDD_MESSAGE_BOX, [this, result](CMyMessageBoxDlg& box) {
          texts.push_back(box.Text);
          box.EndDialog(result);
        }) {}
  std::vector<std::string> texts;

 private:
  DialogAnswerer<CMyMessageBoxDlg> answerer_;
};

}  // namespace settings_test

#endif  // PENNARO_SETTINGS_SETTINGS_TEST_SUPPORT_H_
