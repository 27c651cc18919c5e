// Ids of menus, tool bars and accelerator tables (res/menus/*.rc); a tool bar
// and its bitmap share the number of their view's menu where they belong together.
// Read by the build as well as compiled: one "inline constexpr int NAME = number;"
// line per name.
#ifndef PENNARO_RES_IDS_MENUS_H_
#define PENNARO_RES_IDS_MENUS_H_

inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDR_UMSATZ_TOOLBAR = 130;
inline constexpr int IDR_SIDEBAR = 133;
inline constexpr int IDR_UMSATZ = 134;
inline constexpr int IDR_UEBERWEISUNG = 174;
inline constexpr int IDR_UEBERWEISUNG_TEMPLATES = 175;
inline constexpr int IDR_UEBERWEISUNG_OPEN = 176;
inline constexpr int IDR_UEBERWEISUNG_EXECUTED = 177;
inline constexpr int IDR_REPORT = 185;
inline constexpr int IDR_UMSATZ_DETAILS = 188;
inline constexpr int IDR_OUTPUT = 191;
inline constexpr int IDR_SAMMEL = 192;
inline constexpr int IDR_HOME_CONTEXT = 202;
inline constexpr int IDR_OPTION = 203;
inline constexpr int IDR_STAT = 204;
inline constexpr int IDR_UMSATZ_CONTEXT = 207;
inline constexpr int IDR_STAT_TOOLBAR = 208;

#endif  // PENNARO_RES_IDS_MENUS_H_
