#pragma once
// Child processes for the engine's crash and locking tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "runtime/files/files.h"

namespace table_test {

// Runs `work` in a child process that reports progress numbers through a pipe; the parent reads
// until `enough` reports, waits `delay`, then kills the child without warning. Returns the last
// reported number.
template <typename Work>
int RunAndKill(Work work, int enough, std::chrono::microseconds delay = {}) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    work([&](int progress) { (void)!write(fds[1], &progress, sizeof progress); });
    _exit(0);
  }
  close(fds[1]);
  int last = 0;
  for (int i = 0; i < enough && read(fds[0], &last, sizeof last) == sizeof last; ++i) {
  }
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // What the child reported between the last read and the kill still counts as done.
  for (int more = 0; read(fds[0], &more, sizeof more) == sizeof more;) last = more;
  close(fds[0]);
  return last;
}

// A child process that runs `hold` (true when it succeeded), then waits until it is killed. What
// `hold` opens must outlive it (a static object), since the child keeps holding it.
class HoldingChild {
 public:
  explicit HoldingChild(const std::function<bool()>& hold) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_ = fork();
    if (pid_ == 0) {
      const char ok = hold() ? 1 : 0;
      (void)!write(fds[1], &ok, 1);
      std::this_thread::sleep_for(std::chrono::seconds(60));
      _exit(0);
    }
    close(fds[1]);
    char ok = 0;
    held_ = read(fds[0], &ok, 1) == 1 && ok == 1;
    close(fds[0]);
  }
  ~HoldingChild() { Stop(); }
  bool held() const { return held_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  bool held_ = false;
};

// True when a journal that SQLite would play back lies beside the table file (a killed write can
// also leave an empty journal, which SQLite ignores and reuses).
inline bool LiveJournalBeside(const std::string& path) {
  std::string bytes;
  return rt::ReadFileBytes(path + "-journal", bytes) && !bytes.empty() && bytes[0] != 0;
}

}  // namespace table_test
