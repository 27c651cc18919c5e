// The standard dialog ids the resource scripts and the window layer share.
// Read by the build as well as compiled: one "inline constexpr int NAME = number;"
// line per name.
#ifndef PENNARO_RES_IDS_STANDARD_H_
#define PENNARO_RES_IDS_STANDARD_H_

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// added for frame
// The window id of the frame's dialog bar (the side bar's dock).
inline constexpr int AFX_IDW_DIALOGBAR = 59397;

#endif  // PENNARO_RES_IDS_STANDARD_H_
