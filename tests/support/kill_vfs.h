#pragma once
// A SQLite file layer for crash tests, used inside a child process: it wraps the default layer,
// becomes the default itself, and counts every write, truncation, sync and delete of any table
// file, journal or super-journal. At the n-th counted operation it ends the process with _exit
// before that operation reaches the disk, as a power cut or kill would. Actions that don't go
// through SQLite (file copies) count through CountKillPoint, so they fall into the same sequence.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace testing_support {

// Installs the layer (once per process) and sets the operation to end at: 0 only counts.
void InstallKillVfs(int kill_at);
// Counts one operation made outside SQLite, ending the process if it is the chosen one.
void CountKillPoint();
// From now on every change the files layer makes (a rename, a removal, a new folder, a whole-file
// write) counts as one operation too, before it is made.
void CountFileChanges();
// The operations counted since the layer was installed.
int KillPointsCounted();
// From now on SQLite's writes of the table file at `os_path` (empty: none) are refused as a
// read-only file's are, and a missing one cannot be made; reads go on. Installs the layer, which
// only counts, when it is not yet. Gives the writes refused since the last call.
int RefuseTableWrites(const std::string& os_path);

// The exit status of a process the layer ended.
constexpr int kKilledExitCode = 86;

// How a child ran: its exit code (0 when `work` gave true, 1 when false, kKilledExitCode when the
// layer ended it, -1 when it ended otherwise) and, when it ran to the end, the operations counted.
struct KilledChild {
  int exit_code = -1;
  int counted = 0;
};
// Runs `work` in a forked child with the layer installed to end it at operation `kill_at` (0:
// never), and waits for it.
KilledChild RunInKilledChild(int kill_at, const std::function<bool()>& work);

// Which first kills a sweep takes: every `every`-th operation of the work, and every one
// of its last `last` (its last moves and its commit, where a killed change leaves the most to
// finish). {1, 0}: all of them.
struct FirstKills {
  int every = 1;
  int last = 0;
  std::string Named() const {
    return every == 1 ? "every first kill"
                      : "first kills at every " + std::to_string(every) + "th operation and the last " +
                            std::to_string(last);
  }
};

// `work` run whole in a child, then ended at each of its operations in turn, `folder` put back as
// it was before each run (tables of the process closed by `state`, which reads what must agree):
// after each run `next_start` runs (the next start's recovery), and the state must be the state
// after the whole run or the state before any; both must occur. `differences` says, for a failure,
// how a state differs from another. `kills` samples the operations of a long work.
template <typename State>
void ExpectBeforeOrAfterAtEveryKill(
    const std::string& folder, const std::function<bool()>& work, const std::function<void()>& next_start,
    const std::function<State()>& state,
    const std::function<std::string(const State&, const State&)>& differences = {},
    const FirstKills kills = {}) {
  SCOPED_TRACE(kills.Named());
  const FolderSnapshot snapshot(folder);
  const State before = state();
  const KilledChild whole = RunInKilledChild(0, work);
  ASSERT_EQ(whole.exit_code, 0) << "the work itself fails";
  next_start();
  const State after = state();
  ASSERT_FALSE(after == before) << "the work changes nothing";
  int kept_before = 0, kept_after = 0;
  for (int n = 1; n <= whole.counted; ++n) {
    if (n % kills.every != 0 && n <= whole.counted - kills.last) continue;
    SCOPED_TRACE("killed at operation " + std::to_string(n) + " of " + std::to_string(whole.counted));
    snapshot.Restore();
    ASSERT_EQ(RunInKilledChild(n, work).exit_code, kKilledExitCode);
    next_start();
    const State now = state();
    kept_before += now == before;
    kept_after += now == after;
    if (now == before || now == after) continue;
    ADD_FAILURE() << "neither before nor after"
                  << (differences ? "\nagainst before: " + differences(before, now) +
                                        "\nagainst after: " + differences(after, now)
                                  : std::string());
  }
  EXPECT_GT(kept_before, 0);
  EXPECT_GT(kept_after, 0);
}

// The second kill of two in a row, `folders` (all the finish may change) as a first kill left them:
// the next start's finish (`finish`, run in a child counting its operations too) ended at each of
// its operations in turn, then a whole start (`next_start`): the state must be `before` or `after`.
// `first` names the first kill in a failure. Gives the pairs tried (none when the finish makes no
// operation).
template <typename State>
int ExpectBeforeOrAfterAtEveryFinishKill(
    const std::vector<std::string>& folders, const std::function<bool()>& finish,
    const std::function<void()>& next_start, const std::function<State()>& state, const State& before,
    const State& after, const std::string& first,
    const std::function<std::string(const State&, const State&)>& differences = {}) {
  std::deque<FolderSnapshot> left;
  for (const std::string& folder : folders) left.emplace_back(folder);
  const KilledChild finished = RunInKilledChild(0, finish);
  EXPECT_EQ(finished.exit_code, 0) << "the finish after " << first << " fails";
  if (finished.exit_code != 0) return 0;
  int pairs = 0;
  for (int k = 1; k <= finished.counted; ++k) {
    SCOPED_TRACE(first + ", its finish at " + std::to_string(k) + " of " + std::to_string(finished.counted));
    for (const FolderSnapshot& snapshot : left) snapshot.Restore();
    EXPECT_EQ(RunInKilledChild(k, finish).exit_code, kKilledExitCode);
    next_start();
    const State now = state();
    ++pairs;
    if (now == before || now == after) continue;
    ADD_FAILURE() << "neither before nor after"
                  << (differences ? "\nagainst before: " + differences(before, now) +
                                        "\nagainst after: " + differences(after, now)
                                  : std::string());
  }
  return pairs;
}

// Two kills in a row: `work` ended at an operation (the sample `first`), then the next start's
// finish (`finish`, run in a child counting its operations too) ended at each of its operations in
// turn, then a whole start (`next_start`): the state must be the state after the whole run or the
// state before any. A first kill whose finish makes no operation has no second kill.
template <typename State>
void ExpectBeforeOrAfterAtEveryDoubleKill(
    const std::string& folder, const std::function<bool()>& work, const std::function<bool()>& finish,
    const std::function<void()>& next_start, const std::function<State()>& state,
    const std::function<std::string(const State&, const State&)>& differences = {},
    const FirstKills first = {}) {
  SCOPED_TRACE(first.Named());
  const FolderSnapshot snapshot(folder);
  const State before = state();
  const KilledChild whole = RunInKilledChild(0, work);
  ASSERT_EQ(whole.exit_code, 0) << "the work itself fails";
  next_start();
  const State after = state();
  ASSERT_FALSE(after == before) << "the work changes nothing";
  int pairs = 0;
  for (int n = 1; n <= whole.counted; ++n) {
    if (n % first.every != 0 && n <= whole.counted - first.last) continue;
    snapshot.Restore();
    ASSERT_EQ(RunInKilledChild(n, work).exit_code, kKilledExitCode) << "first kill at " << n;
    pairs += ExpectBeforeOrAfterAtEveryFinishKill<State>(
        {folder}, finish, next_start, state, before, after,
        "killed at operation " + std::to_string(n) + " of " + std::to_string(whole.counted), differences);
  }
  EXPECT_GT(pairs, 0) << "no first kill left a finish to kill";
}

}  // namespace testing_support
