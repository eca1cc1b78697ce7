// A stored reference to a party reaches the party it was made for as long as it is stored. A pending
// document's header keeps its party's 单位编号 beside the name, and the window reopens it, and 结账
// posts it, by that number: a renumber in the party windows carries it, so a number given to
// another party afterwards never takes the document over. A deleted customer's sales keep her name
// (a return finds its sales by it): no new customer, and no customer renamed, takes it.
#include <gtest/gtest.h>

#include "core/key_change.h"
#include "documents/drafts.h"
#include "parties/customer_records.h"
#include "parties/party_records.h"
#include "parties/party_tables.h"
#include "posting_fixture.h"

namespace {

using documents_test::Draft;
using documents_test::March;
using tarvin::DocumentMode;
namespace doc_type = tarvin::doc_type;
namespace cf = tarvin::customer_field;

class PartyReferencesTest : public documents_test::PostingFixture {
 protected:
  PartyReferencesTest() {
    tarvin::RegisterDocumentKeyHolders(context.key_holders);
    tarvin::RegisterPartyKeyHolders(context.key_holders);
    tarvin::RegisterAccountingKeyHolders(context.key_holders);  // a party's names are details
  }

  // The party numbered `from` gets `to`, as 修改 in its window stores it.
  void Renumber(tarvin::PartyKind kind, const std::string& from, const std::string& to) {
    const tarvin::CustomerModule module(context);
    if (kind == tarvin::PartyKind::kCustomers) {
      tarvin::CustomerTexts loaded;
      ASSERT_TRUE(tarvin::ReadStoredCustomer(module, from, loaded));
      tarvin::CustomerTexts edited = loaded;
      edited[cf::k单位编号 - 1] = to;
      const tarvin::CustomerResult result =
          tarvin::CustomerModify(module, loaded, edited, {loaded[cf::k折扣 - 1], "否"});
      ASSERT_EQ(result.outcome, tarvin::CustomerOutcome::kDone)
          << rt::GbkToUtf8(tarvin::MessageOf(result, tarvin::CustomerOperation::kModify).text);
      return;
    }
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Suppliers(), "") && table.First() &&
                table.Find(rt::TableFilter().Equals("单位编号", rt::Value(from))));
    const tarvin::PartyTexts loaded = tarvin::ReadPartyTexts(table);
    table.Close();
    tarvin::PartyTexts edited = loaded;
    edited[0] = to;
    const tarvin::PartyResult result = tarvin::PartyModify(module, kind, loaded, edited);
    ASSERT_EQ(result.outcome, tarvin::PartyOutcome::kDone)
        << rt::GbkToUtf8(tarvin::MessageOf(result, tarvin::PartyOperation::kModify, kind).text);
  }

  // A pending document of `type` as the window stores it at line entry, with one line.
  void StoreDraft(DocumentMode mode, const std::string& number, const std::string& party,
                  const std::string& code) {
    tarvin::DocHeader header;
    header.type_index = "1";
    header.party = party;
    header.party_code = code;
    header.warehouse = "主仓库";
    header.warehouse_code = "401";
    header.maker = "李会计";
    header.discount = "1";
    header.date = March(1).ToDateText();
    header.freight = " ";
    ASSERT_TRUE(tarvin::AddDraftRecord(Drafts(mode), "", number,
                                       Draft(March(1), party, false, tarvin::BuildDocHeaderText(header))));
    ASSERT_EQ(tarvin::WriteDraftContent(Drafts(mode), "", number, tarvin::SerializeDocLines({Line("A001")})),
              tarvin::DraftWrite::kWritten);
  }

  tarvin::CustomerResult AddCustomer(const std::string& number, const std::string& name) {
    tarvin::CustomerTexts texts{};
    texts[cf::k单位编号 - 1] = number;
    texts[cf::k单位名称 - 1] = name;
    texts[cf::k级别 - 1] = "普通";
    return tarvin::CustomerAdd(tarvin::CustomerModule(context), texts, {"1", "否"});
  }
};

// 李四商行's wholesale draft, then 李四商行 renumbered and her old number given to 张小 (甲厂's
// purchase, 甲厂 renumbered, 乙厂 given his): the window opens the draft as the first party's, with
// her number, and the draft names it.
TEST_F(PartyReferencesTest, APendingDocumentReopensAsItsOwnPartyAfterItsNumberIsGivenToAnother) {
  const struct {
    const char* what;
    DocumentMode mode;
    tarvin::PartyKind kind;
    std::string number, party, code, renumbered, other, other_code;
  } cases[] = {
      {"a customer's wholesale draft", DocumentMode::kSales, tarvin::PartyKind::kCustomers, "PF250301t1",
       "李四商行", "800002", "800012", "张小", "800003"},
      {"a supplier's purchase draft", DocumentMode::kPurchase, tarvin::PartyKind::kSuppliers, "CG250301t1",
       "甲厂", "900001", "900011", "乙厂", "900002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreDraft(c.mode, c.number, c.party, c.code);
    Renumber(c.kind, c.code, c.renumbered);
    Renumber(c.kind, c.other_code, c.code);
    const std::optional<tarvin::StoredDraft> stored = tarvin::ReadDraft(Drafts(c.mode), "", c.number);
    ASSERT_TRUE(stored);
    EXPECT_EQ(tarvin::SplitDocHeaderText(stored->header)[2], c.renumbered);

    tarvin::DocumentWindow& w = Open(c.mode);
    ASSERT_EQ(w.正在编辑单据框.Text(), c.number);
    EXPECT_EQ(w.HeaderCell(1, 1), c.party);
    EXPECT_EQ(w.QueryCell(0, 1), c.renumbered) << "the party 结账 would post it to";
    EXPECT_TRUE(surprises.empty());
    documents.reset();
  }
}

// 林小姐 buys in cash and is deleted (her sale holds nothing back); a new customer of her name, or
// another customer renamed to it, would take her sales over at the next return: refused, saying why
// and what to do, which then goes through.
TEST_F(PartyReferencesTest, ADeletedCustomersSalesKeepHerNameFromEveryOtherCustomer) {
  ASSERT_EQ(AddCustomer("800009", "林小姐").outcome, tarvin::CustomerOutcome::kDone);
  documents_test::PostingDocument sale = Document(doc_type::kRetail);
  sale.party = "林小姐";
  sale.party_code = "800009";
  ASSERT_TRUE(Post(sale).ok);
  ASSERT_EQ(tarvin::CustomerDelete(tarvin::CustomerModule(context), "800009").outcome,
            tarvin::CustomerOutcome::kDone);

  const tarvin::CustomerResult added = AddCustomer("800010", "林小姐");
  EXPECT_EQ(added.outcome, tarvin::CustomerOutcome::kNameTaken);
  EXPECT_EQ(tarvin::MessageOf(added, tarvin::CustomerOperation::kAdd).text,
            "名称重复，请修改\n名称“林小姐”是已删除客户“林小姐”留在单据中的历史，新客户不能使用这个名称\n"
            "请另选名称")
      << rt::GbkToUtf8(tarvin::MessageOf(added, tarvin::CustomerOperation::kAdd).text);
  // With blanks at her name's ends it is her name still.
  EXPECT_EQ(AddCustomer("800010", " 林小姐 ").outcome, tarvin::CustomerOutcome::kNameTaken);

  const tarvin::CustomerModule module(context);
  tarvin::CustomerTexts loaded;
  ASSERT_TRUE(tarvin::ReadStoredCustomer(module, "800003", loaded));
  tarvin::CustomerTexts edited = loaded;
  edited[cf::k单位名称 - 1] = "林小姐";
  const tarvin::CustomerResult renamed = tarvin::CustomerModify(module, loaded, edited, {"1", "否"});
  EXPECT_EQ(renamed.outcome, tarvin::CustomerOutcome::kNameTaken);
  EXPECT_EQ(tarvin::MessageOf(renamed, tarvin::CustomerOperation::kModify).text,
            "名称重复，请修改\n名称“林小姐”是已删除客户“林小姐”留在单据中的历史，客户不能改用这个名称\n"
            "请另选名称")
      << rt::GbkToUtf8(tarvin::MessageOf(renamed, tarvin::CustomerOperation::kModify).text);

  // The way forward: another name.
  EXPECT_EQ(AddCustomer("800010", "林小姐（新）").outcome, tarvin::CustomerOutcome::kDone);
  // A customer's own sales follow her renames and never keep her from a name: there and back.
  ASSERT_TRUE(Post(Document(doc_type::kRetail)).ok);
  for (const std::string to : {"张三新装", "张三服饰"}) {
    tarvin::CustomerTexts zhang;
    ASSERT_TRUE(tarvin::ReadStoredCustomer(module, "800001", zhang));
    tarvin::CustomerTexts renamed_back = zhang;
    renamed_back[cf::k单位名称 - 1] = to;
    EXPECT_EQ(tarvin::CustomerModify(module, zhang, renamed_back, {zhang[cf::k折扣 - 1], "否"}).outcome,
              tarvin::CustomerOutcome::kDone);
  }
}

}  // namespace
