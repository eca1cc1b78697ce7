// Where an accounting unit's code and name go, found from the data. A unit is made with a code and
// a name no other text of the shop holds, given to the administrator as the rights window gives it,
// and worked in (a sale posted into its books, its year carried forward); then every file below the
// program folder is read (every field of every table as its text, numbers included, the settings
// file deciphered, every file's and folder's name) for the two markers. The code and the name must
// land only in the unit list, the operators' 单位 pairs and the unit's books folder; after 修改
// gives the unit a new code neither the old code nor anything else keeps it, and 删除 leaves the
// new one nowhere.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/ledgers/year_end.h"
#include "admin/operator_groups.h"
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

namespace {

using tarvin::KeyKind;
using tarvin::KeyRef;

constexpr const char* kCode = "97301";
constexpr const char* kNewCode = "97302";
constexpr const char* kName = "扫查单位";
// The folders of whole-file copies a change takes before it writes: history, kept as taken.
constexpr const char* kCopyFolders[] = {"bak", "lsk"};

std::string U8(const std::string& gbk) { return rt::GbkToUtf8(gbk); }

// Places as a failure says them.
std::string Said(const std::set<std::string>& places) {
  std::string said;
  for (const std::string& place : places) said += "\n  " + U8(place);
  return said.empty() ? " none" : said;
}

// Whether `text` holds the marker as a text of its own (not inside a longer run of digits).
bool HoldsMarker(const std::string& text, const std::string& marker) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    const std::size_t end = at + marker.size();
    const bool joined = (at > 0 && digit(text[at - 1]) && digit(marker.front())) ||
                        (end < text.size() && digit(text[end]) && digit(marker.back()));
    if (!joined) return true;
  }
  return false;
}

class UnitCodeMarkerTest : public admin_test::RealInstallTest {
 protected:
  UnitCodeMarkerTest() { operating_mode = 21; }
  void SetUp() override {
    RealInstallTest::SetUp();
    rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 16, 9, 30));
  }
  void TearDown() override {
    rt::SetClockForTest(std::nullopt);
    RealInstallTest::TearDown();
  }

  std::string UnitFolder(const std::string& code) const { return shop.File("hsk\\" + code); }

  // 导入单位 and 保存 of the rights window: the administrator's 单位 text gains the unit's pair.
  void GiveTheAdministratorTheUnit() {
    tarvin::OperatorGroupRecord record;
    ASSERT_TRUE(tarvin::ReadGroupRecord(shop.context, "管理员", record));
    std::vector<tarvin::OperatorRow> rows = tarvin::OperatorRowsOf(record);
    ASSERT_EQ(rows.size(), 1u);
    rows[0].units += std::string("&") + kName + "!" + kCode;
    std::vector<tarvin::RightsRow> rights = tarvin::RightsRowsForMode(21);
    tarvin::ApplyGroupRights(rights, record);
    ASSERT_EQ(tarvin::SaveOperatorGroup(shop.context, "管理员", rows, rights, 21).outcome,
              tarvin::GroupSaveOutcome::kSaved);
  }

  // Logged in to the unit: a sale partly on a customer's account posted into its books, and its
  // year carried forward.
  void WorkInTheUnit() {
    shop.context.accounting_folder = UnitFolder(kCode);
    ExpectBox();  // the goods entry finds no warehouse yet
    std::optional<KeyRef> customer, warehouse, goods;
    for (auto [kind, key, n] :
         {std::tuple{KeyKind::kCustomer, &customer, 1}, std::tuple{KeyKind::kWarehouse, &warehouse, 3},
          std::tuple{KeyKind::kGoodsCode, &goods, 4}}) {
      const tarvin::KeySample* sample = shop.context.key_holders.SampleOf(kind);
      ASSERT_NE(sample, nullptr);
      *key = sample->add(shop.context, n);
      ASSERT_TRUE(key->has_value());
    }
    tarvin::PostingDocument sale;
    sale.type = tarvin::doc_type::kWholesale;
    sale.number =
        tarvin::AutomaticDocNumber(tarvin::DocTypeCode(sale.type), tarvin::DateBoxesOf(rt::Today()), "1");
    sale.party = customer->name;
    sale.party_code = customer->code;
    sale.warehouse = warehouse->name;
    sale.warehouse_code = warehouse->code;
    sale.lines = {testing_support::PlainLine(goods->name, goods->name, 3, 50)};
    sale.subtotal = "150";
    sale.amounts = {150, 40, 110, 0, 0, 0};
    const tarvin::PostingResult posted =
        testing_support::PostAsTheWindowPosts(shop.context, sale, "管理员", shop.context.accounting_folder);
    ASSERT_TRUE(posted.ok) << U8(rt::TableLastError());
    const tarvin::AccountingModule books(shop.context);
    EXPECT_EQ(tarvin::CarryForwardBalances(books, 2025, 12).outcome, tarvin::YearEndResult::Outcome::kDone);
    rt::Tables().CloseAll();
    // Back in the first unit: a unit's code is changed or deleted from another unit's login.
    shop.context.accounting_folder = UnitFolder(std::to_string(tarvin::kTemplateUnitCode));
  }

  // Every place below the program folder but the copy folders where `marker` is found: a field of a
  // table (file.field), a file's content (file) or a file's or folder's name (file path).
  std::set<std::string> Landings(const std::string& marker) {
    rt::Tables().CloseAll();
    std::vector<std::string> entries = rt::ListFiles(shop.Folder());
    for (const std::string& folder : rt::ListFolders(shop.Folder()))
      if (std::find(std::begin(kCopyFolders), std::end(kCopyFolders), folder) == std::end(kCopyFolders))
        entries.push_back(folder);
    const admin_test::Installation::DataState state = shop.State(entries);
    std::set<std::string> found;
    for (const auto& [file, stored] : state.files) {
      for (const std::string& part : rt::Split(file, "\\"))
        if (HoldsMarker(part, marker))
          found.insert("name of " + file.substr(0, file.find(part) + part.size()));
      if (!stored.table) {
        for (const std::string& line : stored.lines)
          if (HoldsMarker(line, marker)) found.insert(file);
        continue;
      }
      if (stored.lines.empty()) continue;
      const std::vector<std::string> fields = rt::Split(stored.lines[0], "\x1f");
      for (std::size_t row = 1; row < stored.lines.size(); ++row) {
        const std::vector<std::string> values = rt::Split(stored.lines[row], "\x1f");
        for (std::size_t f = 0; f < values.size() && f < fields.size(); ++f)
          if (HoldsMarker(values[f], marker)) found.insert(file + "." + fields[f]);
      }
    }
    return found;
  }
};

TEST_F(UnitCodeMarkerTest, AUnitsCodeAndNameLandOnlyInTheListThePairsAndItsFolderAndFollowAChange) {
  ASSERT_TRUE(tarvin::CreateUnit(shop.admin, {kCode, kName, "", "", ""}).done);
  GiveTheAdministratorTheUnit();
  WorkInTheUnit();
  if (HasFatalFailure()) return;

  // The unit's books are below its folder; no table there names its unit.
  const auto code_places = [](const std::string& code) {
    return std::set<std::string>{"name of hsk\\" + code, "tzrb\\hsdw.edb.单位代码", "tzrb\\pswd.edb.单位"};
  };
  const std::set<std::string> name_places = {"tzrb\\hsdw.edb.单位名称", "tzrb\\pswd.edb.单位"};
  std::set<std::string> found = Landings(kCode);
  EXPECT_EQ(found, code_places(kCode)) << "the code lands in" << Said(found);
  found = Landings(kName);
  EXPECT_EQ(found, name_places) << "the name lands in" << Said(found);

  ASSERT_TRUE(tarvin::ChangeUnit(shop.admin, {kCode, kName, "", "", ""}, {kNewCode, kName, "", "", ""}).done);
  found = Landings(kCode);
  EXPECT_TRUE(found.empty()) << "places that kept the old code:" << Said(found);
  found = Landings(kNewCode);
  EXPECT_EQ(found, code_places(kNewCode)) << "the new code lands in" << Said(found);
  found = Landings(kName);
  EXPECT_EQ(found, name_places) << "the name lands in" << Said(found);

  ASSERT_TRUE(tarvin::DeleteUnit(shop.admin, kNewCode).done);
  for (const char* marker : {kNewCode, kName}) {
    found = Landings(marker);
    EXPECT_TRUE(found.empty()) << "places that kept the deleted unit's " << U8(marker) << ":" << Said(found);
  }
}

}  // namespace
