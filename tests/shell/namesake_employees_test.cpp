// A roster that holds one 姓名 twice, as the demo data of an older build could (its names were drawn
// at random): the rows that hold the name (the commission people, one per employee) cannot tell the
// two apart. A delete of either is refused, naming the other; a rename through 花名册编辑 changes
// her card alone and leaves the name's rows to the other; once renamed, her name is hers alone
// and goes its usual way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/key_change.h"
#include "personnel/employee_records.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::KeyKind;
using tarvin::KeyRef;
using tarvin::RecordOutcome;

std::string Utf8(const std::string& gbk) { return rt::GbkToUtf8(gbk); }

class NamesakeEmployeesTest : public shell_test::ShopDayTest {
 protected:
  tarvin::RosterTablePaths Paths() {
    return {rt::JoinPath(Context().personnel_folder, "hmc.edb"), {}, false};
  }
  // Every field of each roster record, as stored.
  std::vector<std::vector<std::string>> Roster() {
    rt::TableFile roster;
    EXPECT_TRUE(roster.Open(Paths().roster, tarvin::TablePassword(Context()).View()));
    std::vector<std::vector<std::string>> records;
    for (bool more = roster.First(); more; more = roster.Next()) {
      std::vector<std::string> fields;
      for (const rt::FieldDesc& field : roster.Fields()) fields.push_back(roster.ReadText(field.name));
      records.push_back(std::move(fields));
    }
    return records;
  }
  int CommissionPeopleNamed(const std::string& name) {
    rt::TableFile people;
    EXPECT_TRUE(people.Open(rt::JoinPath(Context().program_folder, "rsk\\tcyg.edb"),
                            tarvin::TablePassword(Context()).View()));
    return people.Count(rt::Selection(rt::TableFilter().Equals("姓名", name)));
  }
  tarvin::KeyPathResult RunPath(bool rename, const KeyRef& key, const std::string& to = {}) {
    for (const tarvin::KeyPath& path : Context().key_holders.Paths())
      if (path.kind == KeyKind::kEmployee && path.rename == rename) return path.run(Context(), key, to);
    ADD_FAILURE() << "no path";
    return {};
  }
};

TEST_F(NamesakeEmployeesTest, ADeleteIsRefusedNamingTheOtherAndARenameLeavesTheNamesRowsToIt) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  // The demo data of an older build drew names at random and could write one twice, with a
  // commission person each: no writer does that now, so the second is appended as it stood.
  {
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    rt::TableFile roster, people;
    ASSERT_TRUE(roster.Open(Paths().roster, password.View()));
    const std::string demo_name = roster.Goto(1) ? roster.ReadText("姓名") : std::string();
    ASSERT_FALSE(demo_name.empty());
    ASSERT_TRUE(roster.Goto(2) && roster.Write("姓名", demo_name));
    ASSERT_TRUE(people.Open(rt::JoinPath(Context().program_folder, "rsk\\tcyg.edb"), password.View()));
    ASSERT_TRUE(people.AppendBlank() && people.Write("姓名", demo_name));
  }
  const std::vector<std::vector<std::string>> before = Roster();
  ASSERT_GE(before.size(), 3u);
  const std::string name = before[0][1];
  ASSERT_EQ(before[1][1], name);
  const KeyRef first{before[0][0], name, {}, {}};
  const int held = CommissionPeopleNamed(name);
  ASSERT_GE(held, 2);

  // The delete says whose name it is too and what to do; nothing changes.
  tarvin::KeyPathResult result = RunPath(false, first);
  EXPECT_FALSE(result.done);
  EXPECT_EQ(result.message, "职工“" + name + "”与档案编号为“" + before[1][0] + "”的职工重名，不能删除\n" +
                                std::string(tarvin::kNamesakeWayForward))
      << Utf8(result.message);
  EXPECT_EQ(Roster(), before);
  EXPECT_EQ(CommissionPeopleNamed(name), held);

  // Renamed through 花名册编辑, her card changes alone and keeps every other field; the name's rows
  // stay with the others.
  const std::string renamed = name + "甲";
  result = RunPath(true, first, renamed);
  ASSERT_TRUE(result.done) << Utf8(result.message);
  std::vector<std::vector<std::string>> expected = before;
  expected[0][1] = renamed;
  EXPECT_EQ(Roster(), expected);
  EXPECT_EQ(CommissionPeopleNamed(name), held);
  EXPECT_EQ(CommissionPeopleNamed(renamed), 0);
  // A new name another record has is refused as an addition's is.
  std::string error;
  EXPECT_EQ(tarvin::SaveEmployeeChanges(Context(), Paths(), before[1][0],
                                        {{{"档案编号", before[1][0]}, {"姓名", renamed}}, {}, {}}, error),
            RecordOutcome::kRefused);
  EXPECT_EQ(error, tarvin::kDuplicateNameText);

  // Her new name is hers alone: nothing holds it, and she goes.
  result = RunPath(false, {first.code, renamed, {}, {}});
  EXPECT_TRUE(result.done) << Utf8(result.message);
  EXPECT_EQ(Roster().size(), before.size() - 1);
  EXPECT_EQ(CommissionPeopleNamed(name), held);
}

}  // namespace
