#include "tests/e2e/modal_answers.h"

#include <QApplication>
#include <QDialog>

#include "boxes/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window.h"

namespace e2e {

ModalAnswers::ModalAnswers(int grace_ms) : grace_ms_(grace_ms) {
  timer_.setInterval(5);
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

std::string MessageBoxText(const wnd::Dialog& dialog) {
  const auto* box = dynamic_cast<const CMyMessageBoxDlg*>(&dialog);
  return box ? wnd::ToQString(box->Text).toStdString() : std::string();
}

void ModalAnswers::Look() {
  QWidget* top = QApplication::activeModalWidget();
  if (!top || !top->isVisible() || top->property("e2e_answered").toBool()) return;
  auto* dialog = dynamic_cast<wnd::Dialog*>(wnd::WindowFromWidget(top));
  const int id = dialog ? dialog->template_id() : 0;
  auto it = expected_.find(id);
  if (dialog && it != expected_.end() && !it->second.empty()) {
    Handler handler = std::move(it->second.front());
    it->second.pop_front();
    top->setProperty("e2e_answered", true);
    ++answered_[id];
    handler(*dialog);
    return;
  }
  if (stray_ != top) {
    stray_ = top;
    stray_since_.start();
    return;
  }
  if (stray_since_.elapsed() < grace_ms_) return;
  top->setProperty("e2e_answered", true);
  std::string what = "template " + std::to_string(id) + " \"" + top->windowTitle().toStdString() + "\"";
  if (dialog) {
    const std::string text = MessageBoxText(*dialog);
    if (!text.empty()) what += ": " + text;
  }
  unexpected_.push_back(what);
  if (dialog) {
    dialog->EndDialog(wnd::IDCANCEL);
  } else if (auto* plain = qobject_cast<QDialog*>(top)) {
    plain->reject();
  } else {
    top->close();
  }
}

}  // namespace e2e
