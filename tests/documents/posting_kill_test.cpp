// A posting ended at any of its file operations (each backup copy, and each write, truncation,
// sync or delete SQLite makes of a table, journal or super-journal) leaves all tables as before or
// all as after, never a mix.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "posting_fixture.h"
#include "support/kill_vfs.h"

namespace {

namespace fs = std::filesystem;
using tarvin::PostingDocument;
using tarvin::PostingEvent;
namespace doc_type = tarvin::doc_type;

// How a child's posting ended, and the operations it counted when it ran to the end.
struct ChildEnd {
  int exit_code = -1;
  int counted = 0;
};

class PostingKillTest : public documents_test::PostingFixture {
 protected:
  PostingKillTest() { MakeYearTables(); }

  // Posts in a child whose file layer ends it at its kill_at-th operation (0: never).
  ChildEnd PostInChild(const PostingDocument& d, int kill_at) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      testing_support::InstallKillVfs(kill_at);
      const bool ok = Post(d, [](PostingEvent event) {
                        if (event == PostingEvent::kCopy) testing_support::CountKillPoint();
                        return true;
                      }).ok;
      const int counted = testing_support::KillPointsCounted();
      (void)!write(fds[1], &counted, sizeof counted);
      _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    ChildEnd end;
    if (read(fds[0], &end.counted, sizeof end.counted) != sizeof end.counted) end.counted = 0;
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
    return end;
  }

  // The whole program folder is put back before each posting, so every child meets the same bytes
  // and makes the same operations in the same order.
  void TakeSnapshot() {
    fs::copy(rt::ToOsPath(folder.path()), rt::ToOsPath(snapshot_.path()), fs::copy_options::recursive);
  }
  void RestoreSnapshot() {
    const fs::path root = rt::ToOsPath(folder.path());
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    fs::copy(rt::ToOsPath(snapshot_.path()), root, fs::copy_options::recursive);
  }

  // Which tables hold their before or after contents, for a readable failure.
  std::string Picture(const std::vector<std::string>& now, const std::vector<std::string>& before,
                      const std::vector<std::string>& after) const {
    std::string picture;
    const std::vector<std::string> paths = PostingTables();
    for (std::size_t i = 0; i < now.size(); ++i)
      picture += paths[i] +
                 (now[i] == before[i]  ? " before"
                  : now[i] == after[i] ? " after"
                                       : " neither") +
                 "\n";
    return picture;
  }

  // Posts `d` once to count its operations (N), then kills a posting of it at each operation from
  // 1 to N, checking every table after each kill. Returns N.
  int KillAtEachOperation(const PostingDocument& d) {
    const std::vector<std::string> before = TableContents();
    TakeSnapshot();
    const ChildEnd dry = PostInChild(d, 0);
    EXPECT_EQ(dry.exit_code, 0) << "the posting itself fails";
    const std::vector<std::string> after = TableContents();
    EXPECT_NE(after, before);
    int kept_before = 0, kept_after = 0;
    for (int n = 1; n <= dry.counted; ++n) {
      SCOPED_TRACE("killed at operation " + std::to_string(n) + " of " + std::to_string(dry.counted));
      RestoreSnapshot();
      EXPECT_EQ(PostInChild(d, n).exit_code, testing_support::kKilledExitCode);
      const std::vector<std::string> now = TableContents();
      kept_before += now == before;
      kept_after += now == after;
      EXPECT_TRUE(now == before || now == after) << Picture(now, before, after);
    }
    // The early kills lose the posting; those after the commit point keep all of it.
    EXPECT_GT(kept_before, 0);
    EXPECT_GT(kept_after, 0);
    return dry.counted;
  }

 private:
  testing_support::TempFolder snapshot_;
};

// About 150 operations a posting (8 or 9 copies, the rest SQLite's), some 50 ms each: every one is
// tried, for each of the three kinds of posting.
TEST_F(PostingKillTest, ARetailSaleKilledAtEveryOperationLeavesAllTablesBeforeOrAllAfter) {
  EXPECT_GT(KillAtEachOperation(Sample(doc_type::kRetail)), 100);
}

TEST_F(PostingKillTest, APurchaseKilledAtEveryOperationLeavesAllTablesBeforeOrAllAfter) {
  EXPECT_GT(KillAtEachOperation(Sample(doc_type::kPurchase)), 100);
}

TEST_F(PostingKillTest, ATransferKilledAtEveryOperationLeavesAllTablesBeforeOrAllAfter) {
  EXPECT_GT(KillAtEachOperation(Sample(doc_type::kTransfer)), 50);
}

}  // namespace
