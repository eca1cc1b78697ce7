#pragma once
// A program folder with the customer area's, the reconciliation and the accounting tables as the
// template data set ships them, a shared context pointing at it, the customer module, and a script
// that answers the boxes a test expects. Tables are plain unless a test keys them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "parties/card_windows.h"
#include "parties/customer_records.h"
#include "parties/parties_entry.h"
#include "parties/party_tables.h"
#include "parties/stored_value_cards.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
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

  // A customer record of these texts in field order (missing ones blank), and its detail account.
  void AddCustomer(const std::vector<std::string>& texts, bool with_account = true) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Customers(), Password()));
    std::vector<rt::Value> values(texts.begin(), texts.end());
    ASSERT_TRUE(table.Append(values)) << rt::TableLastError();
    if (!with_account) return;
    rt::TableFile accounts;
    ASSERT_TRUE(accounts.Open(Accounts(), Password()));
    ASSERT_TRUE(accounts.Append(
        {"", "", "应收账款", texts.at(1), texts.size() > 11 ? rt::Value(texts[11]) : rt::Value(0.0), "真"}));
  }

  void AddLevel(const std::string& name, double discount, const std::string& credit) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.LevelTable(), Password()));
    ASSERT_TRUE(table.Append({name, "可", "可", discount, credit, 5000.0, "否", 1.0, "可"}));
  }

  void AddRegion(double number, const std::string& name) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.RegionTable(), Password()));
    ASSERT_TRUE(table.Append({number, name}));
  }

  // Writes fields of the customer record `record` by name, as posting would.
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
  // `account`.
  void BookDetail(const std::string& account, const std::string& name) {
    for (const auto& [path, name_field] : BookTables()) {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(path, Password())) << path;
      ASSERT_TRUE(table.AppendBlank());
      std::vector<rt::FieldValue> values = {{rt::FieldRef("总账科目"), account},
                                            {rt::FieldRef(name_field), name}};
      // A posted line moves money: 10 on the debit side, as a sale on account books it.
      if (path == module.VoucherTable()) {
        values.emplace_back(rt::FieldRef("核算科目"), account);
        values.emplace_back(rt::FieldRef("借方金额"), 10.0);
        values.emplace_back(rt::FieldRef("年"), 2025.0);
        values.emplace_back(rt::FieldRef("月"), 3.0);
      }
      ASSERT_TRUE(table.Write(values));
    }
  }
  // The detail names in each of BookTables(), in record order.
  std::vector<std::vector<std::string>> BookedNames() const {
    std::vector<std::vector<std::string>> names;
    for (const auto& [path, name_field] : BookTables()) {
      std::vector<std::string>& column = names.emplace_back();
      for (int record = 1; record <= static_cast<int>(Texts(path).size()) - 1; ++record)
        column.push_back(FieldOf(path, record, name_field));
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
