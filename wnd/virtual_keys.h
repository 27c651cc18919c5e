// Windows virtual-key codes and Qt keys, one table for both directions: the
// accelerator tables name keys by their virtual codes, and the owner-drawn
// controls receive WM_KEYDOWN with them. Letters and digits are their upper-
// case ASCII codes; keypad digits become plain digits on the way to Qt.
// A key without a virtual code maps to 0, a code without a Qt key to
// Qt::Key_unknown.
#ifndef PENNARO_WND_VIRTUAL_KEYS_H_
#define PENNARO_WND_VIRTUAL_KEYS_H_

#include <Qt>

#include <cstdint>

namespace wnd {

Qt::Key VirtualKeyToQt(uint16_t vk);
// keypad: the key came from the number block (Qt::KeypadModifier), so digits
// and operators get their VK_NUMPAD and VK_ADD... codes as on Windows.
uint16_t VirtualKeyFromQt(int key, bool keypad = false);

}  // namespace wnd

#endif  // PENNARO_WND_VIRTUAL_KEYS_H_
