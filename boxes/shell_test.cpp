/*
 * Tests how files are handed to the desktop, how the file dialogs treat filters and the current
 * directory, and what the file error boxes say. Nothing real opens: small fakes put themselves in
 * place of the URL opener and the file dialog when constructed and take themselves out when
 * destroyed, while message boxes are answered as they appear. A fake must therefore be alive
 * during the call it is to catch, and the tests then compare what it recorded.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "boxes/box_answer_test.h"
#include "boxes/file_dialogs.h"
#include "boxes/file_error_boxes.h"
#include "boxes/message_box.h"
#include "boxes/shell.h"
#include "wnd/qt_text.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "ui/mail_link.h"

namespace {

// Catches what would open on the desktop.
class OpenedUrls {
 public:
  OpenedUrls() {
    // The lambda holds this, so the object has to stay where it is until the destructor resets the
    // opener. It reads answer at each call, which lets a test set it after construction.
    ui::SetUrlOpenerForTest([this](const QUrl& url) {
      urls.push_back(url);
      return answer;
    });
  }
  ~OpenedUrls() { ui::SetUrlOpenerForTest(nullptr); }
  std::vector<QUrl> urls;
  bool answer = true;
};

// The texts of the boxes shown while it lives, each answered with OK.
struct ShownBoxes {
  // Declared before answer, whose handler writes into it: members are destroyed in reverse order,
  // so the texts outlast the handler.
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer{IDD_MESSAGE_BOX, [this](CMyMessageBoxDlg& box) {
                                                         texts.push_back(box.Text);
                                                         box.EndDialog(wnd::IDOK);
                                                       }};
};

std::string MakeFile(const QTemporaryDir& dir, const char* name) {
  const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // its path is returned. Folders are not created here.
  std::ofstream(path) << "x";
  return path;
}

TEST(Shell, FilesOpenAsFileUrlsNeverAsCommandLines) {
  QTemporaryDir dir;
  // Blanks, a semicolon and a tilde would mean something to a shell; in a file URL they have to
  // come back as plain parts of the name.
  const std::string odd = MakeFile(dir, "export; rm -rf ~.htm");
  const std::string log = MakeFile(dir, "pennaro protokoll.txt");
  OpenedUrls opened;
  ShownBoxes boxes;
  EXPECT_EQ(OpenDocument(odd), 1);
  EXPECT_TRUE(OpenWithNotepad(log));
  // An empty path fails silently: it adds neither a URL to the two expected below nor a box.
  EXPECT_FALSE(OpenWithNotepad(""));
  ASSERT_EQ(opened.urls.size(), 2u);
  EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(QString::fromStdString(odd)));
  EXPECT_TRUE(opened.urls[0].isLocalFile());
  EXPECT_EQ(opened.urls[1].toLocalFile().toStdString(), log);
  EXPECT_TRUE(boxes.texts.empty());
}

// The desktop without a program for the file, and a file that is not there:
// both are told with the file's name and folder, and a missing file is not
// handed to the desktop at all.
TEST(Shell, AFileThatCannotBeOpenedIsNamedWithItsFolder) {
  QTemporaryDir dir;
  const std::string log = MakeFile(dir, "protokoll.txt");
  const std::string folder = wnd::FromQString(QDir::toNativeSeparators(dir.path()));
  // Builds the text from the same language string as the code under test, so just the name and
  // folder put into it are compared. The name has to be given as it looks after escaping.
  auto expected = [&](const char* name) {
    std::string text;
    FormatLangString(&text, IDS_NOT_OPENED_TEXT, std::string(name), folder);
    return text;
  };
  OpenedUrls opened;
  opened.answer = false;
  ShownBoxes boxes;
  EXPECT_FALSE(OpenWithNotepad(log));
  EXPECT_EQ(OpenDocument(dir.filePath("fehlt <b>.htm").toStdString()), 1);  // the result does not tell
  // Two calls but one URL: the existing log was offered to the desktop and refused, while the
  // missing document was told without asking it.
  EXPECT_EQ(opened.urls.size(), 1u);
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], expected("protokoll.txt"));
  // The angle brackets of the name arrive as the bytes 8B and 9B. The literal is split because a
  // hex escape takes every hex digit that follows, and "b" is one; the "f" after F6 below is split
  // off for the same reason.
  EXPECT_EQ(boxes.texts[1], expected("fehlt \x8B" "b\x9B.htm"));  // a name is no markup
  EXPECT_NE(boxes.texts[0].find(folder), std::string::npos);
  EXPECT_NE(boxes.texts[0].find("nicht ge\xF6" "ffnet"), std::string::npos);
}

// A document the program has just written and the desktop cannot show is
// told as saved, with its full path; the protocol log and a missing document
// keep the text above.
TEST(Shell, ADocumentThatIsThereButCannotBeShownIsToldAsSavedWithItsPath) {
  QTemporaryDir dir;
  const std::string page = MakeFile(dir, "bericht <b>.html");
  OpenedUrls opened;
  opened.answer = false;
  ShownBoxes boxes;
  EXPECT_EQ(OpenDocument(page), 1);
  // The desktop was asked once and refused, which separates this case from a missing file, where
  // it is not asked.
  EXPECT_EQ(opened.urls.size(), 1u);
  ASSERT_EQ(boxes.texts.size(), 1u);
  std::string expected;
  // The whole path is expected here, in one argument, where the text for a file not opened takes
  // name and folder apart.
  FormatLangString(&expected, IDS_SAVED_NOT_SHOWN_TEXT, wnd::FromQString(dir.path()) + "/bericht \x8B" "b\x9B.html");
  EXPECT_EQ(boxes.texts[0], expected);
  EXPECT_EQ(boxes.texts[0].find("fehlt"), std::string::npos);
}

TEST(Shell, TheManualAndRelativePathsOpenFromTheProgramFolder) {
  QTemporaryDir dir;
  // Remembers the program folder when constructed, so it has to stand before SetProgramFolder. Its
  // destructor puts the folder back even when an ASSERT leaves the test early.
  struct BackAfterwards {
    std::string folder = store::GetProgramFolder();
    ~BackAfterwards() { store::SetProgramFolder(folder); }
  } program_folder;
  store::SetProgramFolder(dir.path().toStdString());
  OpenedUrls opened;
  {
    // The boxes are caught in this block alone, for the run without a manual; once the file
    // exists, the manual is expected to open through the URL opener.
    ShownBoxes boxes;
    EXPECT_FALSE(OpenManual());  // no manual installed
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("index.htm"), std::string::npos);
    EXPECT_NE(boxes.texts[0].find(wnd::FromQString(QDir::toNativeSeparators(dir.filePath("handbuch")))), std::string::npos);
  }
  EXPECT_TRUE(opened.urls.empty());
  // MakeFile creates no folders, so without this step the manual's page could not be written.
  ASSERT_TRUE(QDir(dir.path()).mkdir("handbuch"));
  MakeFile(dir, "handbuch/index.htm");
  EXPECT_TRUE(OpenManual());
  ASSERT_EQ(opened.urls.size(), 1u);
  EXPECT_EQ(opened.urls[0].toLocalFile(), dir.filePath("handbuch/index.htm"));
  // A relative path is resolved against the current directory, not the program folder set above,
  // and the file need not exist for that.
  EXPECT_EQ(boxes::LocalFileUrl("daten/x.txt").toLocalFile(), QDir::current().absoluteFilePath("daten/x.txt"));
}

TEST(FileDialogs, FrameworkFiltersBecomeQtFilters) {
  // Names and patterns alternate between the bars, and a double bar ends the list. A name that
  // already shows its pattern is kept as it is; "Sicherung" below does not, so its patterns are
  // added in brackets, with blanks for the semicolons.
  EXPECT_EQ(boxes::FileDialogFilters("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*||"),
            (QStringList{"Textdateien (*.txt)", "Alle Dateien (*.*)"}));
  EXPECT_EQ(boxes::FileDialogFilters("Sicherung|*.bkp;*.BKP||"), QStringList{"Sicherung (*.bkp *.BKP)"});
  EXPECT_TRUE(boxes::FileDialogFilters("").isEmpty());
}

// Runs the dialog functions against a fake user who browses into another
// folder and then chooses or cancels.
struct FakeUser {
  FakeUser(std::string browse_to, std::string choose) : browse(std::move(browse_to)), chosen(std::move(choose)) {
    boxes::SetFileDialogRunnerForTest([this](const boxes::FileDialogRequest& r, std::string* path) {
      requests.push_back(r);
      // Noted before the fake user browses away, so it shows the directory the dialog function had
      // set when it opened the dialog.
      cwd_seen = QDir::currentPath().toStdString();
      QDir::setCurrent(QString::fromStdString(browse));
      // An empty choice stands for Cancel: false, with *path not written.
      if (chosen.empty()) return false;
      *path = chosen;
      return true;
    });
  }
  ~FakeUser() { boxes::SetFileDialogRunnerForTest(nullptr); }
  std::string browse, chosen, cwd_seen;
  std::vector<boxes::FileDialogRequest> requests;
};

TEST(FileDialogs, TheCurrentDirectoryComesBackWhateverTheUserDid) {
  // Three different folders, so that a mix-up of where the program was, where the dialog starts
  // and where the user went shows in the comparisons.
  QTemporaryDir start, other, initial;
  const QString before = QDir::currentPath();
  QDir::setCurrent(start.path());
  {
    FakeUser user(other.path().toStdString(), "");
    std::string name = "alt.txt", path = "/alt/alt.txt";
    // Cancel has to leave name and path as they were, and the current directory has to be start
    // again although the fake user moved to other.
    EXPECT_FALSE(FileOpenDialog("Text|*.txt||", initial.path().toStdString(), &name, &path));
    EXPECT_EQ(name, "alt.txt");
    EXPECT_EQ(path, "/alt/alt.txt");
    EXPECT_EQ(QDir::currentPath(), start.path());
    ASSERT_EQ(user.requests.size(), 1u);
    EXPECT_FALSE(user.requests[0].save);
    EXPECT_EQ(user.requests[0].folder, initial.path().toStdString());
    EXPECT_EQ(user.requests[0].file_name, "alt.txt");
    EXPECT_EQ(user.cwd_seen, initial.path().toStdString());
  }
  {
    FakeUser user(other.path().toStdString(), other.path().toStdString() + "/neu.csv");
    std::string name, path;
    EXPECT_TRUE(FileSaveDialog("CSV|*.csv||", initial.path().toStdString(), "csv", &name, &path));
    EXPECT_EQ(name, "neu.csv");
    EXPECT_EQ(path, other.path().toStdString() + "/neu.csv");
    EXPECT_EQ(QDir::currentPath(), start.path());
    ASSERT_EQ(user.requests.size(), 1u);
    EXPECT_TRUE(user.requests[0].save);
    EXPECT_EQ(user.requests[0].default_extension, "csv");
    // The save dialog starts in the initial folder only as the current one.
    EXPECT_TRUE(user.requests[0].folder.empty());
    EXPECT_EQ(user.cwd_seen, initial.path().toStdString());
  }
  // Leaves the temporary folder before it is deleted, so that later tests do not run in a
  // directory that is gone.
  QDir::setCurrent(before);
}

TEST(FileErrorBoxes, TextsCodesAndEscapedFileNames) {
  EXPECT_EQ(boxes::FileErrorMarkup("/home/a<b>.dat", "Datei nicht gefunden", 2),
            "<strong>Dateifehler</strong><br>Beim Zugriff auf die Datei:<br>/home/a\x8B" "b\x9B.dat<br>ist ein Fehler "
            "aufgetreten.<br><br>Datei nicht gefunden (Fehler Nr.2)");
  struct Case {
    int os_error;
    long code;
    const char* text;
  };
  // Each row gives an errno value, the code it becomes and that code's text. ENOSPC keeps its own
  // number, and both it and code 32 have an empty text.
  const Case cases[] = {
      {0, 0, "Keine Fehlerinformation"},      {ENOENT, 2, "Datei nicht gefunden"},
      {ENAMETOOLONG, 3, "Ung\xFCltiger Dateiname"}, {EMFILE, 4, "Maximale Anzahl an offenen Dateien \xFC" "berschritten"},
      {EACCES, 5, "Zugriff verweigert"},      {EBADF, 6, "Ung\xFCltiges Filehandle"},
      {EBUSY, 32, ""},                        {ENOSPC, ENOSPC, ""},
  };
  for (const Case& c : cases) {
    // Adds the errno value to a failure message, since the rows share the same two checks.
    SCOPED_TRACE(c.os_error);
    EXPECT_EQ(boxes::SystemErrorCode(c.os_error), c.code);
    EXPECT_EQ(boxes::SystemErrorText(c.code), c.text);
  }
  EXPECT_EQ(boxes::SystemErrorText(1), "Unbekannter Fehler");
}

TEST(FileErrorBoxes, AFailedOpenShowsAWarningWithOk) {
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    texts.push_back(box.Text);
    EXPECT_EQ(box.Style, 0x30u);
    // The box has one button, with result 1, which is also what the handler ends it with; the
    // other two places stay 0.
    EXPECT_EQ(box.Results, (std::array<int, 3>{1, 0, 0}));
    box.EndDialog(1);
  });
  ShowFileError("fehlt.txt", ENOENT);
  platform::FileError error;
  error.cause = platform::kFileAccessDenied;
  error.path = "/daten/konto.dat";
  ShowFileException(error);
  // The same error object is used again, so the path stays and only the cause changes. A cause
  // without a text of its own still shows its number, after an empty message.
  error.cause = 99;
  ShowFileException(error);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("fehlt.txt<br>ist ein Fehler aufgetreten.<br><br>Datei nicht gefunden (Fehler Nr.2)"),
            std::string::npos);
  EXPECT_NE(texts[1].find("/daten/konto.dat<br>ist ein Fehler aufgetreten.<br><br>Zugriff verweigert (Fehler Nr.5)"),
            std::string::npos);
  EXPECT_NE(texts[2].find("<br><br> (Fehler Nr.99)"), std::string::npos);
}

}  // namespace
