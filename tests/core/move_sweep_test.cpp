// The sweep's rule (support/move_sweep.h) on one change of each kind, in each place of a program
// folder, alone, as a journaled step, and while a table change is open.
#include "support/move_sweep.h"

#include <gtest/gtest.h>

#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::FileChangeKind;

// The verdict depends on the kind of change, its place and what is going on around it: taking shop
// data away needs a journal, while writing or creating passes until a table change is open.
TEST(MoveSweepRule, OnlyRenamesAndRemovalsOfTheShopsDataAndWhatATableChangeAddsNeedAJournal) {
  const testing_support::TempFolder program;
  const testing_support::TempFolder elsewhere;
  const auto at = [&](const char* name) { return program.File(name); };
  struct Case {
    const char* what;
    // Filled by position: kind, path, a rename's target, then the flags for a journaled step and
    // for an open table change. Cases that set a flag without a target pass {} to hold its place.
    rt::FileChange change;
    bool fault;
  };
  // Some cases work as pairs. The write to tzrb.ini passes alone but is a fault while a change is
  // open; removing .data-new\hsk passes, but renaming it to hsk is a fault.
  const Case cases[] = {
      {"a unit folder renamed", {FileChangeKind::kRename, at("hsk\\1002"), at("hsk\\1005")}, true},
      {"the same as a journaled step",
       {FileChangeKind::kRename, at("hsk\\1002"), at("hsk\\1005"), true},
       false},
      {"a unit folder removed", {FileChangeKind::kRemoveFolder, at("hsk\\1002")}, true},
      {"an allocation table removed", {FileChangeKind::kRemoveFile, at("hsk\\1001\\营业费用fzpz.edb")}, true},
      {"a design removed", {FileChangeKind::kRemoveFile, at("grf\\资产负债表.egd")}, true},
      {"a folder brought in from staging", {FileChangeKind::kRename, at(".data-new\\hsk"), at("hsk")}, true},
      {"a new table alone", {FileChangeKind::kWriteFile, at("hsk\\1001\\营业费用fzpz.edb")}, false},
      {"a settings file alone", {FileChangeKind::kWriteFile, at("tzrb.ini")}, false},
      {"a new folder alone", {FileChangeKind::kCreateFolder, at("hsk\\1003")}, false},
      {"a table copied over another while a change is open",
       {FileChangeKind::kWriteFile, at("hsk\\1001\\营业费用fzpz.edb"), {}, false, true},
       true},
      {"a settings file written while a change is open",
       {FileChangeKind::kWriteFile, at("tzrb.ini"), {}, false, true},
       true},
      {"a new folder while a change is open",
       {FileChangeKind::kCreateFolder, at("hsk\\1003"), {}, false, true},
       true},
      {"a scratch table removed", {FileChangeKind::kRemoveFile, at("lsk\\sjk.edb")}, false},
      {"a posting's backup replaced while its change is open",
       {FileChangeKind::kWriteFile, at("bak\\hsk\\pz.edb"), {}, false, true},
       false},
      {"an automatic backup's staging", {FileChangeKind::kRemoveFolder, at("zdbf\\bf")}, false},
      {"a whole-data tool's staging", {FileChangeKind::kRemoveFolder, at(".data-new\\hsk")}, false},
      {"a new table's staging", {FileChangeKind::kRemoveFile, at("tzrb\\.~ztfl.edb")}, false},
      {"a folder outside the program folder", {FileChangeKind::kRemoveFolder, elsewhere.File("备份")}, false},
  };
  for (const Case& c : cases) {
    const std::string fault = testing_support::MoveFault(c.change, program.path());
    // Only the presence of a fault text is compared, not its wording, which is printed when the
    // verdict is wrong.
    EXPECT_EQ(!fault.empty(), c.fault) << c.what << ": " << fault;
  }
  // cases[0] is a fault when judged against the program folder, so the empty answer here comes
  // from the missing folder alone. Keep a faulty case first, or this check proves nothing.
  EXPECT_EQ(testing_support::MoveFault(cases[0].change, {}), "") << "no program folder, nothing to judge";
}

}  // namespace
