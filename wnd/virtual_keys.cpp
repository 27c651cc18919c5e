/*
 * Translates key codes by arithmetic where both sides number keys in a row, and by a linear table
 * search for the rest. The way back depends on where the key was pressed, so a round trip can
 * change the code: VK_NUMPAD5 gives Qt::Key_5, which without the keypad flag returns '5'.
 */
#include "wnd/virtual_keys.h"

#include <iterator>

#include "wnd/win.h"

namespace wnd {

namespace {

struct KeyPair {
  uint16_t vk;
  Qt::Key qt;
};

// The keypad's operators come first: the Qt keys they share with the main
// block map back to them only when the key came from the keypad.
constexpr KeyPair kKeys[] = {
    {VK_MULTIPLY, Qt::Key_Asterisk}, {VK_ADD, Qt::Key_Plus},       {VK_SUBTRACT, Qt::Key_Minus},
    {VK_DECIMAL, Qt::Key_Period},    {VK_DIVIDE, Qt::Key_Slash},   {VK_BACK, Qt::Key_Backspace},
    {VK_TAB, Qt::Key_Tab},           {VK_RETURN, Qt::Key_Return},  {VK_ESCAPE, Qt::Key_Escape},
    {VK_SPACE, Qt::Key_Space},       {VK_PRIOR, Qt::Key_PageUp},   {VK_NEXT, Qt::Key_PageDown},
    {VK_END, Qt::Key_End},           {VK_HOME, Qt::Key_Home},      {VK_LEFT, Qt::Key_Left},
    {VK_UP, Qt::Key_Up},             {VK_RIGHT, Qt::Key_Right},    {VK_DOWN, Qt::Key_Down},
    {VK_INSERT, Qt::Key_Insert},     {VK_DELETE, Qt::Key_Delete},  {VK_SHIFT, Qt::Key_Shift},
    {VK_CONTROL, Qt::Key_Control},
};
// Must equal the number of operator entries at the head of kKeys.
constexpr size_t kKeypadOperators = 5;

}  // namespace

Qt::Key VirtualKeyToQt(uint16_t vk) {
  // Only upper-case letters belong here; the code of 'a' is that of VK_NUMPAD1.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return Qt::Key(vk);
  if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key(Qt::Key_F1 + (vk - VK_F1));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key(Qt::Key_0 + (vk - VK_NUMPAD0));
  for (const KeyPair& k : kKeys) {
    if (k.vk == vk) return k.qt;
  }
  return Qt::Key_unknown;
}

uint16_t VirtualKeyFromQt(int key, bool keypad) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t(keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : key);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t(key);
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + 24) return uint16_t(VK_F1 + (key - Qt::Key_F1));
  // Qt reports the keypad's Enter apart from Return, and Shift+Tab as Backtab; Windows has one
  // code for each pair.
  if (key == Qt::Key_Enter) return VK_RETURN;
  if (key == Qt::Key_Backtab) return VK_TAB;
  // Skipping the operators means a minus from the main block finds no entry and gives 0.
  for (size_t i = keypad ? 0 : kKeypadOperators; i < std::size(kKeys); ++i) {
    if (kKeys[i].qt == key) return kKeys[i].vk;
  }
  return 0;
}

}  // namespace wnd
