/*
 * Checks a set of open tables, addressed by path, in which operations go to the current one.
 * Opening or switching changes which table is current, while each table keeps its own cursor. The
 * last two tests use the process-wide set instead of the fixture's own, one of them in a child
 * process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "line_table.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using rt::TableFile;
using table_test::Day;

class CurrentTable : public testing::Test {
 protected:
  void SetUp() override {
    header_ =
        table_test::MakeLineTable(folder_, "aspltt.edb", {{Day(2024, 1, 1), "LS1", "衬衫", 1, 10}}, "pw");
    lines_ = table_test::MakeLineTable(
        folder_, "aspltw.edb",
        {{Day(2024, 1, 1), "LS1", "衬衫", 1, 10}, {Day(2024, 1, 2), "LS2", "长裤", 2, 20}}, "pw");
  }
  void TearDown() override { set_.CloseAll(); }
  testing_support::TempFolder folder_;
  std::string header_, lines_;
  rt::TableSet set_;
};

TEST_F(CurrentTable, OpenMakesATableCurrentAndMakeCurrentSwitchesByPath) {
  ASSERT_TRUE(set_.Open(header_, "pw"));
  ASSERT_TRUE(set_.Open(lines_, "pw"));
  EXPECT_EQ(set_.OpenCount(), 2);
  EXPECT_EQ(set_.Current().RecordCount(), 2);
  set_.Current().Next();
  ASSERT_TRUE(set_.MakeCurrent(header_));
  EXPECT_EQ(set_.Current().RecordCount(), 1);
  // Each open table keeps its own position.
  ASSERT_TRUE(set_.MakeCurrent(lines_));
  EXPECT_EQ(set_.Current().RecordNumber(), 2);
  EXPECT_FALSE(set_.MakeCurrent(folder_.File("other.edb")));
  EXPECT_FALSE(set_.Open(folder_.File("other.edb"), "pw"));
  EXPECT_EQ(set_.Current().Path(), lines_);  // a failed open keeps the current table
}

TEST_F(CurrentTable, ClosingLeavesNoCurrentTableAndItsOperationsFail) {
  ASSERT_TRUE(set_.Open(header_, "pw"));
  ASSERT_TRUE(set_.Open(lines_, "pw"));
  // Closes only the current table. The header table stays open but doesn't take its place, so
  // Current() is a closed table until MakeCurrent or Open succeeds.
  set_.Close();
  EXPECT_EQ(set_.OpenCount(), 1);
  EXPECT_FALSE(set_.Current().IsOpen());
  EXPECT_FALSE(set_.Current().AppendBlank());
  EXPECT_FALSE(rt::TableLastError().empty());
  EXPECT_TRUE(set_.Current().AtEnd());
  EXPECT_EQ(set_.Current().Count(), -1);
  set_.CloseAll();
  EXPECT_EQ(set_.OpenCount(), 0);
  EXPECT_FALSE(set_.MakeCurrent(header_));
}

TEST_F(CurrentTable, OpeningAnOpenPathAgainReopensIt) {
  ASSERT_TRUE(set_.Open(lines_, "pw"));
  set_.Current().Next();
  ASSERT_TRUE(set_.Open(lines_, "pw"));
  EXPECT_EQ(set_.OpenCount(), 1);
  // The cursor had moved to 2; being back at 1 shows a fresh open, not a mere switch.
  EXPECT_EQ(set_.Current().RecordNumber(), 1);
}

TEST_F(CurrentTable, RoutinesReadTheRecordUnderTestThroughTheCurrentTable) {
  // This set is shared by the whole process, so it is emptied before and after the test.
  rt::Tables().CloseAll();
  ASSERT_TRUE(rt::Tables().Open(lines_, "pw"));
  // The routine ignores its argument, so it works only if the visited record is also the one
  // CurrentTable() reads.
  const auto trousers = [](const TableFile&) { return rt::CurrentTable().ReadText("名称") == "长裤"; };
  EXPECT_EQ(rt::CurrentTable().Count(trousers), 1);
  EXPECT_EQ(rt::CurrentTable().Sum("金额", trousers), 20);
  ASSERT_TRUE(rt::CurrentTable().Find(trousers));
  EXPECT_EQ(rt::CurrentTable().RecordNumber(), 2);
  rt::Tables().CloseAll();
}

TEST_F(CurrentTable, TablesLeftOpenAtExitAreClosedCleanly) {
  // A child process can run its exit handling without ending the test run.
  const pid_t child = fork();
  if (child == 0) {
    const bool ok = rt::Tables().Open(lines_, "pw") && rt::CurrentTable().Write("名称", "外套");
    std::exit(ok ? 0 : 1);  // runs the static destructors, the run time's table set among them
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // False if a signal ended the child, for instance a crash during its static destructors.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  TableFile t;
  ASSERT_TRUE(t.Open(lines_, "pw"));
  EXPECT_EQ(t.ReadText("名称"), "外套");
}

}  // namespace
