// The record editor's writes: one 档案编号 per record, dates and departments as the card holds
// them, and the query result kept in step with the roster.
#include "personnel/employee_records.h"

#include <gtest/gtest.h>

#include "core/key_holders.h"
#include "personnel/card_layout.h"
#include "personnel_fixture.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "support/refused_writes.h"

namespace {

using namespace tarvin;

class EmployeeRecordsTest : public personnel_test::PersonnelFixture {
 protected:
  EmployeeRecordsTest() {
    // The query result has the roster's fields, as a query copies them.
    rt::TableFile roster;
    EXPECT_TRUE(roster.Open(module.RosterPath(), Password()));
    EXPECT_TRUE(roster.CreateEmptyCopy(Result(), Password()));
  }
  std::string Result() const { return module.ScratchFile("lssj.edb"); }
  RosterTablePaths Paths(bool query_mode = false) const {
    return {module.RosterPath(), Result(), query_mode};
  }
  static CardRecord Card(const std::string& number, const std::string& name, const std::string& birthday = "",
                         const std::string& department = "") {
    return {{{"档案编号", number}, {"姓名", name}, {"出生年月", birthday}, {"部门", LastTitle(department)}},
            "",
            department};
  }
  static std::string LastTitle(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  RecordOutcome New(const CardRecord& card, bool query_mode = false) {
    std::string error;
    return SaveEmployeeAsNew(context, Paths(query_mode), card, error);
  }
  RecordOutcome Change(const std::string& loaded, const CardRecord& card, bool query_mode = false) {
    std::string error;
    return SaveEmployeeChanges(context, Paths(query_mode), loaded, card, error);
  }
};

TEST_F(EmployeeRecordsTest, OneNumberOneRecord) {
  struct Step {
    const char* what;
    std::function<RecordOutcome()> run;
    RecordOutcome outcome;
    std::vector<std::string> numbers;
    std::vector<std::string> names;
  };
  const std::vector<Step> steps = {
      {"a new card", [&] { return New(Card("10001", "张三")); }, RecordOutcome::kDone, {"10001"}, {"张三"}},
      {"the same card saved twice",
       [&] { return New(Card("10001", "张三")); },
       RecordOutcome::kDuplicateNumber,
       {"10001"},
       {"张三"}},
      {"another",
       [&] { return New(Card("10002", "李四")); },
       RecordOutcome::kDone,
       {"10001", "10002"},
       {"张三", "李四"}},
      // 修改 and 删除 find a record by its number: one stored without it could never be reached.
      {"an empty number",
       [&] { return New(Card(" ", "赵六")); },
       RecordOutcome::kRefused,
       {"10001", "10002"},
       {"张三", "李四"}},
      // A card designed without a 档案编号 cell would leave the number empty, and the next such
      // card a duplicate nobody can change: refused before the first, naming the designer.
      {"a card without a number cell",
       [&] {
         return New(CardRecord{{{"姓名", "王五"}}, "", ""});
       },
       RecordOutcome::kRefused,
       {"10001", "10002"},
       {"张三", "李四"}},
      // 王五 as a roster kept before that refusal holds him, without a number.
      {"a record without a number from an older roster",
       [&] {
         AddUncheckedEmployee({{"姓名", "王五"}});
         return RecordOutcome::kDone;
       },
       RecordOutcome::kDone,
       {"10001", "10002", ""},
       {"张三", "李四", "王五"}},
      // The worked example: 张三's 10001 changed to 李四's 10002 is refused.
      {"a change onto another's number",
       [&] { return Change("10001", Card("10002", "张三")); },
       RecordOutcome::kDuplicateNumber,
       {"10001", "10002", ""},
       {"张三", "李四", "王五"}},
      {"a change to a free number",
       [&] { return Change("10001", Card("10009", "张三丰")); },
       RecordOutcome::kDone,
       {"10009", "10002", ""},
       {"张三丰", "李四", "王五"}},
      {"a change of a record not saved",
       [&] { return Change("10001", Card("10001", "张三")); },
       RecordOutcome::kNotFound,
       {"10009", "10002", ""},
       {"张三丰", "李四", "王五"}},
      // A card designed without a 档案编号 cell changes the rest and leaves the number, whatever
      // other record holds the empty number.
      {"a change on a card without a number cell",
       [&] {
         return Change("10002", CardRecord{{{"姓名", "李四光"}}, "", ""});
       },
       RecordOutcome::kDone,
       {"10009", "10002", ""},
       {"张三丰", "李四光", "王五"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.run(), step.outcome);
    EXPECT_EQ(Column(module.RosterPath(), "档案编号"), step.numbers);
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), step.names);
  }
  // Deleting 张三丰 takes only his record.
  std::string error;
  EXPECT_EQ(DeleteEmployee(context, Paths(), "10009", error), RecordOutcome::kDone);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"李四光", "王五"}));
}

TEST_F(EmployeeRecordsTest, DatesAndDepartmentsGoBackAsTheCardHoldsThem) {
  ASSERT_EQ(New(Card("10001", "张三", "1980年2月29日", "总部\\销售部\\一组")), RecordOutcome::kDone);
  ASSERT_EQ(New(Card("10002", "李四", "", "总部")), RecordOutcome::kDone);
  rt::TableFile roster;
  ASSERT_TRUE(roster.Open(module.RosterPath(), Password()));
  ASSERT_TRUE(roster.First());
  EXPECT_EQ(CardDateText(roster.ReadDate("出生年月")), "1980年2月29日");
  EXPECT_EQ(roster.ReadText("部门"), "总部\\销售部\\一组");  // the full path, not the card's last title
  ASSERT_TRUE(roster.Next());
  EXPECT_TRUE(roster.ReadDate("出生年月").IsEmpty());
  EXPECT_EQ(CardDateText(roster.ReadDate("出生年月")), "");
  EXPECT_EQ(CardDateText(rt::DateTime::FromParts(100, 1, 1)), "");
}

TEST_F(EmployeeRecordsTest, AQueryResultChangesInStepWithTheRoster) {
  ASSERT_EQ(New(Card("10001", "张三")), RecordOutcome::kDone);
  ASSERT_EQ(New(Card("10002", "李四"), true), RecordOutcome::kDone);
  EXPECT_EQ(Column(Result(), "姓名"), (std::vector<std::string>{"李四"}));
  ASSERT_EQ(Change("10002", Card("10003", "李四光"), true), RecordOutcome::kDone);
  EXPECT_EQ(Column(Result(), "档案编号"), (std::vector<std::string>{"10003"}));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四光"}));
  std::string error;
  ASSERT_EQ(DeleteEmployee(context, Paths(true), "10003", error), RecordOutcome::kDone);
  EXPECT_TRUE(Column(Result(), "姓名").empty());
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三"}));
  // A result table that cannot join the change stops the write in both.
  rt::RemoveFile(Result());
  EXPECT_EQ(New(Card("10004", "王五"), true), RecordOutcome::kFailed);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三"}));
}

TEST_F(EmployeeRecordsTest, SeparatorsInANameOrNumberAreRefusedNamingTheCharacter) {
  struct Case {
    std::string number;
    std::string name;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"10001", "张!三", "“张!三”中不能有分隔符“!”，请修改"},
      {"10&01", "张三", "“10&01”中不能有分隔符“&”，请修改"},
      {"10001", "张|三", "“张|三”中不能有分隔符“|”，请修改"},
      // A name goes on as a document's 经手人 into its 综合, whose items "$" parts.
      {"10001", "王$五", "“王$五”中不能有分隔符“$”，请修改"},
      {"10001", "亅", ""},  // a trail byte 0x7C is part of its character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(SaveEmployeeAsNew(context, Paths(), Card(c.number, c.name), error),
              c.message.empty() ? RecordOutcome::kDone : RecordOutcome::kRefused);
    EXPECT_EQ(c.message.empty() ? std::string() : error, c.message);
  }
  std::string error;
  EXPECT_EQ(SaveEmployeeChanges(context, Paths(), "10001", Card("10001", "亅!"), error),
            RecordOutcome::kRefused);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"亅"}));
}

TEST_F(EmployeeRecordsTest, ValuesTheFieldsCannotHoldAsTypedAreRefusedBeforeTheNumberIsLookedFor) {
  ASSERT_EQ(New(Card("2024031501", "张三")), RecordOutcome::kDone);
  auto with = [](CardRecord card, const char* field, const char* text) {
    card.values.emplace_back(field, text);
    return card;
  };
  struct Case {
    const char* what;
    CardRecord card;
    std::string field;  // the refused one; empty: saved
    std::string message;
  };
  const std::vector<Case> cases = {
      // Cut to 10 bytes it passed the look for "20240315012" and was stored as 张三's number.
      {"an 11-byte number", Card("20240315012", "李四"), "档案编号", "档案编号不能超过10个字节，请修改"},
      {"a 21-byte name", Card("2024031502", "欧阳司马诸葛上官令狐0"), "姓名", "姓名不能超过20个字节，请修改"},
      {"应收款 no figure", with(Card("2024031502", "李四"), "应收款", "1200元"), "应收款",
       "应收款：金额格式错误，请重新输入"},
      {"应收款 below the cent", with(Card("2024031502", "李四"), "应收款", "33.333"), "应收款",
       "应收款：金额最多两位小数，请重新输入"},
      // Stored as the year 999 it opened no table the program keeps.
      {"出生年月 of the year 999", Card("2024031502", "李四", "0999-01-01"), "出生年月",
       "出生年月：日期格式错误，请重新输入"},
      {"出生年月 no date", Card("2024031502", "李四", "明年"), "出生年月",
       "出生年月：日期格式错误，请重新输入"},
      {"应收款 with separators", with(Card("2024031502", "李四"), "应收款", "1,200.50"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refusal stops 修改 of 张三 as it stops 保存.
    for (const bool change : {false, true}) {
      if (change && c.field.empty()) continue;
      std::string error, field;
      const RecordOutcome outcome =
          change ? SaveEmployeeChanges(context, Paths(), "2024031501", c.card, error, &field)
                 : SaveEmployeeAsNew(context, Paths(), c.card, error, &field);
      EXPECT_EQ(outcome, c.field.empty() ? RecordOutcome::kDone : RecordOutcome::kRefused);
      EXPECT_EQ(field, c.field);
      EXPECT_EQ(error, c.message);
    }
  }
  EXPECT_EQ(Column(module.RosterPath(), "档案编号"), (std::vector<std::string>{"2024031501", "2024031502"}));
  EXPECT_EQ(Column(module.RosterPath(), "应收款"), (std::vector<std::string>{"0", "1200.5"}));
  // One delete, one person.
  std::string error;
  ASSERT_EQ(DeleteEmployee(context, Paths(), "2024031501", error), RecordOutcome::kDone);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"李四"}));
}

// A name finds the employee in payroll, commission and the documents: a second employee of it is
// refused at 保存 and at 修改 (blanks at the ends not counting), naming the cell, and so is a name
// emptied; a nameless one takes a free name. A context whose registry holds no roster changes nobody's name.
TEST_F(EmployeeRecordsTest, ANameAnotherEmployeeHasIsRefusedAtTheNameCell) {
  ASSERT_EQ(New(Card("10001", "张三")), RecordOutcome::kDone);
  ASSERT_EQ(New(Card("10002", "李四")), RecordOutcome::kDone);
  ASSERT_EQ(New(Card("10003", "")), RecordOutcome::kDone);
  struct Case {
    const char* what;
    bool change;
    std::string number;  // the card loaded for 修改
    CardRecord card;
    RecordOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"a new card of 张三's name", false, "", Card("10004", "张三"), RecordOutcome::kRefused},
      {"with a blank after it", false, "", Card("10004", "张三 "), RecordOutcome::kRefused},
      {"李四 renamed 张三", true, "10002", Card("10002", "张三"), RecordOutcome::kRefused},
      {"the nameless one named 李四", true, "10003", Card("10003", "李四"), RecordOutcome::kRefused},
      {"the nameless one named 王五", true, "10003", Card("10003", "王五"), RecordOutcome::kDone},
      {"李四 renamed 李四光", true, "10002", Card("10002", "李四光"), RecordOutcome::kDone},
      {"李四光 saved as he is", true, "10002", Card("10002", "李四光"), RecordOutcome::kDone},
      {"张三's name emptied", true, "10001", Card("10001", " "), RecordOutcome::kRefused},
      {"a new card without a number", false, "", Card("", "赵六"), RecordOutcome::kRefused},
      {"李四光's number emptied", true, "10002", Card(" ", "李四光"), RecordOutcome::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error, field;
    const RecordOutcome outcome = c.change
                                      ? SaveEmployeeChanges(context, Paths(), c.number, c.card, error, &field)
                                      : SaveEmployeeAsNew(context, Paths(), c.card, error, &field);
    EXPECT_EQ(outcome, c.outcome);
    if (c.outcome == RecordOutcome::kRefused && rt::Trim(c.card.values[0].second).empty()) {
      // 修改 and 删除 find her by her number: stored without one, she could never be reached again.
      EXPECT_EQ(error, kEmptyNumberText);
      EXPECT_EQ(field, "档案编号");
    } else if (c.outcome == RecordOutcome::kRefused) {
      EXPECT_EQ(error, c.card.values[1].second == " " ? kEmptyNameText : kDuplicateNameText);
      EXPECT_EQ(field, "姓名");
    }
  }
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四光", "王五"}));

  context.key_holders = KeyHolderRegistry{};
  std::string error;
  EXPECT_EQ(SaveEmployeeChanges(context, Paths(), "10001", Card("10001", "张三丰"), error),
            RecordOutcome::kRefused);
  EXPECT_EQ(DeleteEmployee(context, Paths(), "10001", error), RecordOutcome::kRefused);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四光", "王五"}));
}

// A roster that takes no write, or is damaged, is said naming rsk\hmc.edb and the engine's reason
// by the add, the change (of a named employee, a key, and of a nameless one) and the delete, and
// the roster is left as it was.
TEST_F(EmployeeRecordsTest, AFailedWriteNamesTheRosterAndWhy) {
  ASSERT_EQ(New(Card("10001", "张三")), RecordOutcome::kDone);
  ASSERT_EQ(New(Card("10002", "")), RecordOutcome::kDone);
  const struct {
    const char* what;
    std::function<RecordOutcome(std::string&)> run;
  } writes[] = {
      {"保存",
       [&](std::string& error) { return SaveEmployeeAsNew(context, Paths(), Card("10003", "王五"), error); }},
      {"修改 of a name",
       [&](std::string& error) {
         return SaveEmployeeChanges(context, Paths(), "10001", Card("10001", "张三丰"), error);
       }},
      {"修改 of a nameless record",
       [&](std::string& error) {
         return SaveEmployeeChanges(context, Paths(), "10002", Card("10002", "", "1980年1月1日"), error);
       }},
      {"删除", [&](std::string& error) { return DeleteEmployee(context, Paths(), "10001", error); }},
  };
  const std::string roster = module.RosterPath();
  std::string intact;
  ASSERT_TRUE(rt::ReadFileBytes(roster, intact));
  for (const bool damaged : {false, true}) {
    for (const auto& write : writes) {
      SCOPED_TRACE(rt::GbkToUtf8(write.what) +
                   (damaged ? ", the roster cut in half" : ", the roster refusing"));
      ASSERT_TRUE(rt::WriteFileBytes(roster, damaged ? intact.substr(0, intact.size() / 2) : intact));
      std::string before, error;
      ASSERT_TRUE(rt::ReadFileBytes(roster, before));
      {
        std::optional<testing_support::RefusedWrites> refusing;
        if (!damaged) refusing.emplace(rt::ToOsPath(roster));
        EXPECT_EQ(write.run(error), RecordOutcome::kFailed);
      }
      const std::string named = damaged ? "无法读取 rsk\\hmc.edb（" : "无法写入 rsk\\hmc.edb（";
      EXPECT_TRUE(error.starts_with(named) && error.ends_with("）") && error.size() > named.size() + 3)
          << rt::GbkToUtf8(error);
      std::string after;
      ASSERT_TRUE(rt::ReadFileBytes(roster, after));
      EXPECT_TRUE(after == before) << "the roster was written";
    }
  }
  ASSERT_TRUE(rt::WriteFileBytes(roster, intact));
  EXPECT_EQ(Column(roster, "姓名"), (std::vector<std::string>{"张三", ""}));
}

// The editor's 修改 as the key sweeps run it: a roster or a card design it cannot read is said with
// its file and why, as the editor says it, and nothing is written.
TEST_F(EmployeeRecordsTest, TheSweepsEditorPathNamesWhatItCannotRead) {
  ASSERT_EQ(New(Card("10001", "张三")), RecordOutcome::kDone);
  const KeyPath* edit = nullptr;
  for (const KeyPath& path : context.key_holders.Paths())
    if (path.name == "花名册编辑 修改") edit = &path;
  ASSERT_NE(edit, nullptr);
  const std::string roster = module.RosterPath();
  const std::string card = module.PersonnelFile(kCardFile);
  const struct {
    std::string file;
    std::string named;
  } cases[] = {{roster, "无法读取 rsk\\hmc.edb（"}, {card, "无法读取 rsk\\drk.grd（"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(rt::GbkToUtf8(c.named));
    std::string intact;
    rt::ReadFileBytes(roster, intact);
    ASSERT_TRUE(
        rt::WriteFileBytes(c.file, c.file == roster ? intact.substr(0, intact.size() / 2) : "not a card"));
    std::string before;
    ASSERT_TRUE(rt::ReadFileBytes(roster, before));
    const KeyPathResult result = edit->run(context, KeyRef{"10001", "张三", {}, {}}, "张三丰");
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message.starts_with(c.named) && result.message.ends_with("）"))
        << rt::GbkToUtf8(result.message);
    std::string after;
    ASSERT_TRUE(rt::ReadFileBytes(roster, after));
    EXPECT_TRUE(after == before) << "the roster was written";
    if (c.file == roster) ASSERT_TRUE(rt::WriteFileBytes(roster, intact));
  }
  EXPECT_EQ(Column(roster, "姓名"), std::vector<std::string>{"张三"});
}

}  // namespace
