/*
 * Forks children that block on a shared pipe until all are made, then collects their exit codes.
 * MeetAll is a second meeting point, inside the work, that counts callers by a file's size.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::vector<int> RunChildrenTogether(int count, const std::function<int(int)>& work,
                                     unsigned timeout_seconds) {
  int gate[2];
  if (::pipe(gate) != 0) return std::vector<int>(count, -1);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }  // the parent closing its end releases every child at once
      ::alarm(timeout_seconds);
      ::_exit(work(i));
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<int> results;
  // Waiting in creation order keeps results[i] for work(i), whichever child ends first.
  for (pid_t child : children) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
      results.push_back(-1);
    } else {
      results.push_back(WEXITSTATUS(status));
    }
  }
  return results;
}

void MeetAll(const std::string& os_path, int count) {
  // Appending adds one byte per caller: with a count of 3, the wait ends at 3 bytes. Bytes already
  // in the file count too.
  const int fd = ::open(os_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!::write(fd, "x", 1);
  ::close(fd);
  struct stat st {};
  while (::stat(os_path.c_str(), &st) == 0 && st.st_size < count) ::usleep(1000);
}

}  // namespace testing_support
