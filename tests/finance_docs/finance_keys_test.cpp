// The names a finance document carries follow their key as far as the key reaches, and no further:
// a bank detail renamed in one accounting unit's chart is carried into the transfers that unit's
// books made, not into another unit's transfers to its own detail of the same name; a customer
// renamed is carried into her receipts' ledger rows, not into the payments to a supplier of the
// same name, even where a typed number names neither's type.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart_writers.h"
#include "core/reconciliation.h"
#include "finance_fixture.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"

namespace finance_test {
namespace {

using tarvin::FinanceDocument;
namespace fin_type = tarvin::fin_type;

class FinanceKeysTest : public FinanceFixture {
 protected:
  FinanceKeysTest() { DeclareHolders(context); }
  static void DeclareHolders(tarvin::SharedContext& c) {
    tarvin::RegisterReconciliationKeyHolders(c.key_holders);
    tarvin::RegisterPartyKeyHolders(c.key_holders);
    tarvin::RegisterAccountingKeyHolders(c.key_holders);
    tarvin::RegisterFinanceKeyHolders(c.key_holders);
  }
  // A customer K001 and a supplier G001 both named 城西商场, with their accounts' details.
  void AddNamesakes() {
    const tarvin::AccountingModule unit(context);
    accounting_test::AddAccount(unit, "应收账款", "真", tarvin::kThreeColumnAccount);
    accounting_test::AddAccount(unit, "应付账款", "假", tarvin::kThreeColumnAccount);
    AddParty(Customers(), "K001", "城西商场", "cxsc", 0);
    AddParty(Suppliers(), "G001", "城西商场", "cxsc", 0);
  }
  // The customer renamed as 公司客户设置's 修改 renames her.
  void RenameCustomer(const std::string& code, const std::string& name) {
    const tarvin::CustomerModule parties(context);
    tarvin::CustomerTexts loaded;
    ASSERT_TRUE(tarvin::ReadStoredCustomer(parties, code, loaded));
    tarvin::CustomerTexts edited = loaded;
    edited[tarvin::customer_field::k单位名称 - 1] = name;
    ASSERT_EQ(
        tarvin::CustomerModify(parties, loaded, edited, {loaded[tarvin::customer_field::k折扣 - 1], "否"})
            .outcome,
        tarvin::CustomerOutcome::kDone);
  }
  // The 单位名 of the finance document and the 单位名称 of its ledger row.
  std::vector<std::string> NamesOf(const std::string& number, const std::string& ledger) {
    std::vector<std::string> names;
    for (const auto& [path, number_column, name_column] :
         {std::tuple{paths.year_table, 1, 2}, std::tuple{ledger, 1, 2}})
      for (const std::vector<std::string>& row : Texts(path))
        if (row.at(number_column) == number) names.push_back(row.at(name_column));
    return names;
  }
};

TEST_F(FinanceKeysTest, ABankDetailRenamedInOneUnitIsCarriedIntoThatUnitsTransfersOnly) {
  const tarvin::AccountingModule unit(context);
  accounting_test::AddAccount(unit, "银行存款", "真", tarvin::kThreeColumnAccount);
  accounting_test::AddDetail(unit, "银行存款", "工行东街");
  // A second unit's books as a new unit receives them, with the same chart.
  const std::string other_books = rt::JoinPath(context.accounting_folder, "1002");
  ASSERT_TRUE(rt::CreateFolder(other_books));
  for (const std::string& file : rt::ListFiles(context.accounting_folder))
    if (file.ends_with(".edb"))
      ASSERT_TRUE(
          rt::CopyTableFiles(rt::JoinPath(context.accounting_folder, file), rt::JoinPath(other_books, file)));
  tarvin::SharedContext other;
  tarvin::SetFolderValues(other, folder.path());
  other.accounting_folder = other_books;
  DeclareHolders(other);
  const tarvin::AccountingModule other_unit(other);

  // A deposit into each unit's 工行东街, each saved while that unit's books are open.
  FinanceDocument here = Document(fin_type::k现金转存款, "ZY1", "300");
  here.name = "工行东街";
  ASSERT_TRUE(Save(here).ok);
  FinanceDocument there = Document(fin_type::k现金转存款, "ZY2", "200");
  there.name = "工行东街";
  const tarvin::FinanceSavePaths here_paths = paths;
  paths.accounting = other_books;
  ASSERT_TRUE(Save(there).ok);
  paths = here_paths;
  ASSERT_TRUE(tarvin::RenameThreeColumnDetail(unit, "银行存款", "工行东街", "工商银行东街").done);
  EXPECT_EQ(NamesOf("ZY1", Outgoing()), (std::vector<std::string>{"工商银行东街", "工商银行东街"}));
  EXPECT_EQ(NamesOf("ZY2", Outgoing()), (std::vector<std::string>{"工行东街", "工行东街"}));

  // The other unit's rename carries its own transfer.
  ASSERT_TRUE(tarvin::RenameThreeColumnDetail(other_unit, "银行存款", "工行东街", "工行").done);
  EXPECT_EQ(NamesOf("ZY2", Outgoing()), (std::vector<std::string>{"工行", "工行"}));
  EXPECT_EQ(NamesOf("ZY1", Outgoing()), (std::vector<std::string>{"工商银行东街", "工商银行东街"}));
}

TEST_F(FinanceKeysTest, ACustomerRenamedLeavesTheRowsOfASupplierOfTheSameName) {
  AddNamesakes();
  // Numbers typed without a type's code: the ledger rows say no type.
  FinanceDocument receipt = Document(fin_type::k收货款, "0305-1", "120");
  receipt.name = "城西商场";
  receipt.party_code = "K001";
  ASSERT_TRUE(Save(receipt).ok);
  FinanceDocument payment = Document(fin_type::k付货款, "0305-2", "80");
  payment.name = "城西商场";
  payment.party_code = "G001";
  ASSERT_TRUE(Save(payment).ok);

  RenameCustomer("K001", "城西购物中心");
  EXPECT_EQ(NamesOf("0305-1", Incoming()), (std::vector<std::string>{"城西购物中心", "城西购物中心"}));
  EXPECT_EQ(NamesOf("0305-2", Outgoing()), (std::vector<std::string>{"城西商场", "城西商场"}));
}

// The ledgers' rows keep no type but their number, and a number led by a type's code is taken for
// that type's document: a receipt typed with a payment's code (or a sale's, or no type's) would
// follow a supplier's rename and miss its customer's. Such a number is refused, touching nothing;
// one led by the type's own code, or by no two capitals, is the customer's and follows her.
TEST_F(FinanceKeysTest, ATypedNumberLedByAnotherTypesCodeIsRefused) {
  AddNamesakes();
  const auto receipt = [&](const std::string& number) {
    FinanceDocument d = Document(fin_type::k收货款, number, "120");
    d.name = "城西商场";
    d.party_code = "K001";
    return Save(d);
  };
  const TableTexts before = Texts(paths.year_table);
  for (const char* number : {"FH0305-1", "LS0305-1", "NO0305-1"}) {
    const tarvin::FinanceSaveResult refused = receipt(number);
    EXPECT_FALSE(refused.ok) << number;
    ASSERT_EQ(refused.messages.size(), 1u) << number;
    EXPECT_EQ(refused.messages[0].text, tarvin::kNumberLedByAnotherCode);
  }
  EXPECT_EQ(Texts(paths.year_table), before);
  EXPECT_EQ(Count(Incoming()), 0);
  EXPECT_EQ(Count(Vouchers()), 0);
  ASSERT_TRUE(receipt("SH0305-1").ok);
  ASSERT_TRUE(receipt("sh0305-2").ok);
  FinanceDocument payment = Document(fin_type::k付货款, "FH0305-3", "80");
  payment.name = "城西商场";
  payment.party_code = "G001";
  ASSERT_TRUE(Save(payment).ok);

  RenameCustomer("K001", "城西购物中心");
  for (const char* number : {"SH0305-1", "sh0305-2"})
    EXPECT_EQ(NamesOf(number, Incoming()), (std::vector<std::string>{"城西购物中心", "城西购物中心"}))
        << number;
  EXPECT_EQ(NamesOf("FH0305-3", Outgoing()), (std::vector<std::string>{"城西商场", "城西商场"}));
}

// 会计, 出纳, 审核 and 经手 are chosen from the roster alike: an employee renamed on her card is
// renamed in each of them in the documents she signed, and the other items of 综合 stay as saved.
TEST_F(FinanceKeysTest, AnEmployeeRenamedIsRenamedInEverySignatureOfTheSummary) {
  tarvin::RegisterPersonnelKeyHolders(context.key_holders);
  AddStaff("001", "王芳");
  FinanceDocument d = Document(fin_type::k其他收入, "ST1", "50");
  d.name = "王芳";
  for (std::string* signer : {&d.accountant, &d.cashier, &d.auditor, &d.handler}) *signer = "王芳";
  d.purpose = "王芳";
  ASSERT_TRUE(Save(d).ok);
  tarvin::CardRecord card;
  card.values = {{"档案编号", "001"}, {"姓名", "王芳菲"}};
  std::string error;
  ASSERT_EQ(tarvin::SaveEmployeeChanges(context, {Path("rsk\\hmc.edb")}, "001", card, error),
            tarvin::RecordOutcome::kDone)
      << error;
  EXPECT_EQ(FieldOf(paths.year_table, 1, "综合"), "王芳菲$王芳菲$王芳菲$王芳菲$张会计$王芳$$$$1");
}

}  // namespace
}  // namespace finance_test
