#pragma once
// A program folder with the customer area's, the reconciliation and the accounting tables as the
// template data set ships them, a shared context pointing at it, the customer module, and a script
// that answers the boxes a test expects. Tables are plain unless a test keys them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/counterparty_info.h"
#include "accounting/ledgers/opening_records.h"
#include "accounting/voucher_writers.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "goods/goods_tables.h"
#include "parties/card_windows.h"
#include "parties/customer_levels.h"
#include "parties/customer_records.h"
#include "parties/parties_entry.h"
#include "parties/party_tables.h"
#include "parties/sales_regions.h"
#include "parties/stored_value_cards.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace parties_test {

// Field names, then one row of texts per record.
using TableTexts = testing_support::TableTexts;

class PartiesFixture : public ::testing::Test {
 protected:
  explicit PartiesFixture(bool keyed = false) {
    if (keyed) {
      context.key_text = "test-key";
      context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData("表密码", context.key_text);
    }
    tarvin::SetFolderValues(context, folder.path());
    tarvin::RegisterReconciliationKeyHolders(context.key_holders);
    tarvin::RegisterPartyKeyHolders(context.key_holders);
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    context.operator_name = "张会计";
    context.shop_name = "城东服饰店";
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterReconciliationTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    rt::CreateFolder(rt::JoinPath(folder.path(), "lsk"));
  }

  std::string Password() const { return std::string(tarvin::TablePassword(context).View()); }
  std::string Customers() const { return module.CustomerTable(); }
  std::string Accounts() const { return module.DetailAccountTable(); }

  // A customer added as the editor adds it (CustomerAdd, with its detail account under 应收账款),
  // of these texts in field order (missing ones blank). 级别 blank is 普通; a level not yet listed
  // is listed first by the level save with the texts' 折扣 (1 when blank). The level's terms are
  // the editor's; a level whose 可否挂账 is empty, or 可 for a customer of no region, is one a
  // later level save gave those terms, so the customer was added while it read 否.
  void AddCustomer(const std::vector<std::string>& texts) {
    tarvin::CustomerTexts customer{};
    std::copy(texts.begin(), texts.end(), customer.begin());
    std::string& level = customer[tarvin::customer_field::k级别 - 1];
    if (level.empty()) level = "普通";
    const std::string& discount = customer[tarvin::customer_field::k折扣 - 1];
    std::vector<std::string> row = LevelRow(level);
    if (row.empty()) {
      AddLevel(level, discount.empty() ? 1.0 : rt::TextToNumber(discount), "否");
      row = LevelRow(level);
    }
    ASSERT_FALSE(row.empty()) << level;
    tarvin::CustomerLevelTerms terms{row[3], row[4]};
    if (terms.credit.empty() ||
        (terms.credit == "可" && customer[tarvin::customer_field::k所属区域 - 1].empty()))
      terms.credit = "否";
    const tarvin::CustomerResult added = tarvin::CustomerAdd(module, customer, terms);
    ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone) << customer[1];
  }

  // A level listed after the stored ones, as the level window saves its grid.
  void AddLevel(const std::string& name, double discount, const std::string& credit) {
    tarvin::LevelRows rows;
    const TableTexts stored = Texts(module.LevelTable());
    for (std::size_t r = 1; r < stored.size(); ++r) rows.push_back(stored[r]);
    rows.push_back({name, "可", "可", rt::NumberToText(discount), credit, "5000", "否", "1", "可", "", ""});
    ASSERT_TRUE(tarvin::LevelSave(module, rows));
  }
  // The stored level's texts, or none when no level has the name.
  std::vector<std::string> LevelRow(const std::string& name) const {
    const TableTexts stored = Texts(module.LevelTable());
    for (std::size_t r = 1; r < stored.size(); ++r)
      if (stored[r][0] == name) return stored[r];
    return {};
  }

  // A region added as the region window adds it, with its item in every commission rate list.
  void AddRegion(double number, const std::string& name) {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password()));
    ASSERT_EQ(tarvin::RegionAdd(module, rt::NumberToText(number), name), tarvin::RegionOutcome::kDone)
        << name;
  }

  // The stored customer numbered `number` changed as the editor saves it (CustomerModify with its
  // level's terms): `changes` are field index → text (CustomerTexts order).
  void ModifyCustomer(const std::string& number, const std::vector<std::pair<int, std::string>>& changes) {
    tarvin::CustomerTexts loaded;
    ASSERT_TRUE(tarvin::ReadStoredCustomer(module, number, loaded)) << number;
    tarvin::CustomerTexts edited = loaded;
    for (const auto& [index, text] : changes) edited[static_cast<std::size_t>(index)] = text;
    const std::vector<std::string> level = LevelRow(loaded[tarvin::customer_field::k级别 - 1]);
    const tarvin::CustomerLevelTerms terms =
        level.empty() ? tarvin::CustomerLevelTerms{loaded[tarvin::customer_field::k折扣 - 1], "否"}
                      : tarvin::CustomerLevelTerms{level[3], level[4]};
    ASSERT_EQ(tarvin::CustomerModify(module, loaded, edited, terms).outcome, tarvin::CustomerOutcome::kDone)
        << number;
  }
  // A card opened for the stored customer as the card window's 开户 opens it.
  void OpenCardOf(const std::string& number, const std::string& card, const std::string& password,
                  const std::string& balance) {
    tarvin::CustomerTexts stored;
    ASSERT_TRUE(tarvin::ReadStoredCustomer(module, number, stored)) << number;
    const tarvin::CardResult opened =
        tarvin::CardOpen(module, {number, card, stored[1], password, balance}, rt::Today());
    ASSERT_EQ(opened.outcome, tarvin::CardOutcome::kDone) << opened.error;
  }

  // Writes fields of the customer record `record` by name, as posting writes the figures it keeps
  // (挂账金额, 积分, 储值金额, 上次单据号) after a window read the record.
  void WriteCustomer(int record, const std::vector<std::pair<std::string, rt::Value>>& fields) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Customers(), Password()));
    ASSERT_TRUE(table.Goto(record));
    std::vector<rt::FieldValue> values;
    for (const auto& [name, value] : fields) values.emplace_back(rt::FieldRef(name), value);
    ASSERT_TRUE(table.Write(values));
  }

  // The unit's tables that name a detail account, with the field that holds its name.
  std::vector<std::pair<std::string, std::string>> BookTables() const {
    const std::string unit = module.AccountingFolder();
    return {{module.VoucherTable(), "明细科目"},
            {rt::JoinPath(unit, "mxbb.edb"), "明细科目"},
            {rt::JoinPath(unit, "dwxx.edb"), "单位名称"}};
  }
  // One voucher line, one opening balance and one counterparty record of the detail `name` of
  // `account`: the line saved through the voucher window's writer under the next free number of
  // March 2025 (10 on the debit side, as a sale on account books it, against 现金), the contact data
  // as 上年初始化's 往来单位信息设置 saves it, and the zero opening row its 上明 tab stores when it
  // lists the account's details (the prior year's December, on the account's side).
  void BookDetail(const std::string& account, const std::string& name) {
    {
      const tarvin::AccountingModule books(context);
      int number = 0;
      {
        rt::TableFile lines;
        ASSERT_TRUE(lines.Open(module.VoucherTable(), Password()));
        number = tarvin::NextVoucherNumber(lines, 2025, 3);
      }
      accounting_test::WindowVouchers vouchers(books, "现金", "真");
      vouchers.Line({2025, 3, number}, 1, account, name, 10, 0, "真", "赊销");
    }
    const tarvin::AccountingModule books(context);
    std::string direction = "真";
    {
      rt::TableFile chart;
      ASSERT_TRUE(books.OpenAccountingTable(books.UnitTable("zzkm.edb"), chart));
      if (chart.First() && chart.Find(rt::TableFilter().Equals("总账科目", rt::Value(account))))
        direction = chart.ReadText("方向");
    }
    ASSERT_TRUE(tarvin::AddZeroDetailRecords(books, BookTables()[1].first,
                                             tarvin::OpeningPeriodKind::kPriorYear, 2024, 12, account, {name},
                                             direction));
    tarvin::CounterpartyInfo info{};
    info[0] = account;
    info[2] = name;
    ASSERT_TRUE(tarvin::SaveCounterparty(books, info));
  }
  // The detail names in each of BookTables(), in record order.
  std::vector<std::vector<std::string>> BookedNames() const {
    std::vector<std::vector<std::string>> names;
    for (const auto& [path, name_field] : BookTables()) {
      std::vector<std::string>& column = names.emplace_back();
      // A voucher's lines of general accounts name no detail.
      for (int record = 1; record <= static_cast<int>(Texts(path).size()) - 1; ++record)
        if (std::string detail = FieldOf(path, record, name_field);
            !detail.empty() || path != module.VoucherTable())
          column.push_back(std::move(detail));
    }
    return names;
  }

  // Every field name and every record's texts: what "the table stayed as it was" compares.
  TableTexts Texts(const std::string& path) const {
    return testing_support::ReadTableTexts(path, Password());
  }

  std::string FieldOf(const std::string& path, int record, const std::string& field) const {
    return testing_support::ReadFieldText(path, Password(), record, field);
  }

  testing_support::TempProgramFolder folder;
  tarvin::SharedContext context;
  tarvin::CustomerModule module{context};
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

// The texts of the message boxes a script saw, in order.
inline std::vector<std::string> BoxTexts(const rt::test::ModalScript& script) {
  std::vector<std::string> texts;
  for (const rt::ModalLoop& loop : script.Seen()) texts.push_back(loop.text);
  return texts;
}

// The one box the script saw says a backup copy failed, naming `from` and the copy in the program's
// temporary folder lsk as every message names a file (never by the machine's path `program_folder`),
// then its reason and `word`.
inline void ExpectCopyFailureSaid(const rt::test::ModalScript& script, const std::string& from,
                                  const std::string& copy, const std::string& word,
                                  const std::string& program_folder) {
  ASSERT_EQ(BoxTexts(script).size(), 1u);
  const std::string said = BoxTexts(script)[0];
  EXPECT_EQ(said.rfind("无法复制 " + from + " 到 lsk\\" + copy + "（", 0), 0u) << rt::GbkToUtf8(said);
  EXPECT_TRUE(said.ends_with("），" + word)) << rt::GbkToUtf8(said);
  EXPECT_EQ(said.find(program_folder), std::string::npos) << rt::GbkToUtf8(said);
}

// 开户 in the card window with the boxes of `card`.
inline void EnterCard(tarvin::CardWindow& window, const tarvin::CardOpening& card) {
  window.NewEntry();
  window.储值编号框.SetText(card.customer_number);
  window.储值卡号框.SetText(card.card_number);
  window.储值卡人框.SetText(card.holder);
  window.密码框.SetText(card.password);
  window.储值当前余额框.SetText(card.balance);
}

// A customer's texts in field order, from a short list (the rest empty).
inline tarvin::CustomerTexts CustomerOf(std::initializer_list<std::string> texts) {
  tarvin::CustomerTexts customer{};
  std::size_t i = 0;
  for (const std::string& text : texts) customer[i++] = text;
  return customer;
}

}  // namespace parties_test
