// Named events as the single-instance rule uses them: a lock file per name, held with flock while
// the creating handle is open, so another process of the same user sees the event exist.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/handles/handle_table.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"

namespace rt {
namespace {

struct NamedEvent {
  int fd = -1;  // holds the lock; -1 for a handle opened on another holder's event
  ~NamedEvent() {
    if (fd >= 0) close(fd);  // closing the descriptor drops the lock
  }
};

DWORD& LastError() {
  thread_local DWORD error = 0;
  return error;
}

HandleTable<NamedEvent>& Events() {
  static HandleTable<NamedEvent> table(static_cast<std::uint8_t>(HandleTag::kEvent));
  return table;
}

// The lock file of a name: the name's UTF-8 bytes in hexadecimal, so any text makes a safe file
// name, in the user's runtime folder (or a per-user folder under /tmp).
std::string LockPath(const char* name) {
  std::string folder;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    folder = runtime;
  } else {
    folder = "/tmp/tarvin-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
  }
  std::string hex;
  char digits[3];
  for (unsigned char c : GbkToUtf8(name)) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  return folder + "/tarvin-event-" + hex + ".lock";
}

// Opens the lock file and tries to take the lock: the descriptor holding it, or -1 with *taken
// false when another holder has it.
int TryLock(const char* name, bool* held_elsewhere) {
  *held_elsewhere = false;
  const std::string path = LockPath(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  *held_elsewhere = errno == EWOULDBLOCK;
  close(fd);
  return -1;
}

}  // namespace

HANDLE32 CreateEventA(const void* /*security*/, BOOL /*manual_reset*/, BOOL /*initial_state*/,
                      const char* name) {
  LastError() = 0;
  auto event = std::make_unique<NamedEvent>();
  if (name && *name) {
    bool held_elsewhere = false;
    event->fd = TryLock(name, &held_elsewhere);
    if (event->fd < 0 && !held_elsewhere) return 0;
    // An existing event is opened instead, and said so, as the system does.
    if (held_elsewhere) LastError() = ERROR_ALREADY_EXISTS;
  }
  return Events().Add(std::move(event));
}

DWORD GetLastError() { return LastError(); }

HANDLE32 OpenEventA(DWORD /*access*/, BOOL /*inherit*/, const char* name) {
  if (!name || !*name) return 0;
  bool held_elsewhere = false;
  const int fd = TryLock(name, &held_elsewhere);
  if (fd >= 0) {
    close(fd);  // nobody holds it: there is no such event
    return 0;
  }
  if (!held_elsewhere) return 0;
  return Events().Add(std::make_unique<NamedEvent>());
}

BOOL CloseHandle(HANDLE32 handle) { return Events().Remove(handle) ? TRUE : FALSE; }

}  // namespace rt
