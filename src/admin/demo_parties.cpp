// The demo-data generator's parties, their detail accounts and the commission settings.
#include <set>
#include <string>
#include <vector>

#include "admin/demo_data.h"
#include "admin/demo_lists.h"
#include "core/money.h"
#include "core/read_result.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/pinyin.h"

namespace tarvin {
namespace {

// Each city gets the first 4 brands times the first 5 trades: 10 provinces of 10 cities make 2000
// suppliers. With 3 brands and 5 levels there are 1500 customers.
constexpr int kSupplierBrands = 4;
constexpr int kSupplierIndustries = 5;
constexpr int kCustomerBrands = 3;
constexpr std::string_view kPayables = "应付账款";
constexpr std::string_view kReceivables = "应收账款";

// What a customer gets from its level: the level's name, its sales region and its discount. The
// three go together, so customers of one level share one region.
struct Level {
  std::string_view name;
  std::string_view region;
  double discount;
};
// The index is the level less one. The same index selects from kAttach, the flag arrays in
// GeneratePartiesOfCustomers and the list of industries, so these must be reordered together.
constexpr Level kLevels[] = {
    {"一级会员", "东区", 0.75}, {"二级会员", "南区", 0.8},    {"三级会员", "西区", 0.85},
    {"四级会员", "北区", 0.9},  {"五级会员", "中心区", 0.95},
};
// The levels whose sales may take a business attachment (khjb 可否附加), by level.
constexpr std::string_view kAttach[] = {"否", "否", "否", "可", "可"};
constexpr std::string_view kCapitals[] = {"壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr std::string_view kRates[] = {"0.05", "0.055", "0.06", "0.065", "0.07", "0.075", "0.08", "0.085"};

// Builds a short code from one pinyin initial per part. Parts are trimmed first because many list
// items begin with a blank. A part without an initial adds nothing, so the code can be shorter
// than the number of parts.
std::string Initials(std::initializer_list<std::string_view> parts) {
  std::string code;
  for (const std::string_view part : parts) {
    const char initial = rt::PinyinInitial(demo::Trim(part));
    if (initial != '\0') code += initial;
  }
  return code;
}

// 20 surnames and 9 numerals allow 180 different names, so contacts repeat among the parties and
// cannot identify one.
std::string Contact() {
  return demo::Pick(demo::BuiltInLists().surnames) + std::string(kCapitals[demo::R(1, 9) - 1]);
}
std::string Telephone() {
  // Both bounds of the second draw have eight digits, so the number has eleven digits without
  // padding.
  return demo::Number(demo::R(130, 139)) + demo::Number(demo::R(22222222, 88888888));
}
std::string LastDocument(std::string_view prefix) {
  // The two drawn numbers carry no leading zeros: 3 and 7 after "CG" give "CG201037". With the
  // two-letter prefixes used here the text has 8 to 10 characters, and it may repeat between
  // parties.
  return std::string(prefix) + "2010" + demo::Number(demo::R(1, 12)) + demo::Number(demo::R(1, 30));
}
std::string Address(std::string_view province, std::string_view city, std::string_view brand) {
  // Squeeze removes the blanks inside the joined text as well as at its ends: " 山西省", " 太原 " and
  // "青禾" become "山西省太原青禾" before "大道" and the house number follow.
  return demo::Squeeze(std::string(province) + std::string(city) + std::string(brand)) + "大道" +
         demo::Number(demo::R(1, 200)) + "号";
}
std::string Rate() { return std::string(kRates[demo::R(1, 8) - 1]); }

// A customer's name. One of a level whose sales take an attachment may become an attachment object
// in 业务附加管理, which a sale stores as its 关联人 (20 bytes): such a name leaves out the province
// and "销售" and fits, the city, brand and trade keeping it unique.
std::string CustomerName(std::string_view province, std::string_view city, std::string_view brand,
                         std::string_view industry, bool attachable) {
  // The longest city, 连云港市, takes 8 bytes; brand, trade and "公司" take 4 each, which makes exactly
  // 20. A longer city, brand or trade in the lists would break the limit.
  if (attachable)
    return demo::Squeeze(std::string(city) + std::string(brand) + std::string(industry)) + "公司";
  return demo::Squeeze(std::string(province) + std::string(city) + std::string(brand) +
                       std::string(industry)) +
         "销售公司";
}

// Items of a list text; a final empty item is dropped, so an empty text has none.
std::vector<std::string> ListItems(std::string_view text, char separator) {
  // Empty items between separators are kept, so positions stay meaningful. The search goes byte by
  // byte, which works for "!" and "&" because neither value occurs as the second byte of a
  // double-byte character.
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      items.emplace_back(text.substr(start));
      break;
    }
    items.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

}  // namespace

std::string RegionCommissionRates() {
  std::string rates;
  // One rate for each of the five regions that GeneratePartiesOfCustomers writes, for example
  // "0.05/0.07/0.06/0.085/0.055".
  for (int k = 0; k < 5; ++k) rates += (k == 0 ? "" : "/") + Rate();
  return rates;
}

// Draws a rate for every row and column of a goods header, once per region. The header holds the
// row names, "&", then the column names, with "!" between names. In the result "/" separates
// regions, "&" rows and "!" columns: two rows, three columns and two regions give
// "a!b!c&d!e!f/g!h!i&j!k!l", twelve rates.
std::string MatrixCommissionRates(std::string_view header, int regions) {
  const std::size_t amp = header.find('&');
  // Without "&" the whole header counts as rows and there are no columns, so the text then holds
  // separators but no rates.
  const std::vector<std::string> rows = ListItems(header.substr(0, amp), '!');
  const std::vector<std::string> columns =
      ListItems(amp == std::string_view::npos ? std::string_view() : header.substr(amp + 1), '!');
  std::string text;
  for (int region = 0; region < regions; ++region) {
    if (region > 0) text += "/";
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (row > 0) text += "&";
      for (std::size_t column = 0; column < columns.size(); ++column)
        text += (column == 0 ? "" : "!") + Rate();
    }
  }
  return text;
}

bool DemoDataGenerator::GenerateSupplierCategories() {
  const demo::DemoLists& lists = demo::BuiltInLists();
  rt::TableFile table;
  if (!OpenForFilling(table, rt::JoinPath(folders_.supplier, "gyfl.edb"))) return false;
  // Numbers run on through both depths: the first province is 1, its cities 2 to 11, the second
  // province 12, and the last city 110.
  int counter = 0;
  for (std::size_t p = 0; p < lists.provinces.size(); ++p) {
    ++counter;
    // 标题, 图片索引, 选中图片, 项目数值, 标志, 层次.
    if (!table.Append({demo::Trim(lists.provinces[p]), rt::Value(), rt::Value(), counter, p == 0 ? 3 : 2, 1}))
      return Fail(table);
    // The cities follow their province directly, so the record order together with the depth in
    // the last field describes the tree.
    for (const std::string& city : lists.city_groups[p]) {
      ++counter;
      if (!table.Append({demo::Trim(city), rt::Value(), rt::Value(), counter, rt::Value(), 2}))
        return Fail(table);
    }
  }
  return Finish(table);
}

bool DemoDataGenerator::GenerateSuppliers() {
  const demo::DemoLists& lists = demo::BuiltInLists();
  // Serves twice: its size numbers the next supplier, and its names and amounts become the detail
  // accounts afterwards.
  std::vector<Party> suppliers;
  {
    rt::TableFile table;
    if (!OpenForFilling(table, rt::JoinPath(folders_.supplier, "gysz.edb"))) return false;
    for (std::size_t p = 0; p < lists.provinces.size(); ++p) {
      const std::string& province = lists.provinces[p];
      for (const std::string& city : lists.city_groups[p]) {
        for (int b = 0; b < kSupplierBrands; ++b) {
          const std::string& brand = lists.brands[static_cast<std::size_t>(b)];
          for (int d = 0; d < kSupplierIndustries; ++d) {
            const std::string& industry = lists.industries[static_cast<std::size_t>(d)];
            // Drawn once and used for both the supplier's record and its party, so the supplier
            // table and the detail account show the same amount.
            const int amount = demo::R(900, 6880);
            Party party{demo::Squeeze(province + city + brand + industry) + "供货公司", amount};
            // The number is taken before the party joins the vector, so the first supplier gets
            // kFirstSupplierNumber itself. The last field is the path province\city, trimmed like
            // the titles in GenerateSupplierCategories so that both spell the same category alike.
            if (!table.Append({demo::Number(kFirstSupplierNumber + static_cast<int>(suppliers.size())),
                               party.name, Initials({province, city, brand, industry}), Contact(),
                               Telephone(), LastDocument("CG"), demo::Number(amount),
                               Address(province, city, brand),
                               demo::Trim(province) + "\\" + demo::Trim(city)}))
              return Fail(table);
            suppliers.push_back(std::move(party));
          }
        }
      }
    }
    if (!Finish(table)) return false;
  }
  // Runs only once the supplier table is finished, since the block above has closed its scope by
  // then.
  return ReplaceDetailAccounts(kPayables, suppliers, "假");
}

// Writes the regions, the levels and the customers in turn, then replaces the customers' detail
// accounts. The first failure ends the run, and tables already finished are not taken back here.
bool DemoDataGenerator::GeneratePartiesOfCustomers() {
  const demo::DemoLists& lists = demo::BuiltInLists();
  {
    rt::TableFile regions;
    if (!OpenForFilling(regions, rt::JoinPath(folders_.customer, "fqsz.edb"))) return false;
    for (int l = 0; l < 5; ++l)
      if (!regions.Append({10001.0 + l, kLevels[l].region})) return Fail(regions);
    if (!Finish(regions)) return false;
  }
  {
    rt::TableFile levels;
    if (!OpenForFilling(levels, rt::JoinPath(folders_.customer, "khjb.edb"))) return false;
    // Read once, so all five levels carry the same start date and the same end date five months
    // later.
    const rt::DateTime today = rt::Today();
    // 免单, 折扣, 挂账, 附加, 积分 flags and 挂账额度, 附加降比 by level.
    constexpr std::string_view kFree[] = {"可", "可", "否", "否", "否"};
    constexpr std::string_view kDiscount[] = {"可", "可", "可", "否", "否"};
    constexpr std::string_view kCredit[] = {"可", "可", "可", "可", "否"};
    constexpr double kLimit[] = {20000, 1500, 10000, 5000, 10000};
    constexpr double kAttachRatio[] = {1, 1, 1, 0.8, 0.8};
    constexpr std::string_view kPoints[] = {"可", "可", "否", "否", "否"};
    for (int l = 0; l < 5; ++l) {
      if (!levels.Append({kLevels[l].name, kFree[l], kDiscount[l], kLevels[l].discount, kCredit[l], kLimit[l],
                          kAttach[l], kAttachRatio[l], kPoints[l], today, today.AddMonths(5)}))
        return Fail(levels);
    }
    if (!Finish(levels)) return false;
  }
  std::vector<Party> customers;
  {
    rt::TableFile table;
    const std::string path = rt::JoinPath(folders_.customer, "khsz.edb");
    // This table has three index files. They are opened with it by hand, before any record is
    // removed or added, so the rewriting takes place with the indexes open.
    if (!table.Open(path, password_) ||
        !table.OpenIndex(rt::JoinPath(folders_.customer, "dwbh.enx"), "单位编号") ||
        !table.OpenIndex(rt::JoinPath(folders_.customer, "dwmc.enx"), "单位名称") ||
        !table.OpenIndex(rt::JoinPath(folders_.customer, "qy.enx"), "所属区域"))
      return Fail(table, path);
    if (!table.Begin() || !table.RemoveAll()) return Fail(table);
    // One card password for the whole generation, hashed once: a hash per customer would cost
    // far more than writing the customers.
    const std::string card_password = rt::HashPassword(demo::Number(demo::R(111111, 999999)));
    for (std::size_t p = 0; p < lists.provinces.size(); ++p) {
      const std::string& province = lists.provinces[p];
      for (const std::string& city : lists.city_groups[p]) {
        for (int b = 0; b < kCustomerBrands; ++b) {
          const std::string& brand = lists.brands[static_cast<std::size_t>(b)];
          // One customer per level for each brand in a city. The index also fixes the trade, so
          // every customer of level five deals in 蔬菜, which GenerateCommissionData relies on.
          for (int l = 0; l < 5; ++l) {
            const std::string& industry = lists.industries[static_cast<std::size_t>(l)];
            const int amount = demo::R(900, 6880);
            const std::string number =
                demo::Number(kFirstCustomerNumber + static_cast<int>(customers.size()));
            Party party{CustomerName(province, city, brand, industry, kAttach[l] == "可"), amount};
            // The amount is divided as a double: 1000 / 6.0 reaches Cents as 166.66…, where
            // whole-number division would already have dropped the fraction. The level's region
            // and discount are copied into the customer's record.
            if (!table.Append({number, party.name, Contact(), kLevels[l].name, LastDocument("PF"),
                               "K" + number, Address(province, city, brand), Cents(amount / 6.0),
                               Cents(amount / 2.0), Telephone(), kLevels[l].region,
                               static_cast<double>(amount), card_password,
                               Initials({province, city, brand, industry}), kLevels[l].discount}))
              return Fail(table);
            customers.push_back(std::move(party));
          }
        }
      }
    }
    if (!Finish(table)) return false;
  }
  return ReplaceDetailAccounts(kReceivables, customers, "真");
}

// Replaces the detail accounts below one general account and leaves those of other accounts alone.
// Payables and receivables share slkm.edb, so each can be generated again without losing the other
// or doubling its own rows.
bool DemoDataGenerator::ReplaceDetailAccounts(std::string_view account, const std::vector<Party>& parties,
                                              std::string_view direction) {
  rt::TableFile table;
  if (!OpenForFilling(table, rt::JoinPath(folders_.accounting, "slkm.edb"), true)) return false;
  // The filter limits the deletion to this account; the marked records must be purged before the
  // new ones are added.
  if (!table.MarkDeleted(rt::TableFilter().Equals("总账科目", account)) || !table.Purge()) return Fail(table);
  for (const Party& party : parties) {
    if (!table.Append(
            {rt::Value(), rt::Value(), account, party.name, static_cast<double>(party.amount), direction}))
      return Fail(table);
  }
  return Finish(table);
}

// Fills the commission tables from data that must exist already: the regions, the goods and the
// employee roster. It also relies on customers named by the same rules, so it belongs after those
// generators.
bool DemoDataGenerator::GenerateCommissionData() {
  {
    rt::TableFile ratios;
    if (!OpenForFilling(ratios, ProgramPath("tck\\fcbl.edb"))) return false;
    for (const std::string& item : ListItems("固定比例!!!0.8!0.03&分段比例1!100!1000!!0.02&分段比例2!1000!"
                                             "3000!!0.03&分段比例3!3000!6000!!0.04&"
                                             "分段比例4!6000!10000000!!0.06",
                                             '&')) {
      std::vector<rt::Value> values;
      std::size_t start = 0;
      // Splits into exactly five values and keeps empty ones: "固定比例!!!0.8!0.03" gives the name,
      // two empty texts, 0.8 and 0.03. Once the item is used up, start stays at its end and the
      // remaining values are empty.
      for (int part = 0; part < 5; ++part) {
        const std::size_t end = item.find('!', start);
        values.emplace_back(item.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? item.size() : end + 1;
      }
      if (!ratios.Append(values)) return Fail(ratios);
    }
    if (!Finish(ratios)) return false;
  }
  {
    const demo::DemoLists& lists = demo::BuiltInLists();
    // Customers of the vegetable trade (level 五级会员, which takes attachments): province, city
    // index, brand number, associated person and sharing scheme.
    const struct {
      int province;
      int city;
      int brand;
      std::string_view person;
      std::string_view scheme;
    } associations[] = {
        {0, 0, 1, "张三", "固定比例"}, {0, 2, 1, "李四", "分段比例"}, {0, 3, 1, "张三", "分段比例"},
        {0, 3, 3, "李四", "分段比例"}, {0, 4, 3, "张三", "固定比例"}, {0, 5, 3, "马六", "固定比例"},
        {0, 8, 1, "王五", "固定比例"}, {0, 9, 1, "李四", "分段比例"}, {1, 0, 2, "胡七", "固定比例"},
    };
    rt::TableFile table;
    if (!OpenForFilling(table, ProgramPath("tck\\glyg.edb"))) return false;
    for (const auto& row : associations) {
      // Province and city count from 0 but brand from 1, and the brand must not exceed
      // kCustomerBrands. {0, 2, 1} gives 保定, 青禾 and 蔬菜, thus "保定青禾蔬菜公司". Going through
      // CustomerName keeps the text equal to the name in the customer table.
      const std::string name = CustomerName(
          lists.provinces[static_cast<std::size_t>(row.province)],
          lists.city_groups[static_cast<std::size_t>(row.province)][static_cast<std::size_t>(row.city)],
          lists.brands[static_cast<std::size_t>(row.brand - 1)], lists.industries[4], true);
      if (!table.Append({name, row.person, row.scheme})) return Fail(table);
    }
    if (!Finish(table)) return false;
  }
  int regions = 0;
  std::string header;
  {
    rt::TableFile region_table;
    if (!region_table.Open(ProgramPath("khk\\fqsz.edb"), password_))
      return Fail(region_table, ProgramPath("khk\\fqsz.edb"));
    regions = region_table.RecordCount();
    rt::TableFile goods;
    if (!goods.Open(ProgramPath("spk\\spkc.edb"), password_))
      return Fail(goods, ProgramPath("spk\\spkc.edb"));
    // With fewer than two goods the header stays empty, and no matrix is needed because there is
    // no second record to write.
    if (goods.Goto(2)) header = goods.ReadText("表头");
  }
  {
    rt::TableFile rates;
    // The rate table starts as a copy of the goods records, so the second record here is the goods
    // whose header was read above.
    if (!OpenForFilling(rates, ProgramPath("tck\\tcb.edb")) ||
        !rates.AppendFrom(ProgramPath("spk\\spkc.edb"), password_))
      return Fail(rates, ProgramPath("tck\\tcb.edb"));
    for (bool more = rates.First(); more; more = rates.Next()) {
      // Only the second goods is priced by a matrix of rows and columns, and its 方式 is set to
      // match; the others get one rate per region.
      const bool second = rates.RecordNumber() == 2;
      const bool written =
          second ? rates.Write({{"提成比例", MatrixCommissionRates(header, regions)}, {"方式", true}})
                 : rates.Write("提成比例", RegionCommissionRates());
      if (!written) return Fail(rates);
    }
    if (!Finish(rates)) return false;
  }
  if (!rt::WriteIniItem(ProgramPath("tck\\tc.ini"), "tcfa", "xzfa", "2")) {
    // No table is involved in this failure, so the reason comes from the ini error and is stored
    // here instead of through Fail.
    error_ = FailureText(rt::IniLastError(), kDemoFailed);
    return false;
  }
  std::vector<std::string> names;
  {
    rt::TableFile roster;
    if (!roster.Open(ProgramPath("rsk\\hmc.edb"), password_))
      return Fail(roster, ProgramPath("rsk\\hmc.edb"));
    for (bool more = roster.First(); more; more = roster.Next()) names.push_back(roster.ReadText(2));
  }
  rt::TableFile people;
  if (!OpenForFilling(people, ProgramPath("rsk\\tcyg.edb"), true)) return false;
  // The commission people keep those of an earlier generation; a name is listed once, as the
  // document window and the statistics find a commission person by it.
  std::set<std::string> listed;
  // Seeds the set with the people already in the table, so the loop below recognises them.
  for (bool more = people.First(); more; more = people.Next()) listed.insert(people.ReadText(1));
  // insert reports false for a name that is in the table already or came earlier in the roster,
  // and the append is then skipped.
  for (const std::string& name : names)
    if (listed.insert(name).second && !people.Append({name})) return Fail(people);
  return Finish(people);
}

}  // namespace tarvin
