// Whole-file copies of tables, for the backups the system takes before it changes them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/table/table_impl.h"
#include "runtime/table/table_super_journal.h"
#include "runtime/text/text.h"

namespace rt {

using table_detail::Fail;

namespace {

// A journal SQLite would play back: present, and not blank at its start (a blank one is ignored).
bool HasLiveJournal(const std::string& os_path) {
  const int fd = ::open((os_path + "-journal").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char first = 0;
  const bool live = ::read(fd, &first, 1) == 1 && first != 0;
  ::close(fd);
  return live;
}

}  // namespace

bool IsTableWorkFile(std::string_view name) {
  const auto ends_with = [name](std::string_view end) {
    return name.size() >= end.size() && EqualsIgnoreCase(name.substr(name.size() - end.size()), end);
  };
  // SQLite names a super-journal after its main file with "-mj" and random digits.
  const auto super_journal = [name] {
    const std::string lower = ToLower(name);
    const std::size_t at = lower.rfind(".edb-mj");
    return at != std::string::npos && at + 7 < lower.size();
  };
  return ends_with(".edb-journal") || ends_with(".edb-wal") || ends_with(".edb-shm") || super_journal() ||
         name.starts_with(table_detail::kChangeFileName);
}

bool CopyTableFiles(std::string_view from, std::string_view to, CopyBatch* batch) {
  const table_detail::EarlierReason earlier;
  const std::string os_from = ToOsPath(from);
  const std::string os_to = ToOsPath(to);
  struct stat st;
  if (::stat(os_from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail("表文件不存在");
  for (const TableFile::Impl* t : table_detail::OpenHandlesOf(os_from)) {
    if (t->in_transaction || t->written_in_change) return Fail("表文件正在写入，不能复制");
  }
  if (HasLiveJournal(os_from)) return Fail("表文件有没有完成的写入，须先打开一次才能复制");
  if (table_detail::OpenElsewhere(os_to, nullptr)) return Fail("表文件正在使用，不能替换");
  // A journal left beside the target belongs to the file being replaced; it must not touch the copy.
  std::remove((os_to + "-journal").c_str());
  const auto copy = [batch](std::string_view file, std::string_view over) {
    return batch != nullptr ? batch->Add(file, over) : CopyFileReplace(file, over);
  };
  // The files layer names the file and the cause ("…（文件超过了允许的大小）").
  if (!copy(from, to)) return Fail(FileLastError());
  const std::string memo_from = ToOsPath(MemoCompanionPath(from));
  if (::stat(memo_from.c_str(), &st) == 0 && !copy(MemoCompanionPath(from), MemoCompanionPath(to))) {
    return Fail(FileLastError());
  }
  // A folder copy of a killed change's folder takes its super-journal along, which no journal of
  // the copies needs: backups into a folder clear such copies away.
  table_detail::RemoveOrphanSuperJournals(table_detail::OsFolderOf(os_to), table_detail::kChangeFileName);
  return true;
}

}  // namespace rt
