// The files and folders that hold a household's data are made private to
// their owner, whatever the umask says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/current_user.h"
#include "app/gruppen_tabelle.h"
#include "app/test_user_folder.h"
#include "banking/bank_blz.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "store/fake_store_ui.h"

namespace app {
namespace {

// A failed stat gives 07777, a value that neither 0600 nor 0700 equals, so a file that was not
// created fails its expectation. The mask drops the file type but keeps the setuid, setgid and
// sticky bits.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// With a umask of 0 the system removes no permission bits, so a private mode can only come from
// the code that creates the file. The umask belongs to the whole process, so the destructor
// restores the old one. Copies are barred because each would restore it again.
class UmaskOpen {
 public:
  UmaskOpen() : old_(::umask(0)) {}
  ~UmaskOpen() { ::umask(old_); }
  UmaskOpen(const UmaskOpen&) = delete;
  UmaskOpen& operator=(const UmaskOpen&) = delete;

 private:
  mode_t old_;
};

TEST(PrivateFiles, EveryCreatedFileAndFolderIsOwnerOnly) {
  TestUserFolder user;
  UmaskOpen umask_open;
  store::FakeStoreUi ui;
  const std::filesystem::path folder = user.Root() / "daten" / "000001";
  // The folder has to be gone here, so that the mode checked below is that of a newly created one.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(EnsureUserFolder(1));
  EXPECT_EQ(0700u, ModeOf(folder));

  banking::CBankKonto konto;
  konto.SetName("Girokonto");
  konto.SetStoredPin("1234");
  ASSERT_TRUE(konto.Append());

  CGruppenTabelle gruppen((folder / "gruppen.txt").string());
  gruppen.Load();
  gruppen.SetName(20, "Haushalt");
  ASSERT_TRUE(gruppen.Save());

  banking::CSammelZahlung sammel;
  sammel.SetNummer(7);
  banking::CZahlung zahlung;
  zahlung.SetAmount(100);
  ASSERT_TRUE(sammel.AddItem(zahlung));
  ASSERT_TRUE(sammel.SaveItems());

  const std::string blz = (user.Root() / "blz.txt").string();
  std::string line = "10020030";
  // Eight digits and 158 filler characters, 166 in all before the line end.
  line.resize(166, 'x');
  std::ofstream(blz) << line << "\r\n";
  ASSERT_TRUE(banking::ImportBankBlz(blz));

  for (const std::filesystem::path& file :
       {folder / "bankkont.dat", folder / "gruppen.txt", folder / "sz000007.dat", user.Root() / "bankblz.dat"}) {
    EXPECT_EQ(0600u, ModeOf(file)) << file;
  }
  EXPECT_EQ(0600u, ModeOf(user.PinKeyFile()));
  EXPECT_EQ(0700u, ModeOf(user.PinKeyFile().parent_path()));
}

TEST(PrivateFiles, AnOpenUserFolderIsTightened) {
  TestUserFolder user;
  const std::filesystem::path folder = user.Root() / "daten" / "000001";
  // chmod is not subject to the umask, so the folder starts at exactly 0755.
  ASSERT_EQ(0, ::chmod(folder.c_str(), 0755));
  ASSERT_TRUE(EnsureUserFolder(1));
  EXPECT_EQ(0700u, ModeOf(folder));
  // A file of that name is left alone.
  std::filesystem::remove_all(folder);
  // The path now names a regular file. The call still reports success, and the mode stays 0644.
  std::ofstream(folder) << "x";
  ASSERT_EQ(0, ::chmod(folder.c_str(), 0644));
  EXPECT_TRUE(EnsureUserFolder(1));
  EXPECT_EQ(0644u, ModeOf(folder));
}

}  // namespace
}  // namespace app
