#include "documents/doc_workflow.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "core/key_change.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/clock.h"

namespace tarvin {

namespace {

constexpr char kPendingNumberField[] = "单据号";

PendingDocument ReadPending(const rt::TableFile& table) {
  return {table.ReadText(kPendingNumberField), table.ReadText("单位名"), table.ReadDate("日期"),
          table.ReadDate("结束日期"),          table.ReadNumber("定金"), table.ReadNumber("审核"),
          table.ReadText("审核意见")};
}

// The archive joins the change only to be read, under the same lock as the ledger, so a handover
// cannot move the entry between the two reads. A missing archive holds nothing handed over.
std::vector<std::string> ChangeTables(std::string_view draft_table, std::string_view ledger,
                                      std::string_view archive) {
  std::vector<std::string> tables{std::string(draft_table)};
  if (!ledger.empty()) tables.emplace_back(ledger);
  if (!archive.empty() && rt::FileExists(archive)) tables.emplace_back(archive);
  return tables;
}

std::vector<rt::TableChange::File> ChangeFiles(const std::vector<std::string>& tables,
                                               std::string_view password) {
  std::vector<rt::TableChange::File> files;
  for (const std::string& table : tables) files.push_back({table, password});
  return files;
}

std::vector<rt::TableChange::File> ChangeFiles(std::string_view draft_table, const DepositSync* sync,
                                               std::string_view password) {
  return ChangeFiles(DraftChangeTables(draft_table, sync), password);
}

// The entries kept under the number the record had follow the record (a renamed order takes them
// along, a changed party is theirs too); what the deposit now differs from what they and the
// archive hold is the money the sync's cashier takes or gives back today, booked as that cashier's
// (BookDepositMove). An order without any entry gets its first only if the sync allows it. What was
// handed over stays in the archive.
DraftWrite KeepDepositEntry(rt::TableChange& tables, std::string_view editing, const DepositSync& sync) {
  rt::TableFile& ledger = tables.Table(sync.ledger);
  rt::TableFile& archive = tables.Table(sync.archive);
  HandedOverDeposit handed;
  if (archive.IsOpen()) {
    const std::optional<HandedOverDeposit> read = ReadHandedOverDeposit(archive, editing);
    if (!read) return DraftWrite::kFailed;
    handed = *read;
  }
  if (handed.entries > 0 && sync.entry.number != editing) return DraftWrite::kDepositHandedOver;
  const std::optional<HandedOverDeposit> open = ReadHandedOverDeposit(ledger, editing);
  if (!open) return DraftWrite::kFailed;
  if (open->entries > 0 && !FollowDepositEntries(ledger, editing, sync.entry.number, sync.entry.party))
    return DraftWrite::kFailed;
  const double moved = Cents(sync.entry.deposit - handed.amount - open->amount);
  if (std::abs(moved) <= 1e-7 || (handed.entries == 0 && open->entries == 0 && !sync.may_add))
    return DraftWrite::kWritten;
  return BookDepositMove(ledger, sync.entry, moved) ? DraftWrite::kWritten : DraftWrite::kFailed;
}

// A draft write and the deposit entry kept in step with it, in one commit.
DraftWrite WriteWithDepositEntry(std::string_view draft_table, std::string_view password,
                                 std::string_view editing, const std::optional<DepositSync>& sync,
                                 WorkflowFault fault,
                                 const std::function<DraftWrite(rt::TableFile&)>& write) {
  rt::TableChange tables;
  if (!tables.Open(ChangeFiles(draft_table, sync ? &*sync : nullptr, password))) return DraftWrite::kFailed;
  if (fault == WorkflowFault::kStateWrite) return DraftWrite::kFailed;
  const DraftWrite saved = write(tables.Table(draft_table));
  if (saved != DraftWrite::kWritten) return saved;
  if (sync) {
    if (fault == WorkflowFault::kLedgerWrite) return DraftWrite::kFailed;
    if (const DraftWrite kept = KeepDepositEntry(tables, editing, *sync); kept != DraftWrite::kWritten)
      return kept;
  }
  return tables.Commit() ? DraftWrite::kWritten : DraftWrite::kFailed;
}

}  // namespace

std::vector<std::string> DraftChangeTables(std::string_view draft_table, const DepositSync* sync) {
  return sync == nullptr ? ChangeTables(draft_table, {}, {})
                         : ChangeTables(draft_table, sync->ledger, sync->archive);
}

bool HasApprovalState(double value, int state) { return std::abs(value - state) <= 1e-7; }

int OrderDayCount(rt::DateTime date, rt::DateTime expiry) {
  return static_cast<int>(std::trunc(expiry.Days() - date.Days()));
}

std::optional<std::vector<PendingDocument>> ListPendingDocuments(std::string_view path,
                                                                 std::string_view password) {
  std::vector<PendingDocument> documents;
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  for (bool more = table.First(); more; more = table.Next()) documents.push_back(ReadPending(table));
  return documents;
}

bool BackupDraftTable(std::string_view draft_table, std::string_view backup_folder, rt::CopyBatch* batch) {
  if (!rt::IsDirectoryPath(backup_folder) && !rt::CreateFolder(backup_folder)) return false;
  return rt::CopyTableFiles(draft_table, rt::JoinPath(backup_folder, "lszdt.edb"), batch);
}

std::optional<PendingDocument> WriteApprovalState(std::string_view draft_table, std::string_view password,
                                                  const StateChange& change) {
  rt::TableChange tables;
  if (!tables.Open(ChangeFiles(draft_table, change.deposit ? &*change.deposit : nullptr, password)))
    return std::nullopt;
  rt::TableFile& drafts = tables.Table(draft_table);
  std::vector<rt::FieldValue> fields = {{"审核", rt::Value(change.state)}};
  if (change.deposit) fields.emplace_back("定金", rt::Value(change.deposit->entry.deposit));
  if (!change.reason.empty()) fields.emplace_back("审核意见", rt::Value(change.reason));
  if (change.expiry) fields.emplace_back("结束日期", rt::Value(change.expiry->DatePart()));
  if (change.fault == WorkflowFault::kStateWrite) return std::nullopt;
  if (WriteDraftFields(drafts, change.number, change.number, std::move(fields)) != DraftWrite::kWritten ||
      !GoToNumber(drafts, change.number))
    return std::nullopt;
  PendingDocument document = ReadPending(drafts);
  if (change.deposit) {
    // The state write keeps the record's party: the entry books the deposit under the party the
    // order carries, whatever the window shows since its last save, on the day it is taken.
    DepositSync sync = *change.deposit;
    sync.entry.party = document.party;
    if (change.fault == WorkflowFault::kLedgerWrite ||
        KeepDepositEntry(tables, change.number, sync) != DraftWrite::kWritten)
      return std::nullopt;
  }
  if (!tables.Commit()) return std::nullopt;
  return document;
}

bool DeletePendingRecord(const SharedContext& context, std::string_view draft_table, std::string_view number,
                         std::string_view ledger, std::string* refusal, std::string* failure) {
  KeyChange change;
  change.kind = KeyKind::kDocumentNumber;
  change.keys = {KeyRef{{}, std::string(number), {}}};
  change.own_tables = {std::string(draft_table)};
  if (!ledger.empty()) change.own_tables.emplace_back(ledger);
  change.work = [&](rt::TableChange& tables) {
    rt::TableFile& drafts = tables.Table(draft_table);
    if (!GoToNumber(drafts, number)) return false;
    const DepositEntry back{rt::Today(), std::string(number), ReadPending(drafts).party,
                            context.operator_name};
    if (!drafts.MarkDeleted() || !drafts.Purge()) return false;
    return ledger.empty() || GiveDepositBack(tables.Table(ledger), back);
  };
  const KeyChangeResult deleted = ChangeKey(context, change);
  if (deleted.outcome == KeyOutcome::kHeld && refusal != nullptr) *refusal = deleted.refusal;
  if (deleted.outcome == KeyOutcome::kFailed && failure != nullptr) *failure = deleted.refusal;
  return deleted.outcome == KeyOutcome::kDone;
}

OrderDeleteResult DeletePendingOrder(const SharedContext& context, std::string_view draft_table,
                                     std::string_view number, const OrderDeletion& deletion) {
  OrderDeleteResult result;
  const auto by_registry = [&] {
    result.outcome =
        DeletePendingRecord(context, draft_table, number, deletion.ledger, &result.refusal, &result.failure)
            ? OrderDeleteOutcome::kDeleted
        : result.refusal.empty() ? OrderDeleteOutcome::kFailed
                                 : OrderDeleteOutcome::kHeld;
    return result;
  };
  if (deletion.ledger.empty() || deletion.archive.empty() || !rt::FileExists(deletion.archive))
    return by_registry();
  const rt::ScopedSecret password = TablePassword(context);
  const std::vector<std::string> paths = ChangeTables(draft_table, deletion.ledger, deletion.archive);
  // The archive and the open entries are read inside the change that deletes, so a handover cannot
  // move an entry between the reading and the booking.
  std::optional<rt::TableChange> change(std::in_place);
  rt::TableChange& tables = *change;
  // Said once the change is given up: a table it still held would be passed over.
  const auto failed = [&] {
    change.reset();
    result.failure = TablesUnopened(paths, password.View());
    return result;
  };
  if (!tables.Open(ChangeFiles(paths, password.View()))) return failed();
  const std::optional<HandedOverDeposit> handed =
      ReadHandedOverDeposit(tables.Table(deletion.archive), number);
  const std::optional<HandedOverDeposit> open = ReadHandedOverDeposit(tables.Table(deletion.ledger), number);
  if (!handed || !open) return failed();
  if (handed->entries == 0) {
    change.reset();  // nothing was handed over: the registry's delete, in a change of its own
    return by_registry();
  }
  const double outstanding = Cents(handed->amount + open->amount);
  if (std::abs(outstanding) > 1e-7 && !deletion.give_deposit_back) {
    result.outcome = OrderDeleteOutcome::kDepositHandedOver;
    result.outstanding = outstanding;
    return result;
  }
  rt::TableFile& drafts = tables.Table(draft_table);
  if (!GoToNumber(drafts, number)) return failed();
  if (std::abs(outstanding) > 1e-7) {
    // Given back today by the operator, beside the takings of whoever took it, handed over or not.
    const DepositEntry back{rt::Today(), std::string(number), ReadPending(drafts).party,
                            context.operator_name};
    if (!BookDepositMove(tables.Table(deletion.ledger), back, -outstanding)) return failed();
    if (!GoToNumber(drafts, number)) return failed();
  }
  if (!drafts.MarkDeleted() || !drafts.Purge() || !tables.Commit()) return failed();
  result.outcome = OrderDeleteOutcome::kDeleted;
  return result;
}

DraftWrite ModifyPendingDocument(std::string_view draft_table, std::string_view password,
                                 std::string_view editing, std::string_view new_number,
                                 const DraftValues& values, std::string_view content,
                                 const std::optional<DepositSync>& sync, WorkflowFault fault) {
  return WriteWithDepositEntry(draft_table, password, editing, sync, fault, [&](rt::TableFile& drafts) {
    return SaveDraft(drafts, editing, new_number, values, content);
  });
}

DraftWrite RenamePendingDraft(std::string_view draft_table, std::string_view password,
                              std::string_view editing, std::string_view new_number,
                              const DraftValues& values, std::string* content,
                              const std::optional<DepositSync>& sync) {
  return WriteWithDepositEntry(
      draft_table, password, editing, sync, WorkflowFault::kNone,
      [&](rt::TableFile& drafts) { return WriteDraftRecord(drafts, editing, new_number, values, content); });
}

}  // namespace tarvin
