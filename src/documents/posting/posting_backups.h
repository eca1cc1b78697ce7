#pragma once
// The backups a posting writes into <run dir>\bak before its first change, in the system's order:
// the customer folder (khk) and, for supplier documents, gysz.edb (gyk); the two ledgers as
// spzdz.edb and gjzdz.edb (dzk); the goods table as spck.edb (spk); the accounting unit's folder
// (hsk); the draft table and the year's two document tables (xsk). Nothing restores from them:
// the posting's change rolls back instead. They are kept for whatever looks at bak.
#include <string>
#include <string_view>

#include "documents/posting/posting.h"

namespace tarvin {

// Which step a backup belongs to, for the message a failed copy shows.
enum class PostingStep { kParty, kLedger, kStock, kVoucher, kStore, kNone };

// What a failed backup copy says before its file and reason.
inline constexpr std::string_view kBackupFailed = "备份文件失败，数据不能保存：";

// Takes the backups of the document, each after the probe allowed it; the step of the first copy
// that fails, or kNone when all were taken. With `failure`, a copy that failed is named there with
// its reason ("备份文件失败，数据不能保存：无法创建文件夹：…\bak\spk（…）"); empty when a probe
// stopped it or all were taken.
PostingStep TakePostingBackups(const PostingDocument& doc, const PostingFolders& folders,
                               const PostingPaths& paths, std::string_view password,
                               const PostingProbe& probe, std::string* failure = nullptr);

}  // namespace tarvin
