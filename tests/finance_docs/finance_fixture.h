/*
 * Gives each test its own temporary program folder, fills its tables through the program's own add
 * routines, and saves documents by checking them first and writing them only if the check has no
 * message. The context supplies folders to the paths, and both the save and the reading helpers
 * work on the tables in that one folder. Results come back as whole tables of texts, single fields
 * or record counts, while whatever the modal script reports is collected in surprises.
 */
#pragma once
// A shop ready for finance documents: the party, reconciliation and accounting tables as the
// template data set ships them, this year's finance table, the roster hmc.edb,
// a context pointing at it, the clock set to 5 March 2008 and a script that answers the boxes a
// test expects. Tables are plain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/voucher_writers.h"
#include "core/money.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_document.h"
#include "finance_docs/finance_save.h"
#include "finance_docs/finance_tables.h"
#include "parties/customer_records.h"
#include "parties/party_records.h"
#include "parties/party_tables.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace finance_test {

using TableTexts = testing_support::TableTexts;

// Built without the 10:30 that the fixture's clock carries. Document uses it as the document date,
// so it has to stay the same day as the clock and as the year, month and day texts set there.
inline const rt::DateTime kToday = rt::DateTime::FromParts(2008, 3, 5);

class FinanceFixture : public ::testing::Test {
 protected:
  FinanceFixture() {
    rt::SetClockForTest(rt::DateTime::FromParts(2008, 3, 5, 10, 30));
    // Has to come before paths is filled below, which reads the accounting and customer folders
    // from the context.
    tarvin::SetFolderValues(context, folder.path());
    context.operator_name = "张会计";
    context.shop_name = "城东服饰店";
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterReconciliationTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
    tarvin::RegisterFinanceTables(registry);
    tarvin::RegisterPersonnelTables(registry);
    std::string error;
    // An EXPECT, since a constructor cannot use the ASSERT macros; after a failure here the test
    // body still runs.
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
    rt::CreateFolder(rt::JoinPath(folder.path(), "lsk"));
    // The values are given by position, so their order must match what FinanceSavePaths takes. The
    // year table is the one for 2008, in step with the clock and with Document.
    paths = {folder.path(), context.accounting_folder, context.customer_folder, Path("gyk"),
             tarvin::FinanceYearTablePath(Path("cwk"), "2008")};
  }
  // The clock override lives outside the fixture object, so it is taken off here or later tests
  // would still run in 2008.
  ~FinanceFixture() override { rt::SetClockForTest(std::nullopt); }

  std::string Path(const std::string& name) const { return rt::JoinPath(folder.path(), name); }
  std::string Customers() const { return rt::JoinPath(context.customer_folder, "khsz.edb"); }
  std::string Suppliers() const { return Path("gyk\\gysz.edb"); }
  std::string Receivables() const { return Path("gyk\\yssz.edb"); }
  std::string Vouchers() const { return rt::JoinPath(context.accounting_folder, "pz.edb"); }
  std::string Incoming() const { return Path("dzk\\spdzd.edb"); }
  std::string Outgoing() const { return Path("dzk\\gjdzd.edb"); }

  // A party with this code, name, quick code and 挂账金额 in a party table (khsz, gysz or yssz), added
  // as its window adds one, with its detail account in slkm.edb: a customer of a level without credit.
  void AddParty(const std::string& table_path, const std::string& code, const std::string& name,
                const std::string& quick, double balance) {
    // The path chooses the route: the customer table goes through CustomerAdd, the supplier table
    // through PartyAdd, and any other path is treated as other receivables.
    const tarvin::CustomerModule parties(context);
    if (table_path == Customers()) {
      namespace cf = tarvin::customer_field;
      tarvin::CustomerTexts texts{};
      // The field constants count from 1 and the array from 0, hence the - 1 on each. Texts not
      // set here stay empty.
      texts[cf::k单位编号 - 1] = code;
      texts[cf::k单位名称 - 1] = name;
      texts[cf::k级别 - 1] = "普通";
      texts[cf::k快捷方式 - 1] = quick;
      texts[cf::k挂账金额 - 1] = tarvin::MoneyText(balance);
      const tarvin::CustomerResult added = tarvin::CustomerAdd(parties, texts, {"1", "否"});
      // A failed ASSERT leaves only this helper; the calling test goes on.
      ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone)
          << tarvin::MessageOf(added, tarvin::CustomerOperation::kAdd).text;
      return;
    }
    const tarvin::PartyKind kind =
        table_path == Suppliers() ? tarvin::PartyKind::kSuppliers : tarvin::PartyKind::kOtherReceivables;
    // Opened only to learn the table's fields. PartyAdd gets one text per field in table order, so
    // a field not named in the loop must still add an empty text, or the later ones would shift.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(table_path, ""));
    tarvin::PartyTexts texts;
    for (const rt::FieldDesc& field : table.Fields()) {
      texts.push_back(field.name == "单位编号"   ? code
                      : field.name == "单位名称" ? name
                      : field.name == "快捷方式" ? quick
                      : field.name == "挂账金额" ? tarvin::MoneyText(balance)
                                                 : std::string());
    }
    // The table is let go before PartyAdd works on the party data.
    table.Close();
    const tarvin::PartyResult added = tarvin::PartyAdd(parties, kind, texts);
    ASSERT_EQ(added.outcome, tarvin::PartyOutcome::kDone)
        << tarvin::MessageOf(added, tarvin::PartyOperation::kAdd, kind).text;
  }
  // An employee as the record editor's 保存 saves a card.
  void AddStaff(const std::string& number, const std::string& name) {
    tarvin::CardRecord card;
    card.values = {{"档案编号", number}, {"姓名", name}};
    std::string error;
    ASSERT_EQ(tarvin::SaveEmployeeAsNew(context, {Path("rsk\\hmc.edb")}, card, error),
              tarvin::RecordOutcome::kDone)
        << error;
  }
  // A voucher of that number, as the voucher window saves one typed with it: 现金 against 实收资本.
  void AddVoucher(int year, int month, int number) {
    // Built on the first voucher and reused for later ones, so a test without vouchers starts no
    // accounting module.
    if (!vouchers_) {
      books_ = std::make_unique<tarvin::AccountingModule>(context);
      vouchers_ = std::make_unique<accounting_test::WindowVouchers>(*books_, "实收资本", "假");
    }
    vouchers_->Line({year, month, number}, 1, "现金", "", 1, 0, "真", "旧凭证");
  }

  // A document of the type with the date of today, numbered and named.
  tarvin::FinanceDocument Document(int type, const std::string& number, const std::string& amount) const {
    // The type must be a valid index into FinanceTypeItems, as the lookup below has no range
    // check. The number is taken as given and is not derived from the type, so a test has to pass
    // one that fits.
    tarvin::FinanceDocument d;
    d.type_index = type;
    d.type_text = tarvin::FinanceTypeItems()[type];
    d.year = "2008";
    d.month = "3";
    d.day = "5";
    d.date = kToday;
    d.number = number;
    d.amount = amount;
    d.maker = "张会计";
    return d;
  }

  tarvin::FinanceSaveResult Save(const tarvin::FinanceDocument& doc,
                                 tarvin::FinanceDocMode mode = tarvin::FinanceDocMode::kBusiness,
                                 const tarvin::FinanceSaveProbe& probe = {}) {
    // When the check returns messages they are handed back as the result and the tables are not
    // written, so a test sees a refusal and a completed save through the same return type.
    tarvin::FinanceMessages refused = tarvin::CheckFinanceSave(doc, paths, "");
    if (!refused.empty()) return {false, refused, 0};
    return tarvin::SaveFinanceDocumentTables(doc, mode, paths, "", "张会计", probe);
  }

  TableTexts Texts(const std::string& path) const { return testing_support::ReadTableTexts(path, ""); }
  std::string FieldOf(const std::string& path, int record, const std::string& field) const {
    return testing_support::ReadFieldText(path, "", record, field);
  }
  // Gives -1 when the table cannot be opened, which keeps a missing file apart from an empty
  // table's 0.
  int Count(const std::string& path) const {
    rt::TableFile table;
    return table.Open(path, "") ? table.RecordCount() : -1;
  }

  // Declared before the other members, so it is destroyed after them and outlasts whatever still
  // uses its files.
  testing_support::TempProgramFolder folder;
  tarvin::SharedContext context;
  tarvin::FinanceSavePaths paths;
  std::vector<std::string> surprises;
  // Stays below surprises, which its callback writes into, so the vector exists for the script's
  // whole life.
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};

 private:
  // Declared before vouchers_, which is built on *books_. Members are destroyed in reverse order,
  // so the module outlives its user.
  std::unique_ptr<tarvin::AccountingModule> books_;
  std::unique_ptr<accounting_test::WindowVouchers> vouchers_;
};

// Keeps the order of the messages and drops everything but their text, so a test can compare
// against a plain list.
inline std::vector<std::string> MessageTexts(const tarvin::FinanceMessages& messages) {
  std::vector<std::string> texts;
  for (const tarvin::FinanceMessage& message : messages) texts.push_back(message.text);
  return texts;
}

}  // namespace finance_test
