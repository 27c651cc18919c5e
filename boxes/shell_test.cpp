#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <string>
#include <vector>

#include "boxes/box_answer_test.h"
#include "boxes/file_dialogs.h"
#include "boxes/file_error_boxes.h"
#include "boxes/message_box.h"
#include "boxes/shell.h"
#include "ui/mail_link.h"

namespace {

// Catches what would open on the desktop.
class OpenedUrls {
 public:
  OpenedUrls() {
    SetUrlOpenerForTest([this](const QUrl& url) {
      urls.push_back(url);
      return answer;
    });
  }
  ~OpenedUrls() { SetUrlOpenerForTest(nullptr); }
  std::vector<QUrl> urls;
  bool answer = true;
};

TEST(Shell, FilesOpenAsFileUrlsNeverAsCommandLines) {
  OpenedUrls opened;
  EXPECT_EQ(OpenDocument("/tmp/export; rm -rf ~.htm"), 1);
  EXPECT_TRUE(OpenWithNotepad("/var/log/pennaro protokoll.txt"));
  opened.answer = false;
  EXPECT_EQ(OpenDocument("/tmp/a.htm"), 1);  // the result does not tell
  EXPECT_FALSE(OpenWithNotepad("/tmp/b.txt"));
  EXPECT_FALSE(OpenWithNotepad(""));
  ASSERT_EQ(opened.urls.size(), 4u);
  EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile("/tmp/export; rm -rf ~.htm"));
  EXPECT_TRUE(opened.urls[0].isLocalFile());
  EXPECT_EQ(opened.urls[1].toLocalFile(), "/var/log/pennaro protokoll.txt");
}

TEST(Shell, TheManualAndRelativePathsOpenFromTheProgramFolder) {
  OpenedUrls opened;
  EXPECT_TRUE(OpenManual());
  ASSERT_EQ(opened.urls.size(), 1u);
  EXPECT_TRUE(opened.urls[0].toLocalFile().endsWith("handbuch/index.htm"));
  EXPECT_EQ(LocalFileUrl("daten/x.txt").toLocalFile(), QDir::current().absoluteFilePath("daten/x.txt"));
}

TEST(FileDialogs, FrameworkFiltersBecomeQtFilters) {
  EXPECT_EQ(FileDialogFilters("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*||"),
            (QStringList{"Textdateien (*.txt)", "Alle Dateien (*.*)"}));
  EXPECT_EQ(FileDialogFilters("Sicherung|*.bkp;*.BKP||"), QStringList{"Sicherung (*.bkp *.BKP)"});
  EXPECT_TRUE(FileDialogFilters("").isEmpty());
}

// Runs the dialog functions against a fake user who browses into another
// folder and then chooses or cancels.
struct FakeUser {
  FakeUser(std::string browse_to, std::string choose) : browse(std::move(browse_to)), chosen(std::move(choose)) {
    SetFileDialogRunnerForTest([this](const FileDialogRequest& r, std::string* path) {
      requests.push_back(r);
      cwd_seen = QDir::currentPath().toStdString();
      QDir::setCurrent(QString::fromStdString(browse));
      if (chosen.empty()) return false;
      *path = chosen;
      return true;
    });
  }
  ~FakeUser() { SetFileDialogRunnerForTest(nullptr); }
  std::string browse, chosen, cwd_seen;
  std::vector<FileDialogRequest> requests;
};

TEST(FileDialogs, TheCurrentDirectoryComesBackWhateverTheUserDid) {
  QTemporaryDir start, other, initial;
  const QString before = QDir::currentPath();
  QDir::setCurrent(start.path());
  {
    FakeUser user(other.path().toStdString(), "");
    std::string name = "alt.txt", path = "/alt/alt.txt";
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
  QDir::setCurrent(before);
}

TEST(FileErrorBoxes, TextsCodesAndEscapedFileNames) {
  EXPECT_EQ(FileErrorMarkup("/home/a<b>.dat", "Datei nicht gefunden", 2),
            "<strong>Dateifehler</strong><br>Beim Zugriff auf die Datei:<br>/home/a\x8B" "b\x9B.dat<br>ist ein Fehler "
            "aufgetreten.<br><br>Datei nicht gefunden (Fehler Nr.2)");
  struct Case {
    int os_error;
    long code;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "Keine Fehlerinformation"},      {ENOENT, 2, "Datei nicht gefunden"},
      {ENAMETOOLONG, 3, "Ung\xFCltiger Dateiname"}, {EMFILE, 4, "Maximale Anzahl an offenen Dateien \xFC" "berschritten"},
      {EACCES, 5, "Zugriff verweigert"},      {EBADF, 6, "Ung\xFCltiges Filehandle"},
      {EBUSY, 32, ""},                        {ENOSPC, ENOSPC, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os_error);
    EXPECT_EQ(SystemErrorCode(c.os_error), c.code);
    EXPECT_EQ(SystemErrorText(c.code), c.text);
  }
  EXPECT_EQ(SystemErrorText(1), "Unbekannter Fehler");
}

TEST(FileErrorBoxes, AFailedOpenShowsAWarningWithOk) {
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(CMyMessageBoxDlg::kTemplate, [&](CMyMessageBoxDlg& box) {
    texts.push_back(box.Text);
    EXPECT_EQ(box.Style, 0x30u);
    EXPECT_EQ(box.Results, (std::array<int, 3>{1, 0, 0}));
    box.EndDialog(1);
  });
  ShowFileError("fehlt.txt", ENOENT);
  platform::FileError error;
  error.cause = platform::kFileAccessDenied;
  error.path = "/daten/konto.dat";
  ShowFileException(error);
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
