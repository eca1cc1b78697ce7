#pragma once
// Files and folders. Business code names files as GBK text with "\" (or "/") separators;
// ToOsPath turns that into the OS path. The system spells one file several ways (spkc.EDT,
// spkc.edt) and means the same file, so every existing path component is matched
// case-insensitively (ASCII letters); new entries are created as spelled.
// Every routine returns a success flag or a value; nothing throws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// OS path (UTF-8) for a GBK path text, with existing components resolved ignoring case.
std::string ToOsPath(std::string_view gbk_path);
// GBK path text for an OS path.
std::string FromOsPath(std::string_view os_path);

// Joins with one "\" between the parts.
std::string JoinPath(std::string_view folder, std::string_view name);
// The text after the last separator, and before it.
std::string FileNamePart(std::string_view path);
std::string FolderPart(std::string_view path);

bool FileExists(std::string_view path);  // a file or a folder
bool IsDirectoryPath(std::string_view path);
// Reads a regular file whole. False, with `bytes` unchanged, for a missing file, a folder, a FIFO
// or a device (nothing waits for a writer) and on a read error.
bool ReadFileBytes(std::string_view path, std::string& bytes);
// Writes to a temporary file beside the target, then renames it over the target, so a crash
// leaves either the old or the new content. Temporaries of the same target that killed writers
// left behind are removed first. A target marked read-only (no write permission for anyone) is
// refused, not replaced. A failure leaves its reason in FileLastError().
bool WriteFileBytes(std::string_view path, std::string_view bytes);
// As WriteFileBytes, but the file is readable and writable by its owner only, from the moment it
// exists (key files).
bool WriteOwnerOnlyFile(std::string_view path, std::string_view bytes);
// As WriteFileBytes, without waiting for the disk: for scratch files written again on every use,
// whose loss in a crash costs nothing.
bool WriteScratchFile(std::string_view path, std::string_view bytes);
// Why the last failed write of this thread failed (GBK, names the file); empty before the first.
const std::string& FileLastError();

// A file written in pieces that replaces its target only when whole, for writers that produce
// their content as they go (a PDF of thousands of pages). The pieces go to a temporary file beside
// the target, as WriteFileBytes's do; Commit checks that every write, the flush to the disk and the
// close succeeded, then renames the temporary over the target. Without a successful Commit the
// temporary is removed and the target is as it was. A failure leaves its reason in FileLastError().
class WholeFileWriter {
 public:
  explicit WholeFileWriter(std::string_view path, bool owner_only = false, bool sync = true);
  // The same with the temporary at `os_temporary` (beside the target, not there yet), for a set of
  // files that names its members' temporaries itself (file_set.h).
  WholeFileWriter(std::string_view path, std::string os_temporary);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // False when the temporary could not be made, or once a write has failed (later ones are dropped).
  bool Good() const { return (fd_ >= 0 || finished_ || handed_over_) && error_ == 0; }
  bool Write(std::string_view bytes);
  // Writes the rest of open file `fd`, from its offset on: the kernel copies it (sharing the
  // file system's extents where it can), and reads and writes do where it refuses. False when `fd`
  // could not be read; a failed write shows in Good and Commit as any write's does.
  bool CopyRestOf(int fd);
  // A target that does not exist yet gets these permissions (a copy takes its source's); one that
  // exists keeps its own.
  void SetNewFileMode(unsigned mode);
  // For content a library writes by name (the table engine, the archive library): the temporary's
  // OS path, "" when it could not be made. No Write is taken afterwards; Finish and Commit take
  // whatever file the library left under that name (it may have replaced the empty one), sync it
  // and rename it over the target as any other.
  std::string HandOver();
  // The content could not be made whole (the library's write failed with errno `error`): the
  // temporary goes, the target stays, and FileLastError() names the target and the cause.
  void Abandon(int error);
  // Starts putting what is written so far on the disk without waiting for it, so that the flushes
  // of several writers finished one after another overlap (CopyBatch).
  void StartWriteback();
  // Everything but the rename: written, flushed and closed, the temporary kept for Commit. False,
  // with the temporary gone, when anything written was lost. No write is taken afterwards.
  bool Finish();
  // Finish, then the rename over the target. False, with the target untouched and the temporary
  // gone, when anything written was lost or the rename failed.
  bool Commit();

 private:
  bool Flush();
  bool Writable();
  void Fail(int error);
  void Discard();

  std::string path_;  // as the caller named it, for the message
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
  bool owner_only_;
  bool sync_;
  bool finished_ = false;
  bool handed_over_ = false;
  std::string buffer_;
};

// Temporaries beside a target (OS path) are named "<target's name, cut to at most 96 bytes>.tmp~"
// + the writer's process id + "-" + a part mkostemp makes unique: the name fits the file system
// whatever the target's length, no two writers share one, and a later writer can tell those that
// killed writers left behind.
// Removes the entries (files or folders) of OS folder `os_folder` named `prefix` + a process id,
// alone or followed by "-" and more, that are stale: their process has ended, or the id now
// belongs to a process that started after the entry was last written (ids start again after a
// reboot or in a new container). A file set's own files (file_set.h) are never among them.
void RemoveStaleTemporaries(const std::string& os_folder, std::string_view prefix);
// The same for the temporaries of one target.
void RemoveStaleTemporariesOf(const std::string& os_target);
// Removes the target's stale temporaries, then creates a new empty one (open for writing, `mode`
// as for open(2)); its descriptor, with its path in `temp_path`, or -1 with errno set.
int CreateTemporaryFor(const std::string& os_target, int mode, std::string& temp_path);

enum class NewFileResult { kCreated, kExists, kFailed };
// Creates `path` with `bytes` only when nothing of that name exists. The content is written
// under a temporary name and published in one step that fails when the name is taken, so of two
// processes creating the file at once exactly one succeeds and the other finds a complete file.
// `owner_only` as WriteOwnerOnlyFile.
NewFileResult CreateNewFile(std::string_view path, std::string_view bytes, bool owner_only);
// Copies a regular file over `to` through the whole-file writer: `to` is the old file or the whole
// copy, never part of it. A new file takes the source's permissions. `sync` false leaves the
// flush to the caller (FlushFileSystemOf after a batch). A failure leaves its reason in
// FileLastError().
bool CopyFileReplace(std::string_view from, std::string_view to, bool sync = true);
// Whole-file copies taken together, as a posting takes its backups: each is written beside its
// target as CopyFileReplace's is, its writeback started at once; Commit flushes each copy to the
// disk, then renames them over their targets in the order added. The disk's work for the copies
// overlaps instead of one copy's flush waiting for the last. A copy not committed (the batch ended
// first, or an earlier copy failed) leaves its target as it was.
class CopyBatch {
 public:
  CopyBatch();
  ~CopyBatch();
  CopyBatch(const CopyBatch&) = delete;
  CopyBatch& operator=(const CopyBatch&) = delete;

  // False, with the reason in FileLastError(), when the copy could not be written.
  bool Add(std::string_view from, std::string_view to);
  std::size_t Pending() const { return pending_.size(); }
  // Puts the pending copies in place in order, stopping at the first that fails (its reason in
  // FileLastError()); the copies after it are dropped. How many were put in place.
  std::size_t Commit();

 private:
  std::vector<std::unique_ptr<WholeFileWriter>> pending_;
  std::size_t finished_ = 0;  // the first copies, flushed and closed already
};
// Puts every write made so far on the file system of `folder` on the disk, in one flush.
bool FlushFileSystemOf(std::string_view folder);
bool RemoveFile(std::string_view path);
bool RemoveFolderTree(std::string_view path);
// Creates the folder and its missing parents; true when it exists afterwards. A failure leaves its
// reason in FileLastError(), naming a file that stands where a folder should.
bool CreateFolder(std::string_view path);
bool RenamePath(std::string_view from, std::string_view to);
// Puts a file made whole under a name of its own (`from`) at `to`, which must be free: one step
// that fails, changing nothing, when `to` is taken. A new file published so is, to a watching test,
// a whole-file write, not a move.
bool PublishFile(std::string_view from, std::string_view to);
std::int64_t FileSize(std::string_view path);  // -1 when missing
// Modification time as seconds since the Unix epoch; -1 when missing.
std::int64_t FileModifiedTime(std::string_view path);

// Names (GBK) of the files, or of the sub-folders, in a folder, hidden ones included, sorted by
// byte order; "." and ".." are never listed.
std::vector<std::string> ListFiles(std::string_view folder);
std::vector<std::string> ListFolders(std::string_view folder);

// Lets the window system handle pending events during long work; set by the window layer.
using PendingEventsHook = void (*)();
void SetPendingEventsHook(PendingEventsHook hook);
void ProcessPendingEvents();

// The program folder (GBK path text) that every area folder lies in; set once at start.
void SetProgramFolder(std::string_view gbk_path);
const std::string& ProgramFolder();
// Stand-in for the Windows folder, where bare settings-file names are looked up.
void SetSystemFolder(std::string_view gbk_path);
const std::string& SystemFolder();

}  // namespace rt
