#include "support/refused_writes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "support/kill_vfs.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Installed as the program starts, before a fixture opens a table a module then keeps open: a
// connection made before the layer would write past the refusal.
const int g_installed = RefuseTableWrites({});

std::string g_target;  // the refused file's absolute path
std::string g_marked;  // what the system marks unchangeable now, until the files layer's next step
int g_refusals = 0;
rt::FileChangeObserver g_earlier;  // the watcher before, told of every step first

bool MarkUnchangeable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

void Unmark() {
  if (!g_marked.empty()) MarkUnchangeable(g_marked, false);
  g_marked.clear();
}

std::string Absolute(std::string_view gbk_path) {
  std::error_code error;
  const fs::path path = fs::weakly_canonical(rt::ToOsPath(gbk_path), error);
  return error ? std::string() : path.string();
}

}  // namespace

RefusedWrites::RefusedWrites(const std::string& os_path) {
  (void)g_installed;
  std::error_code error;
  g_target = fs::weakly_canonical(os_path, error).string();
  g_refusals = 0;
  RefuseTableWrites(g_target);
  // A whole-file write, rename or removal of the file: the file (or, while it is missing, its
  // folder) is marked unchangeable for that one step, so the step fails as the system refuses it.
  g_earlier = rt::FileChangeObserverForTest();
  rt::SetFileChangeObserverForTest([](const rt::FileChange& change) {
    if (g_earlier) g_earlier(change);
    Unmark();
    const bool meant =
        Absolute(change.path) == g_target || (!change.to.empty() && Absolute(change.to) == g_target);
    if (!meant) return;
    ++g_refusals;
    std::error_code error;
    const std::string marked =
        fs::exists(g_target, error) ? g_target : fs::path(g_target).parent_path().string();
    if (MarkUnchangeable(marked, true)) g_marked = marked;
  });
}

RefusedWrites::~RefusedWrites() {
  Unmark();
  rt::SetFileChangeObserverForTest(std::move(g_earlier));
  g_earlier = nullptr;
  RefuseTableWrites({});
  g_target.clear();
}

int RefusedWrites::Refused() const {
  g_refusals += RefuseTableWrites(g_target);
  return g_refusals;
}

}  // namespace testing_support
