// A customer renamed in a shop's fourth year with two accounting units: her name is held by more
// table files than one change can attach (every unit's books, every year's executed documents), and
// the rename still reaches every one of them whole, leaves her figures as they were, and a rename
// back leaves every table as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/ledgers/year_end.h"
#include "admin/interrupted_changes.h"
#include "core/key_change.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/posting/posting_document.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "support/document_posting.h"
#include "support/kill_vfs.h"

namespace {

using tarvin::KeyKind;
using tarvin::KeyRef;

constexpr int kFirstYear = 2022;
constexpr int kYears = 4;
// The double-kill sweep's first kills: every kFirstKillsEvery-th operation of the rename (of about
// 550: one while the copies are written, one once they are moved in), and each of its last
// kLastFirstKills (what was set aside removed after the commit).
constexpr int kFirstKillsEvery = 250;
constexpr int kLastFirstKills = 4;
// Her detail account in the unit she was added in.
constexpr const char* kDetails = "hsk\\1001\\slkm.edb";

// A shop with accounting units (mode 21): 1001 made by first run and 1002 made by 新建; a customer,
// a warehouse and a goods item made by their own additions; in each of four years, in each unit, a
// sale partly on her account posted, and the year carried forward at its end. (The mode keeps no
// purchase documents.)
class CustomerRenameYearsTest : public admin_test::RealInstallTest {
 protected:
  CustomerRenameYearsTest() { operating_mode = 21; }
  void SetUp() override {
    RealInstallTest::SetUp();
    ASSERT_TRUE(tarvin::CreateUnit(shop.admin, {"1002", "分店", "", "", ""}).done);
    units_ = {shop.File("hsk\\1001"), shop.File("hsk\\1002")};
    InUnit(units_[0]);  // logged in to 1001
    ExpectBox();        // the goods entry finds no warehouse yet
    customer_ = Sample(KeyKind::kCustomer, 1);
    const std::optional<KeyRef> warehouse = Sample(KeyKind::kWarehouse, 3);
    const std::optional<KeyRef> goods = Sample(KeyKind::kGoodsCode, 4);
    ASSERT_TRUE(customer_ && warehouse && goods);
    for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
      rt::SetClockForTest(rt::DateTime::FromParts(year, 6, 16, 9, 30));
      for (std::size_t unit = 0; unit < units_.size(); ++unit) {
        tarvin::PostingDocument sale;
        sale.type = tarvin::doc_type::kWholesale;
        sale.number = tarvin::AutomaticDocNumber(tarvin::DocTypeCode(sale.type),
                                                 tarvin::DateBoxesOf(rt::Today()), std::to_string(unit + 1));
        sale.party = customer_->name;
        sale.party_code = customer_->code;
        sale.warehouse = warehouse->name;
        sale.warehouse_code = warehouse->code;
        // Each year and unit a sale of its own size: 40 paid, the rest on her account.
        const double quantity = 1 + (year - kFirstYear) * 2 + static_cast<double>(unit);
        sale.lines = {testing_support::PlainLine(goods->name, goods->name, quantity, 50)};
        sale.subtotal = rt::NumberToText(quantity * 50);
        sale.amounts = {quantity * 50, 40, quantity * 50 - 40, 0, 0, 0};
        Post(sale, units_[unit]);
      }
      for (const std::string& unit : units_) {
        InUnit(unit);
        const tarvin::AccountingModule books(shop.context);
        const tarvin::YearEndResult carried = tarvin::CarryForwardBalances(books, year, 12);
        EXPECT_EQ(carried.outcome, tarvin::YearEndResult::Outcome::kDone)
            << year << " " << rt::GbkToUtf8(unit);
      }
    }
    InUnit(units_[0]);
    rt::Tables().CloseAll();
  }
  void TearDown() override {
    rt::SetClockForTest(std::nullopt);
    RealInstallTest::TearDown();
  }

  std::optional<KeyRef> Sample(KeyKind kind, int n) {
    const tarvin::KeySample* sample = shop.context.key_holders.SampleOf(kind);
    EXPECT_NE(sample, nullptr);
    return sample == nullptr ? std::nullopt : sample->add(shop.context, n);
  }
  void InUnit(const std::string& unit) { shop.context.accounting_folder = unit; }

  // The document posted in `unit` as the window posts it.
  void Post(tarvin::PostingDocument& d, const std::string& unit) {
    const tarvin::PostingResult posted =
        testing_support::PostAsTheWindowPosts(shop.context, d, "管理员", unit);
    std::string said;
    for (const tarvin::PostingMessage& message : posted.messages) said += message.text + "; ";
    ASSERT_TRUE(posted.ok) << rt::GbkToUtf8(d.number + ": " + said + rt::TableLastError());
  }

  // Per holder file, the rows that hold `name`.
  std::map<std::string, int> HeldUnder(const std::string& name) {
    std::map<std::string, int> held;
    const rt::ScopedSecret password = tarvin::TablePassword(shop.context);
    for (const tarvin::HolderPlace& place :
         tarvin::HolderPlaces(shop.context.key_holders, shop.Folder(), KeyKind::kCustomer, *customer_)) {
      rt::TableFile table;
      EXPECT_TRUE(table.Open(place.path, password.View())) << rt::GbkToUtf8(place.path);
      held[place.path.substr(shop.Folder().size() + 1)] += table.Count(tarvin::KeySelection(place, name));
    }
    rt::Tables().CloseAll();
    return held;
  }
  // Her 应收账款 balance in each unit's vouchers.
  std::vector<double> Balances(const std::string& name) {
    std::vector<double> balances;
    for (const std::string& unit : units_) {
      double balance = 0;
      for (const std::string& row : shop.Records(unit.substr(shop.Folder().size() + 1) + "\\pz.edb")) {
        const std::vector<std::string> f = rt::Split(row, "|");
        if (f[7] == "应收账款" && f[9] == name) balance += rt::TextToNumber(f[10]) - rt::TextToNumber(f[11]);
      }
      balances.push_back(balance);
    }
    return balances;
  }
  // Her sales by year: the amounts of each year's executed lines under her name, as statistics by
  // unit and 对账 find them.
  std::map<std::string, double> Sales(const std::string& name) {
    std::map<std::string, double> sales;
    const rt::ScopedSecret password = tarvin::TablePassword(shop.context);
    for (const std::string& file : rt::ListFiles(shop.File("xsk"))) {
      if (!file.ends_with("spltw.edb")) continue;
      rt::TableFile lines;
      EXPECT_TRUE(lines.Open(shop.File("xsk\\" + file), password.View())) << file;
      for (bool more = lines.First(); more; more = lines.Next())
        if (lines.ReadText("单位名") == name) sales[file] += lines.ReadNumber("金额");
    }
    rt::Tables().CloseAll();
    return sales;
  }
  // The customer window's 修改 with only her name changed, through the path the window offers.
  tarvin::KeyPathResult Rename(const std::string& to) {
    for (const tarvin::KeyPath& path : shop.context.key_holders.Paths()) {
      if (path.kind != KeyKind::kCustomer || !path.rename) continue;
      const tarvin::KeyPathResult result = path.run(shop.context, *customer_, to);
      rt::Tables().CloseAll();
      if (result.done) customer_->name = to;
      return result;
    }
    ADD_FAILURE() << "no rename path of the customer window";
    return {};
  }

  std::vector<std::string> units_;
  std::optional<KeyRef> customer_;
};

TEST_F(CustomerRenameYearsTest, ACustomerRenamedInTheFourthYearOfTwoUnitsIsRenamedEverywhereAndBack) {
  const std::string old_name = customer_->name;
  const std::map<std::string, int> before = HeldUnder(old_name);
  std::set<std::string> holding;
  for (const auto& [file, rows] : before)
    if (rows > 0) holding.insert(file);
  EXPECT_GT(holding.size(), static_cast<std::size_t>(rt::TableChange::kMaxTables))
      << "her name is held by more files than one change attaches";
  const std::vector<double> balances = Balances(old_name);
  const std::map<std::string, double> sales = Sales(old_name);
  ASSERT_EQ(sales.size(), static_cast<std::size_t>(kYears));
  admin_test::Installation::DataState state = shop.State();
  const std::vector<std::string> details = shop.Records(kDetails);

  const tarvin::KeyPathResult renamed = Rename("新名客户");
  ASSERT_TRUE(renamed.done) << rt::GbkToUtf8(renamed.message);
  std::map<std::string, int> old_left = HeldUnder(old_name);
  for (auto& [file, rows] : old_left) EXPECT_EQ(rows, 0) << rt::GbkToUtf8(file);
  EXPECT_EQ(HeldUnder("新名客户"), before);
  EXPECT_EQ(Balances("新名客户"), balances);
  EXPECT_EQ(Sales("新名客户"), sales);

  const tarvin::KeyPathResult back = Rename(old_name);
  ASSERT_TRUE(back.done) << rt::GbkToUtf8(back.message);
  admin_test::Installation::DataState after = shop.State();
  // The window writes her record's 挂账金额 into her detail with every change of her name: the
  // one figure that moves, to what her record holds since the sales.
  std::vector<std::string> expected_details = details;
  std::string owed;
  {
    rt::TableFile customers;
    ASSERT_TRUE(customers.Open(shop.File("khk\\khsz.edb"), tarvin::TablePassword(shop.context).View()));
    ASSERT_TRUE(customers.First() && customers.Find(rt::TableFilter().Equals("单位编号", customer_->code)));
    owed = customers.ReadText("挂账金额");
  }
  for (std::string& row : expected_details) {
    std::vector<std::string> fields = rt::Split(row, "|");
    if (fields[3] != old_name) continue;
    fields[4] = owed;
    row = rt::Join(fields, "|");
  }
  EXPECT_EQ(shop.Records(kDetails), expected_details);
  state.files.erase(kDetails);
  after.files.erase(kDetails);
  for (const std::string& line : testing_support::DataSetDifferences(state, after))
    ADD_FAILURE() << rt::GbkToUtf8(line);
}

// Two kills in a row: the rename ended at an operation, then the next start's finish ended at each
// of its operations, then a whole start. Every holder file is there with its records, and holds
// her old name everywhere or her new name everywhere; no work copy or journal is left. The sample
// of first kills is named by the sweep (kFirstKillsEvery, kLastFirstKills).
TEST_F(CustomerRenameYearsTest, ARenameKilledAndItsFinishKilledAnywhereIsWholeAfterTheNextStart) {
  const std::string old_name = customer_->name;
  const std::string new_name = "新名客户";
  const std::vector<tarvin::HolderPlace> places =
      tarvin::HolderPlaces(shop.context.key_holders, shop.Folder(), KeyKind::kCustomer, *customer_);
  using State = std::map<std::string, std::string>;
  const auto state = [&] {
    State now;
    const rt::ScopedSecret password = tarvin::TablePassword(shop.context);
    for (const tarvin::HolderPlace& place : places) {
      std::string& held = now[place.path.substr(shop.Folder().size() + 1)];
      rt::TableFile table;
      if (!table.Open(place.path, password.View())) {
        held += "gone ";
        continue;
      }
      held += std::to_string(table.RecordCount()) + " records, " +
              std::to_string(table.Count(tarvin::KeySelection(place, old_name))) + " old, " +
              std::to_string(table.Count(tarvin::KeySelection(place, new_name))) + " new; ";
    }
    rt::Tables().CloseAll();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rt::ToOsPath(shop.Folder()))) {
      const std::string name = rt::FromOsPath(entry.path().filename().string());
      if (name.find("~key") != std::string::npos || name.find(".moves~") != std::string::npos)
        now["left"] += name + " ";
    }
    return now;
  };
  const auto start = [&] {
    rt::Tables().CloseAll();
    EXPECT_TRUE(tarvin::FinishInterruptedChanges(shop.context)) << rt::GbkToUtf8(rt::TableLastError());
  };
  testing_support::ExpectBeforeOrAfterAtEveryDoubleKill<State>(
      shop.Folder(),
      [&] {
        testing_support::CountFileChanges();
        return Rename(new_name).done;
      },
      [&] {
        testing_support::CountFileChanges();
        return tarvin::FinishInterruptedChanges(shop.context);
      },
      start, state,
      [](const State& expected, const State& found) {
        std::string said;
        for (const auto& [file, held] : found)
          if (!expected.contains(file) || expected.at(file) != held)
            said += "\n  " + rt::GbkToUtf8(file + ": " + held);
        return said;
      },
      testing_support::FirstKills{kFirstKillsEvery, kLastFirstKills});
}

// A work copy of a staged rename that no journal owns, as an older build's archive brought one
// ("hsk\1001\pz~key.edb"): a restore leaves it out, the start clears it, and a rename that meets
// one sets it aside in its own change; either way the rename goes through.
TEST_F(CustomerRenameYearsTest, AWorkCopyNoJournalOwnsNeverStopsARename) {
  const std::string stray = shop.File("hsk\\1001\\pz~key.edb");
  const auto copy_in = [](const std::string& from, const std::string& to) {
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(from, bytes));
    ASSERT_TRUE(rt::WriteFileBytes(to, bytes));
  };
  // Carried by the manual backup.
  const std::string archive = SoundArchive(Through::kRestore);
  Craft(archive, [&](Unpacked unpacked) {
    copy_in(unpacked.File("hsk\\1001\\pz.edb"), unpacked.File("hsk\\1001\\pz~key.edb"));
  });
  TakeArchive(Through::kRestore, archive);
  EXPECT_TRUE(rt::StartsWith(texts.back(), "恢复成功")) << rt::GbkToUtf8(texts.back());
  EXPECT_FALSE(rt::FileExists(stray)) << "restored with the backup";
  const tarvin::KeyPathResult restored = Rename("新名客户");
  EXPECT_TRUE(restored.done) << rt::GbkToUtf8(restored.message);

  // Left in the data (a restore of an older build): the start clears it.
  copy_in(shop.File("hsk\\1001\\pz.edb"), stray);
  copy_in(shop.File("hsk\\1001\\pz.edb"), shop.File("hsk\\1002\\mxbb~key.edb"));
  ASSERT_TRUE(tarvin::FinishInterruptedChanges(shop.context)) << rt::GbkToUtf8(rt::TableLastError());
  EXPECT_FALSE(rt::FileExists(stray));
  EXPECT_FALSE(rt::FileExists(shop.File("hsk\\1002\\mxbb~key.edb")));

  // Met by the rename itself.
  copy_in(shop.File("hsk\\1001\\pz.edb"), stray);
  const tarvin::KeyPathResult met = Rename("又一新名");
  EXPECT_TRUE(met.done) << rt::GbkToUtf8(met.message);
  EXPECT_FALSE(rt::FileExists(stray));
  EXPECT_GT(HeldUnder("又一新名")["hsk\\1001\\pz.edb"], 0);
}

}  // namespace
