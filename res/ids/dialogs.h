// Dialog template ids (res/dialogs/*.rc).
// Read by the build as well as compiled: one "inline constexpr int NAME = number;"
// line per name.
#ifndef PENNARO_RES_IDS_DIALOGS_H_
#define PENNARO_RES_IDS_DIALOGS_H_

// Numbers the dialog templates, which views and dialogs name when they are created. The numbers
// are unique within this list but overlap those of menus and bitmaps, so an id has meaning only
// together with its kind: 192 is a dialog, a menu and a bitmap.
inline constexpr int IDD_ABOUT = 106;
inline constexpr int IDD_MESSAGE_BOX = 112;
inline constexpr int IDD_UMSATZ = 130;
inline constexpr int IDD_KONTO_PAGE = 131;
inline constexpr int IDD_HOME = 132;
inline constexpr int IDD_HBCI = 140;
inline constexpr int IDD_PIN = 141;
inline constexpr int IDD_STAMM_GRUPPEN_PAGE = 157;
inline constexpr int IDD_GRUPPE_EDIT = 158;
inline constexpr int IDD_UMSATZ_EDIT = 159;
inline constexpr int IDD_SUCHEN = 160;
inline constexpr int IDD_HBCI_FEHLER = 161;
inline constexpr int IDD_STAMM_UMSATZ_PAGE = 162;
inline constexpr int IDD_ZEITRAUM = 163;
// Not the same template as IDD_CALENDAR, 24576, despite the similar name; the two cannot stand in
// for each other.
inline constexpr int IDD_KALENDER = 165;
inline constexpr int IDD_REGEL_EDIT = 166;
inline constexpr int IDD_REGELN = 169;
inline constexpr int IDD_UEBERWEISUNG = 171;
inline constexpr int IDD_UEBERWEISUNG_EDIT = 173;
inline constexpr int IDD_UEBERWEISUNG_DETAILS = 175;
inline constexpr int IDD_UMSATZ_MULTI_EDIT = 176;
inline constexpr int IDD_GRUPPE_WAEHLEN = 181;
// A view's template and menu are passed separately when it is created: this one goes with
// IDR_REPORT, which is 185, the number IDD_BERICHT_KONTEN_PAGE has among the dialogs.
inline constexpr int IDD_REPORT = 182;
inline constexpr int IDD_BERICHT_KONTEN_PAGE = 185;
inline constexpr int IDD_BERICHT_GRUPPEN_PAGE = 186;
inline constexpr int IDD_BERICHT_OPTION_PAGE = 187;
inline constexpr int IDD_NEUE_PIN = 190;
inline constexpr int IDD_TANLISTE_FREISCHALTEN = 191;
// It is this dialog, not IDD_SAMMEL, that has the same number as the menu IDR_SAMMEL, so neither
// can be derived from the other by name.
inline constexpr int IDD_SAMMEL_EDIT = 192;
inline constexpr int IDD_SAMMEL = 193;
inline constexpr int IDD_SAMMEL_DETAILS = 194;
inline constexpr int IDD_KONTO_OPTION_PAGE = 195;
inline constexpr int IDD_BANK_DATEN = 196;
inline constexpr int IDD_BANK_DATEN_EDIT = 197;
inline constexpr int IDD_NEUES_KONTO = 200;
inline constexpr int IDD_NEU_KONTEN_AUSWAHL = 201;
inline constexpr int IDD_OPTION = 202;
inline constexpr int IDD_ANMELDEN = 208;
inline constexpr int IDD_BENUTZER = 209;
inline constexpr int IDD_USER_EDIT = 210;
inline constexpr int IDD_BERICHT_VERWALTEN = 213;
// The group and year statistics have a template each, while IDR_STAT serves as the menu for both.
inline constexpr int IDD_STAT_GROUPS = 214;
inline constexpr int IDD_STAT_YEAR = 215;
inline constexpr int IDD_FARBEN = 217;
inline constexpr int IDD_CALENDAR = 24576;
inline constexpr int IDD_CALCULATOR = 24582;
inline constexpr int IDD_LANGUAGE = 24584;

// added for frame
// The side bar: no script; the bar takes 109 x 160 dialog units without one.
inline constexpr int IDD_SIDEBAR = 114;

#endif  // PENNARO_RES_IDS_DIALOGS_H_
