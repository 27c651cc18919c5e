// What the box of a restore's note kept aside says, from what the start found.
#include "program/kept_note_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace program {
namespace {

using store::RestoreNoteReading;

// Counts from 1 without padding: Numbered("sz", 2) gives 000001/sz1.dat and 000001/sz2.dat.
std::vector<std::string> Numbered(const char* stem, int count) {
  std::vector<std::string> paths;
  for (int i = 1; i <= count; ++i) paths.push_back("000001/" + std::string(stem) + std::to_string(i) + ".dat");
  return paths;
}

// Formats the expected text with the same string resource as the code, so the tests compare the
// three inserted parts and not the wording around them. Paths must be passed in already escaped.
std::string Box(const std::string& told, const std::string& folders, const std::string& note) {
  std::string box;
  FormatLangString(&box, IDS_RESTORE_NOTE_KEPT, told, folders, note);
  return box;
}

// Here the inner sentences are spelled out as literals, so a change to their string resources
// shows up as a failure.
TEST(KeptNoteText, TellsWhatIsMissingAndWhatIsNotTheEarlierStateAsFarAsTheNoteCanBeRead) {
  const std::string missing = "Im Datenordner fehlen: ";
  const std::string not_earlier = "Nicht vom Stand vor der Wiederherstellung, sondern aus der Datensicherung sind: ";
  // The texts use one byte per character, and \xF6 is the o with umlaut.
  const std::string in_part =
      "Die Notiz ist nur zum Teil lesbar: Weitere Dateien k\xF6nnen fehlen oder aus der Datensicherung sein.";
  struct Case {
    const char* what;
    RestoreNoteReading reading;
    std::vector<std::string> missing;
    std::vector<std::string> not_earlier;
    std::string told;
  };
  // The lists of 10 and 11 names sit on both sides of kKeptNamesShown. In the markup case the
  // literal is split after \x8B because a hex escape would otherwise swallow the b that follows
  // it.
  const Case cases[] = {
      {"nothing read", RestoreNoteReading::kNothing, {}, {},
       "Welche Dateien fehlen oder aus der Datensicherung sind, ist der Notiz nicht zu entnehmen."},
      {"both kinds", RestoreNoteReading::kWhole, {"000001/umsatz.dat", "000002"}, {"000001/data.ini"},
       missing + "000001/umsatz.dat, 000002. " + not_earlier + "000001/data.ini."},
      {"none of either", RestoreNoteReading::kWhole, {}, {},
       "Nach der Notiz fehlt keine Datei, und keine ist aus der Datensicherung."},
      {"read in part", RestoreNoteReading::kPart, {}, {"user.dat"}, not_earlier + "user.dat. " + in_part},
      {"read in part, none of either", RestoreNoteReading::kPart, {}, {}, in_part},
      {"as many as are named", RestoreNoteReading::kWhole, Numbered("sz", 10), {},
       missing + "000001/sz1.dat, 000001/sz2.dat, 000001/sz3.dat, 000001/sz4.dat, 000001/sz5.dat, 000001/sz6.dat, "
                 "000001/sz7.dat, 000001/sz8.dat, 000001/sz9.dat, 000001/sz10.dat."},
      {"one more", RestoreNoteReading::kWhole, {}, Numbered("sz", 11),
       not_earlier + "000001/sz1.dat, 000001/sz2.dat, 000001/sz3.dat, 000001/sz4.dat, 000001/sz5.dat, "
                     "000001/sz6.dat, 000001/sz7.dat, 000001/sz8.dat, 000001/sz9.dat, 000001/sz10.dat und 1 weitere."},
      {"a name that looks like markup", RestoreNoteReading::kWhole, {"<b>.txt"}, {}, missing + "\x8B" "b\x9B.txt."},
  };
  // The trace puts the case's name into a failure message, since all cases fail at the same line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each case keeps one case's lists out of the next. With a single work
    // folder, its path is the whole folder text.
    store::RestoreNoteKept kept;
    kept.note = "/p/daten/pennaro-wiederherstellung-1.txt";
    kept.work_folders = {"/p/daten/pennaro-wiederherstellung-1"};
    kept.reading = c.reading;
    kept.missing = c.missing;
    kept.not_earlier = c.not_earlier;
    EXPECT_EQ(Box(c.told, kept.work_folders[0], kept.note), KeptNoteText(kept));
  }
}

// Both lists stay empty and the reading whole, so the told part is constant and the differences
// come from the folders alone.
TEST(KeptNoteText, NamesEveryWorkFolderOrNoneAndTheNoteEscaped) {
  store::RestoreNoteKept kept;
  kept.reading = RestoreNoteReading::kWhole;
  kept.note = "/p/<d>/pennaro.rst";
  const std::string told = text::LangText(IDS_RESTORE_KEPT_NOTHING_TOLD);
  EXPECT_EQ(Box(told, "keiner gefunden", "/p/\x8B" "d\x9B/pennaro.rst"), KeptNoteText(kept));
  // The same object is used again: two folders now replace the text for none, joined in the order
  // given.
  kept.work_folders = {"/p/d/pennaro-wiederherstellung-1", "/p/d/.pennaro.Ab3dEf7hIj9K.tmp"};
  EXPECT_EQ(Box(told, "/p/d/pennaro-wiederherstellung-1, /p/d/.pennaro.Ab3dEf7hIj9K.tmp", "/p/\x8B" "d\x9B/pennaro.rst"),
            KeptNoteText(kept));
}

}  // namespace
}  // namespace program
