// The files layer tells a watching test of every change it makes to files and folders, before it
// makes it, and whether it is a step of a journaled change; a call that changes nothing tells
// nothing.
#include "runtime/files/file_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/files/file_set.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::FileChangeKind;

// One told change, copied out of the callback so that a test can check it after the call has
// returned.
struct Seen {
  FileChangeKind kind;
  std::string path;
  std::string to;
  bool journaled;
  bool there;  // the path existed when the change was told
};

// SetUp makes a.txt and the folder 子 before it installs the observer, so neither shows up in
// `seen`.
class FileChanges : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("a.txt", "a");
    ASSERT_TRUE(rt::CreateFolder(folder.File("子")));
    rt::SetFileChangeObserverForTest([this](const rt::FileChange& change) {
      // Existence is asked inside the callback, while the change is still pending: a new file's
      // path reads false and a removed file's reads true. Asked after the call, both would be the
      // other way round.
      seen.push_back({change.kind, change.path, change.to, change.journaled, rt::FileExists(change.path)});
    });
  }
  // The observer holds a pointer to this fixture, so it is replaced with an empty one before the
  // fixture goes away.
  void TearDown() override { rt::SetFileChangeObserverForTest({}); }

  testing_support::TempFolder folder;
  std::vector<Seen> seen;
};

// The cases share one folder and depend on their order: the rename turns a.txt into e.txt, the
// first removal takes e.txt, and the second then finds nothing to remove.
TEST_F(FileChanges, EachChangeIsToldOnceBeforeItIsMadeAndANoChangeNever) {
  const struct {
    const char* what;
    std::function<bool()> call;
    std::vector<FileChangeKind> told;  // empty: nothing is told
    bool there;
  } cases[] = {
      {"a whole-file write",
       [&] { return rt::WriteFileBytes(folder.File("b.txt"), "b"); },
       {FileChangeKind::kWriteFile},
       false},
      {"a copy",
       [&] { return rt::CopyFileReplace(folder.File("a.txt"), folder.File("c.txt")); },
       {FileChangeKind::kWriteFile},
       false},
      {"a new file",
       [&] { return rt::CreateNewFile(folder.File("d.txt"), "d", false) == rt::NewFileResult::kCreated; },
       {FileChangeKind::kWriteFile},
       false},
      {"a rename",
       [&] { return rt::RenamePath(folder.File("a.txt"), folder.File("e.txt")); },
       {FileChangeKind::kRename},
       true},
      {"a removal",
       [&] { return rt::RemoveFile(folder.File("e.txt")); },
       {FileChangeKind::kRemoveFile},
       true},
      {"the removal of nothing", [&] { return !rt::RemoveFile(folder.File("e.txt")); }, {}, false},
      {"a new folder",
       [&] { return rt::CreateFolder(folder.File("新")); },
       {FileChangeKind::kCreateFolder},
       false},
      {"a folder that is there", [&] { return rt::CreateFolder(folder.File("新")); }, {}, false},
      {"a folder removed",
       [&] { return rt::RemoveFolderTree(folder.File("子")); },
       {FileChangeKind::kRemoveFolder},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    ASSERT_TRUE(c.call());
    // Stops the test on a mismatch, so the indexing below is within both lists.
    ASSERT_EQ(seen.size(), c.told.size());
    if (seen.empty()) continue;
    EXPECT_EQ(seen[0].kind, c.told[0]);
    EXPECT_EQ(seen[0].there, c.there) << "told before the change";
    EXPECT_FALSE(seen[0].journaled);
  }
}

TEST_F(FileChanges, StepsMadeWhileAJournaledChangeLastsAreToldAsItsSteps) {
  {
    // Lives only to the closing brace, so the rename falls under it and the removal after it does
    // not.
    const rt::JournaledSteps steps;
    ASSERT_TRUE(rt::RenamePath(folder.File("a.txt"), folder.File("e.txt")));
  }
  ASSERT_TRUE(rt::RemoveFile(folder.File("e.txt")));
  rt::WholeFileSet pages;
  ASSERT_TRUE(pages.Add(folder.File("页1.png"), "1"));
  ASSERT_TRUE(pages.Commit());
  // The rename, the removal and one change for the page: adding and committing a single member
  // tells one change in all.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].to, folder.File("e.txt"));
  EXPECT_TRUE(seen[0].journaled);
  EXPECT_FALSE(seen[1].journaled);
  EXPECT_EQ(seen[2].path, folder.File("页1.png"));
  EXPECT_TRUE(seen[2].journaled) << "a file set puts its members in place by its journal";
}

}  // namespace
