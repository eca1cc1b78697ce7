// The one routine every rename and delete of a key goes through, on a registry of small holders:
// a record, its detail accounts in two units' books, a holder of every year and a composed text.
#include "core/key_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/read_result.h"
#include "core/shared_context.h"
#include "core/year_letters.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"
#include "support/kill_vfs.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace {

using tarvin::KeyChange;
using tarvin::KeyHolder;
using tarvin::KeyKind;
using tarvin::KeyOutcome;
using tarvin::KeyRef;
using testing_support::TableTexts;

// The work copies and journals a change left below the folder.
TableTexts LeftBehind(const std::string& folder) {
  TableTexts left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(rt::ToOsPath(folder))) {
    const std::string name = entry.path().filename().string();
    if (name.find("~key") != std::string::npos || name.find(".moves~") != std::string::npos)
      left.push_back({name});
  }
  return left;
}

// A change over many tables killed at its operations (`kills`): the next start, which finishes the
// journaled moves, leaves `state` as before the change or after it.
void ExpectWholeAfterAnyKill(const std::string& folder,
                             const std::function<tarvin::KeyChangeResult()>& change,
                             const std::function<std::map<std::string, TableTexts>()>& state,
                             const testing_support::FirstKills kills = {}) {
  using State = std::map<std::string, TableTexts>;
  testing_support::ExpectBeforeOrAfterAtEveryKill<State>(
      folder,
      [&] {
        testing_support::CountFileChanges();
        return change().outcome == KeyOutcome::kDone;
      },
      [&] { ASSERT_TRUE(rt::FinishTableChanges(folder, "")) << rt::TableLastError(); },
      [&] {
        rt::Tables().CloseAll();
        return state();
      },
      {}, kills);
}

const std::vector<rt::FieldDesc> kRecordFields = {{"单位编号", rt::FieldType::Text, 20},
                                                  {"单位名称", rt::FieldType::Text, 12},
                                                  {"挂账金额", rt::FieldType::Double}};
const std::vector<rt::FieldDesc> kDetailFields = {{"总账科目", rt::FieldType::Text, 18},
                                                  {"明细科目", rt::FieldType::Text, 12},
                                                  {"余额", rt::FieldType::Double}};
const std::vector<rt::FieldDesc> kLineFields = {{"核算科目", rt::FieldType::Text, 18},
                                                {"明细科目", rt::FieldType::Text, 12},
                                                {"借方金额", rt::FieldType::Double}};
const std::vector<rt::FieldDesc> kCardFields = {{"单位名称", rt::FieldType::Text, 12}};
const std::vector<rt::FieldDesc> kListFields = {{"姓名", rt::FieldType::Memo}};

// A program folder of small tables, and a context over it.
class FolderTest : public ::testing::Test {
 protected:
  FolderTest() { tarvin::SetFolderValues(context, folder.path()); }
  void Make(const std::string& name, const std::vector<rt::FieldDesc>& fields) {
    rt::CreateFolder(rt::FolderPart(folder.File(name)));
    ASSERT_TRUE(rt::CreateTable(folder.File(name), fields));
  }
  void Put(const std::string& name, const std::vector<rt::Value>& values) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(folder.File(name), ""));
    ASSERT_TRUE(table.Append(values));
  }
  testing_support::TempFolder folder;
  tarvin::SharedContext context;
};

class KeyChangeTest : public FolderTest {
 protected:
  KeyChangeTest() {
    Make("khk\\khsz.edb", kRecordFields);
    for (const char* unit : {"hsk", "hsk\\1002"}) {
      Make(std::string(unit) + "\\slkm.edb", kDetailFields);
      Make(std::string(unit) + "\\pz.edb", kLineFields);
    }
    Make("hsk\\1002~del\\pz.edb", kLineFields);  // a unit folder being moved: no unit
    Make("spk\\bjbespltt.edb", kCardFields);
    Make("spk\\bjbdspltt.edb", kCardFields);
    Make("spk\\spltt.edb", kCardFields);  // no year's
    Make("tzrb\\lb.edb", kListFields);
    Declare();
    Put("khk\\khsz.edb", {"800001", "李明", 0.0});
    Put("khk\\khsz.edb", {"800002", "王芳 ", 0.0});
    Put("hsk\\slkm.edb", {"应收账款", "李明", 0.0});
    Put("hsk\\slkm.edb", {"应付账款", "李明", 0.0});  // a supplier of that name: another detail
    Put("hsk\\1002\\slkm.edb", {"应收账款", "李明", 0.0});
    Put("hsk\\pz.edb", {"应收账款", "李明", 0.0});
    Put("hsk\\1002~del\\pz.edb", {"应收账款", "李明", 0.0});
    Put("spk\\bjbdspltt.edb", {"李明"});
    Put("spk\\spltt.edb", {"李明"});
    Put("tzrb\\lb.edb", {"张三|李明|王五"});
  }

  void Declare() {
    tarvin::KeyHolderRegistry& r = context.key_holders;
    KeyHolder record{.kind = KeyKind::kCustomer, .table = "khk\\khsz", .field = "单位名称"};
    record.record = true;
    record.code_field = "单位编号";
    record.figures = {{"挂账金额", "有挂账金额"}};
    r.Declare(record);
    r.Declare({.kind = KeyKind::kCustomer, .detail_of = "应收账款"});
    KeyHolder cards{.kind = KeyKind::kCustomer,
                    .scope = tarvin::HolderScope::kEveryYear,
                    .table = "spk\\spltt",
                    .field = "单位名称"};
    cards.any_row_holds = true;
    cards.phrase = "已有储值卡单据";
    cards.rows_go = false;
    r.Declare(cards);
    KeyHolder list{.kind = KeyKind::kCustomer, .table = "tzrb\\lb", .field = "姓名", .separator = "|"};
    r.Declare(list);
    KeyHolder details{.kind = KeyKind::kDetailAccount,
                      .scope = tarvin::HolderScope::kEveryUnit,
                      .table = "slkm",
                      .field = "明细科目",
                      .where = {{"总账科目", "{A}"}}};
    details.record = true;
    details.figures = {{"余额", {}}};
    details.phrase = "有余额";
    r.Declare(details);
    KeyHolder lines{.kind = KeyKind::kDetailAccount,
                    .scope = tarvin::HolderScope::kEveryUnit,
                    .table = "pz",
                    .field = "明细科目",
                    .where = {{"核算科目", "{A}"}}};
    lines.any_row_holds = true;
    lines.phrase = "已制作凭证";
    lines.rows_go = false;
    r.Declare(lines);
  }

  // Every table below the program folder, whole.
  std::map<std::string, TableTexts> State() const {
    std::map<std::string, TableTexts> state;
    for (const char* name : {"khk\\khsz.edb", "hsk\\slkm.edb", "hsk\\1002\\slkm.edb", "hsk\\pz.edb",
                             "hsk\\1002\\pz.edb", "hsk\\1002~del\\pz.edb", "spk\\bjbespltt.edb",
                             "spk\\bjbdspltt.edb", "spk\\spltt.edb", "tzrb\\lb.edb"})
      state[name] = testing_support::ReadTableTexts(folder.File(name), "");
    return state;
  }
  std::vector<std::string> Column(const std::string& name, int field) const {
    std::vector<std::string> column;
    const TableTexts texts = testing_support::ReadTableTexts(folder.File(name), "");
    for (std::size_t r = 1; r < texts.size(); ++r)
      column.push_back(texts[r][static_cast<std::size_t>(field)]);
    return column;
  }

  KeyChange Rename(const std::string& code, const std::string& to) const {
    KeyChange change;
    change.keys = {KeyRef{code, {}, {}}};
    change.rename_to = to;
    change.own_tables = {folder.File("khk\\khsz.edb")};
    return change;
  }
  KeyChange Delete(const std::string& code) const {
    KeyChange change;
    change.keys = {KeyRef{code, {}, {}}};
    change.own_tables = {folder.File("khk\\khsz.edb")};
    return change;
  }
};

// Every table that holds the name takes the new one: the record, the detail in both units' books
// and their lines, every year's card documents and an item of a composed text. A supplier's
// detail of the same name, a table no year or unit names, and a folder that is no unit keep it.
TEST_F(KeyChangeTest, ARenameReachesEveryHolderInEveryUnitAndYear) {
  const tarvin::KeyChangeResult result = tarvin::ChangeKey(context, Rename("800001", "李明明"));
  ASSERT_EQ(result.outcome, KeyOutcome::kDone) << result.refusal;
  EXPECT_EQ(Column("khk\\khsz.edb", 1), (std::vector<std::string>{"李明明", "王芳 "}));
  EXPECT_EQ(Column("hsk\\slkm.edb", 1), (std::vector<std::string>{"李明明", "李明"}));
  EXPECT_EQ(Column("hsk\\1002\\slkm.edb", 1), (std::vector<std::string>{"李明明"}));
  EXPECT_EQ(Column("hsk\\pz.edb", 1), (std::vector<std::string>{"李明明"}));
  EXPECT_EQ(Column("spk\\bjbdspltt.edb", 0), (std::vector<std::string>{"李明明"}));
  EXPECT_EQ(Column("tzrb\\lb.edb", 0), (std::vector<std::string>{"张三|李明明|王五"}));
  EXPECT_EQ(Column("hsk\\1002~del\\pz.edb", 1), (std::vector<std::string>{"李明"}));
  EXPECT_EQ(Column("spk\\spltt.edb", 0), (std::vector<std::string>{"李明"}));
}

TEST_F(KeyChangeTest, ARenameIsRefusedWithItsReasonAndWritesNothing) {
  const auto before = State();
  const struct {
    const char* what;
    KeyChange change;
    KeyOutcome outcome;
  } cases[] = {
      // Blanks at a name's ends are no part of it: the stored "王芳 " is 王芳.
      {"another's name", Rename("800001", "王芳"), KeyOutcome::kTaken},
      {"another's name with blanks", Rename("800001", "　王芳 "), KeyOutcome::kTaken},
      // The supplier's detail 李明 is another account's: no clash; but 应收账款\孙丽 is.
      {"longer than a holder's field", Rename("800001", "一二三四五六七"), KeyOutcome::kTooLong},
      {"no such key", Rename("800009", "孙丽"), KeyOutcome::kMissing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tarvin::ChangeKey(context, c.change).outcome, c.outcome) << c.what;
    EXPECT_EQ(State(), before) << c.what;
  }
  Put("hsk\\1002\\slkm.edb", {"应收账款", "孙丽", 0.0});  // a detail of the new name in one unit only
  EXPECT_EQ(tarvin::ChangeKey(context, Rename("800001", "孙丽")).outcome, KeyOutcome::kTaken);
  // Its own name without the blank is still its own.
  EXPECT_EQ(tarvin::ChangeKey(context, Rename("800002", "王芳")).outcome, KeyOutcome::kDone);
}

// A holder that keeps a figure or a line keeps the key, and the refusal names it; a key nothing
// holds goes with the records of the holders whose rows go with it, history staying.
TEST_F(KeyChangeTest, ADeleteIsRefusedWhileAHolderKeepsTheKeyAndOtherwiseTakesItsRowsAlong) {
  const auto before = State();
  tarvin::KeyChangeResult held = tarvin::ChangeKey(context, Delete("800001"));
  EXPECT_EQ(held.outcome, KeyOutcome::kHeld);
  EXPECT_EQ(held.refusal, "发现客户“李明”的明细科目应收账款\\李明已制作凭证，不能删除");
  EXPECT_EQ(State(), before);

  Put("khk\\khsz.edb", {"800003", "孙丽", 12.5});
  held = tarvin::ChangeKey(context, Delete("800003"));
  EXPECT_EQ(held.refusal, "发现客户“孙丽”有挂账金额，不能删除");
  Put("khk\\khsz.edb", {"800004", "赵强", 0.0});
  Put("spk\\bjbespltt.edb", {"赵强"});
  EXPECT_EQ(tarvin::ChangeKey(context, Delete("800004")).refusal, "发现客户“赵强”已有储值卡单据，不能删除");
  Put("khk\\khsz.edb", {"800005", "周杰", 0.0});
  Put("hsk\\1002\\slkm.edb", {"应收账款", "周杰", 3.0});
  EXPECT_EQ(tarvin::ChangeKey(context, Delete("800005")).refusal,
            "发现客户“周杰”的明细科目应收账款\\周杰有余额，不能删除");

  // 王芳 holds nothing: her record and her detail in every unit go.
  Put("hsk\\slkm.edb", {"应收账款", "王芳 ", 0.0});
  Put("hsk\\1002\\slkm.edb", {"应收账款", "王芳 ", 0.0});
  ASSERT_EQ(tarvin::ChangeKey(context, Delete("800002")).outcome, KeyOutcome::kDone);
  for (const std::string& name : Column("khk\\khsz.edb", 1)) EXPECT_NE(name, "王芳 ");
  EXPECT_EQ(Column("hsk\\slkm.edb", 1), (std::vector<std::string>{"李明", "李明"}));
  EXPECT_EQ(Column("hsk\\1002\\slkm.edb", 1), (std::vector<std::string>{"李明", "周杰"}));
  EXPECT_EQ(tarvin::ChangeKey(context, Delete("800002")).outcome, KeyOutcome::kMissing);
}

// A holder table the owner's work replaces whole (a table holding keys by its columns, made anew
// without the key's): checked where it stands before the change, so a figure in it still refuses
// the delete, and never held open by the change, so the work can move a new one into its place.
TEST_F(KeyChangeTest, AReplacedHolderTableIsCheckedBeforeAndMovedByTheWork) {
  const std::vector<rt::FieldDesc> columns = {{"赵六", rt::FieldType::Double},
                                              {"张三", rt::FieldType::Double}};
  Make("spk\\stock.edb", columns);
  Put("spk\\stock.edb", {2.0, 0.0});
  KeyHolder stock{.kind = KeyKind::kCustomer, .table = "spk\\stock"};
  stock.holds = [](const rt::TableFile& row, const KeyRef& key) { return row.ReadNumber(key.name) != 0; };
  stock.refusal = "有库存，不能删除";
  stock.rows_go = false;
  context.key_holders.Declare(stock);
  Put("khk\\khsz.edb", {"800005", "赵六", 0.0});

  const std::string path = folder.File("spk\\stock.edb");
  const std::string built = folder.File("spk\\~stock.edb");
  KeyChange change = Delete("800005");
  change.moves = true;
  change.replaced_tables = {path};
  change.work = [&](rt::TableChange& tables) {
    return tables.Build({built}, [&] { return rt::CreateTable(built, {columns[1]}); }) &&
           tables.SetTableAside(path, "") && tables.MoveTable(built, path, "");
  };
  const auto before = State();
  EXPECT_EQ(tarvin::ChangeKey(context, change).refusal, "有库存，不能删除");
  EXPECT_EQ(State(), before);
  EXPECT_EQ(testing_support::ReadTableTexts(path, "").front(), (std::vector<std::string>{"赵六", "张三"}));

  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    ASSERT_TRUE(table.First() && table.Write("赵六", 0.0));
  }
  // Held open by the change, the table could not be set aside.
  KeyChange holding = change;
  holding.replaced_tables.clear();
  EXPECT_EQ(tarvin::ChangeKey(context, holding).outcome, KeyOutcome::kFailed);
  ASSERT_EQ(tarvin::ChangeKey(context, change).outcome, KeyOutcome::kDone);
  EXPECT_EQ(Column("khk\\khsz.edb", 0), (std::vector<std::string>{"800001", "800002"}));
  EXPECT_EQ(testing_support::ReadTableTexts(path, "").front(), (std::vector<std::string>{"张三"}));
  EXPECT_FALSE(rt::FileExists(built));
}

TEST_F(KeyChangeTest, AFailedWriteAnywhereLeavesEveryTableAsItWas) {
  const auto before = State();
  for (const char* failing : {"khsz.edb", "slkm.edb", "pz.edb", "bjbdspltt.edb", "lb.edb"}) {
    KeyChange change = Rename("800001", "李明明");
    change.probe = [failing](std::string_view path) { return rt::FileNamePart(path) != failing; };
    EXPECT_EQ(tarvin::ChangeKey(context, change).outcome, KeyOutcome::kFailed) << failing;
    EXPECT_EQ(State(), before) << failing;
  }
  KeyChange refused_by_owner = Rename("800001", "李明明");
  refused_by_owner.work = [](rt::TableChange&) { return false; };
  EXPECT_EQ(tarvin::ChangeKey(context, refused_by_owner).outcome, KeyOutcome::kFailed);
  EXPECT_EQ(State(), before);
}

// A change that fails once its tables are open says which table it was writing and why, as every
// window's failure box does, and leaves every table as it was: a holder's write, and the owner's
// own work (said by the owner's table).
TEST_F(KeyChangeTest, AFailedWriteNamesTheTableItWasWriting) {
  const auto before = State();
  const struct {
    const char* failing;  // the holder table whose write fails; none: the owner's work
    const char* said;
  } cases[] = {
      {"khk\\khsz.edb", "无法写入 khk\\khsz.edb"},
      {"hsk\\1002\\slkm.edb", "无法写入 1002\\slkm.edb"},
      {"tzrb\\lb.edb", "无法写入 tzrb\\lb.edb"},
      {nullptr, "无法写入 khk\\khsz.edb"},
  };
  for (const auto& c : cases) {
    const std::string name = c.failing != nullptr ? c.failing : "work";
    KeyChange change = Rename("800001", "李明明");
    if (c.failing != nullptr) {
      const std::string path = folder.File(c.failing);
      change.probe = [path](std::string_view at) { return rt::ToOsPath(at) != rt::ToOsPath(path); };
    } else {
      change.work = [](rt::TableChange&) { return false; };
    }
    const tarvin::KeyChangeResult result = tarvin::ChangeKey(context, change);
    EXPECT_EQ(result.outcome, KeyOutcome::kFailed) << name;
    EXPECT_EQ(result.refusal.rfind(c.said, 0), 0u) << name << ": " << result.refusal;
    EXPECT_EQ(State(), before) << name;
  }
}

// One change holds at most ten tables: a key held by more goes through whole, by work copies put
// in place by one journaled change; a refusal or a failed write in any copy changes nothing.
class KeyChangeOverManyTablesTest : public KeyChangeTest {
 protected:
  // Three more units: twelve tables hold 李明, eleven of them beside the owner's, two batches.
  static constexpr int kLastUnit = 1005;
  KeyChangeOverManyTablesTest() {
    for (int unit = 1003; unit <= kLastUnit; ++unit) {
      const std::string books = "hsk\\" + std::to_string(unit);
      Make(books + "\\slkm.edb", kDetailFields);
      Put(books + "\\slkm.edb", {"应收账款", "李明", 0.0});
      Make(books + "\\pz.edb", kLineFields);
      Put(books + "\\pz.edb", {"应收账款", "李明", 5.0});
    }
  }
  // Every table, and the work copies and journals left in the folder.
  std::map<std::string, TableTexts> ManyState() const {
    std::map<std::string, TableTexts> state = State();
    state["left"] = LeftBehind(folder.path());
    for (int unit = 1003; unit <= kLastUnit; ++unit)
      for (const char* table : {"\\slkm.edb", "\\pz.edb"}) {
        const std::string name = "hsk\\" + std::to_string(unit) + table;
        state[name] = testing_support::ReadTableTexts(folder.File(name), "");
      }
    return state;
  }
};

TEST_F(KeyChangeOverManyTablesTest, ARenameOverMoreTablesThanOneChangeHoldsGoesThroughWhole) {
  const tarvin::KeyChangeResult result = tarvin::ChangeKey(context, Rename("800001", "李明明"));
  ASSERT_EQ(result.outcome, KeyOutcome::kDone) << result.refusal;
  EXPECT_EQ(Column("khk\\khsz.edb", 1), (std::vector<std::string>{"李明明", "王芳 "}));
  EXPECT_EQ(Column("hsk\\slkm.edb", 1), (std::vector<std::string>{"李明明", "李明"}));
  EXPECT_EQ(Column("tzrb\\lb.edb", 0), (std::vector<std::string>{"张三|李明明|王五"}));
  for (int unit = 1002; unit <= kLastUnit; ++unit) {
    const std::string books = "hsk\\" + std::to_string(unit);
    EXPECT_EQ(Column(books + "\\slkm.edb", 1), (std::vector<std::string>{"李明明"})) << unit;
    if (unit > 1002) EXPECT_EQ(Column(books + "\\pz.edb", 1), (std::vector<std::string>{"李明明"})) << unit;
  }
  EXPECT_EQ(ManyState()["left"], TableTexts{});
  // And back: the renamed tables are plain tables again.
  ASSERT_EQ(tarvin::ChangeKey(context, Rename("800001", "李明")).outcome, KeyOutcome::kDone);
  EXPECT_EQ(Column("hsk\\1005\\pz.edb", 1), (std::vector<std::string>{"李明"}));
}

TEST_F(KeyChangeOverManyTablesTest, ARefusalOrAFailedWriteInAnyTableChangesNothing) {
  Put("hsk\\1005\\slkm.edb", {"应收账款", "孙丽", 0.0});  // the new name taken in the last unit only
  const auto before = ManyState();
  EXPECT_EQ(tarvin::ChangeKey(context, Rename("800001", "孙丽")).outcome, KeyOutcome::kTaken);
  EXPECT_EQ(ManyState(), before);
  for (const char* failing : {"hsk\\1005\\pz.edb", "hsk\\1003\\slkm.edb", "tzrb\\lb.edb"}) {
    KeyChange change = Rename("800001", "李明明");
    const std::string path = folder.File(failing);
    change.probe = [path](std::string_view at) { return rt::ToOsPath(at) != rt::ToOsPath(path); };
    const tarvin::KeyChangeResult result = tarvin::ChangeKey(context, change);
    EXPECT_EQ(result.outcome, KeyOutcome::kFailed) << failing;
    // The table is named as it stands, never by its work copy.
    EXPECT_EQ(result.refusal.rfind("无法写入 " + tarvin::ShownFileName(path), 0), 0u) << result.refusal;
    EXPECT_EQ(ManyState(), before) << failing;
  }
  KeyChange refused_by_owner = Rename("800001", "李明明");
  refused_by_owner.work = [](rt::TableChange&) { return false; };
  EXPECT_EQ(tarvin::ChangeKey(context, refused_by_owner).outcome, KeyOutcome::kFailed);
  EXPECT_EQ(ManyState(), before);
}

// Killed at any of its operations, the next start (which finishes the journaled moves) leaves every
// table renamed or none, and no work copy behind.
TEST_F(KeyChangeOverManyTablesTest, ARenameOverManyTablesKilledAnywhereIsWholeAfterTheNextStart) {
  ExpectWholeAfterAnyKill(
      folder.path(), [&] { return tarvin::ChangeKey(context, Rename("800001", "李明明")); },
      [&] { return ManyState(); });
}

// A context whose registry lacks a kind's declarations (a context not made by the program's start)
// changes nothing of that kind, rather than passing every holder by.
TEST_F(KeyChangeTest, AKindWithoutItsDeclarationsIsRefusedNamingTheKey) {
  const auto before = State();
  tarvin::SharedContext bare;
  tarvin::SetFolderValues(bare, folder.path());
  KeyChange detail;
  detail.kind = KeyKind::kDetailAccount;
  detail.keys = {KeyRef{{}, "李明", "应收账款"}};
  detail.own_tables = {folder.File("hsk\\slkm.edb")};
  const tarvin::KeyChangeResult refused = tarvin::ChangeKey(bare, detail);
  EXPECT_EQ(refused.outcome, KeyOutcome::kHeld);
  EXPECT_EQ(
      refused.refusal,
      "本程序没有登记哪些表保存明细科目，为保护账目，不能修改或删除明细科目“应收账款\\李明”；请关闭本程序，"
      "重新启动后再试");
  // A kind whose names are details needs the details' declarations too.
  KeyHolder record{.kind = KeyKind::kCustomer, .table = "khk\\khsz", .field = "单位名称"};
  record.record = true;
  record.code_field = "单位编号";
  bare.key_holders.Declare(record);
  bare.key_holders.Declare({.kind = KeyKind::kCustomer, .detail_of = "应收账款"});
  KeyChange customer = Delete("800002");
  EXPECT_EQ(tarvin::ChangeKey(bare, customer).outcome, KeyOutcome::kHeld);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(context.key_holders.Declares(KeyKind::kCustomer));
}

// A detail account is one unit's: changed in one unit's chart, another unit's detail of the same
// name, its lines and its vouchers stay as they are, and do not hold this unit's delete.
TEST_F(KeyChangeTest, ADetailOfOneUnitReachesThatUnitsBooksOnly) {
  const std::string unit = folder.File("hsk\\1002");
  KeyChange rename;
  rename.kind = KeyKind::kDetailAccount;
  rename.keys = {KeyRef{{}, "李明", "应收账款", unit}};
  rename.rename_to = "李明甲";
  rename.own_tables = {folder.File("hsk\\1002\\slkm.edb")};
  ASSERT_EQ(tarvin::ChangeKey(context, rename).outcome, KeyOutcome::kDone);
  EXPECT_EQ(Column("hsk\\1002\\slkm.edb", 1), (std::vector<std::string>{"李明甲"}));
  EXPECT_EQ(Column("hsk\\slkm.edb", 1), (std::vector<std::string>{"李明", "李明"}));
  EXPECT_EQ(Column("hsk\\pz.edb", 1), (std::vector<std::string>{"李明"}));
  // hsk's vouchers hold hsk's 李明, not 1002's.
  KeyChange remove;
  remove.kind = KeyKind::kDetailAccount;
  remove.keys = {KeyRef{{}, "李明甲", "应收账款", unit}};
  remove.own_tables = {folder.File("hsk\\1002\\slkm.edb")};
  ASSERT_EQ(tarvin::ChangeKey(context, remove).outcome, KeyOutcome::kDone);
  EXPECT_TRUE(Column("hsk\\1002\\slkm.edb", 1).empty());
  remove.keys = {KeyRef{{}, "李明", "应收账款", folder.File("hsk")}};
  remove.own_tables = {folder.File("hsk\\slkm.edb")};
  EXPECT_EQ(tarvin::ChangeKey(context, remove).refusal, "发现该科目已制作凭证，不能删除");
}

// A customer whose detail voucher lines hold goes once the detail's balance is 0 there: the lines
// and the detail stay in that unit's chart as history, and a new customer of that name is refused;
// a balance not 0 keeps her, naming it and the way forward.
TEST_F(KeyChangeTest, ASettledKeyGoesAndItsHistoryStaysInTheChart) {
  tarvin::KeyHolderRegistry settled;
  for (KeyHolder holder : context.key_holders.Holders()) {
    if (holder.table == "pz") holder.history_way_forward = "请先结清余额后再删除";
    if (holder.table == "pz")
      holder.settled_balance = [](std::string_view unit, std::string_view password, const KeyRef& detail) {
        rt::TableFile lines;
        EXPECT_TRUE(lines.Open(rt::JoinPath(unit, "pz.edb"), password));
        double sum = 0;
        for (bool more = lines.First(); more; more = lines.Next())
          if (lines.ReadText("明细科目") == detail.name) sum += lines.ReadNumber("借方金额");
        return tarvin::SettledBalance{sum};
      };
    if (holder.table != "spk\\spltt") settled.Declare(holder);
  }
  context.key_holders = settled;
  Put("khk\\khsz.edb", {"800007", "赵六", 0.0});
  for (const char* unit : {"hsk", "hsk\\1002"})
    Put(std::string(unit) + "\\slkm.edb", {"应收账款", "赵六", 0.0});
  Put("hsk\\pz.edb", {"应收账款", "赵六", 10.0});
  Put("hsk\\pz.edb", {"应收账款", "赵六", -7.5});
  const auto before = State();
  EXPECT_EQ(tarvin::ChangeKey(context, Delete("800007")).refusal,
            "客户“赵六”的明细科目应收账款\\赵六尚有余额2.5，不能删除\n请先结清余额后再删除");
  EXPECT_EQ(State(), before);

  Put("hsk\\pz.edb", {"应收账款", "赵六", -2.5});
  ASSERT_EQ(tarvin::ChangeKey(context, Delete("800007")).outcome, KeyOutcome::kDone);
  EXPECT_EQ(Column("khk\\khsz.edb", 1), (std::vector<std::string>{"李明", "王芳 "}));
  // hsk's lines keep the detail there; 1002 had none, and its detail went with her.
  EXPECT_EQ(Column("hsk\\slkm.edb", 1), (std::vector<std::string>{"李明", "李明", "赵六"}));
  EXPECT_EQ(Column("hsk\\1002\\slkm.edb", 1), (std::vector<std::string>{"李明"}));
  EXPECT_EQ(Column("hsk\\pz.edb", 1), (std::vector<std::string>{"李明", "赵六", "赵六", "赵六"}));
  rt::TableFile records;
  ASSERT_TRUE(records.Open(folder.File("khk\\khsz.edb"), ""));
  EXPECT_TRUE(tarvin::KeyNameTakenIn(context, KeyKind::kCustomer, records, "赵六"));
  EXPECT_FALSE(tarvin::KeyNameTakenIn(context, KeyKind::kCustomer, records, "赵七"));
}

TEST_F(KeyChangeTest, NamesInUseAndTakenAreFoundByEveryHolder) {
  EXPECT_TRUE(tarvin::KeyInUse(context, KeyKind::kCustomer, "李明").held);
  EXPECT_FALSE(tarvin::KeyInUse(context, KeyKind::kCustomer, "孙丽").held);
  rt::TableFile records;
  ASSERT_TRUE(records.Open(folder.File("khk\\khsz.edb"), ""));
  EXPECT_TRUE(tarvin::KeyNameTakenIn(context, KeyKind::kCustomer, records, "王芳"));
  EXPECT_TRUE(tarvin::KeyNameTakenIn(context, KeyKind::kCustomer, records, " 李明"));
  EXPECT_FALSE(
      tarvin::KeyNameTakenIn(context, KeyKind::kCustomer, records, "李明", KeyRef{"800001", {}, {}}));
  EXPECT_FALSE(tarvin::KeyNameTakenIn(context, KeyKind::kCustomer, records, "孙丽"));
  EXPECT_TRUE(tarvin::SameKeyName("丰泽 ", "丰泽"));
  EXPECT_FALSE(tarvin::SameKeyName("丰 泽", "丰泽"));
}

// A holder that cannot be read is said, never taken for a holder: the draft numbering moves on
// while a number is held, and over an unread table it would try every number of the day.
TEST_F(KeyChangeTest, AHolderThatCannotBeReadIsSaidNotTakenForHoldingTheName) {
  rt::Tables().CloseAll();
  ASSERT_TRUE(rt::WriteFileBytes(folder.File("khk\\khsz.edb"), std::string(4096, 'x')));
  const tarvin::KeyUse use = tarvin::KeyInUse(context, KeyKind::kCustomer, "孙丽");
  EXPECT_FALSE(use.held);
  ASSERT_FALSE(use.read);
  EXPECT_NE(use.read.Reason().find("khk\\khsz.edb"), std::string::npos) << use.read.Reason();
}

// A holder whose records say their kind or unit only through another table (the lines of a
// typed number's document, a unit's vouchers) has that table read before anything is written; one
// that cannot be read is named with why, and nothing is written.
TEST_F(KeyChangeTest, ATableThatSaysAHoldersKindOrUnitIsNamedWhenItCannotBeRead) {
  Make("spk\\bjbespltw.edb", kCardFields);
  Put("spk\\bjbespltw.edb", {"李明"});
  Make("tzrb\\dz.edb", kCardFields);
  Put("tzrb\\dz.edb", {"李明"});
  for (const char* unit : {"hsk", "hsk\\1002"}) Make(std::string(unit) + "\\dj.edb", kLineFields);
  KeyHolder typed{.kind = KeyKind::kCustomer, .table = "tzrb\\dz", .field = "单位名称"};
  typed.rows_go = false;
  typed.kind_field = "单位名称";
  typed.told_elsewhere = [](std::string_view) { return true; };
  typed.kind_records = [](std::string_view program_folder, std::string_view password,
                          std::set<std::string>& records) {
    return tarvin::FieldTextsOf(program_folder, password, tarvin::HolderScope::kEveryYear, "spk\\spltw",
                                "单位名称", {}, records);
  };
  context.key_holders.Declare(typed);
  KeyHolder booked{.kind = KeyKind::kDetailAccount, .table = "tzrb\\dz", .field = "单位名称"};
  booked.rows_go = false;
  booked.unit_field = "单位名称";
  booked.unit_records = [](std::string_view unit, std::string_view password,
                           std::vector<std::string>& records) {
    const std::string path = rt::JoinPath(unit, "dj.edb");
    rt::TableFile lines;
    if (!lines.Open(path, password)) return tarvin::TableUnread(path);
    for (bool more = lines.First(); more; more = lines.Next()) records.push_back(lines.ReadText("明细科目"));
    return tarvin::ReadResult::Loaded();
  };
  context.key_holders.Declare(booked);
  KeyChange detail;
  detail.kind = KeyKind::kDetailAccount;
  detail.keys = {KeyRef{{}, "李明", "应收账款", folder.File("hsk\\1002")}};
  detail.rename_to = "李明甲";
  detail.own_tables = {folder.File("hsk\\1002\\slkm.edb")};
  const struct {
    const char* damaged;
    KeyChange change;
    const char* said;
  } cases[] = {
      {"spk\\bjbespltw.edb", Rename("800001", "李明明"), "无法读取 spk\\bjbespltw.edb（"},
      {"hsk\\1002\\dj.edb", detail, "无法读取 1002\\dj.edb（"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damaged);
    const std::string path = folder.File(c.damaged);
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
    rt::Tables().CloseAll();
    ASSERT_TRUE(rt::WriteFileBytes(path, std::string(4096, 'x')));
    const auto before = State();
    const tarvin::KeyChangeResult result = tarvin::ChangeKey(context, c.change);
    EXPECT_EQ(result.outcome, KeyOutcome::kFailed);
    EXPECT_EQ(result.refusal.rfind(c.said, 0), 0u) << result.refusal;
    EXPECT_EQ(State(), before);
    EXPECT_EQ(testing_support::ReadTableTexts(folder.File("tzrb\\dz.edb"), ""),
              (TableTexts{{"单位名称"}, {"李明"}}));
    ASSERT_TRUE(rt::WriteFileBytes(path, bytes));
  }
}

// A rename or delete ended at any of its file operations leaves every table as before or every
// table as after, never a mix.
TEST_F(KeyChangeTest, AChangeEndedAtAnyWriteLeavesEveryTableBeforeOrAfter) {
  for (const bool rename : {true, false}) {
    SCOPED_TRACE(rename ? "rename" : "delete");
    if (!rename) {
      Put("khk\\khsz.edb", {"800006", "吴用", 0.0});
      Put("hsk\\1002\\slkm.edb", {"应收账款", "吴用", 0.0});
      Put("tzrb\\lb.edb", {"宋江|吴用"});
    }
    const KeyChange change = rename ? Rename("800001", "李明明") : Delete("800006");
    const auto before = State();
    const testing_support::TempFolder snapshot;
    namespace fs = std::filesystem;
    fs::copy(rt::ToOsPath(folder.path()), rt::ToOsPath(snapshot.path()), fs::copy_options::recursive);
    const auto restore = [&] {
      for (const auto& entry : fs::directory_iterator(rt::ToOsPath(folder.path())))
        fs::remove_all(entry.path());
      fs::copy(rt::ToOsPath(snapshot.path()), rt::ToOsPath(folder.path()), fs::copy_options::recursive);
    };
    const auto run = [&] { return tarvin::ChangeKey(context, change).outcome == KeyOutcome::kDone; };
    const testing_support::KilledChild whole = testing_support::RunInKilledChild(0, run);
    ASSERT_EQ(whole.exit_code, 0);
    const auto after = State();
    ASSERT_NE(after, before);
    ASSERT_GT(whole.counted, 0);
    for (int kill_at = 1; kill_at <= whole.counted; ++kill_at) {
      restore();
      const testing_support::KilledChild child = testing_support::RunInKilledChild(kill_at, run);
      EXPECT_EQ(child.exit_code, testing_support::kKilledExitCode) << kill_at;
      // Opening a table rolls back what the killed change left unfinished.
      const auto now = State();
      EXPECT_TRUE(now == before || now == after) << "killed at " << kill_at << " of " << whole.counted;
    }
    restore();
  }
}

// A goods item's head renamed with its record: the lines of the item that name the head by its
// title, sold in any year, take the new title; another item's lines of the same title and the
// item's other heads keep theirs. Ten years of lines beside the goods table: more tables than one
// change holds.
class HeadRenameTest : public FolderTest {
 protected:
  static constexpr int kFirstYear = 2016;
  static constexpr int kLastYear = 2025;
  HeadRenameTest() {
    Make("spk\\spkc.edb", {{"商品编号", rt::FieldType::Text, 20}, {"表头", rt::FieldType::Memo}});
    Put("spk\\spkc.edb", {"A", "红!蓝&S"});
    Put("spk\\spkc.edb", {"B", "红&S"});
    for (int year = kFirstYear; year <= kLastYear; ++year) {
      const std::string lines = Lines(year);
      Make(lines, {{"编号", rt::FieldType::Text, 30},
                   {"颜色", rt::FieldType::Text, 20},
                   {"尺码", rt::FieldType::Text, 20}});
      for (const char* line : {"A|红|S", "A|蓝|S", "B|红|S", "A|红|M"}) {
        const std::vector<std::string> f = rt::Split(line, "|");
        Put(lines, {f[0], f[1], f[2]});
      }
    }
    tarvin::KeyHolderRegistry& r = context.key_holders;
    KeyHolder goods{.kind = KeyKind::kGoodsCode, .table = "spk\\spkc", .field = "商品编号"};
    goods.record = true;
    r.Declare(goods);
    // The size first: it is renamed within the colour the line still names.
    for (const bool size : {true, false}) {
      KeyHolder head{.kind = KeyKind::kGoodsHead,
                     .scope = tarvin::HolderScope::kEveryYear,
                     .table = "xsk\\spltw",
                     .field = size ? "尺码" : "颜色",
                     .where = {{"编号", "{C}"}}};
      head.heads = [size](const rt::TableFile& line, std::string_view text, std::string_view,
                          const tarvin::CellNameMap& rename) {
        const std::optional<tarvin::CellTitles> renamed =
            size ? rename({line.ReadText("颜色"), std::string(text)}) : rename({std::string(text), {}});
        if (!renamed) return std::string(text);
        return size ? renamed->size : renamed->colour;
      };
      head.rows_go = false;
      r.Declare(head);
    }
  }
  static std::string Lines(int year) { return "xsk\\" + tarvin::YearLetters(year) + "spltw.edb"; }
  // 红 of A renamed 大红 and its S renamed 小, as the goods record is rewritten.
  KeyChange RenameRed() const {
    KeyChange change;
    change.kind = KeyKind::kGoodsCode;
    change.keys = {KeyRef{{}, "A", {}}};
    change.rename_to = "A";
    const std::string goods = folder.File("spk\\spkc.edb");
    change.own_tables = {goods};
    change.work = [goods](rt::TableChange& tables) {
      rt::TableFile& table = tables.Table(goods);
      return table.First() && table.Find(rt::TableFilter().Equals("商品编号", std::string("A"))) &&
             table.Write("表头", "大红!蓝&小");
    };
    change.heads_to = [](const tarvin::CellTitles& cell) -> std::optional<tarvin::CellTitles> {
      if (cell.colour != "红") return std::nullopt;
      return tarvin::CellTitles{"大红", cell.size == "S" ? "小" : cell.size};
    };
    return change;
  }
  std::map<std::string, TableTexts> State() const {
    std::map<std::string, TableTexts> state;
    state["spk\\spkc.edb"] = testing_support::ReadTableTexts(folder.File("spk\\spkc.edb"), "");
    for (int year = kFirstYear; year <= kLastYear; ++year)
      state[Lines(year)] = testing_support::ReadTableTexts(folder.File(Lines(year)), "");
    state["left"] = LeftBehind(folder.path());
    return state;
  }
};

TEST_F(HeadRenameTest, TheItemsLinesOfEveryYearFollowAndNoOthers) {
  ASSERT_EQ(tarvin::ChangeKey(context, RenameRed()).outcome, KeyOutcome::kDone);
  const TableTexts lines = {
      {"编号", "颜色", "尺码"}, {"A", "大红", "小"}, {"A", "蓝", "S"}, {"B", "红", "S"}, {"A", "大红", "M"}};
  for (int year = kFirstYear; year <= kLastYear; ++year)
    EXPECT_EQ(testing_support::ReadTableTexts(folder.File(Lines(year)), ""), lines) << year;
  EXPECT_EQ(State()["left"], TableTexts{});
  // The same heads again: nothing names the old titles, and the record alone is written.
  const auto before = State();
  ASSERT_EQ(tarvin::ChangeKey(context, RenameRed()).outcome, KeyOutcome::kDone);
  EXPECT_EQ(State(), before);
}

// Killed at its operations, the next start leaves every year's lines and the goods record renamed,
// or none of them. The staged change's own steps are killed at every operation above; here every
// 8th and the last moves and commit.
TEST_F(HeadRenameTest, ARenameKilledAnywhereIsWholeAfterTheNextStart) {
  ExpectWholeAfterAnyKill(
      folder.path(), [&] { return tarvin::ChangeKey(context, RenameRed()); }, [&] { return State(); },
      {.every = 8, .last = 30});
}

}  // namespace
