#include "documents/doc_workflow.h"

#include <cmath>
#include <utility>

#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {

namespace {

constexpr char kPendingNumberField[] = "单据号";

PendingDocument ReadPending(const rt::TableFile& table) {
  return {table.ReadText(kPendingNumberField), table.ReadText("单位名"), table.ReadDate("日期"),
          table.ReadDate("结束日期"),          table.ReadNumber("定金"), table.ReadNumber("审核"),
          table.ReadText("审核意见")};
}

std::vector<rt::TableChange::File> ChangeFiles(std::string_view draft_table, std::string_view ledger,
                                               std::string_view password) {
  std::vector<rt::TableChange::File> files{{std::string(draft_table), password}};
  if (!ledger.empty()) files.push_back({std::string(ledger), password});
  return files;
}

}  // namespace

bool HasApprovalState(double value, int state) { return std::abs(value - state) <= 1e-7; }

int OrderDayCount(rt::DateTime date, rt::DateTime expiry) {
  return static_cast<int>(std::trunc(expiry.Days() - date.Days()));
}

std::vector<PendingDocument> ListPendingDocuments(std::string_view path, std::string_view password) {
  std::vector<PendingDocument> documents;
  rt::TableFile table;
  if (!table.Open(path, password)) return documents;
  for (bool more = table.First(); more; more = table.Next()) documents.push_back(ReadPending(table));
  return documents;
}

bool BackupDraftTable(std::string_view draft_table, std::string_view backup_folder) {
  if (!rt::IsDirectoryPath(backup_folder) && !rt::CreateFolder(backup_folder)) return false;
  return rt::CopyTableFiles(draft_table, rt::JoinPath(backup_folder, "lszdt.edb"));
}

std::optional<PendingDocument> WriteApprovalState(std::string_view draft_table, std::string_view password,
                                                  const StateChange& change) {
  const std::string_view ledger = change.entry ? std::string_view(change.ledger) : std::string_view();
  rt::TableChange tables;
  if (!tables.Open(ChangeFiles(draft_table, ledger, password))) return std::nullopt;
  rt::TableFile& drafts = tables.Table(draft_table);
  std::vector<rt::FieldValue> fields = {{"审核", rt::Value(change.state)},
                                        {"定金", rt::Value(change.deposit)}};
  if (!change.reason.empty()) fields.emplace_back("审核意见", rt::Value(change.reason));
  if (change.expiry) fields.emplace_back("结束日期", rt::Value(change.expiry->DatePart()));
  if (change.fault == WorkflowFault::kStateWrite) return std::nullopt;
  if (WriteDraftFields(drafts, change.number, change.number, std::move(fields)) != DraftWrite::kWritten ||
      !GoToNumber(drafts, change.number))
    return std::nullopt;
  PendingDocument document = ReadPending(drafts);
  if (change.entry) {
    rt::TableFile& book = tables.Table(ledger);
    if (change.fault == WorkflowFault::kLedgerWrite || !RecordDepositEntry(book, *change.entry))
      return std::nullopt;
  }
  if (!tables.Commit()) return std::nullopt;
  return document;
}

bool DeletePendingRecord(std::string_view draft_table, std::string_view password, std::string_view number,
                         std::string_view ledger) {
  rt::TableChange tables;
  if (!tables.Open(ChangeFiles(draft_table, ledger, password))) return false;
  rt::TableFile& drafts = tables.Table(draft_table);
  if (!GoToNumber(drafts, number) || !drafts.MarkDeleted() || !drafts.Purge()) return false;
  if (!ledger.empty() && !RemoveDepositEntry(tables.Table(ledger), number)) return false;
  return tables.Commit();
}

DraftWrite ModifyPendingDocument(std::string_view draft_table, std::string_view password,
                                 std::string_view editing, std::string_view new_number,
                                 const DraftValues& values, std::string_view content,
                                 const std::optional<DepositSync>& sync, WorkflowFault fault) {
  rt::TableChange tables;
  if (!tables.Open(
          ChangeFiles(draft_table, sync ? std::string_view(sync->ledger) : std::string_view(), password)))
    return DraftWrite::kFailed;
  if (fault == WorkflowFault::kStateWrite) return DraftWrite::kFailed;
  const DraftWrite saved = SaveDraft(tables.Table(draft_table), editing, new_number, values, content);
  if (saved != DraftWrite::kWritten) return saved;
  if (sync) {
    rt::TableFile& ledger = tables.Table(sync->ledger);
    bool ok = true;
    if (fault == WorkflowFault::kLedgerWrite)
      ok = false;
    else if (GoToDepositEntry(ledger, sync->entry.number))
      ok = WriteDepositEntry(ledger, sync->entry);
    else if (sync->may_add)
      ok = AppendDepositEntry(ledger, sync->entry);
    if (!ok) return DraftWrite::kFailed;
  }
  return tables.Commit() ? DraftWrite::kWritten : DraftWrite::kFailed;
}

}  // namespace tarvin
