/*
 * Answers modal dialogs from a timer that calls Look every 5 ms. Look takes the topmost modal
 * widget, picks the first waiting handler for its template and queues the call. Two properties on
 * the widget record the progress: neither set means new, "e2e_answered" alone means its handler is
 * queued or running, and both mean the handler has returned. A dialog that is new without a
 * handler, or still open with both set, goes on to the grace time.
 */
#include "tests/e2e/modal_answers.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "boxes/message_box.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"

namespace e2e {

ModalAnswers::ModalAnswers(int grace_ms) : grace_ms_(grace_ms) {
  timer_.setInterval(5);
  // The lambda holds this, and the timer is a member, so the connection ends together with the
  // object.
  QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
  timer_.start();
}

void ModalAnswers::Expect(int template_id, Handler handler) { expected_[template_id].push_back(std::move(handler)); }

int ModalAnswers::pending() const {
  int n = 0;
  for (const auto& [id, handlers] : expected_) n += static_cast<int>(handlers.size());
  return n;
}

int ModalAnswers::answered(int template_id) const {
  const auto it = answered_.find(template_id);
  return it == answered_.end() ? 0 : it->second;
}

bool ClickBoxButton(wnd::Dialog& dialog, int result) {
  auto* box = dynamic_cast<CMyMessageBoxDlg*>(&dialog);
  if (!box) return false;
  for (size_t i = 0; i < boxes::kBoxButtons.size(); ++i) {
    // Results and kBoxButtons share one index: the result at i belongs to the button at i.
    if (box->Results[i] != result) continue;
    QWidget* button = box->GetDlgItem(boxes::kBoxButtons[i]);
    if (!button || !button->isVisible()) return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
  }
  return false;
}

std::string MessageBoxText(const wnd::Dialog& dialog) {
  const auto* box = dynamic_cast<const CMyMessageBoxDlg*>(&dialog);
  return box ? wnd::ToQString(box->Text).toStdString() : std::string();
}

void ModalAnswers::Look() {
  QWidget* top = QApplication::activeModalWidget();
  if (!top || !top->isVisible()) return;
  auto* dialog = dynamic_cast<wnd::Dialog*>(wnd::WindowFromWidget(top));
  const int id = dialog ? dialog->template_id() : 0;
  if (!top->property("e2e_answered").toBool()) {
    auto it = expected_.find(id);
    if (dialog && it != expected_.end() && !it->second.empty()) {
      Handler handler = std::move(it->second.front());
      it->second.pop_front();
      // Set before the call is queued, or the next tick would take a second handler for the same
      // dialog.
      top->setProperty("e2e_answered", true);
      ++answered_[id];
      // Queued, not called here: a timer does not fire again inside its own
      // slot, and the handler's clicks may open a nested dialog to be answered.
      QMetaObject::invokeMethod(
          top,
          [top, dialog, handler = std::move(handler)] {
            handler(*dialog);
            top->setProperty("e2e_handled", true);
          },
          Qt::QueuedConnection);
      return;
    }
  } else if (!top->property("e2e_handled").toBool()) {
    return;  // its handler runs
  }
  // A dialog nobody expects, or one its handler left open.
  if (stray_ != top) {
    stray_ = top;
    stray_since_.start();
    return;
  }
  if (stray_since_.elapsed() < grace_ms_) return;
  // Read before the property is set below, which would make each stray look left open.
  const bool left_open = top->property("e2e_answered").toBool();
  std::string what = "template " + std::to_string(id) + " \"" + top->windowTitle().toStdString() + "\"";
  if (left_open) what += " (left open by its answer)";
  if (dialog) {
    const std::string text = MessageBoxText(*dialog);
    if (!text.empty()) what += ": " + text;
  }
  unexpected_.push_back(what);
  stray_ = nullptr;
  // With both marks set, no handler can take this dialog any more. If it survives the cancel, it
  // is timed and noted again.
  top->setProperty("e2e_answered", true);
  top->setProperty("e2e_handled", true);
  if (dialog) {
    dialog->EndDialog(wnd::IDCANCEL);
  } else if (auto* plain = qobject_cast<QDialog*>(top)) {
    plain->reject();
  } else {
    top->close();
  }
}

}  // namespace e2e
