// The real file dialog, as the user meets it: German labels and dates, and
// columns whose texts are never cut.
#include "boxes/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QStyle>
#include <QTreeView>

#include <string>

#include "tests/support/render_path.h"
#include "wnd/german_ui.h"

namespace boxes {
namespace {

// What the open dialog showed once its folder was read.
struct Seen {
  bool shown = false;
  QStringList labels;         // "Suchen in:", ...
  QStringList cut_labels;     // labels narrower than their text
  QStringList header;         // the details view's column titles
  QStringList row_of_folder;  // the cells of the subfolder's row
  QStringList row_of_file;
  QMap<QString, QStringList> rows;  // every row's cells by its name
  QStringList cut_cells;      // cells of columns 1 to 3 narrower than their text
};

// Looks at the dialog once its folder is listed (`entries` rows), renders it,
// and cancels it.
void LookAndCancel(Seen* seen, const QString& png, int entries = 2) {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (!dialog) {
    QTimer::singleShot(20, [seen, png, entries] { LookAndCancel(seen, png, entries); });
    return;
  }
  auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  QAbstractItemModel* model = details ? details->model() : nullptr;
  if (!model || model->rowCount(details->rootIndex()) < entries) {
    QTimer::singleShot(20, [seen, png, entries] { LookAndCancel(seen, png, entries); });
    return;
  }
  QTest::qWait(50);  // the columns follow the texts once they are painted
  seen->shown = true;
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    const QString text = QString(label->text()).remove('&');
    seen->labels << text;
    if (label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width()) seen->cut_labels << text;
  }
  QHeaderView* header = details->header();
  for (int c = 0; c < header->count(); ++c) seen->header << model->headerData(c, Qt::Horizontal).toString();
  const QFontMetrics fm(details->font());
  // An item view keeps this much room on either side of a cell's text.
  const int margin = details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1;
  for (int r = 0; r < model->rowCount(details->rootIndex()); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(details->rootIndex()); ++c) {
      const QModelIndex index = model->index(r, c, details->rootIndex());
      const QString text = index.data().toString();
      cells << text;
      if (c > 0 && !text.isEmpty() && fm.horizontalAdvance(text) + 2 * margin > header->sectionSize(c)) {
        seen->cut_cells << text;
      }
    }
    (cells.value(0) == QStringLiteral("ordner") ? seen->row_of_folder : seen->row_of_file) = cells;
    seen->rows[cells.value(0)] = cells;
  }
  dialog->grab().save(png);
  dialog->reject();
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wnd::StartGermanUi(QCoreApplication::instance()));
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("ordner")));
    QFile file(folder_.filePath(QStringLiteral("sicherung.bkp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    stamp_ = QDateTime(QDate(2024, 12, 7), QTime(14, 3));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp_, QFileDevice::FileModificationTime));
    file.close();
  }
  void TearDown() override { QLocale::setDefault(before_); }

  QLocale before_;
  QTemporaryDir folder_;
  QDateTime stamp_;
};

TEST_F(FileDialogTest, TheDialogSpeaksGermanAndNoTextIsCut) {
  struct Case {
    const char* what;
    bool save;
    const char* png;
  };
  const Case kCases[] = {{"open", false, "file_dialog_open"}, {"save", true, "file_dialog_save"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Seen seen;
    const QString png = QString::fromStdString(testsupport::RenderPath(c.png));
    QTimer::singleShot(0, [&seen, png] { LookAndCancel(&seen, png); });
    std::string name = "*.bkp", path;
    const std::string filter = "Sicherungen (*.bkp)|*.bkp||";
    const std::string folder = folder_.path().toStdString();
    EXPECT_FALSE(c.save ? FileSaveDialog(filter, folder, "bkp", &name, &path)
                        : FileOpenDialog(filter, folder, &name, &path));
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("Suchen in:"))) << seen.labels.join('|').toStdString();
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("Dateiname:"))) << seen.labels.join('|').toStdString();
    EXPECT_TRUE(seen.cut_labels.isEmpty()) << seen.cut_labels.join('|').toStdString();
    EXPECT_EQ(seen.header.value(2), QStringLiteral("Typ"));
    EXPECT_EQ(seen.header.value(3), QStringLiteral("Änderungsdatum"));
    EXPECT_EQ(seen.row_of_folder.value(2), QStringLiteral("Verzeichnis"));
    // The date as the program writes dates, whatever the system's locale.
    EXPECT_EQ(seen.row_of_file.value(3), QStringLiteral("07.12.2024 14:03"));
    EXPECT_TRUE(seen.cut_cells.isEmpty()) << seen.cut_cells.join('|').toStdString();
  }
}

// A file's size reads as on a German desktop, with a decimal comma in
// units of 1,024, and its type by its extension, never "unbekannt".
TEST_F(FileDialogTest, SizesReadInGermanAndTypesGoByTheExtension) {
  struct Case {
    const char* name;
    qint64 bytes;
    const char* size;
    const char* type;
  };
  const Case kCases[] = {
      {"sicherung.bkp", 3707, "3,62 KB", "BKP-Datei"},
      {"umsatz.csv", 512, "512 Bytes", "CSV-Datei"},
      {"bericht.html", 1234567, "1,18 MB", "HTML-Datei"},
      {"grenze.dat", 1048575, "1,00 MB", "DAT-Datei"},  // not 1.024,00 KB
      {"liesmich", 1, "1 Byte", "Datei"},
  };
  for (const Case& c : kCases) {
    QFile file(folder_.filePath(QString::fromUtf8(c.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(c.bytes));
  }
  Seen seen;
  const QString png = QString::fromStdString(testsupport::RenderPath("file_dialog_sizes_types"));
  QTimer::singleShot(0, [&seen, png] { LookAndCancel(&seen, png, 6); });
  std::string name, path;
  EXPECT_FALSE(FileOpenDialog("Alle Dateien|*||", folder_.path().toStdString(), &name, &path));
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.header.value(1), QStringLiteral("Größe"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const QStringList row = seen.rows.value(QString::fromUtf8(c.name));
    EXPECT_EQ(row.value(1).toStdString(), c.size);
    EXPECT_EQ(row.value(2).toStdString(), c.type);
  }
  EXPECT_EQ(seen.row_of_folder.value(1), QString());
  EXPECT_EQ(seen.row_of_folder.value(2), QStringLiteral("Verzeichnis"));
  EXPECT_TRUE(seen.cut_cells.isEmpty()) << seen.cut_cells.join('|').toStdString();
}

}  // namespace
}  // namespace boxes
