// Whole-data operations ended at any moment (a kill at a table write, at a file the copies take or
// at a step of the swap) or starved by a file-size limit leave, after the next start's recovery,
// the data wholly as before or wholly as after, every table readable, and a restored archive
// under its own name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "admin/data_replacement.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/random.h"
#include "runtime/text/text.h"
#include "support/child_entry.h"
#include "support/kill_vfs.h"
#include "support/library_boxes.h"
#include "ui/core/ui_message_box.h"

namespace {

namespace fs = std::filesystem;
using admin_test::Installation;
using tarvin::BackupWindow;
namespace ui = tarvin::ui;

constexpr char kChildEntry[] = "whole-data";
const rt::DateTime kClock = rt::DateTime::FromParts(2025, 6, 2, 10, 0);
int SameEveryRun(int low, int high) { return low + (high - low) / 3; }

// The copies let pending events run at each file they take: each is a moment to end at.
void CountThenRunEvents() {
  testing_support::CountKillPoint();
  rt::test::ProcessPendingEvents();
}

// The child: runs one operation on a program folder as the program would, its boxes answered as
// a user who goes on would, the kill layer ending it at the given point (0: never) and files
// limited to the given bytes (0: no limit). Writes what it counted to the result file and ends
// with 0 when the operation said it succeeded, 1 when not.
// Arguments: operation, program folder, kill point, file limit, result file.
int RunWholeDataOperation(const std::vector<std::string>& args) {
  if (args.size() != 5) return 2;
  const std::string& operation = args[0];
  if (const rlim_t limit = std::stoull(args[3]); limit > 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_FSIZE, &bound);
  }
  testing_support::InstallKillVfs(std::stoi(args[2]));
  rt::SetClockForTest(kClock);
  rt::SetRandomForTest(&SameEveryRun);
  tarvin::SharedContext context;
  if (!tarvin::SetUpSharedContext(context, args[1])) return 2;
  tarvin::ui::SystemUi system;
  system.Start();
  tarvin::AdminModule admin(context);
  admin.UseUi(system);
  std::vector<int> swap_points;
  admin.WatchDataSwapForTest([&swap_points](int) {
    testing_support::CountKillPoint();
    swap_points.push_back(testing_support::KillPointsCounted());
    return true;
  });
  rt::SetPendingEventsHook(&CountThenRunEvents);
  rt::test::ModalScript script{[](const std::string&) {}};
  std::vector<std::string> texts;
  std::vector<int> icons;
  std::size_t beeps = rt::BeepsForTest().size();
  const auto box = [&](int answer) {
    testing_support::ExpectLibraryBox(script, system.Ui(), answer, {texts, icons, beeps});
  };
  std::string success;
  if (operation == "restore") {
    admin.OpenBackupWindow();
    tarvin::BackupWindow& window = *admin.OpenedBackupWindow();
    window.TickRestoreRow(BackupWindow::kManualRow);
    box(ui::kAnswerConfirm);
    box(0);
    window.RestoreBackup();
    success = "恢复成功";
  } else if (operation == "blank") {
    box(ui::kAnswerYes);
    box(0);
    admin.InitialiseData(0, {});
    success = "清理完成";
  } else if (operation == "back") {
    box(ui::kAnswerConfirm);
    box(0);
    admin.RestoreBeforeCleanup(0, {});
    success = "恢复成功！";
  } else if (operation == "demo") {
    box(ui::kAnswerYes);
    box(0);
    admin.LoadDemoData(0, {});
    success = "加载完成";
  }
  std::string counted = std::to_string(testing_support::KillPointsCounted());
  for (const int point : swap_points) counted += " " + std::to_string(point);
  rt::WriteFileBytes(args[4], counted);
  // Ends here: nothing of the window system is taken down.
  _exit(!texts.empty() && texts.back() == success ? 0 : 1);
}

const testing_support::ChildEntryRegistration kRegistration{kChildEntry, &RunWholeDataOperation};

struct ChildEnd {
  int exit_code = -1;
  int counted = 0;               // kill points of a run to its end
  std::vector<int> swap_points;  // the points that are steps of the swap
};

class WholeDataKillTest : public admin_test::RealInstallTest {
 protected:
  // Runs `operation` in a child, ended at `kill_at` (> 0) or with files limited to `file_limit`.
  ChildEnd RunChild(const std::string& operation, int kill_at, rlim_t file_limit = 0) {
    rt::Tables().CloseAll();
    const std::string result = results.File("result" + std::to_string(++runs));
    ChildEnd end;
    end.exit_code = testing_support::RunChildEntry(
        kChildEntry, {operation, shop.Folder(), std::to_string(kill_at), std::to_string(file_limit), result});
    std::string text;
    if (rt::ReadFileBytes(result, text)) {
      std::vector<std::string> words = rt::Split(text, " ");
      if (!words.empty()) end.counted = std::stoi(words[0]);
      for (std::size_t i = 1; i < words.size(); ++i) end.swap_points.push_back(std::stoi(words[i]));
    }
    return end;
  }

  // The program folder as it is now, put back before each run so every child meets the same bytes.
  void TakeSnapshot() {
    fs::copy(rt::ToOsPath(shop.Folder()), rt::ToOsPath(snapshot.path()), fs::copy_options::recursive);
  }
  void RestoreSnapshot() {
    rt::Tables().CloseAll();
    const fs::path root = rt::ToOsPath(shop.Folder());
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    fs::copy(rt::ToOsPath(snapshot.path()), root, fs::copy_options::recursive);
  }
  // The data after the next start's recovery, a salted hash counting as any other.
  Installation::DataState Recovered() {
    EXPECT_TRUE(tarvin::RecoverDataReplacement(shop.Folder()));
    Installation::DataState state = shop.State();
    static const std::regex hash("pbkdf2-sha256\\$[0-9]+\\$[0-9a-f]+\\$[0-9a-f]+");
    for (auto& [path, file] : state.files)
      for (std::string& line : file.lines) line = std::regex_replace(line, hash, "<hash>");
    return state;
  }

  // Kills `operation` at every step of the swap and at points spread evenly over the rest, and at
  // each file-size limit; each run must leave the data as before or as after.
  void KillEverywhere(const std::string& operation, int spread,
                      const std::function<void()>& check_each = {}) {
    TakeSnapshot();
    const Installation::DataState before = Recovered();
    const ChildEnd whole = RunChild(operation, 0);
    ASSERT_EQ(whole.exit_code, 0) << "the operation itself fails";
    ASSERT_FALSE(whole.swap_points.empty());
    const Installation::DataState after = Recovered();
    ASSERT_NE(after, before);
    std::set<int> points(whole.swap_points.begin(), whole.swap_points.end());
    for (int k = 1; k <= spread; ++k) points.insert(std::max(1, whole.counted * k / (spread + 1)));
    int kept_before = 0, kept_after = 0;
    for (const int point : points) {
      SCOPED_TRACE("killed at point " + std::to_string(point) + " of " + std::to_string(whole.counted));
      RestoreSnapshot();
      EXPECT_EQ(RunChild(operation, point).exit_code, testing_support::kKilledExitCode);
      const Installation::DataState now = Recovered();
      kept_before += now == before;
      kept_after += now == after;
      EXPECT_TRUE(now == before || now == after);
      if (check_each) check_each();
    }
    EXPECT_GT(kept_before, 0);
    EXPECT_GT(kept_after, 0);
    // Starved of disk: a limit that stops the first table, one that stops it half way, and one
    // that lets it end. Refused or done, never a half-written table.
    const struct {
      rlim_t bytes;
      int exit_code;  // -1: either
    } limits[] = {{rlim_t{4} << 10, 1}, {rlim_t{160} << 10, -1}, {rlim_t{8} << 20, 0}};
    for (const auto& limit : limits) {
      SCOPED_TRACE("files limited to " + std::to_string(limit.bytes) + " bytes");
      RestoreSnapshot();
      const ChildEnd end = RunChild(operation, 0, limit.bytes);
      EXPECT_TRUE(end.exit_code == 0 || end.exit_code == 1) << end.exit_code;
      if (limit.exit_code >= 0) EXPECT_EQ(end.exit_code, limit.exit_code);
      const Installation::DataState now = Recovered();
      EXPECT_EQ(now, end.exit_code == 0 ? after : before);
      for (const auto& [path, file] : now.files)
        for (const std::string& line : file.lines) EXPECT_NE(line, "<unreadable>") << path;
      if (check_each) check_each();
    }
  }

  // Two kills in a row: `operation` ended at a sample of the steps of its swap, then the next
  // start's recovery ended at each of its own operations, then a whole start: the data wholly as
  // before or wholly as after. The sample: with the first entry set aside and nothing yet in its
  // place, half way through the moves, with every entry moved before the commit, and just after
  // the commit (the replaced folders left to remove). `others` are folders outside the program
  // folder that the recovery may change (an archive's name).
  void KillTwiceInTheSwap(const std::string& operation, const std::vector<std::string>& others,
                          const std::function<void()>& check_each) {
    TakeSnapshot();
    const Installation::DataState before = Recovered();
    const ChildEnd whole = RunChild(operation, 0);
    ASSERT_EQ(whole.exit_code, 0) << "the operation itself fails";
    const std::vector<int>& steps = whole.swap_points;
    ASSERT_GE(steps.size(), 6u);
    const Installation::DataState after = Recovered();
    ASSERT_NE(after, before);
    const std::string program = shop.Folder();
    const std::function<bool()> finish = [program] {
      testing_support::CountFileChanges();
      return tarvin::RecoverDataReplacement(program);
    };
    const std::function<Installation::DataState()> state = [&] {
      Installation::DataState now = Recovered();
      rt::Tables().CloseAll();
      check_each();
      return now;
    };
    std::vector<std::string> folders = others;
    folders.push_back(program);
    int pairs = 0;
    const std::size_t last = steps.size() - 1;
    for (const std::size_t step : {std::size_t{1}, last / 2 + 1, last - 1, last}) {
      RestoreSnapshot();
      ASSERT_EQ(RunChild(operation, steps[step]).exit_code, testing_support::kKilledExitCode);
      pairs += testing_support::ExpectBeforeOrAfterAtEveryFinishKill<Installation::DataState>(
          folders, finish, [] {}, state, before, after,
          "killed at step " + std::to_string(step + 1) + " of the swap's " + std::to_string(steps.size()));
    }
    EXPECT_GT(pairs, 0) << "no kill in the swap left a recovery to kill";
  }

  testing_support::TempFolder snapshot;
  testing_support::TempFolder results;
  int runs = 0;
};

TEST_F(WholeDataKillTest, ARestoreEndedAtAnyMomentIsWholeAndItsArchiveKeepsItsName) {
  Backup(shop, elsewhere.File("备份"));
  ASSERT_EQ(texts.back(), "备份完成");
  shop.AddRecord("spk\\spkc.edb", {{"商品编号", "9001"}, {"商品名称", "后来的商品"}});
  KillEverywhere("restore", 4, [this] {
    EXPECT_TRUE(rt::FileExists(elsewhere.File("备份\\main.fg")));
    EXPECT_FALSE(rt::FileExists(elsewhere.File("备份\\main.zip")));
  });
}

TEST_F(WholeDataKillTest, ARestoreKilledInItsSwapAndItsRecoveryKilledIsWholeAfterTheNextStart) {
  Backup(shop, elsewhere.File("备份"));
  ASSERT_EQ(texts.back(), "备份完成");
  shop.AddRecord("spk\\spkc.edb", {{"商品编号", "9001"}, {"商品名称", "后来的商品"}});
  KillTwiceInTheSwap("restore", {elsewhere.path()}, [this] {
    EXPECT_TRUE(rt::FileExists(elsewhere.File("备份\\main.fg")));
    EXPECT_FALSE(rt::FileExists(elsewhere.File("备份\\main.zip")));
  });
}

TEST_F(WholeDataKillTest, ABlankDatabaseEndedAtAnyMomentIsWhole) { KillEverywhere("blank", 10); }

TEST_F(WholeDataKillTest, ARestoreBeforeCleanupEndedAtAnyMomentIsWhole) {
  ExpectBox(ui::kAnswerYes);
  ExpectBox();
  shop.admin.InitialiseData(0, {});
  ASSERT_EQ(texts.back(), "清理完成");
  KillEverywhere("back", 8);
}

TEST_F(WholeDataKillTest, ADemoDataLoadEndedAtAnyMomentIsWhole) { KillEverywhere("demo", 6); }

}  // namespace
