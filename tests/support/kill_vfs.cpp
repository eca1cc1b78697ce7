/*
 * Wraps SQLite's default VFS to end the process at a chosen write step, or to refuse writes to one
 * table file. InstallKillVfs registers the wrapper; Open then puts a KillFile in front of the real
 * file, and the callbacks forward to the real layer. Steps that change a file pass through
 * CountKillPoint first, and CountFileChanges feeds the same counter, so both kinds of step share
 * one numbering. Connections opened before the install are not watched.
 */
#include "support/kill_vfs.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/files/file_changes.h"

namespace testing_support {
namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
int g_kill_at = 0;
int g_counted = 0;
// The table file whose writes are refused (RefuseTableWrites), as its absolute path; empty: none.
constinit std::string g_refused;
int g_refusals = 0;

// The wrapper's file: our header, then the real layer's file in the same allocation.
struct KillFile {
  // Must stay first: SQLite holds a sqlite3_file pointer, which the callbacks cast back to
  // KillFile.
  sqlite3_file base;
  sqlite3_file* real;
  std::string* path;  // a database file's absolute path, for the refusal; null for others
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<KillFile*>(file)->real; }

// The refused path and the opened names both pass through here so that they compare equal as text;
// the weak form accepts a file that does not exist yet.
std::string Absolute(const char* name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
  return error ? std::string(name) : path.string();
}

bool Refused(sqlite3_file* f) {
  const std::string* path = reinterpret_cast<KillFile*>(f)->path;
  return !g_refused.empty() && path != nullptr && *path == g_refused;
}

int Close(sqlite3_file* f) {
  delete reinterpret_cast<KillFile*>(f)->path;
  reinterpret_cast<KillFile*>(f)->path = nullptr;
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
// Counting comes before the real call, so the killed step never happens: with kill_at 3, two steps
// are done and the third is not.
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  CountKillPoint();
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  CountKillPoint();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  CountKillPoint();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
// A refused file keeps its readers: only the lock every write takes first is refused, so nothing of
// the change reaches its journal or the file.
int Lock(sqlite3_file* f, int level) {
  // SHARED ranks below RESERVED and passes; PENDING and EXCLUSIVE rank above it and are refused as
  // well.
  if (level >= SQLITE_LOCK_RESERVED && Refused(f)) {
    ++g_refusals;
    return SQLITE_READONLY;
  }
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
// Memory-mapped pages would bypass xRead; refusing them keeps every access visible and ordered.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
  // xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  auto* wrapper = reinterpret_cast<KillFile*>(file);
  wrapper->base.pMethods = nullptr;
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  wrapper->path = nullptr;
  std::string path = name != nullptr && (flags & SQLITE_OPEN_MAIN_DB) != 0 ? Absolute(name) : std::string();
  // A refused file that is not there cannot be made.
  if (!g_refused.empty() && path == g_refused && !std::filesystem::exists(path)) {
    ++g_refusals;
    return SQLITE_CANTOPEN;
  }
  const int rc = g_real->xOpen(g_real, name, wrapper->real, flags, out_flags);
  // The test is on pMethods and not on rc: a failed open that leaves pMethods set still needs its
  // xClose, and SQLite makes that call only if the wrapper's pMethods is set too.
  if (wrapper->real->pMethods != nullptr) {
    wrapper->base.pMethods = &g_methods;
    if (!path.empty()) wrapper->path = new std::string(std::move(path));
  }
  return rc;
}
// In SQLite's rollback-journal mode deleting the journal is what commits, so a kill here leaves a
// journal that the next open can roll back.
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  CountKillPoint();
  return g_real->xDelete(g_real, name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return g_real->xSleep(g_real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

// Each call restarts the count and sets a new kill point, while registration happens once. A
// kill_at of 0 does not fire, since the count is already 1 at the first comparison.
void InstallKillVfs(int kill_at) {
  g_kill_at = kill_at;
  g_counted = 0;
  if (g_real != nullptr) return;
  g_real = sqlite3_vfs_find(nullptr);
  g_methods = {3,
               Close,
               Read,
               Write,
               Truncate,
               Sync,
               FileSize,
               Lock,
               Unlock,
               CheckReservedLock,
               FileControl,
               SectorSize,
               DeviceCharacteristics,
               ShmMap,
               ShmLock,
               ShmBarrier,
               ShmUnmap,
               Fetch,
               Unfetch};
  std::memset(&g_vfs, 0, sizeof g_vfs);
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes per open file: room for KillFile and, right behind it, the
  // real layer's own structure.
  g_vfs.szOsFile = static_cast<int>(sizeof(KillFile)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = "tarvin-kill";
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = DlOpen;
  g_vfs.xDlError = DlError;
  g_vfs.xDlSym = DlSym;
  g_vfs.xDlClose = DlClose;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  sqlite3_vfs_register(&g_vfs, 1);
}

void CountKillPoint() {
  // _exit runs no destructors or exit handlers, so SQLite gets no chance to roll back or tidy up,
  // while writes already handed to the system remain.
  if (++g_counted == g_kill_at) ::_exit(kKilledExitCode);
}

void CountFileChanges() {
  rt::SetFileChangeObserverForTest([](const rt::FileChange&) { CountKillPoint(); });
}

int KillPointsCounted() { return g_counted; }

// Gives the refusals counted since the previous call and starts again from zero: after two refused
// attempts, lifting the refusal with an empty path returns 2.
int RefuseTableWrites(const std::string& os_path) {
  if (g_real == nullptr) InstallKillVfs(0);
  g_refused = os_path.empty() ? std::string() : Absolute(os_path.c_str());
  const int refusals = g_refusals;
  g_refusals = 0;
  return refusals;
}

// With kill_at 0 the work runs to its end and `counted` gives its number of kill points; if that
// is 12, values 1 to 12 stop the same work at each in turn. The child exits with 0 when the work
// gives true, 1 when it gives false and kKilledExitCode when killed.
KilledChild RunInKilledChild(int kill_at, const std::function<bool()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    InstallKillVfs(kill_at);
    const bool done = work();
    const int counted = KillPointsCounted();
    (void)!::write(fds[1], &counted, sizeof counted);
    ::_exit(done ? 0 : 1);
  }
  ::close(fds[1]);
  KilledChild end;
  // A killed child ends before it writes its count, so the read meets the end of the pipe and 0 is
  // reported; exit_code tells this from work that passed no kill point.
  if (::read(fds[0], &end.counted, sizeof end.counted) != sizeof end.counted) end.counted = 0;
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
  return end;
}

}  // namespace testing_support
