/*
 * Checks how the shared context of a logged-in program is turned into the values that separate
 * modules receive. The fixture builds one context with two enciphered passwords, and a test passes
 * it with a module to a call helper, then reads back through the module's accessor what arrived.
 * Most comparisons cover a whole struct, so a swapped folder, caption or password fails the test.
 * Some modules are expected to hold deciphered passwords, while others get the stored item, with
 * the key text beside it in the same struct.
 */
#include "shell/entry_calls.h"

#include <gtest/gtest.h>

#include "runtime/cipher/cipher.h"
#include "support/temp_folder.h"

namespace {

using namespace tarvin;

// A logged-in shared context whose passwords are known.
class EntryCallsTest : public ::testing::Test {
 protected:
  // The body runs after both members exist, so the folder values can be derived from the temporary
  // program folder. The other values are fixed, and mostly distinct, so that one landing in
  // another's field shows up in a comparison.
  EntryCallsTest() {
    SetFolderValues(context, program.path());
    context.product_title = "Tarvin服装鞋帽全面管理";
    context.key_text = "key";
    // Position matters: item 0 is the settings password and item 1 the table password. Both are
    // enciphered with the same text as key_text above, which is why the tests can expect
    // "settings-pw" and "table-pw" back in plain form.
    context.key_list = {rt::EncipherData("settings-pw", "key"), rt::EncipherData("table-pw", "key"), "", ""};
    context.operator_table_path = program.File("tzrb\\pswd.edb");
    context.operator_name = "张三";
    context.operator_group = "营业员";
    // Two parallel lists matched by index: 修改折扣 at index 1 is 0, 积分设置 at 2 is 1, 储值卡充值 at 3 is 0
    // and 级别设置 at 4 is 1. The alternating flags expose an index that is off by one: indexes 2 to 4
    // give 1, 0, 1, but 1 to 3 would give 0, 1, 0.
    context.rights = {{"商品销售", "修改折扣", "积分设置", "储值卡充值", "级别设置"}, {1, 0, 1, 0, 1}};
    context.shop_name = "衣之屋";
    // The first caption is the vertical one and the second the horizontal one; the expected
    // structs below rely on this order.
    context.axis_captions = {"颜色", "尺码"};
    context.general_accounts = {{"现金", "真", "xj", "1"}, {"银行存款", "真", "yhck", "2"}};
    context.owner_window = 7;
  }
  std::string Area(const char* name) const { return program.File(name); }
  // Returns the item as stored, still enciphered. Tests use it where a module must receive the
  // stored form and not the plain password.
  const std::string& SettingsItem() const { return context.key_list[0]; }
  const std::string& TableItem() const { return context.key_list[1]; }

  // Declared before the context, so the folder is created first and outlives it; the constructor
  // needs its path.
  testing_support::TempProgramFolder program;
  SharedContext context;
};

TEST_F(EntryCallsTest, GoodsEntryGetsFoldersPasswordsAndCaptionsInItsOrder) {
  GoodsModule goods;
  // The last two arguments arrive as type and kind. They differ, so exchanging them would fail the
  // comparison.
  CallGoodsModuleEntry(context, goods, 3, 2);
  // Designated initializers must follow the declaration order of the struct, so moving a field
  // there means moving it here too.
  EXPECT_EQ(goods.State(), (GoodsModuleState{.goods_folder = Area("spk"),
                                             .accounting_folder = Area("hsk"),
                                             .supplier_folder = Area("gyk"),
                                             .product_folder_name = "tzrb",
                                             .table_password = "table-pw",
                                             .settings_password = "settings-pw",
                                             .operator_name = "张三",
                                             .shop_name = "衣之屋",
                                             .owner_window = 7,
                                             .option_a = 1,
                                             .vertical_caption = "颜色",
                                             .horizontal_caption = "尺码",
                                             .key_text = "key",
                                             .option_b = 0,
                                             .type = 3,
                                             .kind = 2}));
}

TEST_F(EntryCallsTest, BusinessDocumentsGetTheTypesAndDiscountRightOfTheirMode) {
  DocumentsModule documents;
  // The fixture leaves 修改折扣 at 0, so sales mode is expected to carry discount_flag 0. The table of
  // cases below covers the right being granted.
  CallOpenBusinessDocuments(context, documents, DocumentMode::kSales);
  EXPECT_EQ(documents.Context(), (DocumentContext{.goods_folder = Area("spk"),
                                                  .sales_folder = Area("xsk"),
                                                  .purchase_folder = Area("cgk"),
                                                  .accounting_folder = Area("hsk"),
                                                  .customer_folder = Area("khk"),
                                                  .supplier_folder = Area("gyk"),
                                                  .personnel_folder = Area("rsk"),
                                                  .document_entry_folder = Area("jgk"),
                                                  .option_a = 1,
                                                  .product_folder_name = "tzrb",
                                                  .commission_folder = Area("tck"),
                                                  .table_password = "table-pw",
                                                  .settings_password = "settings-pw",
                                                  .operator_name = "张三",
                                                  .shop_name = "衣之屋",
                                                  .owner_window = 7,
                                                  .option_b = 1,
                                                  .mode = DocumentMode::kSales,
                                                  .discount_flag = 0,
                                                  .option_c = 1,
                                                  .allowed_types = "1/2/3/4",
                                                  .vertical_caption = "颜色",
                                                  .horizontal_caption = "尺码",
                                                  .key_text = "key",
                                                  .option_d = 0}));

  // Pairs a mode and a discount right with the expected document types and flag. In sales the flag
  // follows the right: 0 gave 0 above and 1 gives 1 here. Purchase and stock expect 1 even though
  // the right is 0.
  const struct {
    DocumentMode mode;
    int discount_right;
    const char* types;
    int discount_flag;
  } cases[] = {
      {DocumentMode::kSales, 1, "1/2/3/4", 1},
      {DocumentMode::kPurchase, 0, "5/6/7", 1},
      {DocumentMode::kStock, 0, "8/9/10/11/12", 1},
  };
  for (const auto& c : cases) {
    // Index 1 is 修改折扣 in the fixture's rights list. It has to be set before the call, which passes
    // the context on as it stands at that moment.
    context.rights.flags[1] = c.discount_right;
    CallOpenBusinessDocuments(context, documents, c.mode);
    // Compares just the fields that depend on the mode, since the full struct was checked above.
    // The module is reused, so a value left from the previous case would show.
    EXPECT_EQ(documents.Context().mode, c.mode);
    EXPECT_EQ(documents.Context().allowed_types, c.types);
    EXPECT_EQ(documents.Context().discount_flag, c.discount_flag);
  }
}

TEST_F(EntryCallsTest, DocumentSettingsGetTheTablePasswordFirstAndTheHorizontalCaptionBeforeTheVertical) {
  DocumentsModule documents;
  CallOpenDocumentSettings(context, documents);
  // Positional initialization of five texts: a swapped pair would still compile, so only this
  // comparison guards the order, with 尺码 (horizontal) ahead of 颜色 (vertical).
  EXPECT_EQ(documents.SettingsContext(),
            (DocumentSettingsContext{"table-pw", "tzrb", "settings-pw", "尺码", "颜色"}));
}

TEST_F(EntryCallsTest, OnlyCustomersGetTheOperatorsCardPointsAndLevelRights) {
  CustomerModule customers;
  CallOpenCustomerModule(context, customers, PartyKind::kCustomers);
  // The three rights flags are those at indexes 2, 3 and 4 of the fixture's list: points 1, card
  // top-up 0 and level 1.
  EXPECT_EQ(customers.State(), (CustomerModuleState{.table_password = "table-pw",
                                                    .customer_folder = Area("khk"),
                                                    .goods_folder = Area("spk"),
                                                    .accounting_folder = Area("hsk"),
                                                    .operator_name = "张三",
                                                    .rights_flags = {1, 0, 1},
                                                    .option_a = 1,
                                                    .shop_name = "衣之屋",
                                                    .supplier_folder = Area("gyk"),
                                                    .kind = PartyKind::kCustomers}));
  // The module still holds 1, 0, 1 from the customers call and the context's rights are unchanged,
  // so zeros here mean the call overwrote the flags for these kinds.
  for (const PartyKind kind : {PartyKind::kSuppliers, PartyKind::kOtherReceivables}) {
    CallOpenCustomerModule(context, customers, kind);
    EXPECT_EQ(customers.State().rights_flags, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(customers.State().kind, kind);
  }
}

TEST_F(EntryCallsTest, AccountingGetsTheTablePasswordStillEncipheredAndACopyOfTheAccounts) {
  AccountingModule accounting;
  CallOpenAccountingModule(context, accounting, AccountingFunction::kChartOfAccounts);
  // The two passwords travel differently: the settings password is deciphered, while the table
  // password stays as stored and is accompanied by the key text. The accounts are compared by
  // value with the context's list.
  EXPECT_EQ(accounting.Context(), (AccountingContext{.settings_password = "settings-pw",
                                                     .key_text = "key",
                                                     .stored_table_password = TableItem(),
                                                     .accounting_folder = Area("hsk"),
                                                     .operator_name = "张三",
                                                     .shop_name = "衣之屋",
                                                     .option_a = 1,
                                                     .product_folder_name = "tzrb",
                                                     .owner_window = 7,
                                                     .option_b = 0,
                                                     .command = AccountingFunction::kChartOfAccounts,
                                                     .general_accounts = context.general_accounts}));
}

TEST_F(EntryCallsTest, FinanceDocumentsOpenInBusinessModeWithTheFinanceAndSupplierFolders) {
  FinanceDocumentsModule finance;
  CallOpenFinanceDocuments(context, finance);
  // Six folder paths in a row share one form, so their order is what this checks: goods, finance,
  // accounting, customers, suppliers, personnel. The business mode comes from the helper, as the
  // call passes none.
  EXPECT_EQ(finance.Context(),
            (FinanceModuleContext{Area("spk"), Area("cwk"), Area("hsk"), Area("khk"), Area("gyk"),
                                  Area("rsk"), "table-pw", "settings-pw", "张三", "衣之屋", "tzrb", 7,
                                  FinanceDocMode::kBusiness}));
}

TEST_F(EntryCallsTest, StatisticsGetTheRightsListAndEveryFolderInTheirOrder) {
  StatisticsModule statistics;
  // Type 0 and kind 4 arrive in the last two fields. Unlike the customer module, statistics
  // receives the complete rights list, names and flags together.
  CallOpenStatisticsModule(context, statistics, 0, 4);
  EXPECT_EQ(statistics.Context(), (StatisticsContext{.goods_folder = Area("spk"),
                                                     .sales_folder = Area("xsk"),
                                                     .purchase_folder = Area("cgk"),
                                                     .finance_folder = Area("cwk"),
                                                     .option_a = 1,
                                                     .accounting_folder = Area("hsk"),
                                                     .commission_folder = Area("tck"),
                                                     .personnel_folder = Area("rsk"),
                                                     .supplier_folder = Area("gyk"),
                                                     .customer_folder = Area("khk"),
                                                     .product_folder_name = "tzrb",
                                                     .table_password = "table-pw",
                                                     .key_text = "key",
                                                     .settings_password = "settings-pw",
                                                     .operator_name = "张三",
                                                     .shop_name = "衣之屋",
                                                     .rights = context.rights,
                                                     .owner_window = 7,
                                                     .vertical_caption = "颜色",
                                                     .horizontal_caption = "尺码",
                                                     .option_b = 0,
                                                     .type = 0,
                                                     .kind = 4}));
}

TEST_F(EntryCallsTest, CommissionPersonnelAndPayrollGetTheirFewValues) {
  CommissionModule commission;
  CallOpenCommissionSettings(context, commission, 4);
  EXPECT_EQ(commission.Context(),
            (CommissionSettingsContext{Area("spk"), Area("khk"), Area("tck"), "table-pw", "settings-pw", 4}));

  PersonnelModule personnel;
  CallOpenPersonnelRecords(context, personnel);
  // Personnel gets the stored table item with the key text, whereas the commission settings above
  // and payroll below get the plain table password.
  EXPECT_EQ(personnel.Context(), (PersonnelContext{Area("rsk"), "key", TableItem(), "衣之屋", 7}));

  PayrollModule payroll;
  CallOpenPayroll(context, payroll);
  EXPECT_EQ(payroll.Context(), (PayrollContext{Area("rsk"), Area("gzk"), Area("hsk"), Area("tck"), 1,
                                               Area("spk"), 1, "table-pw", "衣之屋", "张三", 1, 7}));
}

TEST_F(EntryCallsTest, SystemToolsGetTheStoredItemsWithTheKeyText) {
  AdminModule admin;
  // The call passes just the context and the module, so the 11 and the 1 expected next are
  // supplied by the helper.
  CallFirstRunSetup(context, admin);
  EXPECT_EQ(admin.FirstRun(), (FirstRunValues{context, 11, 1}));

  // Any object stands in for the main window's ZIP object: only its identity is handed on.
  rt::ZipArchive* const zip = reinterpret_cast<rt::ZipArchive*>(&admin);
  // The pointer is cast from an unrelated object and must not be dereferenced on this path; the
  // test compares the address alone. The trailing 2 is handed on as the last value.
  CallAutoBackup(context, admin, zip, 2);
  EXPECT_EQ(admin.AutoBackupRequest(), (AutoBackupValues{SettingsItem(), "key", 7, zip, "tzrb", 2}));

  CallOpenBackupWindow(context, admin);
  EXPECT_EQ(admin.BackupWindow(), (BackupWindowValues{7, SettingsItem(), "key", "tzrb"}));

  CallOpenRightsWindow(context, admin);
  // The operator table path is the one set in the fixture, and the table password goes out in its
  // stored form with the key text.
  EXPECT_EQ(admin.RightsWindow(), (RightsWindowValues{"key", program.File("tzrb\\pswd.edb"), TableItem(), 11,
                                                      context.rights, "张三"}));
}

TEST_F(EntryCallsTest, CallsLeaveNoPlainPasswordInTheSharedContext) {
  // A full copy taken before the calls. Several of them hand out deciphered passwords, so equality
  // at the end shows that no plain text replaced the stored items and that the calls changed
  // nothing else compared.
  const SharedContext before = context;
  GoodsModule goods;
  DocumentsModule documents;
  CustomerModule customers;
  PayrollModule payroll;
  AdminModule admin;
  CallGoodsModuleEntry(context, goods, 1, 0);
  CallOpenBusinessDocuments(context, documents, DocumentMode::kSales);
  CallOpenDocumentSettings(context, documents);
  CallOpenCustomerModule(context, customers, PartyKind::kCustomers);
  CallOpenPayroll(context, payroll);
  CallOpenRightsWindow(context, admin);
  EXPECT_EQ(context, before);
}

TEST_F(EntryCallsTest, KeysThatDoNotDecipherGiveEmptyPasswordsNotGarbage) {
  // Changes the key text alone; the stored items remain enciphered with "key" and no longer match
  // it.
  context.key_text = "another key";
  GoodsModule goods;
  CallGoodsModuleEntry(context, goods, 1, 0);
  // Tests for exactly empty text. Checking merely that the result differs from "table-pw" would
  // also accept wrongly deciphered bytes.
  EXPECT_EQ(goods.State().table_password, "");
  EXPECT_EQ(goods.State().settings_password, "");
}

}  // namespace
