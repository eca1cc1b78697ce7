#include "documents/posting/posting_backups.h"

#include <functional>
#include <utility>
#include <vector>

#include "core/data_directory.h"
#include "core/settings_file.h"
#include "documents/doc_workflow.h"
#include "documents/posting/posting_document.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The reason of a failed copy as the owner reads it, naming the backup it could not take.
std::string BackupFailure(std::string_view target, const std::string& reason) {
  if (reason.find(target) != std::string::npos) return std::string(kBackupFailed) + reason;
  return std::string(kBackupFailed) + std::string(target) + "（" + reason + "）";
}

// The copies in order, each put in place only once all of them are on the disk. A copy that fails
// names its step, and its file and reason in `failure`; those before it are put in place, as when
// each was renamed as it was made.
PostingStep TakeBackupsInto(rt::CopyBatch& batch, std::vector<std::pair<std::size_t, PostingStep>>& ends,
                            const PostingDocument& doc, const PostingFolders& folders,
                            const PostingPaths& paths, std::string_view password, const PostingProbe& probe,
                            std::string& failure) {
  const std::string bak = rt::JoinPath(folders.program, area::kPostingBackups);
  const auto in_bak = [&bak](std::string_view folder, std::string_view name = {}) {
    const std::string path = rt::JoinPath(bak, folder);
    return name.empty() ? path : rt::JoinPath(path, name);
  };
  // Where each step's copies end in the batch, for a copy that fails when put in place.
  const auto ended = [&](bool copied, PostingStep step) {
    if (copied) ends.emplace_back(batch.Pending(), step);
    return copied;
  };
  // One copy: the source's journals settled first, then the copy, after the probe.
  const auto copy_table = [&](const std::string& from, std::string_view folder, std::string_view name,
                              PostingStep step) {
    SettleJournals(from, password);
    if (probe && !probe(PostingEvent::kCopy)) return false;
    const std::string target = in_bak(folder, name);
    if (!rt::CreateFolder(in_bak(folder))) {
      failure = BackupFailure(target, rt::FileLastError());
      return false;
    }
    if (!rt::CopyTableFiles(from, target, &batch)) {
      failure = BackupFailure(target, rt::TableLastError());
      return false;
    }
    return ended(true, step);
  };
  const auto copy_folder = [&](const std::string& from, std::string_view folder, PostingStep step) {
    SettleJournals(from, password);
    if (probe && !probe(PostingEvent::kCopy)) return false;
    const std::string target = in_bak(folder);
    std::string below;
    if (!rt::CreateFolder(bak)) {
      failure = BackupFailure(target, rt::FileLastError());
      return false;
    }
    if (!CopyFolderTree(from, target, &batch, &below)) {
      failure = BackupFailure(target, below);
      return false;
    }
    return ended(true, step);
  };
  const auto name_of = [](const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  };

  if (HasPartySteps(doc.type)) {
    if (!copy_folder(folders.customers, area::kCustomers, PostingStep::kParty)) return PostingStep::kParty;
    // The supplier table is not in the customer folder; supplier documents back it up too.
    if (doc.mode != DocumentMode::kSales &&
        !copy_table(paths.party_table, area::kSuppliers, "gysz.edb", PostingStep::kParty))
      return PostingStep::kParty;
    const std::string ledgers = rt::JoinPath(folders.program, area::kReconciliation);
    if (!copy_table(rt::JoinPath(ledgers, "spdzd.edb"), area::kReconciliation, "spzdz.edb",
                    PostingStep::kLedger) ||
        !copy_table(rt::JoinPath(ledgers, "gjdzd.edb"), area::kReconciliation, "gjzdz.edb",
                    PostingStep::kLedger))
      return PostingStep::kLedger;
  }
  if (!copy_table(paths.goods, area::kGoods, "spck.edb", PostingStep::kStock)) return PostingStep::kStock;
  if (!copy_folder(folders.accounting, area::kAccounting, PostingStep::kVoucher))
    return PostingStep::kVoucher;
  SettleJournals(paths.drafts, password);
  if (probe && !probe(PostingEvent::kCopy)) return PostingStep::kStore;
  if (!rt::CreateFolder(in_bak(area::kSalesDocuments))) {
    failure = BackupFailure(in_bak(area::kSalesDocuments), rt::FileLastError());
    return PostingStep::kStore;
  }
  if (!BackupDraftTable(paths.drafts, in_bak(area::kSalesDocuments), &batch)) {
    failure = BackupFailure(in_bak(area::kSalesDocuments, "lszdt.edb"), rt::TableLastError());
    return PostingStep::kStore;
  }
  if (!ended(true, PostingStep::kStore) ||
      !copy_table(paths.year_headers, area::kSalesDocuments, name_of(paths.year_headers),
                  PostingStep::kStore) ||
      !copy_table(paths.year_lines, area::kSalesDocuments, name_of(paths.year_lines), PostingStep::kStore))
    return PostingStep::kStore;
  return PostingStep::kNone;
}

}  // namespace

PostingStep TakePostingBackups(const PostingDocument& doc, const PostingFolders& folders,
                               const PostingPaths& paths, std::string_view password,
                               const PostingProbe& probe, std::string* failure) {
  rt::CopyBatch batch;
  std::vector<std::pair<std::size_t, PostingStep>> ends;
  std::string reason;
  const PostingStep failed = TakeBackupsInto(batch, ends, doc, folders, paths, password, probe, reason);
  const std::size_t pending = batch.Pending();
  const std::size_t placed = batch.Commit();
  if (failed == PostingStep::kNone && placed != pending) {
    // The batch names the copy it could not put in place.
    reason = std::string(kBackupFailed) + rt::FileLastError();
    for (const auto& [end, step] : ends)
      if (placed < end) {
        if (failure != nullptr) *failure = reason;
        return step;
      }
  }
  if (failure != nullptr) *failure = failed == PostingStep::kNone ? std::string() : reason;
  return failed;
}

}  // namespace tarvin
