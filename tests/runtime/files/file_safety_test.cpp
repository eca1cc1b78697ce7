// What the file routines promise when the file system is not as expected: a folder or a FIFO
// where a file should be, writers killed half way, and several processes at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/files/file_set.h"
#include "runtime/files/files.h"
#include "runtime/files/folder_index.h"
#include "runtime/files/update_lock.h"
#include "support/child_process.h"
#include "support/kill_vfs.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

namespace {

using testing_support::RunChildrenTogether;
using testing_support::RunInChild;
using testing_support::TempFolder;

// The id of a process that has ended.
pid_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(FileReading, AFolderOrAFifoWhereAFileShouldBeFailsAtOnce) {
  TempFolder dir;
  ASSERT_TRUE(rt::CreateFolder(dir.File("keys.ini")));
  ASSERT_EQ(mkfifo(rt::ToOsPath(dir.File("tzrb.ini")).c_str(), 0600), 0);
  // In a child, so a reader that throws or waits for a writer fails the test without ending it.
  const int result = RunInChild(
      [&] {
        std::string bytes = "unchanged";
        const bool folder_read = rt::ReadFileBytes(dir.File("keys.ini"), bytes);
        const bool fifo_read = rt::ReadFileBytes(dir.File("tzrb.ini"), bytes);
        const bool missing_read = rt::ReadFileBytes(dir.File("missing.ini"), bytes);
        return !folder_read && !fifo_read && !missing_read && bytes == "unchanged" ? 0 : 1;
      },
      10);
  EXPECT_EQ(result, 0);
}

// Sets a file's modification time `seconds` before now.
void Age(const std::string& gbk_path, int seconds) {
  const timespec then{time(nullptr) - seconds, 0};
  const timespec times[2] = {then, then};
  ASSERT_EQ(utimensat(AT_FDCWD, rt::ToOsPath(gbk_path).c_str(), times, 0), 0);
}

// Stale: a writer's that ended, or one under this very process's id written before the process
// started (ids start again after a reboot or in a container), which an earlier build's writes
// collided with ("错误代码 17").
TEST(FileWriting, AWriteRemovesTheTemporariesKilledWritersOfThatFileLeft) {
  TempFolder dir;
  const std::string dead = std::to_string(EndedProcessId());
  const std::string alive = std::to_string(getpid());
  dir.Write("a.ini", "old");
  const std::string stale[] = {"a.ini.tmp~" + dead, "a.ini.tmp~" + dead + "-3", "a.ini.tmp~" + alive + "-1",
                               "a.ini.tmp~" + alive + "-2"};
  const std::string kept[] = {"a.ini.tmp~" + alive + "-7",  // another thread writing right now
                              "b.ini.tmp~" + dead,          // another file's
                              "a.ini.tmp~x1", "a.ini.tmp~" + dead + "x"};
  for (const std::string& name : stale) dir.Write(name, "half");
  for (const std::string& name : stale) Age(dir.File(name), 24 * 3600);
  for (const std::string& name : kept) dir.Write(name, "other");

  ASSERT_TRUE(rt::WriteFileBytes(dir.File("a.ini"), "new"));
  EXPECT_EQ(dir.Read("a.ini"), "new");
  for (const std::string& name : stale) EXPECT_FALSE(rt::FileExists(dir.File(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(rt::FileExists(dir.File(name))) << name;
}

// The ways a file is written whole: at once, or in pieces (small ones gathered, large ones straight).
using Writer = std::function<bool(const std::string& path, const std::string& bytes)>;

const std::pair<const char*, Writer> kWriters[] = {
    {"at once",
     [](const std::string& path, const std::string& bytes) { return rt::WriteFileBytes(path, bytes); }},
    {"in pieces",
     [](const std::string& path, const std::string& bytes) {
       rt::WholeFileWriter file(path);
       for (std::size_t at = 0; at < bytes.size(); at += 1000)
         file.Write(std::string_view(bytes).substr(at, 1000));
       file.Write(bytes);  // and once more, larger than what is gathered
       return file.Commit();
     }},
};

// What is left of a failed write: the earlier file as it was, no temporary beside it, and the
// reason naming the file.
std::string AfterFailedWrite(const TempFolder& dir, bool written, const std::string& message) {
  std::string wrong;
  if (written) wrong += "reported as written; ";
  if (dir.Read("报表.pdf") != "earlier") wrong += "the earlier file changed; ";
  if (rt::ListFiles(dir.path()) != std::vector<std::string>{"报表.pdf"}) wrong += "a temporary is left; ";
  if (message.rfind("无法写入文件：" + dir.File("报表.pdf"), 0) != 0) wrong += "message: " + message;
  return wrong;
}

TEST(FileWriting, AWriteThatDoesNotFitLeavesTheEarlierFileAndSaysSo) {
  const std::string big(600 << 10, 'x');
  for (const auto& [how, write] : kWriters) {
    SCOPED_TRACE(how);
    TempFolder dir;
    dir.Write("报表.pdf", "earlier");
    bool written;
    {
      const testing_support::FileSizeLimit limit(64 << 10);
      written = write(dir.File("报表.pdf"), big);
    }
    EXPECT_EQ(AfterFailedWrite(dir, written, rt::FileLastError()), "");
    EXPECT_NE(rt::FileLastError().find("文件超过了允许的大小"), std::string::npos);
  }
}

TEST(FileWriting, AWriteOnAFullDiskLeavesTheEarlierFileAndSaysSo) {
  const std::string big(600 << 10, 'x');
  for (const auto& [how, write] : kWriters) {
    SCOPED_TRACE(how);
    TempFolder dir;
    const int result = testing_support::RunOnSmallDisk(rt::ToOsPath(dir.path()), 64 << 10, [&] {
      dir.Write("报表.pdf", "earlier");
      const bool written = write(dir.File("报表.pdf"), big);
      const std::string wrong = AfterFailedWrite(dir, written, rt::FileLastError());
      if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
      return wrong.empty() && rt::FileLastError().find("磁盘空间不足") != std::string::npos ? 0 : 1;
    });
    if (result == testing_support::kNoSmallDisk) GTEST_SKIP() << "no file system can be mounted here";
    EXPECT_EQ(result, 0);
  }
}

// The folder takes a name of 83 Chinese characters (249 bytes and the extension); the temporary
// beside it must fit the 255-byte limit too, and no stale one of this process's id may be in the
// way, whichever way the file is written.
TEST(FileWriting, ALongNameIsWrittenWholeAndNoTemporaryStaysBesideIt) {
  std::string name;
  for (int i = 0; i < 83; ++i) name += "账";
  name += ".pdf";
  ASSERT_EQ(rt::ToOsPath(name).size(), 253u);
  const std::string big(300 << 10, 'x');
  for (const auto& [how, write] : kWriters) {
    SCOPED_TRACE(how);
    TempFolder dir;
    dir.Write(name, "earlier");
    ASSERT_TRUE(write(dir.File(name), big)) << rt::FileLastError();
    EXPECT_EQ(dir.Read(name).size(), big.size() * (std::string(how) == "at once" ? 1 : 2));
    EXPECT_EQ(rt::ListFiles(dir.path()), std::vector<std::string>{name});
  }
  TempFolder dir;
  dir.Write("source", big);
  ASSERT_TRUE(rt::CopyFileReplace(dir.File("source"), dir.File(name))) << rt::FileLastError();
  EXPECT_EQ(dir.Read(name), big);
}

// A copy replaces its target whole or not at all: cut short by a size limit, the earlier file
// stays as it was; a new file takes its source's permissions.
TEST(FileWriting, ACopyThatDoesNotFitLeavesTheEarlierFile) {
  TempFolder dir;
  dir.Write("凭证.grf", std::string(400 << 10, 'g'));
  dir.Write("copy\\凭证.grf", "earlier");
  bool copied;
  {
    const testing_support::FileSizeLimit limit(64 << 10);
    copied = rt::CopyFileReplace(dir.File("凭证.grf"), dir.File("copy\\凭证.grf"));
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(dir.Read("copy\\凭证.grf"), "earlier");
  EXPECT_EQ(rt::ListFiles(dir.File("copy")), std::vector<std::string>{"凭证.grf"});
  EXPECT_NE(rt::FileLastError().find("文件超过了允许的大小"), std::string::npos) << rt::FileLastError();

  ASSERT_EQ(chmod(rt::ToOsPath(dir.File("凭证.grf")).c_str(), 0640), 0);
  ASSERT_TRUE(rt::CreateFolder(dir.File("new")));
  ASSERT_TRUE(rt::CopyFileReplace(dir.File("凭证.grf"), dir.File("new\\凭证.grf"))) << rt::FileLastError();
  struct stat st {};
  ASSERT_EQ(stat(rt::ToOsPath(dir.File("new\\凭证.grf")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Read("new\\凭证.grf"), dir.Read("凭证.grf"));
}

// The kernel copies within a file system and refuses across some (tmpfs to disk here): either way
// the copy is its source byte for byte, past any one call's or buffer's length.
TEST(FileWriting, ACopyWithinAndAcrossFileSystemsIsItsSourceByteForByte) {
  std::string bytes((3 << 20) + 4097, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  TempFolder dir;
  char in_memory[] = "/dev/shm/copy-test-XXXXXX";
  if (mkdtemp(in_memory) == nullptr) GTEST_SKIP() << "no /dev/shm here";
  const struct {
    const char* how;
    std::string source;
  } kCases[] = {{"within", dir.File("source.edb")}, {"across", std::string(in_memory) + "/source.edb"}};
  for (const auto& [how, source] : kCases) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(rt::WriteFileBytes(source, bytes)) << rt::FileLastError();
    dir.Write("copy.edb", "earlier");
    ASSERT_TRUE(rt::CopyFileReplace(source, dir.File("copy.edb"))) << rt::FileLastError();
    EXPECT_TRUE(dir.Read("copy.edb") == bytes);
  }
  std::remove((std::string(in_memory) + "/source.edb").c_str());
  rmdir(in_memory);
  EXPECT_EQ(rt::ListFiles(dir.path()), (std::vector<std::string>{"copy.edb", "source.edb"}));
}

// Copies taken together replace nothing until committed, then replace their targets in order; one
// that cannot be put in place (a folder holds its name) stops the rest, and a batch dropped before
// its commit leaves every target and no temporary behind.
TEST(FileWriting, CopiesTakenTogetherReplaceTheirTargetsInOrderOnlyWhenCommitted) {
  TempFolder dir;
  const std::vector<std::string> names = {"a.edb", "b.edb", "c.edb"};
  for (const std::string& name : names) {
    dir.Write("from\\" + name, "new " + name);
    dir.Write("to\\" + name, "earlier");
  }
  ASSERT_TRUE(rt::CreateFolder(dir.File("to\\b.edb.d")));
  dir.Write("to\\b.edb.d\\keep", "x");
  const auto targets = [&] {
    std::vector<std::string> now;
    for (const std::string& name : names) now.push_back(dir.Read("to\\" + name));
    return now;
  };
  const std::vector<std::string> earlier(3, "earlier");
  {
    rt::CopyBatch batch;
    for (const std::string& name : names)
      ASSERT_TRUE(batch.Add(dir.File("from\\" + name), dir.File("to\\" + name))) << rt::FileLastError();
    EXPECT_EQ(targets(), earlier);
  }
  EXPECT_EQ(targets(), earlier);
  EXPECT_EQ(rt::ListFiles(dir.File("to")), names);

  const struct {
    std::string second_target;
    std::size_t placed;
    std::vector<std::string> after;
  } kCases[] = {{"to\\b.edb.d", 1, {"new a.edb", "earlier", "earlier"}},
                {"to\\b.edb", 3, {"new a.edb", "new b.edb", "new c.edb"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.second_target);
    rt::CopyBatch batch;
    ASSERT_TRUE(batch.Add(dir.File("from\\a.edb"), dir.File("to\\a.edb")));
    ASSERT_TRUE(batch.Add(dir.File("from\\b.edb"), dir.File(c.second_target)));
    ASSERT_TRUE(batch.Add(dir.File("from\\c.edb"), dir.File("to\\c.edb")));
    EXPECT_EQ(batch.Commit(), c.placed);
    EXPECT_EQ(batch.Pending(), 0u);
    EXPECT_EQ(targets(), c.after);
    EXPECT_EQ(rt::ListFiles(dir.File("to")), names);
  }

  // More copies than the batch keeps open at once are placed all the same.
  ASSERT_TRUE(rt::CreateFolder(dir.File("many")));
  rt::CopyBatch many;
  std::vector<std::string> copies;
  for (int i = 0; i < 150; ++i) {
    copies.push_back("m" + std::to_string(1000 + i));
    ASSERT_TRUE(many.Add(dir.File("from\\a.edb"), dir.File("many\\" + copies.back()))) << i;
  }
  EXPECT_EQ(many.Commit(), copies.size());
  EXPECT_EQ(rt::ListFiles(dir.File("many")), copies);
  EXPECT_EQ(dir.Read("many\\m1149"), "new a.edb");
}

TEST(FileWriting, AFileWrittenInPiecesReplacesItsTargetOnlyWhenCommitted) {
  TempFolder dir;
  dir.Write("a.pdf", "earlier");
  {
    rt::WholeFileWriter file(dir.File("a.pdf"));
    ASSERT_TRUE(file.Write("half"));
  }  // dropped without a commit, as when drawing the pages failed
  EXPECT_EQ(dir.Read("a.pdf"), "earlier");
  EXPECT_EQ(rt::ListFiles(dir.path()), std::vector<std::string>{"a.pdf"});

  std::string whole;
  for (int i = 0; i < 5000; ++i) whole += "line " + std::to_string(i) + "\n";
  ASSERT_TRUE(kWriters[1].second(dir.File("a.pdf"), whole));
  EXPECT_EQ(dir.Read("a.pdf"), whole + whole);
  EXPECT_EQ(rt::ListFiles(dir.path()), std::vector<std::string>{"a.pdf"});
}

// A set of files (an export's pages) replaces the earlier set whole: a member that cannot be
// written, or one that cannot be put in place, leaves every earlier file as it was; committed, the
// earlier files it retires are gone and nothing else stays beside the set.
TEST(FileWriting, ASetOfFilesReplacesTheEarlierSetWholeOrNotAtAll) {
  TempFolder dir;
  const auto earlier = [&dir] {
    for (int page = 1; page <= 4; ++page)
      dir.Write("页-" + std::to_string(page), "earlier " + std::to_string(page));
  };
  const auto pages = [&dir] {
    std::vector<std::string> texts;
    for (const std::string& name : rt::ListFiles(dir.path())) texts.push_back(name + ":" + dir.Read(name));
    return texts;
  };
  earlier();
  const std::vector<std::string> before = pages();
  {
    rt::WholeFileSet set;
    ASSERT_TRUE(set.Add(dir.File("页-1"), "new 1"));
    ASSERT_TRUE(set.Add(dir.File("页-2"), "new 2"));
    const testing_support::FileSizeLimit limit(64 << 10);
    EXPECT_FALSE(set.Add(dir.File("页-3"), std::string(100 << 10, '3')));
    EXPECT_FALSE(set.Commit());
  }
  EXPECT_EQ(pages(), before);
  EXPECT_NE(rt::FileLastError().find("文件超过了允许的大小"), std::string::npos);

  // The third page's name is taken by a folder: the first two are put back when it fails.
  ASSERT_TRUE(rt::RemoveFile(dir.File("页-3")));
  ASSERT_TRUE(rt::CreateFolder(dir.File("页-3")));
  const std::vector<std::string> with_folder = pages();
  {
    rt::WholeFileSet set;
    for (int page = 1; page <= 3; ++page) ASSERT_TRUE(set.Add(dir.File("页-" + std::to_string(page)), "new"));
    EXPECT_FALSE(set.Commit());
  }
  EXPECT_EQ(pages(), with_folder);
  EXPECT_TRUE(rt::IsDirectoryPath(dir.File("页-3")));

  ASSERT_TRUE(rt::RemoveFolderTree(dir.File("页-3")));
  earlier();
  rt::WholeFileSet set;
  ASSERT_TRUE(set.Add(dir.File("页-1"), "new 1"));
  ASSERT_TRUE(set.Add(dir.File("页-2"), "new 2"));
  set.Retire(dir.File("页-3"));
  set.Retire(dir.File("页-4"));
  ASSERT_TRUE(set.Commit());
  EXPECT_EQ(pages(), (std::vector<std::string>{"页-1:new 1", "页-2:new 2"}));
}

// An export's pages under a stem: the earlier four, aged as pages written before this process
// started are, and the new three, which retire the fourth.
class PageSets {
 public:
  PageSets(const TempFolder& dir, std::string stem) : dir_(dir), stem_(std::move(stem)) {}

  std::string Name(int page) const { return stem_ + "-" + std::to_string(page) + ".png"; }
  void WriteEarlier() const {
    for (int page = 1; page <= 4; ++page) {
      dir_.Write(Name(page), "earlier " + std::to_string(page));
      Age(dir_.File(Name(page)), 24 * 3600);
    }
  }
  bool WriteNew() const {
    rt::WholeFileSet set;
    for (int page = 1; page <= 3; ++page)
      if (!set.Add(dir_.File(Name(page)), "new " + std::to_string(page))) return false;
    set.Retire(dir_.File(Name(4)));
    return set.Commit();
  }
  // What the folder holds: every file with its content, the set's own files included.
  std::vector<std::string> Listing() const {
    std::vector<std::string> texts;
    for (const std::string& name : rt::ListFiles(dir_.path())) texts.push_back(name + ":" + dir_.Read(name));
    return texts;
  }
  std::vector<std::string> Set(const char* which, int pages) const {
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page)
      texts.push_back(Name(page) + ":" + which + " " + std::to_string(page));
    return texts;
  }
  // "earlier" or "new" when the folder holds exactly that set, otherwise what it holds.
  std::string Which() const {
    const std::vector<std::string> now = Listing();
    if (now == Set("earlier", 4)) return "earlier";
    if (now == Set("new", 3)) return "new";
    std::string mixed;
    for (const std::string& text : now) mixed += text + "; ";
    return mixed;
  }

 private:
  const TempFolder& dir_;
  std::string stem_;
};

// Page stems of a few characters and of 40 (120 bytes of the name, so the pages' names agree in
// the part temporaries keep of them).
std::vector<std::pair<std::string, std::string>> PageStems() {
  std::string long_stem;
  for (int i = 0; i < 40; ++i) long_stem += "账";
  return {{"short name", "账"}, {"40 characters", long_stem}};
}

// A step of the swap that fails (the file system refusing a rename, a removal, the journal) leaves
// the earlier set, or the new one when the step came after the swap was through; either way the
// next set in the folder leaves nothing else beside it, even when the process was killed while
// it put the earlier files back.
TEST(FileSet, AStepThatFailsLeavesTheEarlierSetOrTheNewOne) {
  for (const auto& [label, stem] : PageStems()) {
    bool passed = false;
    for (int fail_at = 1; !passed; ++fail_at) {
      SCOPED_TRACE(label + ", step " + std::to_string(fail_at));
      TempFolder dir;
      const PageSets pages(dir, stem);
      pages.WriteEarlier();
      int steps = 0;
      rt::WatchFileSetStepsForTest([&] { return ++steps != fail_at; });
      const bool written = pages.WriteNew();
      rt::WatchFileSetStepsForTest(nullptr);
      passed = steps < fail_at;
      if (!written) {
        EXPECT_EQ(pages.Listing(), pages.Set("earlier", 4));
        EXPECT_NE(rt::FileLastError().find(dir.File(stem)), std::string::npos) << rt::FileLastError();
      }
      ASSERT_TRUE(rt::FinishFileSetsIn(dir.path())) << rt::FileLastError();
      EXPECT_EQ(pages.Which(), written ? "new" : "earlier");
      // Killed at any step after a failure that is undone (while the earlier files are put back),
      // the next set in the folder ends it the same way.
      for (int kill_after = 1; !written; ++kill_after) {
        TempFolder killed_dir;
        const PageSets killed_pages(killed_dir, stem);
        killed_pages.WriteEarlier();
        const testing_support::KilledChild child = testing_support::RunInKilledChild(0, [&] {
          int seen = 0;
          rt::WatchFileSetStepsForTest([&] {
            if (++seen == fail_at + kill_after) _exit(testing_support::kKilledExitCode);
            return seen != fail_at;
          });
          return killed_pages.WriteNew();
        });
        ASSERT_TRUE(rt::FinishFileSetsIn(killed_dir.path())) << rt::FileLastError();
        EXPECT_EQ(killed_pages.Which(), "earlier") << "killed " << kill_after << " steps after";
        if (child.exit_code != testing_support::kKilledExitCode) break;
      }
    }
  }
}

// A writer killed at any step, and the recovery killed at any of its steps, leave the earlier set
// or the new one once a set is started there again, the same one whatever ended the recovery.
// Before that, a write of another file whose temporaries share the pages' cut name sweeps its
// stale temporaries: the pages set aside are not among them.
TEST(FileSet, AWriterKilledAtAnyStepLeavesTheEarlierSetOrTheNewOne) {
  const auto count_steps = [] {
    rt::WatchFileSetStepsForTest([] {
      testing_support::CountKillPoint();
      return true;
    });
  };
  // Leaves the folder as a writer killed at `kill_at` left it, after its recovery killed at
  // `recovery_kill` (0: not killed) and a recovery run to its end, or (-1) after the next set
  // written there without a recovery of its own; `which` set it holds then.
  enum class End { kWriterDone, kRecoveryKilled, kRecoveryDone };
  const auto after = [&](const TempFolder& dir, const PageSets& pages, const std::string& stem, int kill_at,
                         int recovery_kill, std::string& which) {
    pages.WriteEarlier();
    const testing_support::KilledChild writer = testing_support::RunInKilledChild(kill_at, [&] {
      count_steps();
      return pages.WriteNew();
    });
    if (writer.exit_code == 0) return End::kWriterDone;
    EXPECT_EQ(writer.exit_code, testing_support::kKilledExitCode);
    EXPECT_TRUE(rt::WriteFileBytes(dir.File(stem + ".pdf"), "pdf"));
    EXPECT_TRUE(rt::RemoveFile(dir.File(stem + ".pdf")));
    End end = End::kRecoveryDone;
    if (recovery_kill > 0) {
      const testing_support::KilledChild recovery = testing_support::RunInKilledChild(recovery_kill, [&] {
        count_steps();
        return rt::FinishFileSetsIn(dir.path());
      });
      EXPECT_NE(recovery.exit_code, 1);
      if (recovery.exit_code == testing_support::kKilledExitCode) end = End::kRecoveryKilled;
    }
    if (recovery_kill < 0)
      EXPECT_TRUE(pages.WriteNew()) << rt::FileLastError();
    else
      EXPECT_TRUE(rt::FinishFileSetsIn(dir.path())) << rt::FileLastError();
    which = pages.Which();
    return end;
  };
  for (const auto& [label, stem] : PageStems()) {
    std::set<std::string> outcomes;
    for (int kill_at = 1;; ++kill_at) {
      SCOPED_TRACE(label + ", killed at step " + std::to_string(kill_at));
      std::string which;
      {
        TempFolder dir;
        const PageSets pages(dir, stem);
        if (after(dir, pages, stem, kill_at, 0, which) == End::kWriterDone) break;
        EXPECT_TRUE(which == "earlier" || which == "new") << which;
        outcomes.insert(which);
      }
      {
        // The next export finishes what is left and replaces it, leaving nothing beside it.
        TempFolder dir;
        const PageSets pages(dir, stem);
        std::string next;
        ASSERT_NE(after(dir, pages, stem, kill_at, -1, next), End::kWriterDone);
        EXPECT_EQ(next, "new");
      }
      for (int recovery_kill = 1;; ++recovery_kill) {
        SCOPED_TRACE("recovery killed at step " + std::to_string(recovery_kill));
        TempFolder dir;
        const PageSets pages(dir, stem);
        std::string again;
        const End end = after(dir, pages, stem, kill_at, recovery_kill, again);
        ASSERT_NE(end, End::kWriterDone);
        EXPECT_EQ(again, which);
        if (end == End::kRecoveryDone) break;
      }
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"earlier", "new"}));
  }
}

TEST(FileWriting, OfProcessesCreatingOneNewFileExactlyOneSucceedsAndTheOthersFindItWhole) {
  TempFolder dir;
  const std::string path = dir.File("keys.ini");
  const std::string content(100000, 'k');  // large enough that a half-written file would show
  const std::vector<int> results = RunChildrenTogether(8, [&](int child) {
    const std::string mine = std::to_string(child) + content;
    switch (rt::CreateNewFile(path, mine, true)) {
      case rt::NewFileResult::kCreated:
        return 100 + child;
      case rt::NewFileResult::kExists: {
        std::string found;
        return rt::ReadFileBytes(path, found) && found.size() == mine.size() ? 1 : 2;
      }
      case rt::NewFileResult::kFailed:
        return 3;
    }
    return 4;
  });
  int creators = 0;
  int winner = -1;
  for (int r : results) {
    if (r >= 100) {
      ++creators;
      winner = r - 100;
    } else {
      EXPECT_EQ(r, 1);
    }
  }
  ASSERT_EQ(creators, 1);
  EXPECT_EQ(dir.Read("keys.ini"), std::to_string(winner) + content);
  EXPECT_EQ(rt::ListFiles(dir.path()), std::vector<std::string>{"keys.ini"});
  struct stat st {};
  ASSERT_EQ(stat(rt::ToOsPath(path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(rt::CreateNewFile(path, "again", true), rt::NewFileResult::kExists);
  EXPECT_EQ(rt::CreateNewFile(dir.File("no\\such\\folder\\f"), "x", false), rt::NewFileResult::kFailed);
}

TEST(FileUpdateLock, ProcessesTakingTurnsLoseNoUpdate) {
  TempFolder dir;
  const std::string path = dir.File("Counter.txt");
  dir.Write("counter.txt", "0");
  constexpr int kRounds = 100;
  const std::vector<int> results = RunChildrenTogether(4, [&](int child) {
    for (int i = 0; i < kRounds; ++i) {
      // Every spelling of the name takes the same lock.
      rt::FileUpdateLock lock(child % 2 == 0 ? path : dir.File("COUNTER.TXT"));
      if (!lock.Held()) return 1;
      std::string bytes;
      if (!rt::ReadFileBytes(path, bytes) || !rt::WriteFileBytes(path, std::to_string(std::stoi(bytes) + 1)))
        return 2;
    }
    return 0;
  });
  EXPECT_EQ(results, std::vector<int>(4, 0));
  EXPECT_EQ(dir.Read("counter.txt"), std::to_string(4 * kRounds));
}

TEST(FileUpdateLock, AHeldLockIsWaitedForOnlyUntilTheTimeout) {
  TempFolder dir;
  dir.Write("a.ini", "");
  rt::FileUpdateLock first(dir.File("a.ini"));
  ASSERT_TRUE(first.Held());
  rt::FileUpdateLock second(dir.File("A.INI"), 50);
  EXPECT_FALSE(second.Held());
  EXPECT_FALSE(rt::FileUpdateLock(dir.File("no such folder\\a.ini"), 50).Held());
}

TEST(FolderIndex, FindsNamesIgnoringCaseAndLearnsWhatTheCallerMakes) {
  TempFolder dir;
  dir.Write("SPK\\spkc.EDT", "memo");
  dir.Write("readme", "");
  const std::string root = rt::ToOsPath(dir.path());
  rt::FolderIndex index;
  using Kind = rt::FolderIndex::Kind;
  const rt::FolderIndex::Entry spk = index.Find(root, "spk");
  EXPECT_EQ(spk.name, "SPK");
  EXPECT_EQ(spk.kind, Kind::kFolder);
  EXPECT_EQ(index.Find(root, "README").kind, Kind::kFile);
  const std::string spk_path = rt::FolderIndex::ChildPath(root, spk.name);
  EXPECT_EQ(index.Find(spk_path, "SPKC.edt").name, "spkc.EDT");
  const rt::FolderIndex::Entry missing = index.Find(spk_path, "New.Ini");
  EXPECT_EQ(missing.kind, Kind::kMissing);
  EXPECT_EQ(missing.name, "New.Ini");
  index.Added(spk_path, "New.Ini", Kind::kFile);
  EXPECT_EQ(index.Find(spk_path, "new.ini").name, "New.Ini");
  index.Added(root, "Made", Kind::kFolder);
  EXPECT_EQ(index.Find(rt::FolderIndex::ChildPath(root, "Made"), "x").kind, Kind::kMissing);
  EXPECT_EQ(index.Find(root + "/absent", "x").kind, Kind::kMissing);
}

}  // namespace
