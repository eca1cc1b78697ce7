// A supplier's rename reaches its table, slkm and the books in one change. Killed at any step it
// leaves journals beside those tables; the next start-up backup and the supplier's next 修改 copy
// the tables whole, so they play the journals back first instead of refusing the copy.
#include <gtest/gtest.h>

#include "admin/auto_backup.h"
#include "core/key_settings.h"
#include "parties/parties_entry.h"
#include "parties/party_records.h"
#include "real_install_fixture.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/kill_vfs.h"

namespace {

using tarvin::PartyKind;
using tarvin::PartyOutcome;
using tarvin::PartyTexts;

constexpr PartyKind kSupplier = PartyKind::kSuppliers;

class PartyRenameKillTest : public admin_test::RealInstallTest {
 protected:
  // The supplier 950001 as stored now, read as the window reads it.
  PartyTexts Stored() {
    rt::TableFile table;
    const rt::ScopedSecret password = tarvin::TablePassword(shop.context);
    EXPECT_TRUE(table.Open(tarvin::PartyTableOf(parties, kSupplier), password.View()));
    for (bool more = table.First(); more; more = table.Next())
      if (table.ReadText(1) == "950001") return tarvin::ReadPartyTexts(table);
    ADD_FAILURE() << "the supplier is gone";
    return {};
  }
  // Whether slkm holds the supplier's detail account under `name`.
  bool DetailAccountNamed(const std::string& name) {
    rt::TableFile accounts;
    const rt::ScopedSecret password = tarvin::TablePassword(shop.context);
    EXPECT_TRUE(accounts.Open(parties.DetailAccountTable(), password.View()));
    return tarvin::FindDetailAccount(accounts, kSupplier, name);
  }
  // Adds the supplier, then counts the operations of a rename, which the count's run makes.
  int AddSupplierAndCountARename() {
    EXPECT_EQ(tarvin::PartyAdd(parties, kSupplier,
                               {"950001", "华丰", "gy", "钱经理", "0571", "", "10", "工业路", "服装"})
                  .outcome,
              PartyOutcome::kDone);
    return testing_support::RunInKilledChild(0,
                                             [&] { return Rename("华丰一").outcome == PartyOutcome::kDone; })
        .counted;
  }
  tarvin::PartyResult Rename(const std::string& name) {
    const PartyTexts loaded = Stored();
    PartyTexts edited = loaded;
    edited[1] = name;
    return tarvin::PartyModify(parties, kSupplier, loaded, edited);
  }

  tarvin::CustomerModule parties{shop.context};
};

TEST_F(PartyRenameKillTest, KilledAtEveryStepTheStartUpBackupAndTheNextModifySucceed) {
  const int counted = AddSupplierAndCountARename();
  ASSERT_GT(counted, 10);
  int left_journals = 0;
  for (int n = 1; n <= counted; ++n) {
    SCOPED_TRACE("killed at operation " + std::to_string(n));
    const std::string before = Stored()[1];
    const std::string after = "华丰" + std::to_string(n);
    ASSERT_EQ(
        testing_support::RunInKilledChild(n, [&] { return Rename(after).outcome == PartyOutcome::kDone; })
            .exit_code,
        testing_support::kKilledExitCode);
    if (rt::FileExists(tarvin::PartyTableOf(parties, kSupplier) + "-journal")) ++left_journals;
    rt::ZipArchive zip;
    ASSERT_TRUE(shop.admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kStartUp));
    // All before or all after: the table's name and its detail account's agree.
    const std::string now = Stored()[1];
    EXPECT_TRUE(now == before || now == after) << now;
    EXPECT_TRUE(DetailAccountNamed(now));
    ASSERT_EQ(Rename("华丰又" + std::to_string(n)).outcome, PartyOutcome::kDone);
    EXPECT_TRUE(DetailAccountNamed("华丰又" + std::to_string(n)));
  }
  EXPECT_GT(left_journals, 0) << "no kill left a journal for the backups to meet";
}

// The same with the supplier's 修改 first: its own backup of the two tables settles them.
TEST_F(PartyRenameKillTest, AModifyAfterAKilledRenameTakesItsBackup) {
  const int counted = AddSupplierAndCountARename();
  for (int n = 1; n <= counted; ++n) {
    SCOPED_TRACE("killed at operation " + std::to_string(n));
    ASSERT_EQ(testing_support::RunInKilledChild(
                  n, [&] { return Rename("华丰" + std::to_string(n)).outcome == PartyOutcome::kDone; })
                  .exit_code,
              testing_support::kKilledExitCode);
    ASSERT_EQ(Rename("华丰又" + std::to_string(n)).outcome, PartyOutcome::kDone);
  }
}

}  // namespace
