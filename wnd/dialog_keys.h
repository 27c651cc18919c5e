// The keyboard interface of dialogs and views. A dialog or view binds a key in
// one of three ways:
// - A control's key is the mnemonic of its text in the dialog's script
//   ("Regel(n) &löschen"); the code adds nothing. The test ResourceMnemonics
//   keeps the letters of one dialog, and of the menus of one bar, apart.
// - Delete and Return on a list (CNewListCtrl2) are its DeleteCommand and
//   ReturnCommand, set where the dialog sets the list up. Delete posts
//   DeleteCommand (the id of the dialog's delete button or the view's delete
//   command) to the list's parent as WM_COMMAND, as that button or menu item
//   would, and does nothing while the button is disabled or hidden or the
//   command's update handler disables it. Return posts ReturnCommand; without
//   one it opens the selected row as a double click would. Without a command
//   the key goes on to the dialog (Return to its default button).
// - A function key is an entry of the main frame's accelerator table
//   (IDR_MAINFRAME ACCELERATORS in res/menus/128.rc: "VK_F1, ID_HANDBUCH,
//   VIRTKEY"), which its menu item names after a tab ("&Handbuch\tF1"). While
//   the main window is active (not in a modal dialog) it sends the command to
//   the frame, which hands it to the view first, unless the command's update
//   handler disables it. The frame's own keys are fixed: F6 and Shift+F6 (view
//   and side bar) and F10 (the menu bar); Shift+F10 and the menu key open the
//   focused list's context menu.
// Enter and Escape are the dialog's own (dialog.h).
//
// The mnemonics work as Windows' dialog manager has them: a control's
// mnemonic is the character after a single "&" of its text ("&&" is a plain
// "&"). Alt with a letter or digit, and the plain key while the focused
// control takes no characters (a button, or the dialog itself), looks for the next visible, enabled button or static text after the
// focus (in Z order, wrapping, child dialogs included) with that mnemonic:
// a push button, check box or radio button gets the focus and is clicked (an
// owner-drawn one by a left press and release, so its own click handling
// runs); a static text or group box hands the focus to the next control after
// it that Tab reaches. One that a control claims is taken before any
// shortcut sees it; one no control claims is left to the shortcuts, so the
// frame's menu mnemonics keep working. An Alt key that nothing took ends
// there: as on Windows, Alt and a letter never types the letter into an edit
// or searches a list with it. A plain key no control claims goes on.
// Alt without Ctrl types nothing anywhere, whatever the key (".", "-", Space),
// in a dialog or not; Ctrl+Alt is AltGr on Windows and types, as AltGr does.
// The letters of an open pop-up menu go to its items (menu_keys.h).
//
// InstallDialogKeys puts the one application-wide filter in place (the dialog
// widget and the menu building do it; repeated calls do nothing). GUI thread
// only.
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
