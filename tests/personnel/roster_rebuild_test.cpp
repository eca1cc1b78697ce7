// The designer's save: hmc.edb rebuilt for a new scheme without losing a value, and a failure at
// any step leaving the roster and its keys as they were.
#include "personnel/roster_rebuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/read_result.h"
#include "personnel_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"
#include "support/kill_vfs.h"

namespace {

using namespace tarvin;

class RosterRebuildTest : public personnel_test::PersonnelFixture {
 protected:
  RosterRebuildTest() {
    for (const personnel_test::Employee& employee : Employees()) AddEmployee(employee);
  }
  static std::vector<personnel_test::Employee> Employees() {
    return {{{"档案编号", "10001"},
             {"姓名", "张三"},
             {"性别", "男"},
             {"民族", "汉"},
             {"身高", "175"},
             {"体重", "70"},
             {"籍贯", "杭州"},
             {"出生年月", "1980-02-29"},
             {"个人简历", "一九九八年入职"},
             {"部门", "总部\\销售部"},
             {"应收款", "12.5"}},
            {{"档案编号", "10002"},
             {"姓名", "李四"},
             {"性别", "女"},
             {"民族", "回"},
             {"身高", "160"},
             {"体重", "50"},
             {"籍贯", "宁波"}}};
  }

  // The scheme the kill tests rebuild to: the third field dropped, 工号 added.
  RosterFieldScheme SchemeForKills() const {
    RosterFieldScheme scheme = ReadRosterScheme(module.SettingsFile());
    scheme.fields.erase(scheme.fields.begin() + 2);
    scheme.fields.push_back({"工号", false, "8", ""});
    return scheme;
  }
  // What a kill must leave old or new as a whole: the roster's fields and names and the scheme.
  std::vector<std::string> KillState() const {
    const std::vector<std::string> state = {rt::Join(FieldNames(module.RosterPath()), "|"),
                                            rt::Join(Column(module.RosterPath(), "姓名"), "|"),
                                            Key(kTableFieldsKey), Key(kColumnsKey)};
    rt::Tables().CloseAll();
    return state;
  }

  RosterRebuildPaths Paths() const {
    return {module.RosterPath(), module.ScratchFile("lsrssjk.edb"), module.SettingsFile(),
            module.Context().program_folder};
  }
  std::string Key(std::string_view key) const {
    return rt::ReadIniItem(module.SettingsFile(), kRosterSection, key, "(none)");
  }
  bool LeftOvers() const {
    return rt::FileExists(module.PersonnelFile("hmc_new.edb")) ||
           rt::FileExists(module.PersonnelFile("hmc_new.edt")) ||
           rt::FileExists(module.PersonnelFile("hmc_old.edb")) ||
           rt::FileExists(module.PersonnelFile("hmc_old.edt"));
  }
  static RosterTableField* Find(RosterFieldScheme& scheme, const std::string& name) {
    auto it = std::find_if(scheme.fields.begin(), scheme.fields.end(),
                           [&](const RosterTableField& field) { return field.name == name; });
    return it == scheme.fields.end() ? nullptr : &*it;
  }
};

TEST_F(RosterRebuildTest, InsertedDeletedRenamedAndSwappedFieldsKeepEveryValueInItsField) {
  const std::vector<std::string> birthdays = Column(module.RosterPath(), "出生年月");
  RosterFieldScheme scheme = ReadRosterScheme(module.SettingsFile());
  scheme.fields.insert(scheme.fields.begin() + 4, {"工号", false, "8", ""});
  std::erase_if(scheme.fields, [](const RosterTableField& field) { return field.name == "民族"; });
  Find(scheme, "籍贯")->name = "出生地";
  Find(scheme, "身高")->name = "#身高";
  Find(scheme, "体重")->name = "身高";
  Find(scheme, "#身高")->name = "体重";
  // A new row under a deleted field's name is a new field: it starts blank.
  scheme.fields.push_back({"民族", false, "10", ""});
  scheme.clauses[0].name = "简历";

  std::string columns, error;
  ASSERT_TRUE(RebuildRosterTable(Paths(), scheme, Password(), columns, error)) << error;

  std::vector<std::string> names;
  for (const rt::FieldDesc& field : RosterFields(scheme)) names.push_back(field.name);
  EXPECT_EQ(FieldNames(module.RosterPath()), names);
  struct Expected {
    const char* field;
    std::vector<std::string> texts;
  };
  const std::vector<Expected> expected = {
      {"档案编号", {"10001", "10002"}}, {"姓名", {"张三", "李四"}},   {"工号", {"", ""}},
      {"性别", {"男", "女"}},           {"出生地", {"杭州", "宁波"}}, {"身高", {"70", "50"}},
      {"体重", {"175", "160"}},         {"民族", {"", ""}},           {"简历", {"一九九八年入职", ""}},
      {"部门", {"总部\\销售部", ""}},   {"应收款", {"12.5", "0"}},    {"出生年月", birthdays},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.field);
    EXPECT_EQ(Column(module.RosterPath(), e.field), e.texts);
  }
  EXPECT_EQ(Key(kTableFieldsKey), TableFieldsText(scheme));
  EXPECT_EQ(Key(kClauseFieldsKey), "简历&家庭成员&奖惩记录&培训记录");
  EXPECT_EQ(Key(kColumnsKey), columns);
  EXPECT_EQ(columns, RosterColumnsText(scheme));
  EXPECT_FALSE(LeftOvers());
  EXPECT_EQ(ReadRosterScheme(module.SettingsFile()).fields[4].source, "工号");
}

TEST_F(RosterRebuildTest, AFailureAtAnyStepLeavesTheRosterAndItsKeysAsTheyWere) {
  const RosterFieldScheme before = ReadRosterScheme(module.SettingsFile());
  ASSERT_TRUE(
      rt::WriteIniItem(module.SettingsFile(), kRosterSection, kTableFieldsKey, TableFieldsText(before)));
  ASSERT_TRUE(
      rt::WriteIniItem(module.SettingsFile(), kRosterSection, kColumnsKey, RosterColumnsText(before)));
  // 条款字段 stays missing: put back, it reads as the same default clauses.
  const std::vector<std::string> fields = FieldNames(module.RosterPath());
  const std::vector<std::string> people = Column(module.RosterPath(), "姓名");
  const std::vector<std::string> keys = {Key(kTableFieldsKey), Key(kClauseFieldsKey), Key(kColumnsKey)};

  RosterFieldScheme scheme = before;
  scheme.fields.erase(scheme.fields.begin());
  scheme.clauses.pop_back();
  // Each step's failure names the file it could not write.
  const std::pair<RosterRebuildStep, std::string> steps[] = {
      {RosterRebuildStep::kCreate, "无法写入 lsk\\lsrssjk.edb（写入表文件失败）"},
      {RosterRebuildStep::kAppend, "无法写入 lsk\\lsrssjk.edb（写入表文件失败）"},
      {RosterRebuildStep::kCount, "重建的表格与原表记录数不符"},
      {RosterRebuildStep::kStage, "无法写入 rsk\\hmc.edb（写入表文件失败）"},
      {RosterRebuildStep::kSwapTable, "无法写入 rsk\\hmc.edb（写入表文件失败）"},
      {RosterRebuildStep::kSwapMemo, "无法写入 rsk\\hmc.edb（写入表文件失败）"},
      {RosterRebuildStep::kSchemeKeys,
       "无法写入 " + tarvin::ShownFileName(Paths().settings) + "（写入设置文件失败）"},
      {RosterRebuildStep::kColumns,
       "无法写入 " + tarvin::ShownFileName(Paths().settings) + "（写入设置文件失败）"}};
  for (const auto& [step, said] : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    std::string columns, error;
    EXPECT_FALSE(RebuildRosterTable(Paths(), scheme, Password(), columns, error,
                                    [step](RosterRebuildStep at) { return at != step; }));
    EXPECT_EQ(error, said) << rt::GbkToUtf8(error);
    EXPECT_EQ(FieldNames(module.RosterPath()), fields);
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), people);
    EXPECT_EQ(Column(module.RosterPath(), "个人简历")[0], "一九九八年入职");
    EXPECT_EQ(Key(kTableFieldsKey), keys[0]);
    EXPECT_EQ(ClauseFieldsText(ReadRosterScheme(module.SettingsFile())), ClauseFieldsText(before));
    EXPECT_EQ(Key(kColumnsKey), keys[2]);
    EXPECT_FALSE(LeftOvers());
  }
  std::string columns, error;
  EXPECT_TRUE(RebuildRosterTable(Paths(), scheme, Password(), columns, error)) << error;
  EXPECT_EQ(FieldNames(module.RosterPath()).size(), fields.size() - 2);
}

// Killed at every SQLite operation and every change of the files layer, the rebuild leaves, after
// the next start's finish, the roster and the scheme its settings describe both old or both new.
TEST_F(RosterRebuildTest, ARebuildKilledAtAnyStepLeavesTheRosterAndItsSchemeInStep) {
  const RosterFieldScheme scheme = SchemeForKills();
  const auto state = [this] { return KillState(); };
  testing_support::ExpectBeforeOrAfterAtEveryKill<std::vector<std::string>>(
      module.Context().program_folder,
      [&] {
        testing_support::CountFileChanges();
        std::string columns, error;
        return RebuildRosterTable(Paths(), scheme, Password(), columns, error);
      },
      [this] { EXPECT_TRUE(rt::FinishTableChanges(module.Context().program_folder, Password())); },
      std::function<std::vector<std::string>()>(state));
  EXPECT_FALSE(LeftOvers());
}

TEST_F(RosterRebuildTest, ARebuildKilledAndItsFinishKilledLeavesTheRosterAndItsSchemeInStep) {
  const RosterFieldScheme scheme = SchemeForKills();
  const auto state = [this] { return KillState(); };
  testing_support::ExpectBeforeOrAfterAtEveryDoubleKill<std::vector<std::string>>(
      module.Context().program_folder,
      [&] {
        testing_support::CountFileChanges();
        std::string columns, error;
        return RebuildRosterTable(Paths(), scheme, Password(), columns, error);
      },
      [this] {
        testing_support::CountFileChanges();
        return rt::FinishTableChanges(module.Context().program_folder, Password());
      },
      [this] { EXPECT_TRUE(rt::FinishTableChanges(module.Context().program_folder, Password())); },
      std::function<std::vector<std::string>()>(state), {}, testing_support::FirstKills{10, 8});
  EXPECT_FALSE(LeftOvers());
}

TEST_F(RosterRebuildTest, ARefusedSchemeTouchesNothing) {
  const std::vector<std::string> fields = FieldNames(module.RosterPath());
  RosterFieldScheme scheme = ReadRosterScheme(module.SettingsFile());
  scheme.fields[3].name = "照片";
  std::string columns, error;
  EXPECT_FALSE(RebuildRosterTable(Paths(), scheme, Password(), columns, error));
  EXPECT_EQ(error, kNameTakenText);
  EXPECT_EQ(FieldNames(module.RosterPath()), fields);
  EXPECT_EQ(Key(kTableFieldsKey), "(none)");
  EXPECT_EQ(Key(kColumnsKey), "(none)");
}

TEST_F(RosterRebuildTest, ARowTurnedBetweenTextAndDateKeepsItsValuesOrIsRefused) {
  const std::vector<std::string> birthdays = Column(module.RosterPath(), "出生年月");
  RosterFieldScheme scheme = ReadRosterScheme(module.SettingsFile());
  std::string columns, error;
  // To text: the date as the card shows it, the empty date as nothing.
  *Find(scheme, "出生年月") = {"出生年月", false, "20", "出生年月"};
  ASSERT_TRUE(RebuildRosterTable(Paths(), scheme, Password(), columns, error)) << error;
  EXPECT_EQ(Column(module.RosterPath(), "出生年月"), (std::vector<std::string>{"1980年2月29日", ""}));
  // And back: the texts read as the dates they were.
  scheme = ReadRosterScheme(module.SettingsFile());
  Find(scheme, "出生年月")->is_date = true;
  ASSERT_TRUE(RebuildRosterTable(Paths(), scheme, Password(), columns, error)) << error;
  EXPECT_EQ(Column(module.RosterPath(), "出生年月"), birthdays);

  // A text that is no date would be lost: refused, the roster and the scheme as they were.
  const std::string fields_key = Key(kTableFieldsKey);
  scheme = ReadRosterScheme(module.SettingsFile());
  Find(scheme, "性别")->is_date = true;
  EXPECT_FALSE(RebuildRosterTable(Paths(), scheme, Password(), columns, error));
  EXPECT_EQ(error, "栏目“性别”中的“男”不是日期，不能改为日期型，请先修改该栏目的内容");
  EXPECT_EQ(Column(module.RosterPath(), "性别"), (std::vector<std::string>{"男", "女"}));
  EXPECT_EQ(Key(kTableFieldsKey), fields_key);
  EXPECT_FALSE(LeftOvers());

  // The way forward: each card's 性别 changed by 修改 to what a date column takes (nothing), then
  // the column turns into dates.
  for (personnel_test::Employee employee : Employees()) {
    std::string number;
    for (auto& [field, text] : employee) {
      if (field == "性别") text.clear();
      if (field == "档案编号") number = text;
    }
    ASSERT_EQ(SaveEmployeeChanges(context, {module.RosterPath()}, number, CardOf(employee), error),
              RecordOutcome::kDone)
        << error;
  }
  ASSERT_TRUE(RebuildRosterTable(Paths(), scheme, Password(), columns, error)) << error;
  const std::string empty_date = birthdays.back();  // 李四 has none
  EXPECT_EQ(Column(module.RosterPath(), "性别"), (std::vector<std::string>{empty_date, empty_date}));
  EXPECT_EQ(Column(module.RosterPath(), "籍贯"), (std::vector<std::string>{"杭州", "宁波"}));
  EXPECT_NE(Key(kTableFieldsKey), fields_key);
}

// A text row made narrower than a value it holds would cut that value (a GBK character halved at
// its end): refused, naming the field and the value, until the value is shortened by 修改 or the
// row kept wide enough. A date turned into a text too narrow for its date text is the same.
TEST_F(RosterRebuildTest, ARowNarrowerThanAValueItHoldsIsRefusedUntilTheValueFits) {
  const std::string fields_key = Key(kTableFieldsKey);
  RosterFieldScheme scheme = ReadRosterScheme(module.SettingsFile());
  Find(scheme, "籍贯")->length = "3";
  std::string columns, error;
  EXPECT_FALSE(RebuildRosterTable(Paths(), scheme, Password(), columns, error));
  EXPECT_EQ(error,
            "栏目“籍贯”中的“杭州”长于3个字节，不能把栏目长度改为3\n请先修改该栏目的内容或加大栏目长度");
  EXPECT_EQ(Column(module.RosterPath(), "籍贯"), (std::vector<std::string>{"杭州", "宁波"}));
  EXPECT_EQ(Key(kTableFieldsKey), fields_key);
  EXPECT_FALSE(LeftOvers());

  scheme = ReadRosterScheme(module.SettingsFile());
  Find(scheme, "出生年月")->is_date = false;
  Find(scheme, "出生年月")->length = "6";
  EXPECT_FALSE(RebuildRosterTable(Paths(), scheme, Password(), columns, error));
  EXPECT_EQ(error.substr(0, error.find('\n')),
            "栏目“出生年月”中的“1980年2月29日”长于6个字节，不能把栏目长度改为6");

  // The way forward: 张三's 籍贯 shortened on his card, then the narrower row is taken.
  personnel_test::Employee zhang = Employees().front();
  for (auto& [field, text] : zhang)
    if (field == "籍贯") text = "杭";
  ASSERT_EQ(SaveEmployeeChanges(context, {module.RosterPath()}, "10001", CardOf(zhang), error),
            RecordOutcome::kDone)
      << error;
  scheme = ReadRosterScheme(module.SettingsFile());
  Find(scheme, "籍贯")->length = "4";
  ASSERT_TRUE(RebuildRosterTable(Paths(), scheme, Password(), columns, error)) << error;
  EXPECT_EQ(Column(module.RosterPath(), "籍贯"), (std::vector<std::string>{"杭", "宁波"}));
}

}  // namespace
