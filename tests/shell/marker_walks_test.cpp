// The marker sweep over more walks: the keys and texts the purchase and the sale carry, carried as
// well through pending drafts and orders of each area. Each walk is stored through the routine its
// window calls, then every file is read, every key renamed through its window's rename, and read
// again: a place no declaration names, or a holder that kept an old name, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/reconciliation.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/doc_workflow.h"
#include "marker_sweep_fixture.h"

namespace {

using marker_sweep::Landing;
using marker_sweep::Lines;
using marker_sweep::Marker;
using marker_sweep::U8;
using tarvin::KeyKind;
using tarvin::KeyRef;

class MarkerWalks : public marker_sweep::MarkerSweep {
 protected:
  // The key the walk added for the kind.
  KeyRef KeyOf(KeyKind kind) {
    for (const Marker& marker : markers_)
      if (marker.kind == kind && marker.key.name == marker.text && !marker.key.name.empty())
        return marker.key;
    ADD_FAILURE() << U8(tarvin::KeyKindLabel(kind)) << " has no key";
    return {};
  }
  // A text the walk marked, by its text.
  std::string Marked(const std::string& text) {
    const bool marked =
        std::any_of(markers_.begin(), markers_.end(), [&](const Marker& m) { return m.text == text; });
    EXPECT_TRUE(marked) << U8(text);
    return text;
  }

  // A document of `type` left pending in its area, saved as the document window saves it: the
  // draft stored at line entry, then 保存 writes its header, lines and date (an order with its
  // deposit and the deposit's entry in the ledger).
  void SavePending(int type, const std::string& typed, const KeyRef& party, const std::string& party_code,
                   double deposit = 0) {
    const std::string number = Text(typed, Entry({{"xsk\\lszdt", "单据号"}}), KeyKind::kDocumentNumber);
    const bool sales = tarvin::IsSalesType(type);
    const std::string area = sales ? Context().sales_folder : Context().purchase_folder;
    const std::string drafts = rt::JoinPath(area, "lszdt.edb");
    const KeyRef warehouse = KeyOf(KeyKind::kWarehouse);
    const std::string maker = KeyOf(KeyKind::kOperator).name;
    tarvin::DocHeader header;
    const std::optional<tarvin::AllowedTypeRange> types =
        tarvin::ParseAllowedTypes(tarvin::AllowedDocumentTypes(
            sales ? tarvin::DocumentMode::kSales
                  : (type <= tarvin::doc_type::kReplenishment ? tarvin::DocumentMode::kPurchase
                                                              : tarvin::DocumentMode::kStock)));
    ASSERT_TRUE(types);
    header.type_index = std::to_string(type - types->first);
    header.party = party.name;
    header.party_code = party_code;
    header.warehouse = warehouse.name;
    header.staff = Marked("扫查经手7324");
    header.maker = maker;
    header.remark = Marked("扫查备注7326");
    header.discount = "1";
    header.warehouse_code = warehouse.code;
    header.date = rt::Today().ToDateText();
    header.association = Marked("扫查关联7325");
    header.freight = " ";
    tarvin::DraftValues values;
    values.date = rt::Today();
    values.header = tarvin::BuildDocHeaderText(header);
    values.party = party.name;
    values.order = tarvin::IsOrderType(type);
    values.expiry = rt::Today();
    values.deposit = deposit;
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    ASSERT_TRUE(tarvin::AddDraftRecord(drafts, password.View(), number, values)) << U8(number);
    std::optional<tarvin::DepositSync> sync;
    if (values.order) {
      const bool customer = type == tarvin::doc_type::kCustomerOrder;
      const auto ledger = [&](std::string_view name) {
        return tarvin::ReconciliationLedgerPath(Context().program_folder, name);
      };
      sync = tarvin::DepositSync{
          ledger(customer ? tarvin::kIncomingLedger : tarvin::kOutgoingLedger),
          ledger(customer ? tarvin::kIncomingArchiveLedger : tarvin::kOutgoingArchiveLedger),
          {values.date, number, party.name, maker, deposit},
          deposit != 0};
    }
    const std::string content = tarvin::SerializeDocLines({GoodsLine(KeyOf(KeyKind::kGoodsCode).name)});
    EXPECT_EQ(tarvin::ModifyPendingDocument(drafts, password.View(), number, number, values, content, sync),
              tarvin::DraftWrite::kWritten)
        << U8(number);
  }

  // Every landing declared, every key renamed, every landing of the new names declared and no holder
  // keeping an old name.
  void ExpectEveryPlaceDeclaredAndFollowed() {
    const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
    const std::vector<std::string> undeclared = Undeclared(Registry(), landings);
    EXPECT_TRUE(undeclared.empty()) << "places no declaration names:" << Lines(undeclared);
    RenameEveryKey();
    if (HasFatalFailure()) return;
    const std::vector<std::pair<const Marker*, Landing>> renamed = Landings();
    const std::vector<std::string> after = Undeclared(Registry(), renamed);
    EXPECT_TRUE(after.empty()) << "places no declaration names after the renames:" << Lines(after);
    const std::vector<std::string> kept = Unfollowed(renamed);
    EXPECT_TRUE(kept.empty()) << "holders that kept a renamed key's old name:" << Lines(kept);
  }
};

// Drafts and orders of the sales and the purchase area, saved and not executed: their 单位名 and
// their header name the party, the warehouse and the operator; the orders' deposits their ledgers.
TEST_F(MarkerWalks, PendingDraftsAndOrdersOfEachArea) {
  Walk();
  if (HasFatalFailure()) return;
  const KeyRef customer = KeyOf(KeyKind::kCustomer);
  const KeyRef supplier = KeyOf(KeyKind::kSupplier);
  using namespace tarvin::doc_type;
  SavePending(kWholesale, "PF扫查7341", customer, customer.code);
  SavePending(kCustomerOrder, "XD扫查7342", customer, customer.code, 40);
  SavePending(kCustomerReturn, "XT扫查7343", customer, customer.code);
  SavePending(kPurchase, "CG扫查7344", supplier, supplier.code);
  SavePending(kPurchaseOrder, "CD扫查7345", supplier, supplier.code, 30);
  SavePending(kStockInReturn, "RT扫查7346", supplier, supplier.code);
  if (HasFatalFailure()) return;
  ExpectEveryPlaceDeclaredAndFollowed();
  if (HasFatalFailure()) return;
  // Reopened, the order and the purchase draft show the party and the warehouse under their new names.
  const rt::ScopedSecret password = tarvin::TablePassword(Context());
  for (const auto& [area, number, party] :
       {std::tuple{"xsk", "XD扫查7342", customer.name}, std::tuple{"cgk", "CG扫查7344", supplier.name}}) {
    const std::string drafts = rt::JoinPath(area, "lszdt.edb");
    const std::optional<tarvin::StoredDraft> draft =
        tarvin::ReadDraft(rt::JoinPath(Context().program_folder, drafts), password.View(), number);
    ASSERT_TRUE(draft) << number;
    const std::vector<std::string> items = tarvin::SplitDocHeaderText(draft->header);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(tarvin::kDocHeaderItems));
    EXPECT_EQ(items[1], Renamed(party));
    EXPECT_EQ(items[3], Renamed(KeyOf(KeyKind::kWarehouse).name));
    // Each area's three pending documents.
    EXPECT_EQ(Rows(drafts, "单位名", Renamed(party)), 3);
  }
}

}  // namespace
