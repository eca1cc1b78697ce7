#pragma once
// The order and inspection workflow on the draft table lszdt.edb: the states a pending document
// passes through (审核), the records the four pending lists show, and the state changes. A change
// of state and the deposit entry it takes are one change across lszdt.edb and the ledger: either
// both are written or neither table changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/doc_deposit.h"
#include "documents/drafts.h"
#include "runtime/text/date_time.h"

namespace rt {
class CopyBatch;
}

namespace tarvin {

struct SharedContext;

// ApprovalState values of 审核.
namespace approval {
inline constexpr int kDraft = 0;
inline constexpr int kOrderInForce = 1;
inline constexpr int kAwaitingInspection = 2;
inline constexpr int kReturnRequested = 3;
inline constexpr int kRejected = 4;
}  // namespace approval

// |审核 − state| ≤ 1e-7.
bool HasApprovalState(double value, int state);
// Whole days from the document date to the expiry, truncated toward zero; the clock takes no part.
int OrderDayCount(rt::DateTime date, rt::DateTime expiry);

// What the lists show of one record of lszdt.edb.
struct PendingDocument {
  std::string number;   // 单据号
  std::string party;    // 单位名
  rt::DateTime date;    // 日期
  rt::DateTime expiry;  // 结束日期
  double deposit = 0;   // 定金
  double approval = 0;  // 审核
  std::string reason;   // 审核意见
};
// Every record in record order; nothing when the table does not open.
std::optional<std::vector<PendingDocument>> ListPendingDocuments(std::string_view path,
                                                                 std::string_view password);

// Copies the draft table over <backup folder>\lszdt.edb (the folder is made when missing); false
// when the copy is refused or fails, and then nothing is changed. With `batch` the copy waits in it
// for its Commit.
bool BackupDraftTable(std::string_view draft_table, std::string_view backup_folder,
                      rt::CopyBatch* batch = nullptr);

// Where a workflow write may be made to fail in tests.
enum class WorkflowFault { kNone, kStateWrite, kLedgerWrite };

// An order's deposit written together with its entries: the entries kept under the number the
// record had follow the record (its number and party, never their days, cashiers or amounts); what
// the deposit differs from them and from what a shift handover moved into the archive is booked as
// `entry`'s cashier's move of `entry`'s day (BookDepositMove: the operator, today), so no other
// cashier's takings and no other day change. An order without any entry gets its first only if
// `may_add`. Once the archive holds entries under the number, the number may no longer change, or
// the order would lose its archived entries.
struct DepositSync {
  std::string ledger;
  std::string archive;  // where the handover moves the ledger's entries
  DepositEntry entry;   // the order's number and party, the deposit, the day and cashier of the change
  bool may_add = false;
};
inline constexpr char kDepositHandedOverRefusal[] = "订单定金已交班，不能修改单据编号";
// The tables a draft write with `sync` changes in one commit (the ledger, the archive when there):
// for a failure to name the one that refuses (TablesUnopened).
std::vector<std::string> DraftChangeTables(std::string_view draft_table, const DepositSync* sync);

// One state change: 审核 of the record under the number, its 审核意见 when a reason is given, its
// 结束日期 when an expiry is given. 定金 is written only with `deposit`, and then with its entry:
// every other action keeps the stored deposit, so the draft and the ledger never disagree. The
// entry takes the party and date the record carries, not those of the window since its last save.
struct StateChange {
  std::string number;
  int state = approval::kDraft;
  std::string reason;
  std::optional<rt::DateTime> expiry;  // 结束日期, written with the state when given
  std::optional<DepositSync> deposit;  // 定金 and its entry, in the same commit
  WorkflowFault fault = WorkflowFault::kNone;
};
// Writes the change in one commit and gives the record under the number as it now reads;
// nothing when no record carries the number or a write fails (no table changed).
std::optional<PendingDocument> WriteApprovalState(std::string_view draft_table, std::string_view password,
                                                  const StateChange& change);

// Deletes the record under the number, its deposit going back (GiveDepositBack: the operator's own
// entries of today go with it, anything else is booked back by the operator today beside them),
// through the key holders' routine: refused, writing nothing and saying why in `refusal`, while a
// handover moved a deposit under the number into the archive (the order keeps it; a number whose
// deposit was taken stays used). False (nothing changed) when no record carries the number or a
// step fails, the table that failed and why then in `failure`.
bool DeletePendingRecord(const SharedContext& context, std::string_view draft_table, std::string_view number,
                         std::string_view ledger, std::string* refusal = nullptr,
                         std::string* failure = nullptr);

// The window's delete of an order, which knows the archive of its ledger. While the archive holds
// entries under the number, what the shop still holds of the deposit is the archived amount with
// the open entries (a deposit given back after the handover books its negative there). When that
// is 0 the order goes like any other, its entries staying as takings and history. Otherwise the
// delete is refused with kDepositHandedOver and the amount unless `give_deposit_back`: then, in the
// same change, the operator gives it back today (BookDepositMove of its negative, every other entry
// as it was) and the draft goes. The number stays used by the archive either way. Without archive
// entries it is DeletePendingRecord.
struct OrderDeletion {
  std::string ledger;   // the order's deposit ledger; empty for a document without one
  std::string archive;  // where the handover moves that ledger's entries
  bool give_deposit_back = false;
};
enum class OrderDeleteOutcome { kDeleted, kHeld, kDepositHandedOver, kFailed };
struct OrderDeleteResult {
  OrderDeleteOutcome outcome = OrderDeleteOutcome::kFailed;
  std::string refusal;     // kHeld: what holds the number
  std::string failure;     // kFailed: the table that failed and why (TablesUnopened)
  double outstanding = 0;  // kDepositHandedOver: the deposit the shop still holds
};
OrderDeleteResult DeletePendingOrder(const SharedContext& context, std::string_view draft_table,
                                     std::string_view number, const OrderDeletion& deletion);

// Saves the modified document into its draft (SaveDraft) and keeps the deposit entry in step, in
// one commit; anything but kWritten leaves both tables as they were. Every save of an order's
// draft comes here, so its deposit never changes without its entry.
DraftWrite ModifyPendingDocument(std::string_view draft_table, std::string_view password,
                                 std::string_view editing, std::string_view new_number,
                                 const DraftValues& values, std::string_view content,
                                 const std::optional<DepositSync>& sync,
                                 WorkflowFault fault = WorkflowFault::kNone);
// Renames the draft under edit with the values (WriteDraftRecord: 审核 kept, as 修改 keeps it),
// giving its 内容 to *content, and keeps the deposit entry in step, in one commit.
DraftWrite RenamePendingDraft(std::string_view draft_table, std::string_view password,
                              std::string_view editing, std::string_view new_number,
                              const DraftValues& values, std::string* content,
                              const std::optional<DepositSync>& sync);

}  // namespace tarvin
