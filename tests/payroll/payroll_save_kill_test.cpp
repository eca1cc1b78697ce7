// A month's save ended at any of its file operations (each backup copy, and each write,
// truncation, sync or delete SQLite makes of gzjl.edb, pz.edb, their journals or the
// super-journal) leaves both tables as before or both as after.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/kill_vfs.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvin;

class PayrollSaveKillTest : public ::testing::Test {
 protected:
  PayrollSaveKillTest() {
    EXPECT_TRUE(rt::CreateTable(folder.File("pz.edb"), VoucherLineFields()));
    EXPECT_TRUE(rt::CreateTable(folder.File("gzjl.edb"), PayrollMonthFields()));
    // March saved once as the window's 保存 saves it (its month and its voucher); the test saves it
    // again.
    PayrollMonthSave first = March();
    first.数据 = "1!1";
    first.应发 = 1;
    first.amount = 1;
    EXPECT_EQ(SavePayrollMonthRecord(first, ""), PayrollSaveOutcome::kSaved);
  }

  PayrollMonthSave March() const {
    PayrollMonthSave save;
    save.payroll_table = folder.File("gzjl.edb");
    save.voucher_table = folder.File("pz.edb");
    save.backup_folder = folder.File("lsk");
    save.帐套 = "门店";
    save.年 = "2025";
    save.月 = "3";
    save.数据 = "3000!3000";
    save.表头 = "张三&基本工资";
    save.additions = 1;
    save.应发 = 3000;
    save.amount = 3000;
    return save;
  }

  std::string Contents(const std::string& name) const {
    rt::TableFile table;
    if (!table.Open(folder.File(name), "")) return "(unreadable)";
    std::string text;
    for (bool more = table.First(); more; more = table.Next()) {
      for (int f = 1; f <= table.FieldCount(); ++f) text += table.ReadText(f) + "|";
      text += "\n";
    }
    return text;
  }
  std::vector<std::string> Both() const { return {Contents("gzjl.edb"), Contents("pz.edb")}; }

  // Saves in a child whose file layer ends it at its kill_at-th operation (0: never); returns the
  // exit code and, for a run to the end, the operations counted.
  std::pair<int, int> SaveInChild(int kill_at) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, 0};
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      testing_support::InstallKillVfs(kill_at);
      const bool ok = SavePayrollMonthRecord(March(), "", [](PayrollSaveStep step) {
                        if (step == PayrollSaveStep::kCopyVouchers || step == PayrollSaveStep::kCopyMonths)
                          testing_support::CountKillPoint();
                        return false;
                      }) == PayrollSaveOutcome::kSaved;
      const int counted = testing_support::KillPointsCounted();
      (void)!write(fds[1], &counted, sizeof counted);
      _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    int counted = 0;
    if (read(fds[0], &counted, sizeof counted) != sizeof counted) counted = 0;
    close(fds[0]);
    int status = 0;
    const int code = waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {code, counted};
  }

  void TakeSnapshot() {
    fs::copy(rt::ToOsPath(folder.path()), rt::ToOsPath(snapshot.path()), fs::copy_options::recursive);
  }
  void RestoreSnapshot() {
    const fs::path root = rt::ToOsPath(folder.path());
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    fs::copy(rt::ToOsPath(snapshot.path()), root, fs::copy_options::recursive);
  }

  testing_support::TempFolder folder;
  testing_support::TempFolder snapshot;
};

TEST_F(PayrollSaveKillTest, ASaveKilledAtEveryOperationLeavesBothTablesBeforeOrBothAfter) {
  const std::vector<std::string> before = Both();
  TakeSnapshot();
  const auto [code, counted] = SaveInChild(0);
  ASSERT_EQ(code, 0) << "the save itself fails";
  const std::vector<std::string> after = Both();
  ASSERT_NE(after, before);
  int kept_before = 0, kept_after = 0;
  for (int n = 1; n <= counted; ++n) {
    SCOPED_TRACE("killed at operation " + std::to_string(n) + " of " + std::to_string(counted));
    RestoreSnapshot();
    EXPECT_EQ(SaveInChild(n).first, testing_support::kKilledExitCode);
    const std::vector<std::string> now = Both();
    kept_before += now == before;
    kept_after += now == after;
    EXPECT_TRUE(now == before || now == after);
  }
  EXPECT_GT(kept_before, 0);
  EXPECT_GT(kept_after, 0);
}

}  // namespace
