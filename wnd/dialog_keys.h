// The keyboard interface of dialogs and views, as Windows' dialog manager
// gives it: a control's mnemonic is the character after a single "&" of its
// text ("&&" is a plain "&"). Alt with a letter or digit, and the plain key
// while the focused control takes no characters (a button, or the dialog
// itself), looks for the next visible, enabled button or static text after the
// focus (in Z order, wrapping, child dialogs included) with that mnemonic:
// a push button, check box or radio button gets the focus and is clicked (an
// owner-drawn one by a left press and release, so its own click handling
// runs); a static text or group box hands the focus to the next control after
// it that Tab reaches. One that a control claims is taken before any
// shortcut sees it; one no control claims is left to the shortcuts, so the
// frame's menu mnemonics keep working. An Alt key that nothing took ends
// there: as on Windows, Alt and a letter never types the letter into an edit
// or searches a list with it. A plain key no control claims goes on.
//
// InstallDialogKeys puts the one application-wide filter in place (the dialog
// widget does it; repeated calls do nothing). GUI thread only.
#ifndef PENNARO_WND_DIALOG_KEYS_H_
#define PENNARO_WND_DIALOG_KEYS_H_

#include <QChar>

#include <string_view>

class QWidget;

namespace wnd {

void InstallDialogKeys();

// The mnemonic of a Windows-1252 text in upper case, or a null QChar. An
// entity such as "&amp;" in a markup text is not one.
QChar MnemonicOf(std::string_view cp1252);

// Acts on the control of dialog (the outermost dialog around focus) whose
// mnemonic is key (upper case); false when none has it.
bool PressMnemonic(QWidget* dialog, QWidget* focus, QChar key);

}  // namespace wnd

#endif  // PENNARO_WND_DIALOG_KEYS_H_
