// Whole-file copies of tables, for the backups the system takes before it changes them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/files/files.h"
#include "runtime/files/staged_writes.h"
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

// Copies the rest of `in` to `out`, in the kernel where it can (sharing extents where the file
// system can), by reading and writing where it cannot.
bool CopyContent(int in, int out, off_t size) {
  off_t done = 0;
  bool kernel = true;
  char buffer[1 << 16];
  while (done < size) {
    ssize_t n;
    if (kernel) {
      n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(size - done), 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        kernel = false;
        continue;
      }
    } else {
      n = ::read(in, buffer, sizeof buffer);
      for (ssize_t written = 0; n > 0 && written < n;) {
        const ssize_t w = ::write(out, buffer + written, static_cast<std::size_t>(n - written));
        if (w < 0 && errno != EINTR) return false;
        if (w > 0) written += w;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or the file got shorter under the copy
    done += n;
  }
  return true;
}

// Copies one file over `to` through a unique temporary beside it and a rename, flushed to the disk
// first as the engine's own writes are (staged folders excepted), so a crash leaves the old file or
// the whole copy, and no long name or leftover temporary can make the copy fail.
bool CopyOne(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  std::string temp;
  int out = -1;
  bool ok = ::fstat(in, &st) == 0 && (out = CreateTemporaryFor(to, st.st_mode & 0777, temp)) >= 0 &&
            CopyContent(in, out, st.st_size) && (IsStagedPath(to) || ::fsync(out) == 0);
  if (out >= 0) ok = ::close(out) == 0 && ok;
  ::close(in);
  ok = ok && std::rename(temp.c_str(), to.c_str()) == 0;
  if (!ok && !temp.empty()) std::remove(temp.c_str());
  return ok;
}

}  // namespace

bool IsTableWorkFile(std::string_view name) {
  constexpr std::string_view kTableJournal = ".edb-journal";
  return (name.size() >= kTableJournal.size() &&
          EqualsIgnoreCase(name.substr(name.size() - kTableJournal.size()), kTableJournal)) ||
         name.starts_with(table_detail::kChangeFileName);
}

bool CopyTableFiles(std::string_view from, std::string_view to) {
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
  if (!CopyOne(os_from, os_to)) return Fail("不能写入表文件");
  const std::string memo_from = ToOsPath(MemoCompanionPath(from));
  if (::stat(memo_from.c_str(), &st) == 0 && !CopyOne(memo_from, ToOsPath(MemoCompanionPath(to)))) {
    return Fail("不能写入表文件");
  }
  // A folder copy of a killed change's folder takes its super-journal along, which no journal of
  // the copies needs: backups into a folder clear such copies away.
  table_detail::RemoveOrphanSuperJournals(table_detail::OsFolderOf(os_to), table_detail::kChangeFileName);
  return true;
}

}  // namespace rt
