#pragma once
// Child processes for tests of what several processes do at once. Each child runs `work` with its
// number and exits with what it returns; the children are released together once all of them
// exist. A child still running after `timeout_seconds` is ended by an alarm, so a routine that
// blocks fails the test instead of hanging it; such a child's result is -1.
#include <functional>
#include <vector>

namespace testing_support {

std::vector<int> RunChildrenTogether(int count, const std::function<int(int)>& work,
                                     unsigned timeout_seconds = 60);

inline int RunInChild(const std::function<int()>& work, unsigned timeout_seconds = 60) {
  return RunChildrenTogether(
      1, [&](int) { return work(); }, timeout_seconds)[0];
}

}  // namespace testing_support
