// Command ids of menu items, tool-bar buttons and accelerators, and the
// status-bar indicators. A command's prompt in the string table has its number.
// Read by the build as well as compiled: one "inline constexpr int NAME = number;"
// line per name.
#ifndef PENNARO_RES_IDS_COMMANDS_H_
#define PENNARO_RES_IDS_COMMANDS_H_

inline constexpr int ID_NEUER_SAMMELAUFTRAG = 1164;
inline constexpr int ID_UMSAETZE = 32772;
inline constexpr int ID_NEUES_KONTO = 32781;
inline constexpr int ID_KONTENUEBERSICHT = 32784;
inline constexpr int ID_KONTODATEN_AENDERN = 32788;
inline constexpr int ID_KONTO_LOESCHEN = 32790;
inline constexpr int ID_AKTUALISIEREN = 32792;
inline constexpr int ID_GRUNDEINSTELLUNGEN = 32795;
inline constexpr int ID_AENDERN = 32797;
inline constexpr int ID_LOESCHEN = 32799;
inline constexpr int ID_SUCHEN = 32801;
inline constexpr int ID_UMSATZDETAILS_ANZEIGEN = 32808;
inline constexpr int ID_ZEITRAUM_WAEHLEN = 32812;
inline constexpr int ID_REGELN_BEARBEITEN = 32816;
inline constexpr int ID_REGEL_AUS_BUCHUNG_ERSTELLEN = 32819;
inline constexpr int ID_UEBERWEISUNGEN = 32821;
inline constexpr int ID_AUSFUEHREN = 32828;
inline constexpr int ID_LASTSCHRIFTEN = 32832;
inline constexpr int ID_VORLAGEN = 32833;
inline constexpr int ID_AUSGEFUEHRTE = 32836;
inline constexpr int ID_NEUE_UEBERWEISUNG_VON_VORLAGE = 32839;
inline constexpr int ID_NEU = 32843;
inline constexpr int ID_VORLAGE_NEU = 32824;  // the payment views' "Neue Vorlage"
inline constexpr int ID_NEUE_VORLAGE = 32844;
inline constexpr int ID_OFFENE = 32845;
inline constexpr int ID_NEUE_UEBERWEISUNG = 32852;
inline constexpr int ID_DETAILS_ANZEIGEN = 32853;
inline constexpr int ID_UEBERWEISUNG_AENDERN = 32854;
inline constexpr int ID_UEBERWEISUNGEN_LOESCHEN = 32855;
inline constexpr int ID_VORLAGE_AENDERN = 32856;
inline constexpr int ID_VORLAGEN_LOESCHEN = 32857;
inline constexpr int ID_AUSWERTUNG = 32882;
inline constexpr int ID_DRUCKEN = 32884;
inline constexpr int ID_BERICHT_EINNAHMEN = 32886;  // sent by the report view's tabs
inline constexpr int ID_BERICHT_AUSGABEN = 32887;   // sent by the report view's tabs
inline constexpr int ID_BERICHTOPTIONEN = 32885;
inline constexpr int ID_KOPIEREN = 32889;
// The period dialog's month menu, oldest month first; made in code, no script holds them.
inline constexpr int ID_MONAT0 = 32892;
inline constexpr int ID_MONAT1 = 32893;
inline constexpr int ID_MONAT2 = 32896;
inline constexpr int ID_MONAT3 = 32897;
inline constexpr int ID_MONAT4 = 32898;
inline constexpr int ID_MONAT5 = 32899;
inline constexpr int ID_MONAT6 = 32900;
inline constexpr int ID_MONAT7 = 32901;
inline constexpr int ID_MONAT8 = 32902;
inline constexpr int ID_MONAT9 = 32903;
inline constexpr int ID_MONAT10 = 32904;
inline constexpr int ID_MONAT11 = 32905;
inline constexpr int ID_PIN_AENDERN = 32911;
inline constexpr int ID_TANLISTE_AKTIVIEREN = 32913;
inline constexpr int ID_AUSGABE_DROPDOWN = 32915;
inline constexpr int ID_HTML_DATEI = 32919;
inline constexpr int ID_TEXTDATEI = 32921;
inline constexpr int ID_CSV_DATEI = 32923;
inline constexpr int ID_SAMMELUEBERWEISUNG = 32925;
inline constexpr int ID_DTA_DATEI_IMPORTIEREN = 32928;
inline constexpr int ID_SAMMELLASTSCHRIFT = 32930;
inline constexpr int ID_NEU_SYNCHRONISIEREN = 32932;
inline constexpr int ID_UMSAETZE_ANZEIGEN = 32933;
inline constexpr int ID_OPTIONEN_GRUNDEINSTELLUNGEN = 32938;
inline constexpr int ID_UMSATZREGELN = 32940;
inline constexpr int ID_BERICHTE = 32942;
inline constexpr int ID_BENUTZERVERWALTUNG = 32944;
inline constexpr int ID_EMPFAENGERDATEN = 32946;
inline constexpr int ID_DATEN_SICHERN = 32948;
inline constexpr int ID_DATEN_WIEDERHERSTELLEN = 32950;
inline constexpr int ID_EIGENE_BERICHTE = 32952;
inline constexpr int ID_GRUPPENSTATISTIK = 32954;
inline constexpr int ID_STATISTIKOPTIONEN = 32957;
inline constexpr int ID_JAHRESSTATISTIK = 32966;
inline constexpr int ID_FARBSCHEMA_WECHSELN = 32970;
inline constexpr int ID_ZURUECK = 32974;
inline constexpr int ID_HANDBUCH = 40004;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;
inline constexpr int ID_INDICATOR_PROGRESS = 59142;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// added for frame
// The frame's own command with an icon; no menu of the program holds it.
inline constexpr int ID_FRAME_COMMAND = 49157;

#endif  // PENNARO_RES_IDS_COMMANDS_H_
