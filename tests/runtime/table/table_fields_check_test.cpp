// The fields check a program installs is asked at each open of a table, and its answer is kept
// for an unchanged file only at the path it was given for: what a table must hold depends on where
// it stands, and a folder renamed into place keeps its files' identities.
#include "runtime/table/table_fields_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

// Installs a check for the test's lifetime that refuses every table below `refused_below` and
// keeps each path and file it was asked about.
class CheckForTest {
 public:
  explicit CheckForTest(std::string refused_below)
      : earlier_(rt::SetTableFieldsCheck(
            [this, refused_below = std::move(refused_below)](std::string_view path, std::string_view file,
                                                             const std::vector<rt::FieldDesc>&) {
              asked.push_back({std::string(path), std::string(file)});
              return std::string_view(path).starts_with(refused_below) ? "缺少字段“K402数量”" : "";
            })) {}
  ~CheckForTest() { rt::SetTableFieldsCheck(std::move(earlier_)); }

  std::vector<std::pair<std::string, std::string>> asked;

 private:
  rt::TableFieldsCheck earlier_;
};

TEST(TableFieldsCheck, AnAnswerHoldsForThePathItWasGivenAtNotForTheFileMovedElsewhere) {
  testing_support::TempFolder program;
  const std::string staged = table_test::MakeAccounts(program, ".data-new\\spk\\spkc.edb", {{"A", 1, 0}});
  const std::string in_place = program.File("spk\\spkc.edb");
  rt::Tables().CloseAll();
  CheckForTest check(program.File("spk\\"));
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(staged, "")) << rt::GbkToUtf8(rt::TableLastError());
  }
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(staged, ""));
  }
  EXPECT_EQ(check.asked.size(), 1u) << "an unchanged file at the same path is not asked again";
  // The swap renames the staged folder into place: the file keeps its identity.
  ASSERT_TRUE(rt::RenamePath(program.File(".data-new\\spk"), program.File("spk")));
  for (int open = 0; open < 2; ++open) {
    rt::TableFile table;
    EXPECT_FALSE(table.Open(in_place, ""));
    EXPECT_NE(rt::TableLastError().find("K402数量"), std::string::npos)
        << rt::GbkToUtf8(rt::TableLastError());
  }
  ASSERT_EQ(check.asked.size(), 3u);
  EXPECT_EQ(check.asked.back(), std::make_pair(in_place, in_place));

  // A whole-data tool asks it of a table where it stands now, for the path it will have.
  rt::TableFile moved_back;
  ASSERT_TRUE(rt::RenamePath(program.File("spk"), program.File(".data-new\\spk")));
  ASSERT_TRUE(moved_back.Open(staged, ""));
  EXPECT_EQ(rt::AskTableFieldsCheck(in_place, staged, moved_back.Fields()), "缺少字段“K402数量”");
  EXPECT_EQ(check.asked.back(), std::make_pair(in_place, staged));
}

}  // namespace
