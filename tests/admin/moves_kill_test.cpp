// The commands that move folders and files beside their tables (a unit created, renumbered or
// deleted; a multi-column structure built or rebuilt; a multi-column account renamed or deleted),
// each ended at every file operation it makes (every SQLite write, truncation, sync and delete,
// and every rename, removal, new folder and whole-file write of the files layer): after the next
// start's finishing of interrupted changes, the start-up backup succeeds, and the unit list, the
// operators, the unit folders, the chart and the allocation tables agree and are all as before or
// all as after.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/chart/multi_column_structure.h"
#include "admin/auto_backup.h"
#include "admin/interrupted_changes.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "support/data_set_state.h"
#include "support/kill_vfs.h"
#include "units_fixture.h"

namespace admin_test {
namespace {

using testing_support::DataSetState;

class MovesKillTest : public UnitsTest {
 protected:
  MovesKillTest() {
    // The session works in 1001; the unit commands act on others.
    context.accounting_folder = UnitFolder("1001");
    // 分店 is made with its tables empty: 会计设置导入 gives it 总店's chart, so the folder a
    // command renames or deletes holds records too.
    EXPECT_EQ(tarvin::ImportAccountChart(admin, "1001", UnitFolder("1002")).messages,
              (std::vector<tarvin::UnitMessage>{{"导入成功", 0}}));
    // An account of the shop's own with its structure built and one allocated line, so its files
    // carry data a wrong move would lose.
    AddAccount("营业费用", 3);
    AddAccount("销售费用", 1);
    EXPECT_TRUE(tarvin::BuildMultiColumnStructure(accounting, "营业费用", {"房租", "水电"}).done);
    // The allocated line written as it stands, with no voucher line holding the account: the
    // delete and rename commands refuse an account a voucher holds, and an older build's table may
    // keep such a line.
    rt::TableFile lines;
    EXPECT_TRUE(Open(lines, "hsk\\1001\\营业费用fzpz.edb"));
    EXPECT_TRUE(lines.Append({2025, 3, 1, 1, "三月", 100.0, 0.0, 0.0, 1, "真", 60.0, 40.0}));
  }

  // An account of the unit's chart as 一级科目编辑's 保存 adds it.
  void AddAccount(const std::string& name, int kind) {
    const tarvin::ChartOutcome added = tarvin::AddFirstLevelAccount(
        accounting, {name, "真", "q" + std::to_string(++accounts_added_), "", kind});
    ASSERT_TRUE(added.done) << rt::GbkToUtf8(added.message);
  }
  int accounts_added_ = 0;

  // The operator table, the unit list and every unit folder, through the engine.
  DataSetState State() {
    const DataSetState state = testing_support::ReadDataSetState(
        folder.path(), {"tzrb", "hsk"}, {std::string(tarvin::TablePassword(context).View()), {}, {}});
    rt::Tables().CloseAll();
    return state;
  }

  // What must agree whatever the moment of the kill: every listed unit has its folder and every
  // folder of hsk is a listed unit; operators name listed units only; in the session's unit every
  // allocation table belongs to a multi-column account, holds both files, and has its details as
  // the chart lists them; no journal or set-aside path is left.
  void ExpectAgreement() {
    std::set<std::string> listed;
    for (const std::vector<std::string>& unit : Records("tzrb\\hsdw.edb")) listed.insert(unit[0]);
    const std::vector<std::string> folders = rt::ListFolders(folder.File("hsk"));
    EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), listed);
    for (const std::string& pair : rt::Split(OperatorUnits(), "&")) {
      for (const std::string& item : rt::Split(pair, "|")) {
        if (item.empty()) continue;
        EXPECT_EQ(listed.count(item.substr(item.rfind('!') + 1)), 1u) << rt::GbkToUtf8(item);
      }
    }
    std::map<std::string, int> kinds;
    for (const std::vector<std::string>& account : Records("hsk\\1001\\zzkm.edb"))
      kinds[account[0]] = std::stoi(account[4]);
    for (const std::string& file : rt::ListFiles(UnitFolder("1001"))) {
      if (!file.ends_with("fzpzmb.edb")) continue;
      const std::string account = file.substr(0, file.size() - 10);
      SCOPED_TRACE(rt::GbkToUtf8(account));
      EXPECT_EQ(kinds[account], 3) << "allocation tables of an account that is not multi-column";
      EXPECT_TRUE(rt::FileExists(rt::JoinPath(UnitFolder("1001"), account + "fzpz.edb")));
      std::vector<std::string> details;
      for (const std::vector<std::string>& row : Records("hsk\\1001\\dlkm.edb"))
        if (row[2] == account) details.push_back(row[3]);
      rt::TableFile structure;
      ASSERT_TRUE(Open(structure, "hsk\\1001\\" + file));
      std::vector<std::string> columns;
      for (int f = 11; f <= structure.FieldCount(); ++f) columns.push_back(structure.FieldName(f));
      EXPECT_EQ(columns, details);
    }
    for (const std::string& name : rt::ListFiles(folder.path()))
      EXPECT_FALSE(name.starts_with(".moves~")) << name;
  }

  // The next start: interrupted changes finished or undone, then the start-up backup.
  void StartAgain() {
    rt::Tables().CloseAll();
    EXPECT_TRUE(tarvin::FinishInterruptedChanges(context)) << rt::GbkToUtf8(rt::TableLastError());
    rt::RemoveFile(folder.File("zdbf\\main1.fg"));
    EXPECT_TRUE(admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kStartUp))
        << "the start-up backup after the finish";
    EXPECT_TRUE(rt::FileExists(folder.File("zdbf\\main1.fg")));
  }

  // The command run whole, then killed at each of its operations in turn (every change of the files
  // layer counted too); after each, the next start. With `twice`, two kills in a row: the command at
  // that sample of its operations, then the next start's finish at each of its own, then the whole
  // next start.
  void KillAtEveryStep(const std::function<bool()>& command,
                       std::optional<testing_support::FirstKills> twice = std::nullopt) {
    const std::function<bool()> counted = [&command] {
      testing_support::CountFileChanges();
      return command();
    };
    const std::function<void()> start = [this] {
      StartAgain();
      ExpectAgreement();
    };
    const std::function<DataSetState()> state = [this] { return State(); };
    const std::function<std::string(const DataSetState&, const DataSetState&)> differences =
        [](const DataSetState& expected, const DataSetState& found) {
          std::string said;
          for (const std::string& line : testing_support::DataSetDifferences(expected, found, 5))
            said += "\n  " + line;
          return said;
        };
    if (!twice)
      return testing_support::ExpectBeforeOrAfterAtEveryKill<DataSetState>(folder.path(), counted, start,
                                                                           state, differences);
    testing_support::ExpectBeforeOrAfterAtEveryDoubleKill<DataSetState>(
        folder.path(), counted,
        [this] {
          testing_support::CountFileChanges();
          return tarvin::FinishInterruptedChanges(context);
        },
        start, state, differences, *twice);
  }

  // Two kills in a row for each of `commands` (what it is, the command), each from the folder as it
  // is now.
  void KillEachTwice(const std::vector<std::pair<const char*, std::function<bool()>>>& commands,
                     const testing_support::FirstKills first) {
    const testing_support::FolderSnapshot original(folder.path());
    for (const auto& [what, command] : commands) {
      SCOPED_TRACE(what);
      original.Restore();
      KillAtEveryStep(command, first);
    }
  }

  tarvin::AccountingModule accounting{context};
  rt::ZipArchive zip;
};

TEST_F(MovesKillTest, AUnitCreatedIsListedWithItsFolderOrNeither) {
  KillAtEveryStep([this] { return tarvin::CreateUnit(admin, {"1003", "三店", "", "", ""}).done; });
}

TEST_F(MovesKillTest, AUnitsNewCodeNamesItsFolderInTheListAndTheOperatorsOrNeither) {
  KillAtEveryStep([this] { return tarvin::ChangeUnit(admin, {"1002", "分店"}, {"1005", "分店"}).done; });
}

TEST_F(MovesKillTest, AUnitDeletedGoesWithItsFolderOrStaysWithIt) {
  KillAtEveryStep([this] { return tarvin::DeleteUnit(admin, "1002").done; });
}

TEST_F(MovesKillTest, AFirstStructureBuildMakesTheAccountMultiColumnWithItsTablesOrNeither) {
  KillAtEveryStep(
      [this] { return tarvin::BuildMultiColumnStructure(accounting, "销售费用", {"广告"}).done; });
}

TEST_F(MovesKillTest, AStructureRebuiltKeepsTheChartAndTheAllocationTablesInStep) {
  // The columns reordered (each amount under its name) and 物业 added: either all of it or none. A
  // column that holds an amount is never dropped: the build refuses before it starts.
  KillAtEveryStep([this] {
    return tarvin::BuildMultiColumnStructure(accounting, "营业费用", {"水电", "房租", "物业"}).done;
  });
}

TEST_F(MovesKillTest, AMultiColumnAccountRenamedTakesItsAllocationTablesAlong) {
  KillAtEveryStep([this] {
    return tarvin::ModifyFirstLevelAccount(accounting, "营业费用", {"推广费用", "真", "q", "", 3}).done;
  });
}

TEST_F(MovesKillTest, AMultiColumnAccountDeletedTakesItsAllocationTablesAlong) {
  KillAtEveryStep([this] { return tarvin::DeleteFirstLevelAccount(accounting, "营业费用").done; });
}

// Two kills in a row for each command that builds and moves files: the first kills a sample (every
// 60th operation and each of the last 6, the moves and the commit), every second kill after each.
TEST_F(MovesKillTest, EachCommandKilledAndItsFinishKilledIsAllBeforeOrAllAfter) {
  KillEachTwice(
      {
          {"新建",
           [this] {
             return tarvin::CreateUnit(admin, {"1003", "三店", "", "", ""}).done;
           }},
          {"a new code",
           [this] {
             return tarvin::ChangeUnit(admin, {"1002", "分店"}, {"1005", "分店"}).done;
           }},
          {"删除", [this] { return tarvin::DeleteUnit(admin, "1002").done; }},
          {"a structure rebuilt",
           [this] {
             return tarvin::BuildMultiColumnStructure(accounting, "营业费用", {"水电", "房租", "物业"}).done;
           }},
      },
      testing_support::FirstKills{60, 6});
}

// The same for the commands that build or move a multi-column account's allocation tables: its
// first structure build, its rename and its delete. The first kills sample every 100th operation
// and each of the last 6 (the moves and the commit), every second kill after each.
TEST_F(MovesKillTest, EachMultiColumnCommandKilledAndItsFinishKilledIsAllBeforeOrAllAfter) {
  KillEachTwice(
      {
          {"a first structure build",
           [this] { return tarvin::BuildMultiColumnStructure(accounting, "销售费用", {"广告"}).done; }},
          {"a rename",
           [this] {
             return tarvin::ModifyFirstLevelAccount(accounting, "营业费用", {"推广费用", "真", "q", "", 3})
                 .done;
           }},
          {"a delete", [this] { return tarvin::DeleteFirstLevelAccount(accounting, "营业费用").done; }},
      },
      testing_support::FirstKills{100, 6});
}

}  // namespace
}  // namespace admin_test
