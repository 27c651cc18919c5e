// The plain message box: the one the record store, the backup and the online
// client show their failures and questions in (store_ui.h). A modal dialog with
// the caption "Pennaro", an icon, a text of Windows-1252 lines and one row of
// buttons chosen by the Windows type word; it returns the Windows result of the
// button pressed.
//
// Keys as on Windows: Enter presses the focused button (at first the default
// button), Escape and the close box give Cancel where the box has a Cancel
// button, the single button's result in an OK box, and nothing otherwise (a
// Yes/No or Abort/Retry/Ignore box must be answered by a button).
//
// GUI thread only: ShowPlainMessageBox forwards a call from another thread to
// the GUI thread and waits for the answer. Without an application object it
// writes the text to standard error and answers with the default button.
#ifndef PENNARO_UI_PLAIN_MESSAGE_BOX_H_
#define PENNARO_UI_PLAIN_MESSAGE_BOX_H_

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {

// One button of a box: its text (Windows-1252, "&" marks the access key) and
// the result it gives.
struct MessageBoxButton {
  std::string text;
  int result;
};

// The buttons of a type word, left to right. Button kinds beyond 5 give an OK box.
std::vector<MessageBoxButton> MessageBoxButtons(unsigned type);
// Index of the default button: the second or third when the word names it and
// the box has it, else the first.
int MessageBoxDefaultIndex(unsigned type);
// The result of Escape and of the close box; 0 when the box ignores both.
int MessageBoxEscapeResult(unsigned type);

// The icon of the icon field (type & 0xF0): one of the program's four message
// images (bitmap 113).
enum class MessageBoxIcon { kNone, kError, kQuestion, kWarning, kInformation };
MessageBoxIcon MessageBoxIconOf(unsigned type);

// The result of a box that ended with code: the code when it is a button's;
// otherwise (closed from outside) the escape result, or No, or Abort.
int MessageBoxResultOf(unsigned type, int code);

// The caption: string 57344 when the table has it, else "Pennaro". "Ja" and
// "Nein" come from strings 29029 and 29030 likewise.
std::string MessageBoxCaption();

class PlainMessageBox : public QDialog {
 public:
  static constexpr const char* kObjectName = "pennaro_message_box";

  PlainMessageBox(const std::string& text, unsigned type, QWidget* parent = nullptr);

  // Runs the box modally; the result of the button pressed.
  int Run();

  const std::vector<QPushButton*>& buttons() const { return buttons_; }
  QLabel* text_label() const { return text_; }
  QLabel* icon_label() const { return icon_; }
  MessageBoxIcon icon() const { return icon_kind_; }

 protected:
  // Escape and the close box end here; a box without an escape result stays.
  void reject() override;
  void showEvent(QShowEvent* e) override;
  // Enter presses the button that has the focus, whether or not the window
  // is active yet.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  unsigned type_;
  int escape_result_;
  MessageBoxIcon icon_kind_;
  QLabel* icon_ = nullptr;
  QLabel* text_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

// Shows a box from any thread, owned by the active window (or the top modal
// box), and returns the result.
int ShowPlainMessageBox(const std::string& text, unsigned type);

}  // namespace ui

#endif  // PENNARO_UI_PLAIN_MESSAGE_BOX_H_
