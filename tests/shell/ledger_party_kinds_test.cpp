// A ledger row of money keeps no type: a number typed without its type's code says nothing of whose
// party the row names. A customer, an other receivable and a bank detail of one name, each with
// rows of such numbers (made by posting, by the finance documents and moved on by a handover):
// renamed through its window, each takes its own rows along and leaves the others' alone.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "accounting/chart/account_chart.h"
#include "core/data_directory.h"
#include "core/key_change.h"
#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "documents/doc_texts.h"
#include "documents/drafts.h"
#include "finance_docs/finance_doc_types.h"
#include "marker_sweep_fixture.h"
#include "parties/parties_entry.h"
#include "parties/party_records.h"
#include "statistics/handover/handover_ledgers.h"

namespace {

using marker_sweep::U8;
using tarvin::KeyKind;
using tarvin::KeyRef;

class LedgerPartyKinds : public marker_sweep::MarkerSweep {
 protected:
  // The name each ledger row of money (both ledgers and their archives) was made out to, by its
  // document number; handover rows left out.
  std::map<std::string, std::string> LedgerNames() {
    std::map<std::string, std::string> names;
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    for (const std::string_view ledger : {tarvin::kIncomingLedger, tarvin::kOutgoingLedger,
                                          tarvin::kIncomingArchiveLedger, tarvin::kOutgoingArchiveLedger}) {
      rt::TableFile rows;
      EXPECT_TRUE(
          rows.Open(tarvin::ReconciliationLedgerPath(Context().program_folder, ledger), password.View()));
      for (bool more = rows.First(); more; more = rows.Next())
        if (rows.ReadText("单据编号") != tarvin::kHandoverNumber)
          names[rows.ReadText("单据编号")] = rows.ReadText("单位名称");
    }
    return names;
  }
  // A finance document of the type made out to `name`, numbered as typed, saved as the window saves it.
  void SaveTyped(int type, const std::string& number, const std::string& name, const std::string& code,
                 const std::function<void(tarvin::FinanceDocument&)>& more = {}) {
    tarvin::FinanceDocument d;
    d.type_index = type;
    d.number = number;
    d.name = name;
    d.party_code = code;
    d.amount = "12";
    d.fund_type = 0;
    d.maker = maker_;
    if (more) more(d);
    SaveFinance(d, maker_);
  }
  void Rename(KeyKind kind, const KeyRef& key, const std::string& to) {
    for (const tarvin::KeyPath& path : Registry().Paths())
      if (path.kind == kind && path.rename) {
        const tarvin::KeyPathResult result = path.run(Context(), key, to);
        ASSERT_TRUE(result.done) << U8(path.name) << ": " << U8(result.message);
        return;
      }
    FAIL() << "no rename";
  }
  // The 单位名 of every executed header and line of both areas this year, by area and number: the
  // header's, then its line's, each closed by ";".
  std::map<std::string, std::string> ExecutedNames() {
    std::map<std::string, std::string> names;
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    for (const std::string_view folder : {tarvin::area::kSalesDocuments, tarvin::area::kPurchaseDocuments})
      for (const std::string_view base : {"spltt", "spltw"}) {
        rt::TableFile rows;
        EXPECT_TRUE(rows.Open(rt::JoinPath(tarvin::AreaFolder(Context().program_folder, folder),
                                           tarvin::YearLetters() + std::string(base) + ".edb"),
                              password.View()));
        for (bool more = rows.First(); more; more = rows.Next())
          names[std::string(folder) + " " + rows.ReadText("单据号")] += rows.ReadText("单位名") + ";";
      }
    return names;
  }
  // A first run with a customer, a goods item and the cashier who makes the documents, sampled from `n`.
  void StartWithCustomer(int n) {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    customer_ = Registry().SampleOf(KeyKind::kCustomer)->add(Context(), n);
    goods_ = Registry().SampleOf(KeyKind::kGoodsCode)->add(Context(), n + 1);
    const std::optional<KeyRef> cashier = Registry().SampleOf(KeyKind::kOperator)->add(Context(), n + 2);
    ASSERT_TRUE(customer_ && goods_ && cashier);
    maker_ = cashier->name;
  }
  // A party of the kind named as the customer, as its window (其他应收款设置, 供应商设置) saves it.
  KeyRef AddNamesake(tarvin::PartyKind kind, const std::string& name = {}) {
    const tarvin::CustomerModule parties(Context());
    tarvin::PartyTexts texts(static_cast<std::size_t>(tarvin::LayoutOf(kind).field_count));
    texts[0] = "700741";
    texts[1] = name.empty() ? customer_->name : name;
    EXPECT_EQ(tarvin::PartyAdd(parties, kind, texts).outcome, tarvin::PartyOutcome::kDone);
    return KeyRef{texts[0], texts[1], {}, {}};
  }
  std::optional<KeyRef> customer_;
  std::optional<KeyRef> goods_;
  std::string maker_;
};

TEST_F(LedgerPartyKinds, ACustomerAnOtherReceivableAndABankDetailOfOneNameKeepTheirOwnRows) {
  StartWithCustomer(7401);
  if (HasFatalFailure()) return;
  const std::optional<KeyRef>& customer = customer_;
  const std::string name = customer->name;
  // The other receivable as 其他应收款设置 saves it, and the bank detail as 科目设置 adds it.
  const KeyRef receivable = AddNamesake(tarvin::PartyKind::kOtherReceivables);
  {
    const tarvin::AccountingModule books(Context());
    ASSERT_TRUE(tarvin::AddThreeColumnDetail(books, "银行存款", name, false).done);
  }
  const KeyRef bank{{}, name, "银行存款", {}};

  // Lent 100 and paid back in part, her receipt: then handed over to the archives.
  namespace fin = tarvin::fin_type;
  SaveTyped(fin::k职工借款, "手填01", name, receivable.code,
            [](tarvin::FinanceDocument& d) { d.amount = "100"; });
  SaveTyped(fin::k借款报销, "手填02", name, receivable.code, [](tarvin::FinanceDocument& d) {
    d.expense_account = "管理费用";
    d.expense_amount = "20";
    d.last_balance = "100";
    d.balance_choice = 0;  // 退回现金: the rest comes back in cash
  });
  SaveTyped(fin::k收货款, "手填03", name, customer->code);
  if (HasFatalFailure()) return;
  std::string error;
  ASSERT_TRUE(
      tarvin::RunHandover({Context().program_folder, std::string(tarvin::TablePassword(Context()).View()),
                           maker_, Context().operator_name, rt::Today()},
                          error))
      << U8(error);
  // Cash from the bank, and a sale on account to her.
  SaveTyped(fin::k存款转现金, "手填04", name, {});
  tarvin::PostingDocument sale;
  sale.type = tarvin::doc_type::kWholesale;
  sale.number = "手填05";
  sale.party = name;
  sale.party_code = customer->code;
  sale.maker = maker_;
  sale.warehouse = "主仓库";
  sale.warehouse_code = "401";
  sale.lines = {Line(goods_->name, "扫查商品", 1, 50)};
  sale.subtotal = "50";
  sale.amounts = {50, 0, 50, 0, 0, 0};
  const tarvin::PostingResult posted = Post(sale, maker_);
  ASSERT_TRUE(posted.ok) << Said(posted);
  std::map<std::string, std::string> expected = {
      {"手填01", name}, {"手填02", name}, {"手填03", name}, {"手填04", name}, {"手填05", name}};
  ASSERT_EQ(LedgerNames(), expected);

  // Each renamed in turn takes its own rows and no other's.
  struct Step {
    KeyKind kind;
    KeyRef key;
    std::string to;
    std::vector<std::string> rows;
  };
  for (const Step& step : {Step{KeyKind::kCustomer, *customer, name + "客", {"手填03", "手填05"}},
                           Step{KeyKind::kOtherReceivable, receivable, name + "借", {"手填01", "手填02"}},
                           Step{KeyKind::kDetailAccount, bank, name + "行", {"手填04"}}}) {
    SCOPED_TRACE(U8(step.to));
    Rename(step.kind, step.key, step.to);
    if (HasFatalFailure()) return;
    for (const std::string& number : step.rows) expected[number] = step.to;
    EXPECT_EQ(LedgerNames(), expected);
  }
}

// A document posted under a typed number names a supplier in the purchase area and a customer in
// the sales area: each rename takes its own area's headers and lines, and its own ledger row.
TEST_F(LedgerPartyKinds, ASupplierAndACustomerOfOneNameKeepTheirOwnTypedDocuments) {
  StartWithCustomer(7411);
  if (HasFatalFailure()) return;
  const std::optional<KeyRef>& customer = customer_;
  const std::string name = customer->name;
  const KeyRef supplier = AddNamesake(tarvin::PartyKind::kSuppliers);

  // Bought from her on account, and sold to her on account, both numbered by hand.
  const auto post = [&](int type, const std::string& number, const std::string& code) {
    tarvin::PostingDocument d;
    d.type = type;
    d.number = number;
    d.party = name;
    d.party_code = code;
    d.maker = maker_;
    d.warehouse = "主仓库";
    d.warehouse_code = "401";
    d.lines = {Line(goods_->name, "扫查商品", 1, 50)};
    d.subtotal = "50";
    d.amounts = {50, 0, 50, 0, 0, 0};
    const tarvin::PostingResult posted = Post(d, maker_);
    ASSERT_TRUE(posted.ok) << Said(posted);
  };
  post(tarvin::doc_type::kPurchase, "手填11", supplier.code);
  post(tarvin::doc_type::kWholesale, "手填12", customer->code);
  if (HasFatalFailure()) return;
  const std::string bought = std::string(tarvin::area::kPurchaseDocuments) + " 手填11";
  const std::string sold = std::string(tarvin::area::kSalesDocuments) + " 手填12";
  const auto both = [](const std::string& party) { return party + ";" + party + ";"; };
  std::map<std::string, std::string> executed = {{bought, both(name)}, {sold, both(name)}};
  std::map<std::string, std::string> ledger = {{"手填11", name}, {"手填12", name}};
  ASSERT_EQ(ExecutedNames(), executed);
  ASSERT_EQ(LedgerNames(), ledger);

  struct Step {
    KeyKind kind;
    KeyRef key;
    std::string to;
    std::string document;
    std::string row;
  };
  for (const Step& step : {Step{KeyKind::kSupplier, supplier, name + "供", bought, "手填11"},
                           Step{KeyKind::kCustomer, *customer, name + "客", sold, "手填12"}}) {
    SCOPED_TRACE(U8(step.to));
    Rename(step.kind, step.key, step.to);
    if (HasFatalFailure()) return;
    executed[step.document] = both(step.to);
    ledger[step.row] = step.to;
    EXPECT_EQ(ExecutedNames(), executed);
    EXPECT_EQ(LedgerNames(), ledger);
  }
}

// A transfer posted under a typed number names its receiving warehouse as its unit: a rename of
// that warehouse takes the transfer's header and lines along, and a supplier of the same name
// leaves them alone.
TEST_F(LedgerPartyKinds, ATypedTransferNamesItsWarehouseNotASupplierOfThatName) {
  StartWithCustomer(7421);
  if (HasFatalFailure()) return;
  const std::optional<KeyRef> other = Registry().SampleOf(KeyKind::kWarehouse)->add(Context(), 7424);
  ASSERT_TRUE(other);
  const KeyRef supplier = AddNamesake(tarvin::PartyKind::kSuppliers, other->name);

  tarvin::PostingDocument d;
  d.type = tarvin::doc_type::kTransfer;
  d.number = "手填21";
  d.party = other->name;
  d.party_code = other->code;
  d.counterpart_code = other->code;
  d.maker = maker_;
  d.warehouse = "主仓库";
  d.warehouse_code = "401";
  d.lines = {Line(goods_->name, "扫查商品", 1, 50)};
  d.subtotal = "50";
  const tarvin::PostingResult posted = Post(d, maker_);
  ASSERT_TRUE(posted.ok) << Said(posted);
  const std::string moved = std::string(tarvin::area::kPurchaseDocuments) + " 手填21";
  const auto both = [](const std::string& unit) { return unit + ";" + unit + ";"; };
  ASSERT_EQ(ExecutedNames()[moved], both(other->name));

  Rename(KeyKind::kSupplier, supplier, other->name + "供");
  if (HasFatalFailure()) return;
  EXPECT_EQ(ExecutedNames()[moved], both(other->name)) << "the supplier's rename took the transfer";
  Rename(KeyKind::kWarehouse, *other, other->name + "库");
  if (HasFatalFailure()) return;
  EXPECT_EQ(ExecutedNames()[moved], both(other->name + "库")) << "the transfer kept the old warehouse";
}

// A purchase left pending under a typed number, stored as line entry stores a draft: the supplier
// it names is not deleted while it waits, and the refusal names it.
TEST_F(LedgerPartyKinds, ASupplierOfATypedPendingPurchaseIsNotDeleted) {
  StartWithCustomer(7431);
  if (HasFatalFailure()) return;
  const KeyRef supplier = AddNamesake(tarvin::PartyKind::kSuppliers, "扫查供应商7433");
  tarvin::DocHeader header;
  header.type_index = "0";  // 商品采购, the purchase window's first type
  header.party = supplier.name;
  header.party_code = supplier.code;
  header.warehouse = "主仓库";
  header.warehouse_code = "401";
  tarvin::DraftValues values;
  values.date = rt::Today();
  values.header = tarvin::BuildDocHeaderText(header);
  values.party = supplier.name;
  const rt::ScopedSecret password = tarvin::TablePassword(Context());
  ASSERT_TRUE(tarvin::AddDraftRecord(rt::JoinPath(Context().purchase_folder, "lszdt.edb"), password.View(),
                                     "手填31", values));
  for (const tarvin::KeyPath& path : Registry().Paths())
    if (path.kind == KeyKind::kSupplier && !path.rename) {
      const tarvin::KeyPathResult result = path.run(Context(), supplier, {});
      EXPECT_FALSE(result.done) << U8(path.name);
      EXPECT_NE(result.message.find("手填31"), std::string::npos) << U8(result.message);
    }
}

}  // namespace
