// Roster queries into the query result, the birthday list and the option lists.
#include "personnel/roster_query.h"

#include <gtest/gtest.h>

#include "personnel_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"
#include "support/refused_writes.h"

namespace {

using namespace tarvin;

// The four employees sit on the edges the tests probe: dates at and just outside both ends of
// January 2008, departments that nest or merely look alike, a gender with a trailing space and a
// missing birth date. Changing one value can shift the expected names in several tests.
class RosterQueryTest : public personnel_test::PersonnelFixture {
 protected:
  RosterQueryTest() {
    AddEmployee({{"档案编号", "1"},
                 {"姓名", "甲"},
                 {"性别", "女"},
                 {"入本单位时间", "2008-01-01"},
                 {"出生年月", "1990-03-05"},
                 {"部门", "总部\\销售"}});
    // 性别 ends in a space, so the exact text query for 女 must leave 乙 out, while the entry date
    // 2008-01-31 must still count as inside a range ending that day.
    AddEmployee({{"档案编号", "2"},
                 {"姓名", "乙"},
                 {"性别", "女 "},
                 {"入本单位时间", "2008-01-31"},
                 {"出生年月", "1988-02-29"},
                 {"部门", "总部\\销售\\一组"}});
    // 总部\销售部 begins with the same characters as 总部\销售 but is its sibling, so matching by bare
    // prefix would wrongly add 丙 to that department's query.
    AddEmployee({{"档案编号", "3"},
                 {"姓名", "丙"},
                 {"性别", "男"},
                 {"入本单位时间", "2008-02-01"},
                 {"出生年月", "1975-03-05"},
                 {"部门", "总部\\销售部"}});
    // With no 出生年月, 丁 must be passed over by the birthday list without making it fail, and the
    // top-level 销售 must not match 总部\销售.
    AddEmployee({{"档案编号", "4"},
                 {"姓名", "丁"},
                 {"性别", "男"},
                 {"入本单位时间", "2007-12-31"},
                 {"部门", "销售"}});
  }
  std::string Result() const { return module.ScratchFile("lssj.edb"); }
};

TEST_F(RosterQueryTest, QueriesSelectExactTextsInclusiveDatesAndADepartmentWithWhatLiesBelow) {
  using Kind = RosterQuery::Kind;
  // The start carries 9:30 while 甲 entered on 2008-01-01 with no time, so she is found only if the
  // time of day is left out of the comparison.
  const rt::DateTime jan1 = rt::DateTime::FromParts(2008, 1, 1, 9, 30);
  const rt::DateTime jan31 = rt::DateTime::FromParts(2008, 1, 31);
  struct Case {
    RosterQuery query;
    std::vector<std::string> names;
    std::string description;
  };
  // A reversed range is neither refused nor swapped: the query succeeds, selects nobody and keeps
  // the dates in the given order in its description.
  const std::vector<Case> cases = {
      {{Kind::kText, "性别", "女"}, {"甲"}, "性别：女"},
      {{Kind::kDate, "入本单位时间", "", jan1, jan31},
       {"甲", "乙"},
       "入本单位时间：2008年1月1日-2008年1月31日"},
      {{Kind::kDate, "入本单位时间", "", jan31, jan1}, {}, "入本单位时间：2008年1月31日-2008年1月1日"},
      {{Kind::kDepartment, "", "总部\\销售"}, {"甲", "乙"}, "部门：总部\\销售"},
      {{Kind::kDepartment, "", "总部"}, {"甲", "乙", "丙"}, "部门：总部"},
      {{Kind::kText, "民族", "回"}, {}, "民族：回"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    std::string description, error;
    ASSERT_TRUE(RunRosterQuery(module.RosterPath(), Result(), Password(), c.query, description, error))
        << error;
    EXPECT_EQ(description, c.description);
    EXPECT_EQ(Column(Result(), "姓名"), c.names);
    EXPECT_EQ(RecordCountText(static_cast<int>(c.names.size())),
              "共" + std::to_string(c.names.size()) + "人");
  }
  // A field hmc lacks, or one of the wrong kind, is refused and the last result stays.
  for (const RosterQuery& bad : {RosterQuery{Kind::kText, "工号", "1"}, RosterQuery{Kind::kDate, "性别"}}) {
    // The starting text shows that a refused query leaves the caller's description alone.
    std::string description = "before", error;
    EXPECT_FALSE(RunRosterQuery(module.RosterPath(), Result(), Password(), bad, description, error));
    EXPECT_NE(error.find(bad.field), std::string::npos);
    EXPECT_EQ(description, "before");
    // Zero rows is what the last case above, 民族, left behind. A matching case added at the end of
    // that list would break this check.
    EXPECT_EQ(Column(Result(), "姓名").size(), 0u);
  }
}

TEST_F(RosterQueryTest, BirthdaysAreTodaysMonthAndDayWithTheirAge) {
  struct Case {
    rt::DateTime today;
    std::vector<std::pair<std::string, int>> people;
  };
  // Age is the difference in years: 2026 - 1990 = 36 for 甲 and 2028 - 1988 = 40 for 乙. Born on 29
  // February, 乙 is listed on neither 28 February nor 1 March of 2026.
  const std::vector<Case> cases = {
      {rt::DateTime::FromParts(2026, 3, 5), {{"甲", 36}, {"丙", 51}}},
      {rt::DateTime::FromParts(2026, 2, 28), {}},
      {rt::DateTime::FromParts(2026, 3, 1), {}},
      {rt::DateTime::FromParts(2028, 2, 29), {{"乙", 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today.ToDateText());
    const auto people = BirthdaysToday(module.RosterPath(), Password(), "出生年月", c.today);
    // An empty list means nobody has a birthday; no value means the list could not be made.
    ASSERT_TRUE(people.has_value());
    EXPECT_EQ(*people, c.people);
  }
  // A text field holding dates is read as dates; a name hmc lacks gives no list.
  const auto by_text =
      BirthdaysToday(module.RosterPath(), Password(), "性别", rt::DateTime::FromParts(2026, 3, 5));
  ASSERT_TRUE(by_text.has_value());
  EXPECT_TRUE(by_text->empty());
  EXPECT_FALSE(BirthdaysToday(module.RosterPath(), Password(), "生日", rt::DateTime::FromParts(2026, 3, 5)));
  EXPECT_EQ(RecordCountText(0), "共0人");
}

TEST_F(RosterQueryTest, AnOptionValueWithAnAmpersandReadsBackAsTwo) {
  // The separator has no escape, so R&D主管 is cut at its own ampersand and three intended options
  // come back as four.
  ASSERT_TRUE(rt::WriteIniItem(module.SettingsFile(), kOptionSection, "职称", "工程师&R&D主管&会计师"));
  EXPECT_EQ(ReadOptionList(module.SettingsFile(), "职称"),
            (std::vector<std::string>{"工程师", "R", "D主管", "会计师"}));
  EXPECT_TRUE(ReadOptionList(module.SettingsFile(), "民族").empty());
}

// A roster that cannot be read is said with its file and why by a query and by the birthday field's
// check; a result table that takes no copy is said by its name, and keeps the last result.
TEST_F(RosterQueryTest, AnUnreadRosterOrAResultThatTakesNoCopyIsNamed) {
  const RosterQuery query{RosterQuery::Kind::kText, "性别", "女"};
  std::string description, error;
  ASSERT_TRUE(RunRosterQuery(module.RosterPath(), Result(), Password(), query, description, error)) << error;
  std::string result;
  ASSERT_TRUE(rt::ReadFileBytes(Result(), result));
  {
    // The refusal lasts only for this block. The query asks for 男 instead of 女, so a write that
    // got through would change the stored bytes.
    const testing_support::RefusedWrites refusing(rt::ToOsPath(Result()));
    EXPECT_FALSE(RunRosterQuery(module.RosterPath(), Result(), Password(),
                                {RosterQuery::Kind::kText, "性别", "男"}, description, error));
  }
  EXPECT_TRUE(error.starts_with("无法写入 ") && error.find("lssj.edb（") != std::string::npos &&
              error.ends_with("）"))
      << rt::GbkToUtf8(error);
  std::string now;
  ASSERT_TRUE(rt::ReadFileBytes(Result(), now));
  EXPECT_TRUE(now == result) << "the last result was written over";

  std::string intact;
  ASSERT_TRUE(rt::ReadFileBytes(module.RosterPath(), intact));
  // Half the roster is cut away and not put back, so any check needing a readable roster belongs
  // above this line.
  ASSERT_TRUE(rt::WriteFileBytes(module.RosterPath(), intact.substr(0, intact.size() / 2)));
  // Clearing the text ensures the message checked below comes from the unreadable roster and not
  // from the earlier failed write.
  error.clear();
  EXPECT_FALSE(RunRosterQuery(module.RosterPath(), Result(), Password(), query, description, error));
  const std::string refusal = BirthFieldRefusal(module.RosterPath(), Password(), "出生年月");
  for (const std::string& said : {error, refusal})
    EXPECT_TRUE(said.starts_with("无法读取 rsk\\hmc.edb（") && said.ends_with("）")) << rt::GbkToUtf8(said);
  ASSERT_TRUE(rt::ReadFileBytes(Result(), now));
  EXPECT_TRUE(now == result) << "the last result was written over";
}

}  // namespace
