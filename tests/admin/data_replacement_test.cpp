// Whole data folders replaced all or nothing: a failure at any move, or a run killed half way,
// leaves every folder as it was.
#include "admin/data_replacement.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

using tarvin::DataReplacement;

class DataReplacementTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("hsk\\pz.edb", "old vouchers");
    folder.Write("hsk\\1001\\bb.edb", "old balances");
    folder.Write("spk\\spkc.edb", "old goods");
    folder.Write("tzrb.ini", "old settings");
  }
  // Stages new hsk and spk, a folder the program folder lacks (cgk) and a file (tzrb.ini).
  void Stage(DataReplacement& replacement) {
    ASSERT_TRUE(replacement.Begin()) << replacement.Error();
    folder.Write(".data-new\\hsk\\pz.edb", "new vouchers");
    folder.Write(".data-new\\spk\\spkc.edb", "new goods");
    folder.Write(".data-new\\cgk\\aspltt.edb", "new purchases");
    folder.Write(".data-new\\tzrb.ini", "new settings");
  }
  void ExpectOld() {
    EXPECT_EQ(folder.Read("hsk\\pz.edb"), "old vouchers");
    EXPECT_EQ(folder.Read("hsk\\1001\\bb.edb"), "old balances");
    EXPECT_EQ(folder.Read("spk\\spkc.edb"), "old goods");
    EXPECT_EQ(folder.Read("tzrb.ini"), "old settings");
    EXPECT_FALSE(rt::FileExists(folder.File("cgk")));
    for (const char* left : {".data-new", ".data-old", ".data-swap"})
      EXPECT_FALSE(rt::FileExists(folder.File(left))) << left;
  }

  testing_support::TempFolder folder;
};

TEST_F(DataReplacementTest, ACommittedSwapReplacesWholeFoldersAndLeavesNothingBehind) {
  {
    DataReplacement replacement(folder.path());
    Stage(replacement);
    ASSERT_TRUE(replacement.Swap()) << replacement.Error();
    ASSERT_TRUE(replacement.Commit());
  }
  EXPECT_EQ(folder.Read("hsk\\pz.edb"), "new vouchers");
  EXPECT_FALSE(rt::FileExists(folder.File("hsk\\1001"))) << "a folder is replaced, not merged";
  EXPECT_EQ(folder.Read("cgk\\aspltt.edb"), "new purchases");
  EXPECT_EQ(folder.Read("tzrb.ini"), "new settings");
  for (const char* left : {".data-new", ".data-old", ".data-swap"})
    EXPECT_FALSE(rt::FileExists(folder.File(left))) << left;
}

TEST_F(DataReplacementTest, AFailureAtAnyMoveOrARollbackLeavesEveryFolderAsItWas) {
  // Four entries: cgk (new), hsk, spk (two moves each) and tzrb.ini (two moves): seven moves.
  for (int move = 1; move <= 7; ++move) {
    DataReplacement replacement(folder.path());
    replacement.FailMoveForTest(move);
    Stage(replacement);
    EXPECT_FALSE(replacement.Swap()) << move;
    EXPECT_FALSE(replacement.Error().empty());
  }
  ExpectOld();
  {
    DataReplacement replacement(folder.path());
    Stage(replacement);
    ASSERT_TRUE(replacement.Swap());
    replacement.Rollback();
  }
  ExpectOld();
  {
    // Dropped without a commit, as when a later step fails.
    DataReplacement replacement(folder.path());
    Stage(replacement);
    ASSERT_TRUE(replacement.Swap());
  }
  ExpectOld();
}

TEST_F(DataReplacementTest, ARunKilledDuringTheSwapIsUndoneAtTheNextStart) {
  // hsk moved aside and its new copy in place, spk moved aside only, cgk (new) marked and in place.
  folder.Write(".data-swap", "0 cgk\r\n1 hsk\r\n1 spk\r\n1 tzrb.ini\r\n");
  folder.Write(".data-old\\.new\\cgk", "");
  ASSERT_TRUE(rt::RenamePath(folder.File("hsk"), folder.File(".data-old\\hsk")));
  ASSERT_TRUE(rt::RenamePath(folder.File("spk"), folder.File(".data-old\\spk")));
  folder.Write("hsk\\pz.edb", "new vouchers");
  folder.Write("cgk\\aspltt.edb", "new purchases");
  folder.Write(".data-new\\spk\\spkc.edb", "new goods");
  EXPECT_TRUE(tarvin::RecoverDataReplacement(folder.path()));
  ExpectOld();
  // A committed swap leaves only the replaced folders, which go.
  folder.Write(".data-old\\hsk\\pz.edb", "older vouchers");
  EXPECT_TRUE(tarvin::RecoverDataReplacement(folder.path()));
  ExpectOld();
}

// A swap journal placed by hand (or left from another folder) naming the shop's folders as new
// entries is no swap of this folder's: nothing the swap did not move in is removed.
TEST_F(DataReplacementTest, ASwapJournalNamingFoldersTheSwapNeverMovedInRemovesNothing) {
  folder.Write(".data-swap", "0 spk\r\n0 hsk\r\n1 tzrb.ini\r\n");
  EXPECT_TRUE(tarvin::RecoverDataReplacement(folder.path()));
  ExpectOld();
  EXPECT_FALSE(rt::FileExists(folder.File(".data-swap")));
}

}  // namespace
