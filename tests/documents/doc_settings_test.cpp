/*
 * Checks how the documents' settings are read from the main settings file: editable cells,
 * numbering, fixed warehouses, currencies and the default document type. Each test writes keys
 * into a file in its own temporary folder and reads them back through the same SettingsSource. Two
 * kinds of absence are kept apart: a key missing from a readable file yields its default, while a
 * file that cannot be read yields empty text, which turns the flags off. That is why some tests
 * write an unrelated key first.
 */
#include "documents/settings/doc_settings.h"

#include <gtest/gtest.h>

#include "core/data_directory.h"
#include "core/settings_file.h"
#include "support/temp_folder.h"

namespace {

using tarvin::Currency;
using tarvin::DocumentMode;
using tarvin::SettingsSource;

class DocSettingsTest : public ::testing::Test {
 protected:
  void Set(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(tarvin::WriteIniValue(settings.path, "", section, key, value));
  }
  // The folder must stay declared before settings, whose initializer uses its path; members are
  // initialized in the order of declaration. The file itself does not exist until the first Set.
  testing_support::TempFolder folder;
  SettingsSource settings{tarvin::MainSettingsPath(folder.path()), ""};
};

TEST_F(DocSettingsTest, PriceStrategyDecidesWhichSalesCellsMayChange) {
  // Strategy 1 never opens the price and opens the discount only with the right. Strategy 3 opens
  // both even without it. Strategies 2 and 4 keep both shut even with it.
  const struct {
    const char* strategy;
    bool right;
    bool price;
    bool discount;
  } cases[] = {
      {"1", false, false, false}, {"1", true, false, true},  {"2", true, false, false},
      {"3", false, true, true},   {"4", true, false, false},
  };
  for (const auto& c : cases) {
    Set("价格控制", "价格策略", c.strategy);
    const tarvin::DocumentSettings s =
        tarvin::ReadDocumentSettings(settings, DocumentMode::kSales, c.right, 0);
    EXPECT_EQ(s.price_editable, c.price) << c.strategy << " " << c.right;
    EXPECT_EQ(s.discount_editable, c.discount) << c.strategy << " " << c.right;
  }
}

TEST_F(DocSettingsTest, DefaultsAndTheAreasFixedWarehouseKeys) {
  // This turns off the retail key alone. It also creates the file, so the keys not written here
  // give their defaults.
  Set("零售用户", "是否固定仓库", "否");
  const tarvin::DocumentSettings sales =
      tarvin::ReadDocumentSettings(settings, DocumentMode::kSales, true, 0);
  EXPECT_EQ(sales.price_strategy, "3");
  EXPECT_TRUE(sales.auto_numbering);
  EXPECT_TRUE(sales.direct_stock_in);
  EXPECT_EQ(sales.fixed_warehouse, false);
  EXPECT_EQ(tarvin::ReadDocumentSettings(settings, DocumentMode::kPurchase, true, 0).fixed_warehouse, true);
  EXPECT_EQ(tarvin::ReadDocumentSettings(settings, DocumentMode::kStock, true, 0).fixed_warehouse,
            std::nullopt)
      << "the stock area reads no key unless its previous type was a stock-in";
  // A previous type of 9 is a stock-in, which makes the stock area read its key and get the
  // default, true.
  EXPECT_EQ(tarvin::ReadDocumentSettings(settings, DocumentMode::kStock, true, 9).fixed_warehouse, true);

  // This key governs purchases only: the stock area still reports direct stock-in below.
  Set("采购控制", "直接入库", "否");
  Set("商品单据", "单据编号", "假");
  EXPECT_FALSE(tarvin::ReadDocumentSettings(settings, DocumentMode::kPurchase, true, 0).direct_stock_in);
  EXPECT_TRUE(tarvin::ReadDocumentSettings(settings, DocumentMode::kStock, true, 0).direct_stock_in);
  EXPECT_FALSE(tarvin::ReadDocumentSettings(settings, DocumentMode::kSales, true, 0).auto_numbering);

  // The name stored beside the code is the settings window's: the documents read the code only.
  Set("零售用户", "仓库名称", "门店仓");
  Set("零售用户", "仓库编号", "403");
  const tarvin::FixedWarehouse retail = tarvin::ReadFixedWarehouse(settings, DocumentMode::kSales, 2);
  EXPECT_EQ(retail.code, "403");
  EXPECT_FALSE(retail.button_enabled);
  EXPECT_EQ(tarvin::ReadFixedWarehouse(settings, DocumentMode::kPurchase, 5).code, "401");
  EXPECT_EQ(tarvin::ReadFixedWarehouse(settings, DocumentMode::kStock, 8).code, "401");
  // These stock types get no code at all, not even the default 401, and type 12 also loses the
  // button.
  for (int type : {10, 11, 12}) {
    const tarvin::FixedWarehouse stock = tarvin::ReadFixedWarehouse(settings, DocumentMode::kStock, type);
    EXPECT_EQ(stock.code, "");
    EXPECT_EQ(stock.button_enabled, type != 12) << type;
  }
}

TEST_F(DocSettingsTest, AnUnreadableSettingsFileTurnsEveryFlagOff) {
  SettingsSource missing{folder.File("nowhere\\tzrb.ini"), ""};
  const tarvin::DocumentSettings s = tarvin::ReadDocumentSettings(missing, DocumentMode::kPurchase, true, 0);
  EXPECT_EQ(s.price_strategy, "");
  EXPECT_FALSE(s.price_editable || s.discount_editable || s.auto_numbering || s.direct_stock_in);
  // The value is a definite false, unlike the empty optional of the stock area, which reads no
  // key.
  EXPECT_EQ(s.fixed_warehouse, false);
  const tarvin::CurrencyList currencies = tarvin::LoadCurrencies(missing);
  // The currency list is never left empty: one 元 with ratio 1 stands in.
  EXPECT_EQ(currencies.rows, (std::vector<Currency>{{"元", "1"}}));
  EXPECT_EQ(currencies.text, "元");
  EXPECT_EQ(tarvin::DefaultTypeIndex(missing, DocumentMode::kSales, 4), 0);
}

TEST_F(DocSettingsTest, CurrenciesShowTheLastOneOfRatioOne) {
  // A name without a ratio gets 1, so in the third case all three currencies have ratio 1 and the
  // last, 港币, is shown. With no ratio of 1 the text stays empty.
  const struct {
    const char* names;
    const char* ratios;
    std::vector<Currency> rows;
    const char* text;
  } cases[] = {
      {"元|美元", "1|6.8", {{"元", "1"}, {"美元", "6.8"}}, "元"},
      {"元|美元", "6.8|1", {{"元", "6.8"}, {"美元", "1"}}, "美元"},
      {"元|美元|港币", "1", {{"元", "1"}, {"美元", "1"}, {"港币", "1"}}, "港币"},
      {"美元", "6.8", {{"美元", "6.8"}}, ""},
  };
  for (const auto& c : cases) {
    Set("金额控制", "货币名称", c.names);
    Set("金额控制", "货币比例", c.ratios);
    const tarvin::CurrencyList list = tarvin::LoadCurrencies(settings);
    EXPECT_EQ(list.rows, c.rows) << c.names << " " << c.ratios;
    EXPECT_EQ(list.text, c.text) << c.names << " " << c.ratios;
  }
}

TEST_F(DocSettingsTest, DefaultTypeIsAnIndexOfTheAreasTypes) {
  EXPECT_EQ(tarvin::DefaultTypeIndex(settings, DocumentMode::kSales, 4), 0) << "no file: an empty text";
  Set("其他", "键", "值");
  // With a readable file but no key of its own, sales starts at index 1, while the stock area
  // starts at 0.
  EXPECT_EQ(tarvin::DefaultTypeIndex(settings, DocumentMode::kSales, 4), 1);
  EXPECT_EQ(tarvin::DefaultTypeIndex(settings, DocumentMode::kStock, 5), 0);
  Set("默认形式", "仓储", "3");
  EXPECT_EQ(tarvin::DefaultTypeIndex(settings, DocumentMode::kStock, 5), 3);
  // Five types allow indexes 0 to 4, so 5 is one past the end. A negative number and a text that
  // is no number fall back to 0 as well.
  for (const char* wrong : {"5", "-1", "九"}) {
    Set("默认形式", "仓储", wrong);
    EXPECT_EQ(tarvin::DefaultTypeIndex(settings, DocumentMode::kStock, 5), 0) << wrong;
  }
}

}  // namespace
