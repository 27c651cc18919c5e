// Bitmap ids: res/bitmaps/<number>.png.
// Read by the build as well as compiled: one "inline constexpr int NAME = number;"
// line per name.
#ifndef PENNARO_RES_IDS_BITMAPS_H_
#define PENNARO_RES_IDS_BITMAPS_H_

// Gives names to the numbers under which the bitmaps are stored, so changing a number here also
// means renaming its image file. A number has to be unique among the bitmaps only: dialogs and
// menus count separately, and 128 is both IDB_MAINFRAME and IDR_MAINFRAME. Up to the jump to 24578
// and beyond it the list runs in ascending order, which makes a clash easy to spot.
inline constexpr int IDB_SYMBOLS = 102;
inline constexpr int IDB_GROUP_IMAGES = 103;
inline constexpr int IDB_CHECK_BOXES = 104;
inline constexpr int IDB_ABOUT = 107;
inline constexpr int IDB_MENU_IMAGES = 108;
inline constexpr int IDB_MESSAGE_ICONS = 113;
inline constexpr int IDB_MAINFRAME = 128;
inline constexpr int IDB_UMSATZ_HEADER = 134;
inline constexpr int IDB_HOME_HEADER = 136;
inline constexpr int IDB_ABOUT_GREEN = 137;
// The eleven frames are numbered without a gap, frame n being 144 + n, so frame 11 is 155. Keep
// them consecutive if they are moved.
inline constexpr int IDB_ONLINE_FRAME_1 = 145;
inline constexpr int IDB_ONLINE_FRAME_2 = 146;
inline constexpr int IDB_ONLINE_FRAME_3 = 147;
inline constexpr int IDB_ONLINE_FRAME_4 = 148;
inline constexpr int IDB_ONLINE_FRAME_5 = 149;
inline constexpr int IDB_ONLINE_FRAME_6 = 150;
inline constexpr int IDB_ONLINE_FRAME_7 = 151;
inline constexpr int IDB_ONLINE_FRAME_8 = 152;
inline constexpr int IDB_ONLINE_FRAME_9 = 153;
inline constexpr int IDB_ONLINE_FRAME_10 = 154;
inline constexpr int IDB_ONLINE_FRAME_11 = 155;
// Up comes before down here, but the calendar and calculator pairs below have down first, so an
// offset from one image to its partner does not carry over between them.
inline constexpr int IDB_PERIOD_BUTTON_UP = 164;
inline constexpr int IDB_PERIOD_BUTTON_DOWN = 165;
inline constexpr int IDB_RULE_HEADER = 168;
inline constexpr int IDB_TRANSFERS_HEADER = 171;
inline constexpr int IDB_DEBITS_HEADER = 172;
// Shares 174 with the menu IDR_UEBERWEISUNG, as IDB_SAMMEL_TOOLBAR shares 192 with IDR_SAMMEL.
// IDB_STAT_TOOLBAR does not follow this: it is 226, while IDR_STAT_TOOLBAR is 208.
inline constexpr int IDB_PAYMENTS_TOOLBAR = 174;
inline constexpr int IDB_REPORT_PREDEFINED = 184;
inline constexpr int IDB_COMMAND_ICONS = 187;
inline constexpr int IDB_SAMMEL_TOOLBAR = 192;
inline constexpr int IDB_ACCOUNT_SYMBOLS = 194;
inline constexpr int IDB_OPTION_ICONS = 204;
inline constexpr int IDB_OPTION_HEADER = 205;
inline constexpr int IDB_COLLECTIVE_TRANSFERS_HEADER = 206;
inline constexpr int IDB_COLLECTIVE_DEBITS_HEADER = 207;
inline constexpr int IDB_REPORT_OWN = 212;
inline constexpr int IDB_STAT_HEADER = 214;
inline constexpr int IDB_OPTION_TOOLBAR = 222;
inline constexpr int IDB_HOME_TOOLBAR = 223;
inline constexpr int IDB_UMSATZ_TOOLBAR = 224;
inline constexpr int IDB_REPORT_TOOLBAR = 225;
inline constexpr int IDB_STAT_TOOLBAR = 226;
inline constexpr int IDB_CALENDAR_DOWN = 24578;
inline constexpr int IDB_CALENDAR_UP = 24579;
inline constexpr int IDB_CALCULATOR_DOWN = 24580;
inline constexpr int IDB_CALCULATOR_UP = 24581;
inline constexpr int IDB_DISPLAY_GLYPHS = 24583;
inline constexpr int IDB_LANGUAGE = 24593;
inline constexpr int IDB_DATE_FORMAT = 24594;
inline constexpr int IDB_FLAGS = 24595;
inline constexpr int IDB_BAR_ARROWS = 24596;

#endif  // PENNARO_RES_IDS_BITMAPS_H_
