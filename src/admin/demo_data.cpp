// The demo-data generator's order of steps, its departments and its employees.
#include "admin/demo_data.h"

#include <map>
#include <set>

#include "admin/demo_lists.h"
#include "core/read_result.h"
#include "dialogs/tree_table.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"

namespace tarvin {
namespace {

constexpr std::string_view kHeadOffice = "集团总部";
// This domain is reserved for examples, so no address made up here can belong to a real mailbox.
constexpr std::string_view kMailDomain = "@example.com";
constexpr int kEmployeesPerDepartment = 3;
// Both counts are used as indexes without a bounds check: the built-in lists must hold at least
// this many provinces, a city group for each of them, and two cities in each group used.
constexpr int kBranchProvinces = 4;
constexpr int kBranchCities = 2;

// An employee's name, one character of each pool drawn at random. A name is a key (payroll,
// commission and the documents know an employee by it): one drawn before is not given again; the
// next name in the pools' order that is free is taken instead, so any sequence of draws ends.
class EmployeeNames {
 public:
  // Only the starting combination is random. The set lives as long as the object, so one
  // EmployeeNames has to serve a whole roster; a second one could give the same names again.
  std::string Draw() {
    const demo::DemoLists& lists = demo::BuiltInLists();
    std::size_t at[3];
    for (int pool = 0; pool < 3; ++pool)
      at[pool] = static_cast<std::size_t>(demo::R(1, static_cast<int>(lists.name_pools[pool].size())) - 1);
    // Leaves only through a free name, so the pools must offer more distinct names than are drawn.
    for (;;) {
      std::string name = lists.name_pools[0][at[0]] + lists.name_pools[1][at[1]] + lists.name_pools[2][at[2]];
      if (given_.insert(name).second) return name;
      // Steps like an odometer with the last pool fastest: in pools of 10, positions 0, 4, 9
      // become 0, 5, 0. A pool that wraps to 0 carries into the one before it, and when all wrap
      // the walk goes on from the first combination, so names before the random start are reached
      // too.
      for (int pool = 2; pool >= 0; --pool) {
        at[pool] = (at[pool] + 1) % lists.name_pools[pool].size();
        if (at[pool] != 0) break;
      }
    }
  }

 private:
  std::set<std::string> given_;
};

}  // namespace

// The && chain stops at the first failed step, whose text stays in error_. Departments must come
// before employees, who are placed by reading the department table back.
bool DemoDataGenerator::GenerateDemoData() {
  error_.clear();
  return GenerateDepartments() && GenerateEmployees() && GenerateSupplierCategories() &&
         GenerateSuppliers() && GeneratePartiesOfCustomers() && GenerateCommissionData();
}

std::string DemoDataGenerator::ProgramPath(std::string_view relative) const {
  return rt::JoinPath(folders_.program, relative);
}

bool DemoDataGenerator::OpenForFilling(rt::TableFile& table, const std::string& path, bool keep) {
  // RemoveAll runs after Begin, so emptying the table belongs to the same write group as the new
  // rows, and a later failure does not leave it empty.
  if (!table.Open(path, password_) || !table.Begin() || (!keep && !table.RemoveAll()))
    return Fail(table, path);
  return true;
}

bool DemoDataGenerator::Finish(rt::TableFile& table) {
  // Fail comes before Close because it asks the table whether it is open and for its path.
  if (!table.Commit()) return Fail(table);
  table.Close();
  return true;
}

bool DemoDataGenerator::Fail(const rt::TableFile& table, std::string_view path) {
  error_ = FailureText(
      TableWriteFailure(table.IsOpen() ? std::string_view(table.Path()) : path, table.IsOpen()), kDemoFailed);
  return false;
}

bool DemoDataGenerator::GenerateDepartments() {
  const demo::DemoLists& lists = demo::BuiltInLists();
  rt::TableFile table;
  if (!OpenForFilling(table, ProgramPath("rsk\\rsbm.edb"))) return false;
  // Numbers the records from 1 across the whole table, whatever their level.
  int counter = 0;
  // 标题, 图片索引, 选中图片, 项目数值, 标志, 层次; only the first record carries 标志.
  const auto add = [&](std::string_view title, int level) {
    ++counter;
    return table.Append(
        {title, rt::Value(), rt::Value(), counter, counter == 1 ? rt::Value(3) : rt::Value(), level});
  };
  // With n department names the table gets 1 + n records for the head office and 3 + 3n for each
  // of the 8 branches, 25(1 + n) in all; six names give the 175 of kDemoDepartments.
  const auto add_leaves = [&](int level) {
    for (const std::string& name : lists.departments)
      if (!add(demo::Trim(name), level)) return false;
    return true;
  };
  // A record stores its level but no parent, so the order of the appends matters: departments must
  // directly follow the unit they belong to. Once written is false no loop appends again.
  bool written = add(kHeadOffice, 1) && add_leaves(2);
  for (int p = 0; written && p < kBranchProvinces; ++p) {
    const std::vector<std::string>& cities = lists.city_groups[static_cast<std::size_t>(p)];
    for (int q = 0; written && q < kBranchCities; ++q) {
      // The city as stored, blanks and all; a branch's own departments sit one level below it,
      // beside its factories, so the tree file (one level deeper at most) reads them.
      written = add(demo::Trim(lists.provinces[static_cast<std::size_t>(p)]) +
                        cities[static_cast<std::size_t>(q)] + "分公司",
                    1) &&
                add_leaves(2);
      for (int k = 1; written && k <= 2; ++k) {
        written =
            add(demo::Trim(cities[static_cast<std::size_t>(k - 1)]) + "第" + demo::Number(k) + "制造厂", 2) &&
            add_leaves(3);
      }
    }
  }
  if (!written) return Fail(table);
  return Finish(table);
}

bool DemoDataGenerator::GenerateEmployees() {
  const demo::DemoLists& lists = demo::BuiltInLists();
  // The tree box belongs to the caller and may still hold nodes of an earlier run, which would be
  // given employees too.
  tree_.Clear();
  {
    rt::TableFile departments;
    if (!departments.Open(ProgramPath("rsk\\rsbm.edb"), password_))
      return Fail(departments, ProgramPath("rsk\\rsbm.edb"));
    if (!dialogs::LoadCategoryTree(tree_, departments, ProgramPath("spk\\spfl.dat"))) {
      // Set directly because this is a table that could not be read, while Fail words a failed
      // write.
      error_ = FailureText(TableUnread(ProgramPath("rsk\\rsbm.edb")).Reason(), kDemoFailed);
      return false;
    }
  }
  rt::TableFile roster;
  // Opened only after the department tree has loaded, so an unreadable tree leaves the old roster
  // as it was.
  if (!OpenForFilling(roster, ProgramPath("rsk\\hmc.edb"))) return false;
  const rt::DateTime today = rt::Today();
  // Only the year is drawn: a draw of 25 gives today's month and day 25 years back.
  const auto years_ago = [&](int low, int high) { return rt::Value(today.AddYears(-demo::R(low, high))); };
  int number = kFirstEmployeeNumber;
  EmployeeNames names;
  for (int item = 0; item < tree_.Count(); ++item) {
    // Only leaves get employees; the head office, branches and factories are skipped when they
    // have departments below them.
    if (tree_.HasChildren(item)) continue;
    const std::string department = dialogs::CategoryPathOf(tree_, item);
    for (int k = 0; k < kEmployeesPerDepartment; ++k) {
      std::string mail;
      for (int letter = 0; letter < 6; ++letter) mail += demo::Pick(lists.letters);
      // A roster designed without one of these fields simply does not get it.
      const std::map<std::string_view, rt::Value, std::less<>> by_name = {
          {"部门", department},
          {"在职职位", demo::Pick({"经理", "出纳", "采购", "会计", "文秘", "工人"})},
          {"文化程度", demo::Pick({"本科", "博士", "研究生", "中专", "高中", "小学"})},
          {"所学专业", demo::Pick({"财务", "企业管理", "营销", "心理学", "医学", "艺术"})},
          {"岗位", demo::Pick({"管理", "工人", "财务", "营销"})},
          {"出生年月", years_ago(18, 40)},
          {"职称", demo::Pick({"高级", "中级", "教授", "副教授"})},
          {"民族", demo::Pick({"汉族", "维吾尔", "壮族", "布依族", "藏族", "苗族"})},
          {"婚况", demo::Pick({"已婚", "未婚", "离异", "丧偶"})},
          {"性别", demo::Pick({"男", "女"})},
          {"籍贯", demo::Pick({"湘", "赣", "黔", "京", "苏", "杭"})},
          {"身高", demo::Pick({"1.6", "1.7", "1.8", "1.9", "1.72", "1.78"})},
          {"体重", demo::Pick({"50kg", "55kg", "60kg", "65kg", "70kg", "63kg"})},
          {"入党团时间", years_ago(2, 6)},
          {"入本单位时间", years_ago(1, 20)},
          {"参加工作时间", years_ago(1, 40)},
          {"原工作单位", lists.provinces[static_cast<std::size_t>(demo::R(1, 3) - 1)]},
          {"银行帐号", "6222" + demo::Number(demo::R(100000, 900000)) + demo::Number(demo::R(10000, 90000))},
          {"养老保险帐号", demo::Number(demo::R(40000, 49000)) + demo::Number(demo::R(40000, 49000))},
          {"医疗保险帐号", demo::Number(demo::R(30000, 38000)) + demo::Number(demo::R(30000, 38000))},
          {"身份证号码",
           "43" + demo::Number(demo::R(10000000, 49000000)) + demo::Number(demo::R(40000000, 49000000))},
          {"手机号码", "13" + demo::Number(demo::R(1, 9)) + demo::Number(demo::R(10000000, 90000000))},
          {"电子邮件", mail + std::string(kMailDomain)},
          {"住宅电话", "0731-" + demo::Number(demo::R(1000000, 9000000))},
      };
      // One value per field of the roster as it is designed; those not set below stay empty. The
      // first two are filled by position, so the roster must begin with the number and the name.
      std::vector<rt::Value> values(static_cast<std::size_t>(roster.FieldCount()));
      // Counts on across departments: the first one gets 10000 to 10002, the next starts at 10003.
      values[0] = demo::Number(number++);
      values[1] = names.Draw();
      // Field numbers start at 1 and the vector at 0, so field 3 goes to values[2]. Matching by
      // name lets the roster's further fields stand in any order.
      for (int field = 3; field <= roster.FieldCount(); ++field) {
        const auto found = by_name.find(roster.FieldName(field));
        if (found != by_name.end()) values[static_cast<std::size_t>(field - 1)] = found->second;
      }
      // Returns without Finish, so none of the employees appended so far are committed.
      if (!roster.Append(values)) return Fail(roster);
    }
  }
  return Finish(roster);
}

}  // namespace tarvin
