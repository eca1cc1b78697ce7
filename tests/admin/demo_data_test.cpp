// The demo data: the invented company's departments, employees, parties, their detail accounts
// and the commission settings, generated into a prepared data directory; a failed table write
// stops the generation with its reason and leaves that table as it was.
#include "admin/demo_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "admin/demo_lists.h"
#include "admin_fixture.h"
#include "core/data_directory.h"
#include "core/settings_file.h"
#include "parties/customer_records.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/random.h"
#include "runtime/text/text.h"
#include "support/entered_goods.h"
#include "support/stored_goods.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Generates the demo company into a data folder that already holds templates, goods and one party,
// then reads the tables back as text rows and compares them. SetUp builds that starting state
// through the same goods, customer and chart modules as the program, so the tests can tell what a
// generation replaces from what it keeps. Generate runs the generation, and Column picks one field
// out of the rows that Records returns. The tests share nothing but the process-wide random
// source, which some of them replace and TearDown puts back.
class DemoDataTest : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    MakeTemplates();
    ASSERT_TRUE(tarvin::CopyFolderTree(folder.File("ys"), folder.path()));
    // Two goods as the goods editor saves them, the second with a colour × size header.
    {
      tarvin::GoodsModule goods(context);
      bool warehouse_made = false;
      testing_support::EnterGoodsWithWarehouse(goods, warehouse_made);
      testing_support::StoreGoodsItem(goods, {.code = "1001", .name = "衬衫"});
      // In the header, & parts the colours from the sizes and ! parts the values: 2 colours × 3
      // sizes, the shape the commission rates of this item must follow.
      testing_support::StoreGoodsItem(goods, {.code = "1002", .name = "外套", .header = "红!蓝&S!M!L"});
    }
    // A former customer as the editor adds her (her 应收账款 detail of 5), and a detail of another
    // general-ledger account through 科目设置, which the generation must leave alone.
    namespace cf = tarvin::customer_field;
    tarvin::CustomerTexts former{};
    // The field constants count from one and the array from zero, hence the - 1 on each.
    former[cf::k单位编号 - 1] = "800001";
    former[cf::k单位名称 - 1] = "旧客户";
    former[cf::k级别 - 1] = "普通";
    former[cf::k挂账金额 - 1] = "5";
    ASSERT_EQ(tarvin::CustomerAdd(tarvin::CustomerModule(context), former, {"1", "否"}).outcome,
              tarvin::CustomerOutcome::kDone);
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    const tarvin::AccountingModule books(context);
    // The general-ledger account comes first because the detail 运费 below is filed under it.
    const tarvin::ChartOutcome account =
        tarvin::AddFirstLevelAccount(books, {"营业成本", "真", "yycb", "", tarvin::kPlainAccount});
    ASSERT_TRUE(account.done) << account.message;
    const tarvin::ChartOutcome added = tarvin::AddThreeColumnDetail(books, "营业成本", "运费", false);
    ASSERT_TRUE(added.done) << added.message;
  }
  // An empty function removes the replacement source. Without this, a test that fixes the draws
  // would also fix them for the tests run after it in the same process.
  void TearDown() override { rt::SetRandomForTest({}); }

  // With an error string the reason of a failure is handed back; without one the caller learns
  // just success or failure.
  bool Generate(std::string* error = nullptr) {
    const std::string& p = folder.path();
    return admin.OpenDemoDataWindow(tarvin::AreaFolder(p, "gyk"), tarvin::AreaFolder(p, "hsk"),
                                    tarvin::AreaFolder(p, "khk"), tarvin::AreaFolder(p, "spk"), 1, error);
  }
  // The field number counts from one, as in the table calls. The index is unchecked, so field must
  // be at least 1 and no row may be shorter than it.
  static std::vector<std::string> Column(const Rows& rows, std::size_t field) {
    std::vector<std::string> column;
    for (const auto& row : rows) column.push_back(row[field - 1]);
    return column;
  }
};

TEST_F(DemoDataTest, TheDepartmentTreeHasItsBranchesFactoriesAndLeavesWithThreeEmployeesEach) {
  std::string error;
  ASSERT_TRUE(Generate(&error)) << error;
  const Rows departments = Records("rsk\\rsbm.edb");
  ASSERT_EQ(departments.size(), 175u);
  EXPECT_EQ(departments[0], (std::vector<std::string>{"集团总部", "0", "0", "1", "3", "1"}));
  // The fourth field numbers the records in file order from 1, so a department left out or written
  // out of turn shows at the first record after it.
  for (std::size_t k = 0; k < departments.size(); ++k) {
    EXPECT_EQ(departments[k][3], std::to_string(k + 1));
    if (k > 0) EXPECT_EQ(departments[k][4], "0") << "only the first record carries 标志";
  }
  // The third province's first branch keeps the stored city's blank; its factories are named
  // after the group's first two cities.
  const std::vector<std::string> titles = Column(departments, 1);
  const auto branch = std::find(titles.begin(), titles.end(), "辽宁省沈阳 分公司");
  ASSERT_NE(branch, titles.end());
  // Records follow the tree depth first, which gives the offsets: the branch's own six departments
  // stand at +1 to +6, its first factory at +7, that factory's six departments at +8 to +13, and
  // the second factory at +14.
  const std::size_t at = static_cast<std::size_t>(branch - titles.begin());
  EXPECT_EQ(titles[at + 1], "办公室");
  EXPECT_EQ(titles[at + 7], "沈阳第1制造厂");
  EXPECT_EQ(titles[at + 14], "大连第2制造厂");

  const Rows employees = Records("rsk\\hmc.edb");
  ASSERT_EQ(employees.size(), 450u);
  // The roster is opened as a table as well, so that 部门 and 电子邮件 can be read by field name instead
  // of by position.
  rt::TableFile roster;
  ASSERT_TRUE(Open(roster, "rsk\\hmc.edb"));
  std::map<std::string, int> per_department;
  // Record numbers count from one and Goto fails past the last, which ends the loop. Employee
  // numbers run from 10000 to 10449.
  for (int k = 0; roster.Goto(k + 1); ++k) {
    EXPECT_EQ(roster.ReadText(1), std::to_string(10000 + k));
    // The size is in bytes, two for each Chinese character.
    EXPECT_EQ(roster.ReadText(2).size(), 6u) << "three characters, one of each pool";
    ++per_department[roster.ReadText("部门")];
    EXPECT_TRUE(rt::EndsWith(roster.ReadText("电子邮件"), "@example.com"));
  }
  // 450 employees at three to a department fill 150 departments; the other 25 of the 175 records
  // are the group, branches and factories, to which nobody is assigned directly.
  EXPECT_EQ(per_department.size(), 150u);
  for (const auto& [path, count] : per_department) {
    EXPECT_EQ(count, 3) << path;
    // 部门 holds the whole path from the top of the tree, so the department itself is the last part
    // after splitting at the backslashes.
    const std::string leaf = rt::Split(path, "\\").back();
    EXPECT_TRUE(leaf == "办公室" || leaf == "企管部" || leaf == "财务部" || leaf == "行政部" ||
                leaf == "企划部" || leaf == "劳资部")
        << path;
  }
  EXPECT_EQ(per_department.count("集团总部\\办公室"), 1u);
  EXPECT_EQ(per_department.count("辽宁省沈阳 分公司\\沈阳第1制造厂\\财务部"), 1u);
  EXPECT_EQ(per_department.count("辽宁省沈阳 分公司\\劳资部"), 1u);
}

TEST_F(DemoDataTest, PartiesAreNumberedInRangesAndEachHasOneDetailAccountOfItsAmount) {
  rt::SetRandomForTest([](int low, int) { return low; });  // every card password 111111
  ASSERT_TRUE(Generate());
  const Rows suppliers = Records("gyk\\gysz.edb");
  const Rows customers = Records("khk\\khsz.edb");
  ASSERT_EQ(suppliers.size(), 2000u);
  // The former customer's number 800001 lies inside the generated range. Exactly 1500 records show
  // that the customers were replaced and not added to, which would give 1501.
  ASSERT_EQ(customers.size(), 1500u);
  EXPECT_EQ(suppliers.front()[0], "900000");
  EXPECT_EQ(suppliers.back()[0], "901999");
  EXPECT_EQ(customers.front()[0], "800000");
  EXPECT_EQ(customers.back()[0], "801499");
  EXPECT_EQ(suppliers.front()[1], "河北省唐山青禾服装供货公司");
  // The letters are the pinyin initials of 河, 唐, 青 and 服, the first characters of the four parts
  // the name is put together from.
  EXPECT_EQ(suppliers.front()[2], "htqf");
  EXPECT_EQ(suppliers.front()[8], "河北省\\唐山");
  EXPECT_EQ(customers.front()[5], "K800000");
  // A city stored with blanks gives names and categories without them.
  const std::vector<std::string> categories = Column(suppliers, 9);
  // The built-in list stores this city as " 承德 ", so finding the bare form proves the trimming.
  // Department titles differ: there the blank stays, as in 辽宁省沈阳 分公司.
  EXPECT_NE(std::find(categories.begin(), categories.end(), "河北省\\承德"), categories.end());
  for (const auto& row : suppliers) EXPECT_EQ(row[1].find(' '), std::string::npos) << row[1];

  // One hashed card password for the whole generation.
  const std::vector<std::string> stored = Column(customers, 13);
  const std::set<std::string> hashes(stored.begin(), stored.end());
  ASSERT_EQ(hashes.size(), 1u);
  // The two checks belong together: the stored text must not be the password itself, yet must
  // verify against it.
  EXPECT_NE(*hashes.begin(), "111111");
  EXPECT_TRUE(rt::VerifyPassword("111111", *hashes.begin()));
  std::set<std::string> customer_names;
  for (const auto& row : customers) {
    EXPECT_TRUE(customer_names.insert(row[1]).second) << row[1];
    // A customer of a level that takes attachments may be an attachment object, which a sale
    // stores as its 关联人 of 20 bytes.
    if (row[3] == "四级会员" || row[3] == "五级会员") EXPECT_LE(row[1].size(), 20u) << row[1];
    // The vegetable companies have a fixed level, region and discount, whatever the random source
    // gives; the commission associations name customers of this kind.
    if (!rt::EndsWith(row[1], "蔬菜公司")) continue;
    EXPECT_EQ(row[3], "五级会员");
    EXPECT_EQ(row[10], "中心区");
    EXPECT_EQ(row[14], "0.95");
  }

  std::map<std::string, std::pair<std::string, std::string>> accounts;  // name: account, amount
  const Rows details = Records("hsk\\slkm.edb");
  for (const auto& row : details) {
    // The check stands before the assignment, because a second detail of the same name would
    // silently overwrite the first in the map.
    EXPECT_EQ(accounts.count(row[3]), 0u) << row[3];
    accounts[row[3]] = {row[2], row[4]};
  }
  EXPECT_EQ(accounts.count("旧客户"), 0u) << "the former receivables go";
  // A missing account would fail here too: operator[] then yields an empty pair, which differs
  // from 营业成本. The line above uses count so as not to insert the name it looks for.
  EXPECT_EQ(accounts["运费"].first, "营业成本") << "other accounts stay";
  // One for 运费, then one for each supplier and customer: 3501. A leftover 旧客户 would make it 3502.
  EXPECT_EQ(details.size(), 1u + 2000u + 1500u);
  // The balance in the party's own record and the amount of its detail account are compared as
  // text, so they must agree to the digit.
  for (const auto& row : suppliers)
    EXPECT_EQ(accounts[row[1]], (std::pair<std::string, std::string>{"应付账款", row[6]}));
  for (const auto& row : customers)
    EXPECT_EQ(accounts[row[1]], (std::pair<std::string, std::string>{"应收账款", row[11]}));

  EXPECT_EQ(
      Records("khk\\fqsz.edb"),
      (Rows{
          {"10001", "东区"}, {"10002", "南区"}, {"10003", "西区"}, {"10004", "北区"}, {"10005", "中心区"}}));
  EXPECT_EQ(Column(Records("khk\\khjb.edb"), 4),
            (std::vector<std::string>{"0.75", "0.8", "0.85", "0.9", "0.95"}));
  // 110 equals the 10 provinces plus 10 groups of 10 cities in the built-in lists.
  EXPECT_EQ(Records("gyk\\gyfl.edb").size(), 110u);
}

TEST_F(DemoDataTest, CommissionSettingsNameGeneratedCustomersAndRateEveryGoodsRecord) {
  ASSERT_TRUE(Generate());
  EXPECT_EQ(Records("tck\\fcbl.edb").front(), (std::vector<std::string>{"固定比例", "", "", "0.8", "0.03"}));
  EXPECT_EQ(Records("tck\\fcbl.edb").size(), 5u);
  const std::vector<std::string> customer_names = Column(Records("khk\\khsz.edb"), 2);
  const std::set<std::string> names(customer_names.begin(), customer_names.end());
  const Rows associations = Records("tck\\glyg.edb");
  ASSERT_EQ(associations.size(), 9u);
  EXPECT_EQ(associations[0][0], "唐山青禾蔬菜公司");
  EXPECT_EQ(associations[8], (std::vector<std::string>{"大同云帆蔬菜公司", "胡七", "固定比例"}));
  // An association is tied to its customer by name alone, so a name that was not generated would
  // point at nobody.
  for (const auto& row : associations) EXPECT_EQ(names.count(row[0]), 1u) << row[0];

  rt::TableFile rates;
  ASSERT_TRUE(Open(rates, "tck\\tcb.edb"));
  // One record for each of the two goods entered in SetUp; opening leaves the table at the first,
  // 1001.
  ASSERT_EQ(rates.RecordCount(), 2);
  EXPECT_EQ(rates.ReadText("商品编号"), "1001");
  // Goods without a colour × size header get one plain rate per region, five rates parted by
  // slashes.
  EXPECT_EQ(rt::Split(rates.ReadText("提成比例"), "/").size(), 5u);
  ASSERT_TRUE(rates.Goto(2));
  EXPECT_TRUE(rates.ReadLogical("方式"));
  const std::vector<std::string> blocks = rt::Split(rates.ReadText("提成比例"), "/");
  ASSERT_EQ(blocks.size(), 5u) << "one block per region";
  // Inside a region's block, & parts the two colours and ! the three sizes, so 1002 carries 5 × 2
  // × 3 = 30 rates.
  EXPECT_EQ(rt::Split(blocks[0], "&").size(), 2u);
  EXPECT_EQ(rt::Split(rt::Split(blocks[0], "&")[0], "!").size(), 3u);
  EXPECT_EQ(rt::ReadIniItem(folder.File("tck\\tc.ini"), "tcfa", "xzfa"), "2");

  // A second generation gives the same departments and appends the commission people it does not
  // list yet: both generations' employees, each once.
  const std::vector<std::string> first = Column(Records("rsk\\hmc.edb"), 2);
  ASSERT_TRUE(Generate());
  EXPECT_EQ(Records("rsk\\rsbm.edb").size(), 175u);
  EXPECT_EQ(Records("rsk\\hmc.edb").size(), 450u);
  // The second run rewrites the employee table, so the names of the first are kept here before
  // they are lost. Equal sets show that nobody is missing from tcyg, and equal sizes that nobody
  // is listed twice.
  std::set<std::string> both(first.begin(), first.end());
  for (const std::string& name : Column(Records("rsk\\hmc.edb"), 2)) both.insert(name);
  const std::vector<std::string> people = Column(Records("rsk\\tcyg.edb"), 1);
  EXPECT_EQ(std::set<std::string>(people.begin(), people.end()), both);
  EXPECT_EQ(people.size(), both.size());
}

// No key and no name is written twice in the whole generated set: with a random source that gives
// every draw alike (every employee's three characters the same) and with seeded ones, each generated
// twice over the same folder.
TEST_F(DemoDataTest, NoKeyOrNameIsWrittenTwice) {
  std::vector<std::function<int(int, int)>> sources = {[](int low, int) { return low; }};
  for (unsigned seed = 1; seed <= 5; ++seed) {
    // The engine is held by a shared pointer so that copies of the function go on with one
    // sequence; an engine captured by value would start again in each copy, and both rounds could
    // then draw the same names.
    const auto engine = std::make_shared<std::mt19937>(seed);
    sources.push_back(
        [engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(*engine); });
  }
  // table, the fields that each key or name a record alone
  const std::vector<std::pair<std::string, std::vector<std::vector<std::size_t>>>> keys = {
      {"rsk\\hmc.edb", {{1}, {2}}},  {"gyk\\gysz.edb", {{1}, {2}}}, {"khk\\khsz.edb", {{1}, {2}, {6}}},
      {"khk\\fqsz.edb", {{1}, {2}}}, {"khk\\khjb.edb", {{1}}},      {"hsk\\slkm.edb", {{3, 4}}},
      {"rsk\\tcyg.edb", {{1}}},      {"tck\\glyg.edb", {{1}}}};
  for (std::size_t source = 0; source < sources.size(); ++source) {
    rt::SetRandomForTest(sources[source]);
    // The second round meets the tables of the first, where adding without looking for existing
    // records would produce duplicates. Six sources at two rounds make twelve generations.
    for (int round = 0; round < 2; ++round) {
      std::string error;
      ASSERT_TRUE(Generate(&error)) << error;
      for (const auto& [table, key_sets] : keys) {
        const Rows rows = Records(table);
        for (const std::vector<std::size_t>& fields : key_sets) {
          std::set<std::vector<std::string>> seen;
          for (const auto& row : rows) {
            std::vector<std::string> key;
            for (const std::size_t field : fields) key.push_back(row[field - 1]);
            EXPECT_TRUE(seen.insert(key).second)
                << table << " field " << fields.front() << ": " << key.back() << " (source " << source << ")";
          }
        }
      }
    }
  }
}

TEST(DemoCommissionRates, MatrixRatesHaveABlockPerRegionShapedByTheHeader) {
  // The edge cases keep their separators: an empty header for 5 regions gives five empty blocks
  // and so four slashes, two colours without sizes give a lone &, and no regions give an empty
  // text.
  const struct {
    const char* header;
    int regions;
    const char* shape;  // the text with each rate as "r"
  } cases[] = {
      {"红!蓝&S!M!L", 2, "r!r!r&r!r!r/r!r!r&r!r!r"},
      {"红&S", 1, "r"},
      {"", 5, "////"},
      {"红!蓝", 1, "&"},
      {"红&S!M", 0, ""},
  };
  for (const auto& c : cases) {
    std::string shape;
    const std::string rates = tarvin::MatrixCommissionRates(c.header, c.regions);
    for (std::size_t at = 0; at < rates.size();) {
      // Rates lie below one and so begin with 0, which no separator does. The whole number is
      // skipped and written as one r; the last rate has nothing after it, so npos is turned into
      // the end of the text.
      if (rates[at] == '0') {
        at = rates.find_first_not_of("0123456789.", at);
        if (at == std::string::npos) at = rates.size();
        shape += 'r';
      } else {
        shape += rates[at++];
      }
    }
    EXPECT_EQ(shape, c.shape) << c.header;
  }
  const std::set<std::string> pool = {"0.05", "0.055", "0.06", "0.065", "0.07", "0.075", "0.08", "0.085"};
  // Rates are drawn at random, so membership in the pool is checked and not a fixed value.
  for (const std::string& rate : rt::Split(tarvin::RegionCommissionRates(), "/"))
    EXPECT_EQ(pool.count(rate), 1u);
}

TEST(DemoLists, TheListsHaveTheirSizes) {
  const tarvin::demo::DemoLists& lists = tarvin::demo::BuiltInLists();
  EXPECT_EQ(lists.provinces.size(), 10u);
  // The leading blank belongs to the stored entry; code that builds names from the list has to
  // deal with it.
  EXPECT_EQ(lists.provinces[1], " 山西省");
  ASSERT_EQ(lists.city_groups.size(), 10u);
  for (const auto& group : lists.city_groups) EXPECT_EQ(group.size(), 10u);
  EXPECT_EQ(lists.city_groups[0][3], " 承德 ");
  EXPECT_EQ(lists.industries.size(), 10u);
  EXPECT_EQ(lists.brands.size(), 19u);
  EXPECT_EQ(lists.surnames.size(), 20u);
  EXPECT_EQ(lists.departments.size(), 6u);
  EXPECT_EQ(lists.letters.size(), 26u);
  // The pools differ in size, so a draw must be bounded by its own pool. They allow 99 × 100 × 113
  // = 1118700 names for 450 employees.
  EXPECT_EQ(lists.name_pools[0].size(), 99u);
  EXPECT_EQ(lists.name_pools[1].size(), 100u);
  EXPECT_EQ(lists.name_pools[2].size(), 113u);
}

TEST_F(DemoDataTest, AFailedWriteStopsWithItsReasonAndLeavesThatTableAsItWas) {
  // A supplier table of another layout refuses the nine values of a supplier.
  ASSERT_TRUE(rt::CreateTable(folder.File("gyk\\gysz.edb"), {{"单位编号", rt::FieldType::Text, 20}}));
  rt::TableFile suppliers;
  ASSERT_TRUE(suppliers.Open(folder.File("gyk\\gysz.edb"), ""));
  ASSERT_TRUE(suppliers.Append({"旧供应商"}));
  // The table gets the password the program uses, so that the generation can open it and fails at
  // writing the records, not at opening the file.
  ASSERT_TRUE(suppliers.ChangePassword(tarvin::TablePassword(context).View()));
  suppliers.Close();
  std::string error;
  EXPECT_FALSE(Generate(&error));
  // Just the two ends of the message are compared, since the reason between the brackets comes
  // from the table layer.
  EXPECT_TRUE(rt::StartsWith(error, "无法写入 gyk\\gysz.edb（")) << error;
  EXPECT_TRUE(error.ends_with("），生成演示数据失败")) << error;
  EXPECT_EQ(Records("gyk\\gysz.edb"), (Rows{{"旧供应商"}})) << "emptied and refilled in one step";
  EXPECT_EQ(Records("rsk\\rsbm.edb").size(), 175u) << "the steps before it stay";
  // The former customer stays: the steps after it, which replace the customers, do not run.
  EXPECT_EQ(Column(Records("khk\\khsz.edb"), 2), std::vector<std::string>{"旧客户"});
}

}  // namespace
