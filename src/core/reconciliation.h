#pragma once
// The reconciliation ledgers of the dzk folder: spdzd.edb (money coming in), gjdzd.edb (money
// going out) and the shift handover's archives cjdzd.edb and cxdzd.edb share one 11-field layout.
// Posting, the finance documents, the shift handover and the stored-value cards append rows
// through AppendReconciliationRecord, so the field order lives in one place.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/table_schema.h"
#include "runtime/table/table.h"
#include "runtime/table/table_value.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// Ledger names below <program folder>\dzk, without ".edb".
inline constexpr std::string_view kIncomingLedger = "spdzd";
inline constexpr std::string_view kOutgoingLedger = "gjdzd";
inline constexpr std::string_view kIncomingArchiveLedger = "cjdzd";
inline constexpr std::string_view kOutgoingArchiveLedger = "cxdzd";

// The ways forward of the ledgers' refusals (WayForward): a cashier's open takings go with his
// handover; a deposit handed over is booked back by the order's own delete in the document window.
inline constexpr std::string_view kHandOverWayForward = "请先在收银交班中为其交班";
inline constexpr std::string_view kDepositBackWayForward =
    "请在商品单据中删除该订单，并确认登记退回已交班的定金";

// 单据编号 of every row a handover books (statistics' RunHandover): its 单位名称 is the giver.
inline constexpr std::string_view kHandoverNumber = "交班移交";

// One ledger row, in stored order.
struct ReconciliationRecord {
  rt::DateTime 日期;     // day of the money movement
  std::string 单据编号;  // document number; "交班移交" on handover rows
  std::string 单位名称;  // the party
  std::string 收款人;    // who took the money
  double 应收金额 = 0;   // amount due, deposit included
  double 现收金额 = 0;
  double 挂账金额 = 0;
  double 卡抵金额 = 0;
  double 分抵金额 = 0;
  double 赠送金额 = 0;
  bool 收款 = false;  // true on shift-handover rows only
};

const std::vector<rt::FieldDesc>& ReconciliationFields();

// <program folder>\dzk\<ledger>.edb
std::string ReconciliationLedgerPath(std::string_view program_folder, std::string_view ledger);

// Appends the row to the open ledger (a plain table or one of a TableChange). False when the
// append fails; the engine's error text says why.
bool AppendReconciliationRecord(rt::TableFile& ledger, const ReconciliationRecord& record);

// Where a name booked with money goes: 单位名称 of its ledger (money coming in or going out) and
// of the archive the handover moves the ledger's rows to.
std::vector<rt::DeclaredField> LedgerNamePlaces(bool incoming);

// Declares dzk\spdzd, dzk\gjdzd, dzk\cjdzd and dzk\cxdzd.
void RegisterReconciliationTables(TableSchemaRegistry& registry);
// Declares what the ledgers hold of keys: a cashier's open takings (收款人 of spdzd and gjdzd with an
// amount), an order's open deposit entries (单据编号, which stay as takings when the order goes and
// its deposit is booked back beside them) and its handed-over deposit (单据编号 of cjdzd and cxdzd
// with 现收金额, which keeps the order).
void RegisterReconciliationKeyHolders(KeyHolderRegistry& registry);
// Declares the parties of a kind that the four ledgers name in 单位名称, on the rows whose 单据编号
// `numbers` takes (the numbers of the documents that name a party of that kind): history that
// follows a rename, so her rows stay hers under her new name, and stays when she goes.
// `sample_number` is such a number, for the sweep's seeded rows.
// With `of_account`, the names are details of that account (KeyHolder::of_account). `side` keeps
// the names to the ledgers of money coming in or going out (and their archives), where the kind's
// documents book only one way. `unit_records` (KeyHolder::unit_records) tells the unit of a row
// by its 单据编号, for names that are one unit's details. A row keeps no type of its own: `typed`
// tells the rows whose number says no kind (typed without its type's code) by the documents of
// those numbers (KeyHolder::told_elsewhere, kind_records), so a customer and an other receivable
// or a bank detail of one name never share a row.
enum class LedgerSide { kBoth, kIncoming, kOutgoing };
struct LedgerNumbersOfKind {
  std::function<bool(std::string_view number)> untold;
  decltype(KeyHolder::kind_records) of_kind;
};
void DeclareLedgerPartyNames(KeyHolderRegistry& registry, KeyKind kind,
                             std::function<bool(std::string_view number)> numbers, std::string sample_number,
                             std::string_view of_account = {}, LedgerSide side = LedgerSide::kBoth,
                             decltype(KeyHolder::unit_records) unit_records = {},
                             const LedgerNumbersOfKind& typed = {});

}  // namespace tarvin
