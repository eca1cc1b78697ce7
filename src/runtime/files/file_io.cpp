// Reading and writing whole files. Writes go to a temporary file beside the target that is
// renamed (or linked) into place, so a reader sees the old or the new content, never a mix.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "runtime/files/read_observer.h"
#include "runtime/files/staged_writes.h"
#include "runtime/files/write_error.h"

namespace rt {
namespace {

std::string& LastErrorText() {
  thread_local std::string text;
  return text;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Gives a written temporary of `target` its permissions, then syncs and closes it; the first error
// among `error` (what the writes met), the sync and the close, 0 when none. A private file is
// private from its creation on; any other keeps the permissions of the file it replaces.
int FinishTemporary(int fd, const std::string& target, bool owner_only, bool sync, int error) {
  struct stat old_stat {};
  if (owner_only) {
    ::fchmod(fd, 0600);
  } else if (::stat(target.c_str(), &old_stat) == 0 && S_ISREG(old_stat.st_mode)) {
    ::fchmod(fd, old_stat.st_mode & 07777);
  }
  if (sync && !IsStagedPath(target) && ::fsync(fd) != 0 && error == 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Writes and syncs a new temporary file for `target`; its path, or "" with errno set on failure.
std::string WriteTemporary(const std::string& target, std::string_view bytes, bool owner_only) {
  std::string temp;
  const int fd = CreateTemporaryFor(target, owner_only ? 0600 : 0644, temp);
  if (fd < 0) return {};
  const int error =
      FinishTemporary(fd, target, owner_only, true, WriteAll(fd, bytes) ? 0 : (errno != 0 ? errno : EIO));
  if (error != 0) {
    ::unlink(temp.c_str());
    errno = error;
    return {};
  }
  return temp;
}

// A regular file nobody may write counts as read-only.
bool IsReadOnlyFile(const std::string& os_path) {
  struct stat st {};
  return ::stat(os_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

bool ReplaceFileAtomically(std::string_view path, std::string_view bytes, bool owner_only, bool sync = true) {
  WholeFileWriter writer(path, owner_only, sync);
  writer.Write(bytes);
  return writer.Commit();
}

// Publishes `temp` under `target` unless that name is taken: 1 done, 0 taken, -1 failed.
int PublishIfFree(const std::string& temp, const std::string& target) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 1;
  if (errno == EEXIST) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
  // File systems without the no-replace rename: a hard link fails the same way on a taken name.
  if (::link(temp.c_str(), target.c_str()) == 0) return 1;
  return errno == EEXIST ? 0 : -1;
}

}  // namespace

std::string OsErrorReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "没有写入权限";
    case EROFS:
      return "磁盘是只读的";
    case ENOSPC:
    case EDQUOT:
      return "磁盘空间不足";
    case ENOENT:
    case ENOTDIR:
      return "文件夹不存在";
    case EISDIR:
      return "同名的文件夹已存在";
    case EFBIG:
      return "文件超过了允许的大小";
    case ENAMETOOLONG:
      return "文件名太长";
    default:
      return "错误代码 " + std::to_string(error);
  }
}

// The reason of a failed write as the user reads it, naming the file.
void SetWriteError(std::string_view path, int error) {
  LastErrorText() = "无法写入文件：" + std::string(path) + "（" + OsErrorReason(error) + "）";
}

void SetFolderError(std::string_view path, std::string_view reason) {
  LastErrorText() = "无法创建文件夹：" + std::string(path) + "（" + std::string(reason) + "）";
}

namespace {

// A regular file opened for reading, its status in `st`; -1 for anything else. Non-blocking, so a
// FIFO of that name does not wait for a writer; anything but a regular file is refused before the
// first read.
int OpenRegularFile(std::string_view path, struct stat& st) {
  if (path.empty()) return -1;
  const int fd = ::open(ToOsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

namespace {

FileReadObserver& ReadObserver() {
  static FileReadObserver observer;
  return observer;
}

void NoteRead(std::string_view path) {
  if (ReadObserver()) ReadObserver()(path);
}

}  // namespace

void SetFileReadObserverForTest(FileReadObserver observer) { ReadObserver() = std::move(observer); }

bool ReadFileBytes(std::string_view path, std::string& bytes) {
  NoteRead(path);
  struct stat st {};
  const int fd = OpenRegularFile(path, st);
  if (fd < 0) return false;
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return false;
  bytes = std::move(data);
  return true;
}

bool WriteFileBytes(std::string_view path, std::string_view bytes) {
  return ReplaceFileAtomically(path, bytes, false);
}

bool WriteOwnerOnlyFile(std::string_view path, std::string_view bytes) {
  return ReplaceFileAtomically(path, bytes, true);
}

bool WriteScratchFile(std::string_view path, std::string_view bytes) {
  return ReplaceFileAtomically(path, bytes, false, false);
}

const std::string& FileLastError() { return LastErrorText(); }

WholeFileWriter::WholeFileWriter(std::string_view path, bool owner_only, bool sync)
    : path_(path), target_(ToOsPath(path)), owner_only_(owner_only), sync_(sync) {
  if (!Writable()) return;
  fd_ = CreateTemporaryFor(target_, owner_only ? 0600 : 0644, temp_);
  if (fd_ < 0) Fail(errno);
}

WholeFileWriter::WholeFileWriter(std::string_view path, std::string os_temporary)
    : path_(path), target_(ToOsPath(path)), owner_only_(false), sync_(true) {
  if (!Writable()) return;
  fd_ = ::open(os_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Fail(errno);
    return;
  }
  temp_ = std::move(os_temporary);
}

bool WholeFileWriter::Writable() {
  if (target_.empty()) {
    LastErrorText() = "无法写入文件：文件名为空";
    error_ = EINVAL;
    return false;
  }
  // Renaming over it would succeed, but the shop marked it so that nothing changes it.
  if (IsReadOnlyFile(target_)) {
    LastErrorText() = "无法写入文件：" + path_ + "（文件是只读的）";
    error_ = EACCES;
    return false;
  }
  return true;
}

std::string WholeFileWriter::HandOver() {
  if (!Good() || finished_ || handed_over_) return {};
  ::close(fd_);
  fd_ = -1;
  handed_over_ = true;
  return temp_;
}

WholeFileWriter::~WholeFileWriter() { Discard(); }

bool WholeFileWriter::Write(std::string_view bytes) {
  if (!Good() || finished_ || handed_over_) return false;
  // Small pieces (a PDF's operators) are gathered; a large one goes straight out.
  constexpr std::size_t kGathered = 256 << 10;
  if (buffer_.size() + bytes.size() <= kGathered) {
    buffer_.append(bytes);
    return true;
  }
  if (!Flush()) return false;
  if (bytes.size() <= kGathered) {
    buffer_.append(bytes);
    return true;
  }
  if (WriteAll(fd_, bytes)) return true;
  Fail(errno != 0 ? errno : EIO);
  return false;
}

bool WholeFileWriter::CopyRestOf(int fd) {
  if (!Good() || finished_ || !Flush()) return true;
  // The kernel's copy; where it refuses (another file system, an older kernel, a file it cannot
  // copy) or fails part way, reads and writes carry on from where it stopped, both offsets having
  // moved with what it copied, and meet any real fault themselves.
  for (;;) {
    const ssize_t n = ::copy_file_range(fd, nullptr, fd_, nullptr, std::size_t{1} << 30, 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    break;  // the end, or refused: a read tells which
  }
  std::string chunk(256 << 10, '\0');
  while (Good()) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (!WriteAll(fd_, std::string_view(chunk.data(), static_cast<std::size_t>(n))))
      Fail(errno != 0 ? errno : EIO);
  }
  return true;
}

bool WholeFileWriter::Flush() {
  if (buffer_.empty()) return true;
  const bool written = WriteAll(fd_, buffer_);
  buffer_.clear();
  if (!written) Fail(errno != 0 ? errno : EIO);
  return written;
}

bool WholeFileWriter::Finish() {
  if (finished_) return Good();
  if (!Good() || !Flush()) {
    Discard();
    return false;
  }
  if (handed_over_) {
    fd_ = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      Fail(errno);
      Discard();
      return false;
    }
  }
  const int error = FinishTemporary(fd_, target_, owner_only_, sync_, 0);
  fd_ = -1;
  if (error != 0) {
    Fail(error);
    Discard();
    return false;
  }
  finished_ = true;
  return true;
}

bool WholeFileWriter::Commit() {
  if (!Finish()) return false;
  NoteFileChange(FileChangeKind::kWriteFile, path_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail(errno);
    Discard();
    return false;
  }
  temp_.clear();
  return true;
}

void WholeFileWriter::SetNewFileMode(unsigned mode) {
  if (fd_ >= 0) ::fchmod(fd_, static_cast<mode_t>(mode & 07777));
}

void WholeFileWriter::StartWriteback() {
  if (fd_ >= 0 && Good() && !finished_ && Flush()) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void WholeFileWriter::Abandon(int error) {
  Fail(error);
  Discard();
}

void WholeFileWriter::Fail(int error) {
  if (error_ != 0) return;
  error_ = error != 0 ? error : EIO;
  SetWriteError(path_, error_);
}

void WholeFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
}

namespace {

// Writes the whole of regular file `from` to `out`'s temporary; false when it could not be read.
bool CopyInto(std::string_view from, WholeFileWriter& out) {
  NoteRead(from);
  struct stat st {};
  const int in = OpenRegularFile(from, st);
  if (in < 0) return false;
  out.SetNewFileMode(st.st_mode);
  const bool read_whole = out.CopyRestOf(in);
  ::close(in);
  if (!read_whole) LastErrorText() = "无法读取文件：" + std::string(from);
  return read_whole;
}

}  // namespace

bool CopyFileReplace(std::string_view from, std::string_view to, bool sync) {
  WholeFileWriter out(to, false, sync);
  return CopyInto(from, out) && out.Commit();
}

CopyBatch::CopyBatch() = default;
CopyBatch::~CopyBatch() = default;

bool CopyBatch::Add(std::string_view from, std::string_view to) {
  auto out = std::make_unique<WholeFileWriter>(to);
  if (!CopyInto(from, *out)) return false;
  if (!out->Good()) return out->Finish();  // sets the reason
  out->StartWriteback();
  pending_.push_back(std::move(out));
  // Each copy keeps a descriptor open until its flush; past this many the oldest is flushed now (a
  // failure shows at the commit, where the copies before it are still put in place).
  constexpr std::size_t kOpenAtMost = 64;
  if (pending_.size() - finished_ > kOpenAtMost) pending_[finished_++]->Finish();
  return true;
}

std::size_t CopyBatch::Commit() {
  std::vector<std::unique_ptr<WholeFileWriter>> copies = std::move(pending_);
  pending_.clear();
  finished_ = 0;
  // Every copy's data on the disk before any takes its target's name.
  std::size_t flushed = 0;
  while (flushed < copies.size() && copies[flushed]->Finish()) ++flushed;
  std::size_t placed = 0;
  while (placed < flushed && copies[placed]->Commit()) ++placed;
  return placed;
}

bool PublishFile(std::string_view from, std::string_view to) {
  const std::string target = ToOsPath(to);
  if (target.empty()) return false;
  NoteFileChange(FileChangeKind::kWriteFile, to);
  const std::string source = ToOsPath(from);
  const int published = PublishIfFree(source, target);
  // A hard link leaves the source under its own name too.
  if (published > 0) ::unlink(source.c_str());
  return published > 0;
}

NewFileResult CreateNewFile(std::string_view path, std::string_view bytes, bool owner_only) {
  const std::string target = ToOsPath(path);
  if (target.empty()) return NewFileResult::kFailed;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return NewFileResult::kExists;
  const std::string temp = WriteTemporary(target, bytes, owner_only);
  if (temp.empty()) return NewFileResult::kFailed;
  NoteFileChange(FileChangeKind::kWriteFile, path);
  const int published = PublishIfFree(temp, target);
  ::unlink(temp.c_str());  // still there after a link, or when the name was taken
  if (published > 0) return NewFileResult::kCreated;
  return published == 0 ? NewFileResult::kExists : NewFileResult::kFailed;
}

}  // namespace rt
