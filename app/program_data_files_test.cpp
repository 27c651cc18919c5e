// The list of the program's own files (store/program_files.h), which a restore
// may remove, is the list of what the program writes into its data folder: a
// file a record class or the settings came to name otherwise would be left
// behind by a restore, or a user's file of the listed name removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/gruppen_tabelle.h"
#include "app/regel.h"
#include "app/test_user_folder.h"
#include "app/umsatz.h"
#include "app/user.h"
#include "app/user_global_daten.h"
#include "app/users.h"
#include "banking/bank_daten.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "store/fake_store_ui.h"
#include "store/paths.h"
#include "store/program_files.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Every file the program writes into the data folder, written through the
// program's own classes once: each is in the list, and the list holds nothing
// more.
TEST(ProgramDataFiles, AreExactlyTheFilesTheProgramWritesIntoItsDataFolder) {
  TestUserFolder user;
  store::FakeStoreUi ui;
  for (store::CBase* records : std::initializer_list<store::CBase*>{
           &banking::GetBankKontoBase(), &banking::GetBankDatenBase(), &banking::GetZahlungBase(),
           &banking::GetSammelZahlungBase(), &GetUmsatzBase(), &GetRegelBase(), &GetUserBase()}) {
    ASSERT_TRUE(records->Open()) << records->GetFileName();  // made when missing
    records->Close();
  }
  CUserGlobalDaten settings;
  ASSERT_TRUE(settings.WriteInt("AKTIV", 1));
  CGruppenTabelle categories;
  ASSERT_TRUE(categories.Save());
  ASSERT_TRUE(WriteLastUser(1));
  banking::CSammelZahlung order;
  order.SetNummer(1234567);
  banking::CZahlung item;
  item.SetAmount(100);
  ASSERT_TRUE(order.AddItem(item));
  ASSERT_TRUE(order.SaveItems());

  std::set<std::string> written;
  const fs::path data = user.Root() / "daten";
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), data).string();
    EXPECT_TRUE(store::IsProgramDataFile(relative)) << relative;
    written.insert(relative);
  }
  std::set<std::string> listed(store::kProgramTopFiles.begin(), store::kProgramTopFiles.end());
  for (std::string_view name : store::kProgramUserFiles) listed.insert("000001/" + std::string(name));
  listed.insert("000001/sz1234567.dat");
  EXPECT_EQ(listed, written);
}

}  // namespace
}  // namespace app
