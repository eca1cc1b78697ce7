// A posting that fails at any backup copy, write or commit leaves every table byte for byte as it
// was and names the failing step; one killed at any of them leaves all tables as before or all as
// after, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "documents/doc_numbering.h"
#include "posting_fixture.h"

namespace {

using tarvin::PostingDocument;
using tarvin::PostingEvent;
using tarvin::PostingResult;
namespace doc_type = tarvin::doc_type;

class PostingFaultsTest : public documents_test::PostingFixture {
 protected:
  PostingFaultsTest() { MakeYearTables(); }

  // The probe that fails the n-th action (counting from 1) and counts them all.
  static tarvin::PostingProbe FailAt(int n, int& seen, PostingEvent& failed) {
    return [n, &seen, &failed](PostingEvent event) {
      if (++seen != n) return true;
      failed = event;
      return false;
    };
  }

  // Posts in a child process that kills itself at its n-th action; true when the child posted.
  bool PostInChild(const PostingDocument& d, int kill_at) {
    const pid_t child = fork();
    if (child == 0) {
      int seen = 0;
      const PostingResult result =
          tarvin::PostDocumentTables(d, Folders(d.mode), "", "操作员", [&](PostingEvent) {
            if (++seen == kill_at) raise(SIGKILL);
            return true;
          });
      _exit(result.ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_F(PostingFaultsTest, EachFailedCopyWriteOrCommitLeavesEveryTableAsItWas) {
  const std::string steps[] = {std::string(tarvin::kPartyStepFailed), std::string(tarvin::kLedgerStepFailed),
                               std::string(tarvin::kStockStepFailed), std::string(tarvin::kVoucherStepFailed),
                               std::string(tarvin::kStoreStepFailed)};
  for (int type : {doc_type::kRetail, doc_type::kPurchase, doc_type::kTransfer}) {
    const PostingDocument d = Sample(type);
    int failures = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("type " + std::to_string(type) + ", action " + std::to_string(n));
      const std::vector<std::string> before = TableBytes();
      int seen = 0;
      PostingEvent failed{};
      const PostingResult result = Post(d, FailAt(n, seen, failed));
      if (seen < n) {
        EXPECT_TRUE(result.ok) << "every action passed";
        break;
      }
      ++failures;
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(TableBytes(), before);
      ASSERT_FALSE(result.messages.empty());
      EXPECT_NE(std::find(std::begin(steps), std::end(steps), result.messages.back().text), std::end(steps));
    }
    EXPECT_GT(failures, 8);
  }
}

TEST_F(PostingFaultsTest, AFailedBackupNamesItsStep) {
  struct Case {
    int copy;
    std::string_view message;
  };
  // A retail sale copies khk, the two ledgers, spkc, hsk, lszdt and the two year tables.
  const Case cases[] = {{1, tarvin::kPartyStepFailed},   {2, tarvin::kLedgerStepFailed},
                        {3, tarvin::kLedgerStepFailed},  {4, tarvin::kStockStepFailed},
                        {5, tarvin::kVoucherStepFailed}, {6, tarvin::kStoreStepFailed},
                        {8, tarvin::kStoreStepFailed}};
  const PostingDocument d = Sample(doc_type::kRetail);
  for (const Case& c : cases) {
    int seen = 0;
    PostingEvent failed{};
    const PostingResult result = Post(d, FailAt(c.copy, seen, failed));
    EXPECT_EQ(failed, PostingEvent::kCopy);
    EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{{std::string(c.message)}}));
  }
}

// A backup copy that cannot be taken (a file where its bak sub-folder should be) refuses the sale
// with nothing changed, and says which copy failed and why before the step's own words.
TEST_F(PostingFaultsTest, ABackupThatCannotBeTakenNamesItsFileAndReason) {
  const struct {
    const char* blocked;
    std::string_view step;
  } cases[] = {{"bak\\khk", tarvin::kPartyStepFailed},
               {"bak\\spk", tarvin::kStockStepFailed},
               {"bak\\hsk", tarvin::kVoucherStepFailed},
               {"bak\\xsk", tarvin::kStoreStepFailed}};
  const PostingDocument d = Sample(doc_type::kRetail);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    ASSERT_TRUE(rt::RemoveFolderTree(folder.File("bak")) || !rt::FileExists(folder.File("bak")));
    folder.Write(c.blocked, "not a folder");
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(TableBytes(), before);
    ASSERT_EQ(result.messages.size(), 2u);
    const std::string& said = result.messages[0].text;
    EXPECT_NE(said.find(folder.File(c.blocked)), std::string::npos) << said;
    EXPECT_NE(said.find("是文件，不是文件夹"), std::string::npos) << said;
    EXPECT_EQ(result.messages[1].text, c.step);
    ASSERT_TRUE(rt::RemoveFile(folder.File(c.blocked)));
  }
  EXPECT_TRUE(Post(d).ok) << "with the way clear the same sale posts";
}

TEST_F(PostingFaultsTest, APostingKilledAtAnyActionLeavesAllTablesBeforeOrAllAfter) {
  for (int type : {doc_type::kRetail, doc_type::kPurchase, doc_type::kTransfer}) {
    const PostingDocument d = Sample(type);
    const std::vector<std::string> before = TableContents();
    bool posted = false;
    for (int n = 1; !posted; ++n) {
      SCOPED_TRACE("type " + std::to_string(type) + ", killed at " + std::to_string(n));
      ASSERT_LT(n, 200);
      posted = PostInChild(d, n);
      if (!posted) {
        EXPECT_EQ(TableContents(), before);
      }
    }
    EXPECT_NE(TableContents(), before);
  }
}

TEST_F(PostingFaultsTest, APostingKilledDuringItsCommitLeavesAllTablesBeforeOrAllAfter) {
  // The commit writes several journals and files; kills at random moments inside it.
  std::mt19937 random(20261213);
  int before_count = 0, after_count = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const PostingDocument d = Sample(doc_type::kRetail);
    const std::vector<std::string> before = TableContents();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      tarvin::PostDocumentTables(d, Folders(d.mode), "", "操作员", [&](PostingEvent event) {
        if (event == PostingEvent::kCommit) (void)!write(fds[1], "c", 1);
        return true;
      });
      _exit(0);
    }
    close(fds[1]);
    char signal_byte = 0;
    (void)!read(fds[0], &signal_byte, 1);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    const std::vector<std::string> now = TableContents();
    if (now == before) {
      ++before_count;
      continue;
    }
    ++after_count;
    // All after: the document is stored, the draft gone, the stock moved.
    EXPECT_FALSE(tarvin::FindDraft(Drafts(d.mode), "", d.number));
    const std::vector<std::string> stored = Column(YearHeaders(d.mode), "单据号");
    EXPECT_NE(std::find(stored.begin(), stored.end(), d.number), stored.end());
  }
  EXPECT_EQ(before_count + after_count, 12);
}

// The window checks the number before checkout; a document stored under that number meanwhile is
// refused inside the posting's change, and nothing of the second posting lands.
TEST_F(PostingFaultsTest, ANumberTheYearAlreadyHoldsIsRefusedInsideTheChange) {
  const PostingDocument first = Sample(doc_type::kRetail);
  ASSERT_TRUE(Post(first).ok);
  PostingDocument second = Sample(doc_type::kRetail);
  second.number = first.number;
  const std::vector<std::string> before = TableBytes();
  const PostingResult result = Post(second);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(TableBytes(), before);
  ASSERT_FALSE(result.messages.empty());
  EXPECT_EQ(result.messages.front().text, tarvin::kNumberTaken);
}

}  // namespace
