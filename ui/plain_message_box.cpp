/*
 * Builds a modal message box from a Windows type word and turns the way it ended into a Windows
 * result. In the word, bits 0 to 3 choose the buttons, bits 4 to 7 the icon and bits 8 to 11 the
 * default button. The constructor, the key handling and the result mapping all go through the same
 * decoding functions, so they agree on button order and default. A click ends the dialog with that
 * button's result; MessageBoxResultOf replaces any other code by an answer that fits the type.
 */
#include "ui/plain_message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/fonts.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/image_list.h"
#include "platform/qt/resources.h"
#include "platform/qt/qt_text.h"
#include "store/store_ui.h"
#include "ui/text/lang_string.h"

namespace ui {
namespace {

constexpr int kCaptionString = 57344;
constexpr int kYesString = 29029;
constexpr int kNoString = 29030;
// Lines wider than this wrap at blanks.
constexpr int kMaxTextWidth = 520;
constexpr int kMinButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kIconSize = 32;
// The layer's dialog face, a little larger than the dialogs' 8 points, as
// Windows sets message texts.
constexpr const char* kFaceName = "MS Shell Dlg";
constexpr int kPoints = 9;

// The program's own message images: bitmap 113 holds information, question,
// error and warning, 32 x 32 each. The style's icons stand in without it.
constexpr int kIconStrip = 113;

QPixmap PixmapOf(MessageBoxIcon icon, QWidget* widget) {
  int index = 0;
  QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
  switch (icon) {
    case MessageBoxIcon::kQuestion: index = 1; standard = QStyle::SP_MessageBoxQuestion; break;
    case MessageBoxIcon::kError: index = 2; standard = QStyle::SP_MessageBoxCritical; break;
    case MessageBoxIcon::kWarning: index = 3; standard = QStyle::SP_MessageBoxWarning; break;
    default: break;
  }
  wnd::ImageList images(kIconSize, kIconSize);
  images.Add(wnd::LoadBitmapResource(kIconStrip), wnd::kStripMaskColor);
  if (const QImage* image = images.Image(index)) return QPixmap::fromImage(*image);
  return widget->style()->standardIcon(standard, nullptr, widget).pixmap(kIconSize, kIconSize);
}

// A text of the string table, or the given one when the table lacks it.
std::string TextOr(int id, const char* fallback) {
  CLangString text;
  // An entry that loads but is empty counts as missing too, so a button or caption is not left
  // blank.
  return text.LoadString(uint32_t(id)) && !text.empty() ? std::string(text) : std::string(fallback);
}

}  // namespace

std::vector<MessageBoxButton> MessageBoxButtons(unsigned type) {
  using namespace store;
  const std::string yes = TextOr(kYesString, "Ja");
  const std::string no = TextOr(kNoString, "Nein");
  // The order of each list is the order on screen and the one MessageBoxDefaultIndex counts in.
  switch (type & 0xF) {
    case kMbOkCancel: return {{"OK", kIdOk}, {"&Abbrechen", kIdCancel}};
    case kMbAbortRetryIgnore: return {{"&Abbrechen", kIdAbort}, {"&Wiederholen", kIdRetry}, {"&Ignorieren", kIdIgnore}};
    case kMbYesNoCancel: return {{yes, kIdYes}, {no, kIdNo}, {"Abbrechen", kIdCancel}};
    case kMbYesNo: return {{yes, kIdYes}, {no, kIdNo}};
    case kMbRetryCancel: return {{"&Wiederholen", kIdRetry}, {"Abbrechen", kIdCancel}};
    default: return {{"OK", kIdOk}};
  }
}

// For 0x201 the wanted index is (0x201 >> 8) & 0xF = 2, but an OK/Cancel box has only two buttons,
// so 0 is returned. The result is a valid index for each type, and showEvent and keyPressEvent use
// it on buttons_ without a check of their own.
int MessageBoxDefaultIndex(unsigned type) {
  const int wanted = int((type >> 8) & 0xF);
  const int count = int(MessageBoxButtons(type).size());
  return wanted < count ? wanted : 0;
}

// Decided by the result, not the text: an Abort/Retry/Ignore box gives 0 although its first button
// reads "Abbrechen", because that button stands for kIdAbort.
int MessageBoxEscapeResult(unsigned type) {
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(type);
  if (buttons.size() == 1) return buttons[0].result;
  for (const MessageBoxButton& b : buttons)
    if (b.result == store::kIdCancel) return store::kIdCancel;
  return 0;
}

// The field is compared as a whole, not bit by bit: 0x30 is a warning, though it contains the bits
// of both 0x10 and 0x20.
MessageBoxIcon MessageBoxIconOf(unsigned type) {
  switch (type & 0xF0) {
    case store::kMbIconStop: return MessageBoxIcon::kError;
    case store::kMbIconQuestion: return MessageBoxIcon::kQuestion;
    case store::kMbIconExclamation: return MessageBoxIcon::kWarning;
    case store::kMbIconInformation: return MessageBoxIcon::kInformation;
    default: return MessageBoxIcon::kNone;
  }
}

std::string MessageBoxCaption() { return TextOr(kCaptionString, "Pennaro"); }

// The widgets are children of the box and are deleted with it; buttons_ only points to them, in
// the order of MessageBoxButtons.
PlainMessageBox::PlainMessageBox(const std::string& text, unsigned type, QWidget* parent)
    : QDialog(parent), type_(type), escape_result_(MessageBoxEscapeResult(type)), icon_kind_(MessageBoxIconOf(type)) {
  setObjectName(kObjectName);
  setFont(wnd::ToQFont(wnd::PointFont(kFaceName, kPoints)));
  setWindowTitle(wnd::ToQString(MessageBoxCaption()));
  setModal(true);
  // Like Windows, a box that must be answered by a button has no close box.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (escape_result_ != 0) flags |= Qt::WindowCloseButtonHint;
  setWindowFlags(flags);

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  if (icon_kind_ != MessageBoxIcon::kNone) {
    icon_ = new QLabel(this);
    icon_->setPixmap(PixmapOf(icon_kind_, this));
    icon_->setFixedSize(kIconSize, kIconSize);
    top->addWidget(icon_, 0, Qt::AlignTop);
  }
  text_ = new QLabel(this);
  // Left to itself, QLabel guesses the format and could render a message that contains tags as
  // rich text.
  text_->setTextFormat(Qt::PlainText);
  text_->setText(wnd::ToQString(text));
  const QFontMetrics metrics(text_->font());
  int widest = 0;
  // Each line is measured by itself, since a message may bring its own line breaks; only the
  // widest decides whether the label wraps.
  for (const QString& line : text_->text().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  if (widest > kMaxTextWidth) {
    text_->setWordWrap(true);
    text_->setFixedWidth(kMaxTextWidth);
  }
  top->addWidget(text_, 1, Qt::AlignVCenter);

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  const std::vector<MessageBoxButton> specs = MessageBoxButtons(type);
  const int default_index = MessageBoxDefaultIndex(type);
  for (size_t i = 0; i < specs.size(); ++i) {
    auto* button = new QPushButton(wnd::ToQString(specs[i].text), this);
    button->setMinimumSize(kMinButtonWidth, kButtonHeight);
    button->setAutoDefault(true);
    button->setDefault(int(i) == default_index);
    const int result = specs[i].result;
    // The result is captured by value because specs is gone by the time the button is clicked.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    row->addWidget(button);
    buttons_.push_back(button);
  }
  row->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 14, 12, 10);
  layout->setSpacing(16);
  layout->addLayout(top);
  layout->addLayout(row);
  // Ties the dialog to its size hint, so it fits the text and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The base class goes first, so that the focus chosen here is the one that stays.
void PlainMessageBox::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  buttons_[size_t(MessageBoxDefaultIndex(type_))]->setFocus();
}

// The focused button wins, and the default button stands in when the focus is on none of them. The
// keypad modifier is masked out because the Enter key of the number block carries it; Enter with
// Shift, Ctrl or Alt goes on to the base class.
void PlainMessageBox::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    QPushButton* target = buttons_[size_t(MessageBoxDefaultIndex(type_))];
    for (QPushButton* b : buttons_)
      if (b == focusWidget()) target = b;
    target->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

void PlainMessageBox::reject() {
  // QDialog::reject would end the box with 0, a code that belongs to no button, so done gets the
  // escape result instead.
  if (escape_result_ != 0) done(escape_result_);
}

// A box destroyed from outside ends with 0, which no button has. Type 0x1 then gives kIdCancel
// through its escape result; 0x4 has none and gives kIdNo, and 0x2 gives kIdAbort.
int MessageBoxResultOf(unsigned type, int code) {
  for (const MessageBoxButton& b : MessageBoxButtons(type))
    if (b.result == code) return code;
  // Closed without a button (its owner went away): the answer that lets
  // nothing go ahead.
  if (const int escape = MessageBoxEscapeResult(type)) return escape;
  return (type & 0xF) == store::kMbYesNo ? store::kIdNo : store::kIdAbort;
}

int PlainMessageBox::Run() { return MessageBoxResultOf(type_, exec()); }

int ShowPlainMessageBox(const std::string& text, unsigned type) {
  // Widgets need a QApplication, so a program with only a QCoreApplication takes the fallback as
  // well.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    store::StderrStoreUi fallback;
    return fallback.MessageBox(text, type);
  }
  return int(wnd::RunOnGuiThread([&]() -> int64_t {
    // A dialog whose modal loop is running comes before the active window, so the box opens above
    // it. If there is neither, the box has no owner.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    // On the heap: the owner may be destroyed while the box runs, and the box with it.
    QPointer<PlainMessageBox> box = new PlainMessageBox(text, type, owner);
    const int code = box->exec();
    // The pointer is null if the owner has already deleted the box, and the delete then does
    // nothing. For the same reason the result comes from the local type and not from Run, which
    // would read a member of a destroyed box.
    delete box.data();
    return MessageBoxResultOf(type, code);
  }));
}

}  // namespace ui
