#pragma once
// Child processes for tests of what several processes do at once. Each child runs `work` with its
// number and exits with what it returns; the children are released together once all of them
// exist. A child still running after `timeout_seconds` is ended by an alarm, so a routine that
// blocks fails the test instead of hanging it; such a child's result is -1.
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

std::vector<int> RunChildrenTogether(int count, const std::function<int(int)>& work,
                                     unsigned timeout_seconds = 60);

// Inside the children: waits until `count` children have called it with the same OS path (a file
// that counts them), so each keeps what it holds until all have tried.
void MeetAll(const std::string& os_path, int count);

inline int RunInChild(const std::function<int()>& work, unsigned timeout_seconds = 60) {
  return RunChildrenTogether(
      1, [&](int) { return work(); }, timeout_seconds)[0];
}

}  // namespace testing_support
