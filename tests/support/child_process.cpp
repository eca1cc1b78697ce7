#include "support/child_process.h"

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

}  // namespace testing_support
