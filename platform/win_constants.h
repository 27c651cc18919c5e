// The Windows numeric values that the program's code and its resource files use:
// window and control styles, messages and notifications, text-drawing flags,
// message-box flags and results. The values are those of the platform headers,
// so stored style words, template files and call sites keep their meaning.
// No Qt here: the PDF writer takes its text-drawing flags from this header too.
#ifndef PENNARO_PLATFORM_WIN_CONSTANTS_H_
#define PENNARO_PLATFORM_WIN_CONSTANTS_H_

#include <cstdint>

#include "res/ids/standard.h"

namespace platform::win {

// Window styles.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000u;
// The top bit of the word: a style kept in a signed 32-bit integer turns negative with it, so keep
// style words unsigned.
inline constexpr uint32_t WS_POPUP = 0x80000000u;
inline constexpr uint32_t WS_CHILD = 0x40000000u;
inline constexpr uint32_t WS_MINIMIZE = 0x20000000u;
inline constexpr uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr uint32_t WS_DISABLED = 0x08000000u;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000u;
// Two bits, WS_BORDER | WS_DLGFRAME. Test for a title bar with (style & WS_CAPTION) == WS_CAPTION;
// a nonzero result alone is also true for a window with just a border.
inline constexpr uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr uint32_t WS_BORDER = 0x00800000u;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000u;
inline constexpr uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr uint32_t WS_HSCROLL = 0x00100000u;
inline constexpr uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000u;
// WS_GROUP and WS_TABSTOP have the same bits as WS_MINIMIZEBOX and WS_MAXIMIZEBOX below. Controls
// in a dialog read them as keyboard navigation, framed windows with a title bar as caption
// buttons, so look at the kind of window before testing them.
inline constexpr uint32_t WS_GROUP = 0x00020000u;
inline constexpr uint32_t WS_TABSTOP = 0x00010000u;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;

// Extended styles live in a word of their own. Their bits overlap the plain styles, for example
// WS_EX_CONTROLPARENT and WS_TABSTOP are both 0x00010000, so the two words must not be mixed.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001u;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004u;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020u;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080u;
inline constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100u;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200u;
inline constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000u;
inline constexpr uint32_t WS_EX_STATICEDGE = 0x00020000u;

// Dialog styles.
inline constexpr uint32_t DS_3DLOOK = 0x0004u;
inline constexpr uint32_t DS_FIXEDSYS = 0x0008u;
inline constexpr uint32_t DS_SETFONT = 0x0040u;
inline constexpr uint32_t DS_MODALFRAME = 0x0080u;
inline constexpr uint32_t DS_CONTROL = 0x0400u;
inline constexpr uint32_t DS_CENTER = 0x0800u;
// 0x40 | 0x08 = 0x48. Both bits have to be present; DS_SETFONT alone also says that the template
// carries a font.
inline constexpr uint32_t DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Buttons.
inline constexpr uint32_t BS_PUSHBUTTON = 0x0u;
// The button kinds up to BS_OWNERDRAW are numbers, not flags. BS_AUTORADIOBUTTON (9) contains the
// bit of BS_DEFPUSHBUTTON (1), so a plain bit test would take a radio button for a default button.
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x1u;
inline constexpr uint32_t BS_CHECKBOX = 0x2u;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x3u;
inline constexpr uint32_t BS_RADIOBUTTON = 0x4u;
inline constexpr uint32_t BS_3STATE = 0x5u;
inline constexpr uint32_t BS_AUTO3STATE = 0x6u;
inline constexpr uint32_t BS_GROUPBOX = 0x7u;
inline constexpr uint32_t BS_USERBUTTON = 0x8u;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x9u;
inline constexpr uint32_t BS_PUSHBOX = 0xAu;
inline constexpr uint32_t BS_OWNERDRAW = 0xBu;
// Mask first, then compare: 0x50010009 & 0xF gives 9, an automatic radio button, whatever the
// window style bits above say.
inline constexpr uint32_t BS_TYPEMASK = 0xFu;
inline constexpr uint32_t BS_LEFTTEXT = 0x20u;
inline constexpr uint32_t BS_BITMAP = 0x80u;
inline constexpr uint32_t BS_LEFT = 0x100u;
inline constexpr uint32_t BS_RIGHT = 0x200u;
// Both horizontal bits together mean centred, as both vertical bits do in BS_VCENTER. Compare the
// masked pair, since BS_LEFT is also set in a centred button.
inline constexpr uint32_t BS_CENTER = 0x300u;
inline constexpr uint32_t BS_TOP = 0x400u;
inline constexpr uint32_t BS_BOTTOM = 0x800u;
inline constexpr uint32_t BS_VCENTER = 0xC00u;
inline constexpr uint32_t BS_MULTILINE = 0x2000u;
inline constexpr uint32_t BS_NOTIFY = 0x4000u;
inline constexpr uint32_t BS_FLAT = 0x8000u;

// Statics.
inline constexpr uint32_t SS_LEFT = 0x00u;
inline constexpr uint32_t SS_CENTER = 0x01u;
inline constexpr uint32_t SS_RIGHT = 0x02u;
inline constexpr uint32_t SS_ICON = 0x03u;
inline constexpr uint32_t SS_BLACKRECT = 0x04u;
inline constexpr uint32_t SS_GRAYRECT = 0x05u;
inline constexpr uint32_t SS_WHITERECT = 0x06u;
inline constexpr uint32_t SS_BLACKFRAME = 0x07u;
inline constexpr uint32_t SS_GRAYFRAME = 0x08u;
inline constexpr uint32_t SS_WHITEFRAME = 0x09u;
inline constexpr uint32_t SS_USERITEM = 0x0Au;
inline constexpr uint32_t SS_SIMPLE = 0x0Bu;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 0x0Cu;
inline constexpr uint32_t SS_OWNERDRAW = 0x0Du;
inline constexpr uint32_t SS_BITMAP = 0x0Eu;
inline constexpr uint32_t SS_ENHMETAFILE = 0x0Fu;
inline constexpr uint32_t SS_ETCHEDHORZ = 0x10u;
inline constexpr uint32_t SS_ETCHEDVERT = 0x11u;
inline constexpr uint32_t SS_ETCHEDFRAME = 0x12u;
// Five bits, because the etched kinds start at 0x10. With a four-bit mask SS_ETCHEDFRAME (0x12)
// would come out as 2, which is SS_RIGHT.
inline constexpr uint32_t SS_TYPEMASK = 0x1Fu;
// Without this flag an ampersand in the text is not shown but underlines the next character as a
// mnemonic.
inline constexpr uint32_t SS_NOPREFIX = 0x80u;
inline constexpr uint32_t SS_NOTIFY = 0x100u;
inline constexpr uint32_t SS_CENTERIMAGE = 0x200u;
inline constexpr uint32_t SS_SUNKEN = 0x1000u;

// Edits.
inline constexpr uint32_t ES_LEFT = 0x0000u;
// Left alignment is the value 0 and cannot be tested as a bit; it holds when neither ES_CENTER nor
// ES_RIGHT is set.
inline constexpr uint32_t ES_CENTER = 0x0001u;
inline constexpr uint32_t ES_RIGHT = 0x0002u;
inline constexpr uint32_t ES_MULTILINE = 0x0004u;
inline constexpr uint32_t ES_UPPERCASE = 0x0008u;
inline constexpr uint32_t ES_LOWERCASE = 0x0010u;
inline constexpr uint32_t ES_PASSWORD = 0x0020u;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040u;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080u;
inline constexpr uint32_t ES_NOHIDESEL = 0x0100u;
inline constexpr uint32_t ES_READONLY = 0x0800u;
// In a multi-line edit of a dialog, Enter then starts a new line instead of pressing the default
// button.
inline constexpr uint32_t ES_WANTRETURN = 0x1000u;
inline constexpr uint32_t ES_NUMBER = 0x2000u;

// Combo boxes and list boxes.
inline constexpr uint32_t CBS_SIMPLE = 0x0001u;
inline constexpr uint32_t CBS_DROPDOWN = 0x0002u;
// Equal to CBS_SIMPLE | CBS_DROPDOWN, so the combo kind is a number in the low two bits: compare
// style & 3 with the three values.
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003u;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010u;
inline constexpr uint32_t CBS_OWNERDRAWVARIABLE = 0x0020u;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040u;
inline constexpr uint32_t CBS_SORT = 0x0100u;
inline constexpr uint32_t CBS_HASSTRINGS = 0x0200u;
// List boxes number their styles differently from combo boxes: LBS_HASSTRINGS is 0x0040, which in
// a combo box means CBS_AUTOHSCROLL. Only the owner-draw bits agree.
inline constexpr uint32_t LBS_NOTIFY = 0x0001u;
inline constexpr uint32_t LBS_SORT = 0x0002u;
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010u;
inline constexpr uint32_t LBS_OWNERDRAWVARIABLE = 0x0020u;
inline constexpr uint32_t LBS_HASSTRINGS = 0x0040u;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100u;
inline constexpr uint32_t LBS_EXTENDEDSEL = 0x0800u;

// Common controls.
inline constexpr uint32_t LVS_REPORT = 0x0001u;
inline constexpr uint32_t LVS_SINGLESEL = 0x0004u;
inline constexpr uint32_t LVS_SHOWSELALWAYS = 0x0008u;
inline constexpr uint32_t LVS_OWNERDRAWFIXED = 0x0400u;
inline constexpr uint32_t LVS_NOSORTHEADER = 0x8000u;
inline constexpr uint32_t TCS_OWNERDRAWFIXED = 0x2000u;
inline constexpr uint32_t PBS_SMOOTH = 0x01u;
inline constexpr uint32_t UDS_WRAP = 0x0001u;
// The up-down control itself writes its position into the buddy window's text, so the buddy can
// report a change that the user did not type.
inline constexpr uint32_t UDS_SETBUDDYINT = 0x0002u;
inline constexpr uint32_t UDS_ALIGNRIGHT = 0x0004u;
inline constexpr uint32_t UDS_ARROWKEYS = 0x0020u;
inline constexpr uint32_t UDS_HORZ = 0x0040u;
inline constexpr uint32_t MCS_WEEKNUMBERS = 0x0004u;
inline constexpr uint32_t MCS_NOTODAYCIRCLE = 0x0008u;
inline constexpr uint32_t DTS_SHORTDATEFORMAT = 0x0000u;

// Menu item flags, as a menu resource's options set them.
inline constexpr uint32_t MF_GRAYED = 0x0001u;
inline constexpr uint32_t MF_DISABLED = 0x0002u;
inline constexpr uint32_t MF_CHECKED = 0x0008u;
// In a standard menu template a popup entry has no command id after its options, unlike an
// ordinary item. A reader has to test this bit before it takes the next word, or the text that
// follows is read from the wrong place.
inline constexpr uint32_t MF_POPUP = 0x0010u;
inline constexpr uint32_t MF_MENUBARBREAK = 0x0020u;
inline constexpr uint32_t MF_MENUBREAK = 0x0040u;
inline constexpr uint32_t MF_SEPARATOR = 0x0800u;
inline constexpr uint32_t MF_HELP = 0x4000u;

// Accelerator flags.
inline constexpr uint8_t FVIRTKEY = 0x01u;
inline constexpr uint8_t FNOINVERT = 0x02u;
// The modifiers are bits that add up with FVIRTKEY: Ctrl+Shift+F1 has the flags 0x01 | 0x04 | 0x08
// = 0x0D. Without FVIRTKEY the key is a character code instead of a virtual key.
inline constexpr uint8_t FSHIFT = 0x04u;
inline constexpr uint8_t FCONTROL = 0x08u;
inline constexpr uint8_t FALT = 0x10u;

// Virtual keys that accelerators name; letters and digits are their ASCII codes.
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_SPACE = 0x20;
// From here to VK_DELETE the codes coincide with ASCII punctuation, for example VK_LEFT with '%'
// and VK_DELETE with '.'. A WM_KEYDOWN code must therefore not be treated as a character.
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
// Digit n of the keypad is VK_NUMPAD0 + n. The range overlaps small letters: 'a' is 0x61, the
// keypad's 1, so a letter key has to be given by its capital, 'A' = 0x41.
inline constexpr uint16_t VK_NUMPAD0 = 0x60;  // .. VK_NUMPAD9 = 0x69
inline constexpr uint16_t VK_MULTIPLY = 0x6A;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_DECIMAL = 0x6E;
inline constexpr uint16_t VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1; F5 is 0x74.
inline constexpr uint16_t VK_F1 = 0x70;  // .. VK_F24 = 0x87

// Messages.
inline constexpr uint32_t WM_DESTROY = 0x0002u;
inline constexpr uint32_t WM_SIZE = 0x0005u;
inline constexpr uint32_t WM_SETFOCUS = 0x0007u;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008u;
inline constexpr uint32_t WM_SETTEXT = 0x000Cu;
inline constexpr uint32_t WM_PAINT = 0x000Fu;
inline constexpr uint32_t WM_CLOSE = 0x0010u;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014u;
// Sent to the owner of an owner-draw control, not to the control. The size is asked for through
// WM_MEASUREITEM before items are drawn.
inline constexpr uint32_t WM_DRAWITEM = 0x002Bu;
inline constexpr uint32_t WM_MEASUREITEM = 0x002Cu;
inline constexpr uint32_t WM_NOTIFY = 0x004Eu;
inline constexpr uint32_t WM_CONTEXTMENU = 0x007Bu;
inline constexpr uint32_t WM_GETDLGCODE = 0x0087u;
// The key messages carry virtual keys; WM_CHAR carries the translated character, which depends on
// the keyboard layout and the shift state.
inline constexpr uint32_t WM_KEYDOWN = 0x0100u;
inline constexpr uint32_t WM_KEYUP = 0x0101u;
inline constexpr uint32_t WM_CHAR = 0x0102u;
// A dialog procedure that returns TRUE here lets the dialog manager set the first focus; FALSE
// says that the procedure has set it itself.
inline constexpr uint32_t WM_INITDIALOG = 0x0110u;
inline constexpr uint32_t WM_COMMAND = 0x0111u;
inline constexpr uint32_t WM_TIMER = 0x0113u;
inline constexpr uint32_t WM_HSCROLL = 0x0114u;
inline constexpr uint32_t WM_VSCROLL = 0x0115u;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200u;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201u;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202u;
// Takes the place of the second WM_LBUTTONDOWN, so a double click arrives as down, up, double
// click, up. Code that reacts to each press must handle both messages.
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203u;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204u;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205u;
// Its position is in screen coordinates, while the other mouse messages from WM_MOUSEMOVE on give
// client coordinates.
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020Au;
// On Windows this comes only after tracking was requested, and once per request.
inline constexpr uint32_t WM_MOUSELEAVE = 0x02A3u;
// First number of the range for a window class's own messages; the same number can mean different
// things to different classes.
inline constexpr uint32_t WM_USER = 0x0400u;

// Answers to WM_GETDLGCODE: which keys a control takes from the dialog.
inline constexpr uint32_t DLGC_WANTARROWS = 0x0001u;
inline constexpr uint32_t DLGC_WANTALLKEYS = 0x0004u;
// With DLGC_UNDEFPUSHBUTTON this tells the dialog which push button draws the default frame now,
// so the frame can move with the focus.
inline constexpr uint32_t DLGC_DEFPUSHBUTTON = 0x0010u;
inline constexpr uint32_t DLGC_UNDEFPUSHBUTTON = 0x0020u;
inline constexpr uint32_t DLGC_BUTTON = 0x2000u;

// Key and button flags of the mouse messages (wParam).
inline constexpr uint32_t MK_LBUTTON = 0x0001u;
inline constexpr uint32_t MK_RBUTTON = 0x0002u;
inline constexpr uint32_t MK_SHIFT = 0x0004u;
inline constexpr uint32_t MK_CONTROL = 0x0008u;
inline constexpr uint32_t MK_MBUTTON = 0x0010u;
// One notch of the mouse wheel.
inline constexpr int WHEEL_DELTA = 120;

// Notification codes of WM_COMMAND.
inline constexpr int BN_CLICKED = 0;
// The code travels in the high word of wParam and the control id in the low word: EN_CHANGE from
// control 5 is 0x03000005.
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_KILLFOCUS = 0x0200;
// The same value as LBN_SELCHANGE, so the code alone does not tell a combo box from a list box;
// the control id has to decide.
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int LBN_SELCHANGE = 1;

// Scroll bars, and the scroll codes of WM_VSCROLL and WM_HSCROLL.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
// Horizontal names for the same codes. A switch cannot list both names of a pair, because
// duplicate case values do not compile.
inline constexpr int SB_LINELEFT = SB_LINEUP;
inline constexpr int SB_LINERIGHT = SB_LINEDOWN;
inline constexpr int SB_PAGELEFT = SB_PAGEUP;
inline constexpr int SB_PAGERIGHT = SB_PAGEDOWN;
// Sent when the user lets go of the thumb, whereas SB_THUMBTRACK repeats during the drag. Both
// messages carry only 16 bits of the position.
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_ENDSCROLL = 8;

// Control types of owner-draw records.
inline constexpr uint32_t ODT_MENU = 1;
inline constexpr uint32_t ODT_LISTBOX = 2;
inline constexpr uint32_t ODT_COMBOBOX = 3;
inline constexpr uint32_t ODT_BUTTON = 4;
inline constexpr uint32_t ODT_STATIC = 5;
inline constexpr uint32_t ODT_LISTVIEW = 102;
// The ODA values say why an item is drawn, the ODS values in what state it is. Both are bit sets
// and can be combined.
inline constexpr uint32_t ODA_DRAWENTIRE = 1;
inline constexpr uint32_t ODA_SELECT = 2;
inline constexpr uint32_t ODA_FOCUS = 4;
inline constexpr uint32_t ODS_SELECTED = 0x0001;
inline constexpr uint32_t ODS_GRAYED = 0x0002;
inline constexpr uint32_t ODS_DISABLED = 0x0004;
inline constexpr uint32_t ODS_CHECKED = 0x0008;
inline constexpr uint32_t ODS_FOCUS = 0x0010;
inline constexpr uint32_t ODS_DEFAULT = 0x0020;

// Text drawing.
inline constexpr uint32_t DT_TOP = 0x0000u;
inline constexpr uint32_t DT_LEFT = 0x0000u;
inline constexpr uint32_t DT_CENTER = 0x0001u;
inline constexpr uint32_t DT_RIGHT = 0x0002u;
// DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE; text of several lines starts at
// the top.
inline constexpr uint32_t DT_VCENTER = 0x0004u;
inline constexpr uint32_t DT_BOTTOM = 0x0008u;
inline constexpr uint32_t DT_WORDBREAK = 0x0010u;
inline constexpr uint32_t DT_SINGLELINE = 0x0020u;
inline constexpr uint32_t DT_EXPANDTABS = 0x0040u;
inline constexpr uint32_t DT_NOCLIP = 0x0100u;
// Measures instead of drawing: the rectangle is changed to fit the text and nothing is painted.
inline constexpr uint32_t DT_CALCRECT = 0x0400u;
// Otherwise '&' underlines the next character and "&&" shows one ampersand, which matters for
// names and other user text.
inline constexpr uint32_t DT_NOPREFIX = 0x0800u;
inline constexpr uint32_t DT_EDITCONTROL = 0x2000u;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000u;

// Background modes: TRANSPARENT leaves what is behind the text, OPAQUE fills it with the
// background colour first.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// Raster operations of bitmap copies and the line-drawing mode.
inline constexpr uint32_t SRCCOPY = 0x00CC0020u;
// Bits 16 to 23 are the truth table of the operation, with 0xCC for the source and 0xAA for the
// destination: OR gives 0xEE here, AND 0x88 for SRCAND and XOR 0x66 for SRCINVERT.
inline constexpr uint32_t SRCPAINT = 0x00EE0086u;
inline constexpr uint32_t SRCAND = 0x008800C6u;
inline constexpr uint32_t SRCINVERT = 0x00660046u;
// Destination AND NOT pen: a white pen draws black and a black pen changes nothing.
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_COPYPEN = 13;

// Message boxes.
inline constexpr uint32_t MB_OK = 0x0u;
inline constexpr uint32_t MB_OKCANCEL = 0x1u;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3u;
inline constexpr uint32_t MB_YESNO = 0x4u;
// Splits a message-box word together with MB_ICONMASK: 0x34 & 0xF = 4 is MB_YESNO, and 0x34 & 0xF0
// = 0x30 is MB_ICONEXCLAMATION.
inline constexpr uint32_t MB_TYPEMASK = 0xFu;
inline constexpr uint32_t MB_ICONHAND = 0x10u;
inline constexpr uint32_t MB_ICONQUESTION = 0x20u;
// Contains the bits of MB_ICONHAND and MB_ICONQUESTION, so mask and compare the icons rather than
// testing bits.
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30u;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40u;
inline constexpr uint32_t MB_ICONMASK = 0xF0u;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x100u;
inline constexpr uint32_t MB_DEFBUTTON3 = 0x200u;

// The dialog ids the resource scripts use too, named once in res/ids.
using ::IDABORT;
using ::IDCANCEL;
using ::IDIGNORE;
using ::IDNO;
using ::IDOK;
using ::IDRETRY;
using ::IDYES;

}  // namespace platform::win

#endif  // PENNARO_PLATFORM_WIN_CONSTANTS_H_
