// A pending document still books the party and the warehouse it names when it is executed: on a
// shop made by the real first run, deleting a customer, a supplier or a warehouse that a draft or
// an order names is refused, naming the document, and writes nothing; once the document is deleted
// as the document window deletes it, the same delete goes through. Executed documents are history
// and hold nothing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/data_directory.h"
#include "core/key_change.h"
#include "core/reconciliation.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/doc_workflow.h"
#include "documents/drafts.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "shop_day_fixture.h"
#include "support/table_texts.h"

namespace {

using tarvin::KeyKind;
using tarvin::KeyRef;
namespace doc_type = tarvin::doc_type;

class PendingDocumentKeysTest : public shell_test::ShopDayTest {
 protected:
  std::string Password() { return std::string(tarvin::TablePassword(Context()).View()); }
  KeyRef NewKey(KeyKind kind) {
    const tarvin::KeySample* sample = Context().key_holders.SampleOf(kind);
    EXPECT_NE(sample, nullptr);
    const std::optional<KeyRef> key = sample != nullptr ? sample->add(Context(), ++keys_) : std::nullopt;
    EXPECT_TRUE(key);
    return key.value_or(KeyRef{});
  }
  std::string Drafts(int type) {
    const std::string_view area =
        tarvin::IsSalesType(type) ? tarvin::area::kSalesDocuments : tarvin::area::kPurchaseDocuments;
    return rt::JoinPath(tarvin::AreaFolder(Context().program_folder, area), "lszdt.edb");
  }
  std::string Ledger(int type) {
    return tarvin::ReconciliationLedgerPath(Context().program_folder, tarvin::IsSalesType(type)
                                                                          ? tarvin::kIncomingLedger
                                                                          : tarvin::kOutgoingLedger);
  }
  // A document of `type` left pending, saved as the document window saves it: the draft stored at
  // line entry, then 保存 writing its header and values (an order with its expiry).
  void SavePending(int type, const std::string& number, const KeyRef& party, const KeyRef& warehouse) {
    tarvin::DocHeader header;
    header.type_index = "0";
    header.party = party.name;
    header.party_code = party.code;
    header.warehouse = warehouse.name;
    header.warehouse_code = warehouse.code;
    header.maker = "管理员";
    header.discount = "1";
    header.date = rt::Today().ToDateText();
    header.freight = " ";
    tarvin::DraftValues values;
    values.date = rt::Today();
    values.header = tarvin::BuildDocHeaderText(header);
    values.party = party.name;
    values.order = tarvin::IsOrderType(type);
    values.expiry = rt::Today().AddDays(10);
    ASSERT_TRUE(tarvin::AddDraftRecord(Drafts(type), Password(), number, values));
    ASSERT_EQ(
        tarvin::ModifyPendingDocument(Drafts(type), Password(), number, number, values, "", std::nullopt),
        tarvin::DraftWrite::kWritten);
  }
  tarvin::KeyPathResult Delete(KeyKind kind, const KeyRef& key) {
    const auto& paths = Context().key_holders.Paths();
    const auto path = std::find_if(paths.begin(), paths.end(), [kind](const tarvin::KeyPath& p) {
      return p.kind == kind && !p.rename && p.name != "其他应收款设置 删除";
    });
    EXPECT_NE(path, paths.end());
    return path == paths.end() ? tarvin::KeyPathResult{} : path->run(Context(), key, {});
  }
  int keys_ = 0;
};

TEST_F(PendingDocumentKeysTest, APartyOrWarehouseAPendingDocumentNamesIsNotDeletedUntilTheDocumentGoes) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const KeyRef first{"401", "主仓库", {}};
  AddFirstWarehouse(first.name);
  const KeyRef walk_in{{}, "默认", {}};
  const struct {
    const char* what;
    KeyKind kind;
    int type;
    bool as_party;  // the key is the document's party (a transfer's other warehouse), else its warehouse
  } cases[] = {
      {"a customer's wholesale draft", KeyKind::kCustomer, doc_type::kWholesale, true},
      {"a customer's order", KeyKind::kCustomer, doc_type::kCustomerOrder, true},
      {"a supplier's purchase draft", KeyKind::kSupplier, doc_type::kPurchase, true},
      {"a supplier's purchase order", KeyKind::kSupplier, doc_type::kPurchaseOrder, true},
      {"the warehouse of a sale", KeyKind::kWarehouse, doc_type::kWholesale, false},
      {"the warehouse of a purchase", KeyKind::kWarehouse, doc_type::kPurchase, false},
      {"a transfer's other warehouse", KeyKind::kWarehouse, doc_type::kTransfer, true},
  };
  int serial = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyRef key = NewKey(c.kind);
    const std::string number = tarvin::DocTypeCode(c.type) + "990101t" + std::to_string(++serial);
    SavePending(c.type, number, c.as_party ? key : walk_in, c.as_party ? first : key);
    const auto drafts = testing_support::ReadTableTexts(Drafts(c.type), Password());

    const tarvin::KeyPathResult refused = Delete(c.kind, key);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, "发现" + std::string(tarvin::KeyKindLabel(c.kind)) + "“" + key.name +
                                   "”在未执行的单据“" + number + "”中，不能删除\n请先删除或执行这些单据")
        << rt::GbkToUtf8(refused.message);
    EXPECT_EQ(testing_support::ReadTableTexts(Drafts(c.type), Password()), drafts);

    // The way forward: the document deleted as the document window deletes it.
    ASSERT_TRUE(tarvin::DeletePendingRecord(Context(), Drafts(c.type), number, Ledger(c.type)));
    const tarvin::KeyPathResult deleted = Delete(c.kind, key);
    EXPECT_TRUE(deleted.done) << rt::GbkToUtf8(deleted.message);
  }
}

}  // namespace
