// A change across tables that also moves files and folders: its commit keeps the moves and drops
// what it set aside, a rollback or a refused step puts every path back, and a process killed at
// any step leaves a journal that the next start (FinishTableChanges) finishes or undoes as the
// tables committed; a journal never reaches outside its folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "account_table.h"
#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "support/kill_vfs.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using rt::TableChange;
using table_test::Account;

constexpr char kPassword[] = "单位密码";

// A program folder: the unit list, a unit folder with its table, and a loose file of the shop's.
class TableMoves : public testing::Test {
 protected:
  void SetUp() override {
    list_ = table_test::MakeAccounts(program_, "tzrb\\hsdw.edb", {{"1002", 0, 0}}, kPassword);
    table_test::MakeAccounts(program_, "hsk\\1002\\pz.edb", {{"A", 5, 1}}, kPassword);
    program_.Write("hsk\\说明.txt", "旧的说明");
  }

  // Every file and folder below the program folder: a table as its accounts, a file as its bytes.
  std::map<std::string, std::string> State() const {
    std::map<std::string, std::string> state;
    const fs::path root = rt::ToOsPath(program_.path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      std::string name = rt::FromOsPath(fs::relative(entry.path(), root).string());
      std::replace(name.begin(), name.end(), '/', '\\');
      if (rt::IsTableWorkFile(rt::FileNamePart(name))) continue;
      if (entry.is_directory()) {
        state[name] = "<folder>";
      } else if (name.ends_with(".edb")) {
        std::string accounts;
        for (const Account& a : table_test::AccountsIn(program_.File(name), kPassword))
          accounts += a.number + ":" + std::to_string(a.balance) + " ";
        state[name] = accounts;
      } else if (!name.ends_with(".edt")) {
        state[name] = program_.Read(name);
      }
    }
    rt::Tables().CloseAll();
    return state;
  }

  // The unit renumbered, the loose file set aside and a new unit built, with the list's record.
  bool Change(TableChange& change) const {
    const std::string built = program_.File("hsk\\1003");
    return change.Open({{list_, kPassword}}, program_.path()) && change.Table(list_).Append({"1005", 0, 0}) &&
           change.MovePath(program_.File("hsk\\1002"), program_.File("hsk\\1005")) &&
           change.SetAside(program_.File("hsk\\说明.txt")) && change.Build({built}, [&] {
             return rt::CreateFolder(built) && rt::WriteFileBytes(rt::JoinPath(built, "新的.txt"), "新");
           });
  }
  bool ChangeAndCommit() const {
    TableChange change;
    return Change(change) && change.Commit();
  }

  bool NoJournalLeft() const {
    for (const std::string& name : rt::ListFiles(program_.path()))
      if (name.starts_with(".moves~")) return false;
    return true;
  }

  testing_support::TempFolder program_;
  std::string list_;
};

TEST_F(TableMoves, ACommitKeepsTheMovesAndDropsWhatWasSetAside) {
  ASSERT_TRUE(ChangeAndCommit()) << rt::GbkToUtf8(rt::TableLastError());
  const std::map<std::string, std::string> state = State();
  EXPECT_EQ(state.count("hsk\\1002"), 0u);
  EXPECT_EQ(state.count("hsk\\1005\\pz.edb"), 1u);
  EXPECT_EQ(state.count("hsk\\说明.txt"), 0u);
  EXPECT_EQ(state.at("hsk\\1003\\新的.txt"), "新");
  EXPECT_EQ(table_test::AccountsIn(list_, kPassword).size(), 2u);
  EXPECT_EQ(rt::ListFolders(program_.File("hsk")), (std::vector<std::string>{"1003", "1005"}));
  EXPECT_EQ(rt::ListFiles(program_.File("hsk")), std::vector<std::string>{}) << "nothing set aside stays";
  EXPECT_TRUE(NoJournalLeft());
}

TEST_F(TableMoves, ARollbackARefusedStepOrAFailedBuildPutsEveryPathBack) {
  const std::map<std::string, std::string> before = State();
  rt::TableFile held;
  // Each refused step leaves a change that only rolls back: its commit is refused too.
  const struct {
    const char* what;
    std::function<bool(TableChange&)> steps;
  } cases[] = {
      {"rolled back after every step",
       [this](TableChange& change) { return Change(change) && !change.Rollback(); }},
      {"a move onto a file that is there",
       [this](TableChange& change) {
         return Change(change) && change.MovePath(program_.File("hsk\\1005"), list_);
       }},
      {"a move out of the journal's folder",
       [this](TableChange& change) {
         return Change(change) && change.MovePath(program_.File("hsk\\1005"), program_.path() + "\\..\\外面");
       }},
      {"a folder whose table is open in the process",
       [&](TableChange& change) {
         return Change(change) && held.Open(program_.File("hsk\\1005\\pz.edb"), kPassword) &&
                change.SetAside(program_.File("hsk\\1005"));
       }},
      {"a build that fails half way", [this](TableChange& change) {
         const std::string built = program_.File("hsk\\1004");
         return Change(change) && change.Build({built}, [&] { return rt::CreateFolder(built) && false; });
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TableChange change;
      EXPECT_FALSE(c.steps(change));
      held.Close();
      EXPECT_FALSE(change.IsOpen() && change.Commit());
    }
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(NoJournalLeft());
  }
}

TEST_F(TableMoves, AChangeWithoutAJournalMovesNothing) {
  TableChange change;
  ASSERT_TRUE(change.Open({{list_, kPassword}}));
  EXPECT_FALSE(change.MovePath(program_.File("hsk\\1002"), program_.File("hsk\\1005")));
  EXPECT_TRUE(rt::IsDirectoryPath(program_.File("hsk\\1002")));
}

// The steps the files layer reports while a change runs are its journaled steps; a whole-file
// write of the shop's while a change or write group is open is reported as made during it.
TEST_F(TableMoves, TheFilesLayerTellsWhichChangesAreStepsOfAChangeAndWhichAreMadeDuringOne) {
  std::vector<rt::FileChange> seen;
  rt::SetFileChangeObserverForTest([&seen](const rt::FileChange& change) { seen.push_back(change); });
  {
    TableChange change;
    ASSERT_TRUE(Change(change));
    seen.clear();
    EXPECT_TRUE(rt::WriteFileBytes(program_.File("hsk\\另一个.txt"), "x"));
    ASSERT_TRUE(change.Commit());
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().kind, rt::FileChangeKind::kWriteFile);
  EXPECT_FALSE(seen.front().journaled);
  EXPECT_TRUE(seen.front().during_table_change);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_TRUE(seen[i].journaled) << rt::GbkToUtf8(seen[i].path);

  rt::TableFile table;
  ASSERT_TRUE(table.Open(list_, kPassword));
  ASSERT_TRUE(table.Begin());
  seen.clear();
  EXPECT_TRUE(rt::WriteFileBytes(program_.File("hsk\\另一个.txt"), "y"));
  EXPECT_TRUE(table.Commit());
  EXPECT_TRUE(rt::WriteFileBytes(program_.File("hsk\\另一个.txt"), "z"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].during_table_change);
  EXPECT_FALSE(seen[1].during_table_change);
  rt::SetFileChangeObserverForTest({});
}

// Runs `work` in a child ended at its kill_at-th operation (every SQLite write, truncation, sync
// and delete, and every change the files layer makes), 0: never.
testing_support::KilledChild RunKilled(int kill_at, const std::function<bool()>& work) {
  rt::Tables().CloseAll();
  return testing_support::RunInKilledChild(kill_at, [&work] {
    testing_support::CountFileChanges();
    return work();
  });
}

class KilledMoves : public TableMoves {
 protected:
  bool Finish() const { return rt::FinishTableChanges(program_.path(), kPassword); }
  // After the next start's finish: no journal of the change, and none of a killed write of the list
  // that SQLite would play back (a blank one it ignores, as copies do).
  bool Settled() const {
    std::string journal;
    rt::ReadFileBytes(list_ + "-journal", journal);
    return NoJournalLeft() && (journal.empty() || journal[0] == 0);
  }
};

TEST_F(KilledMoves, AChangeKilledAtEveryStepIsFinishedOrUndoneWithItsTablesAtTheNextStart) {
  testing_support::ExpectBeforeOrAfterAtEveryKill<std::map<std::string, std::string>>(
      program_.path(),
      [this] {
        testing_support::CountFileChanges();
        return ChangeAndCommit();
      },
      [this] {
        EXPECT_TRUE(Finish()) << rt::GbkToUtf8(rt::TableLastError());
        EXPECT_TRUE(Settled());
      },
      [this] { return State(); });
}

// Leaves the change's journal as a process killed with every move made leaves it: before the
// commit, or once the tables committed, at the first removal of what was set aside.
void LeaveJournal(const std::function<bool(TableChange&)>& change, bool committed) {
  const testing_support::KilledChild killed = testing_support::RunInKilledChild(0, [&] {
    rt::SetFileChangeObserverForTest([](const rt::FileChange& step) {
      if (step.kind == rt::FileChangeKind::kRemoveFile || step.kind == rt::FileChangeKind::kRemoveFolder)
        ::_exit(testing_support::kKilledExitCode);
    });
    TableChange moves;
    if (!change(moves) || (committed && !moves.Commit())) return false;
    ::_exit(testing_support::kKilledExitCode);
    return true;
  });
  ASSERT_EQ(killed.exit_code, testing_support::kKilledExitCode);
}

TEST_F(KilledMoves, AFinishKilledAtEveryStepIsFinishedByTheNextOne) {
  const std::map<std::string, std::string> before = State();
  const testing_support::FolderSnapshot original(program_.path());
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "committed" : "not committed");
    original.Restore();
    LeaveJournal([this](TableChange& change) { return Change(change); }, committed);
    ASSERT_FALSE(NoJournalLeft());
    const testing_support::FolderSnapshot left(program_.path());
    const testing_support::KilledChild whole = RunKilled(0, [this] { return Finish(); });
    ASSERT_EQ(whole.exit_code, 0);
    const std::map<std::string, std::string> finished = State();
    EXPECT_EQ(finished == before, !committed);
    for (int n = 1; n <= whole.counted; ++n) {
      SCOPED_TRACE("finish killed at operation " + std::to_string(n) + " of " +
                   std::to_string(whole.counted));
      rt::Tables().CloseAll();
      left.Restore();
      ASSERT_EQ(RunKilled(n, [this] { return Finish(); }).exit_code, testing_support::kKilledExitCode);
      EXPECT_TRUE(Finish()) << rt::GbkToUtf8(rt::TableLastError());
      EXPECT_TRUE(Settled());
      EXPECT_EQ(State(), finished);
    }
  }
}

// The staged way of a change too large for one: a work copy of a table built and written, the
// table set aside and the copy moved in under its name, with the list's record. Its undo frees the
// copy's name again (the copy removed) after the original is back under the table's: a finish that
// started over would take the original for the copy.
bool StagedChange(const testing_support::TempFolder& program, const std::string& list) {
  const std::string table = program.File("hsk\\1002\\pz.edb");
  const std::string copy = program.File("hsk\\1002\\pz~key.edb");
  TableChange change;
  return change.Open({{list, kPassword}}, program.path()) && change.Table(list).Append({"1005", 0, 0}) &&
         change.Build({copy, rt::MemoCompanionPath(copy)},
                      [&] {
                        rt::TableFile written;
                        return rt::CopyTableFiles(table, copy) && written.Open(copy, kPassword) &&
                               written.Append({"B", 7, 1});
                      }) &&
         change.SetTableAside(table, kPassword) && change.MoveTable(copy, table, kPassword) &&
         change.Commit();
}

// Killed anywhere, then the next start's finish killed anywhere, then a whole start. The first
// kills are a sample (every 9th operation and each of the last 10: the moves in and the commit);
// every second kill after each.
TEST_F(KilledMoves, AStagedChangeKilledAnywhereAndItsFinishKilledAnywhereEndAllBeforeOrAllAfter) {
  testing_support::ExpectBeforeOrAfterAtEveryDoubleKill<std::map<std::string, std::string>>(
      program_.path(),
      [this] {
        testing_support::CountFileChanges();
        return StagedChange(program_, list_);
      },
      [this] {
        testing_support::CountFileChanges();
        return Finish();
      },
      [this] {
        EXPECT_TRUE(Finish()) << rt::GbkToUtf8(rt::TableLastError());
        EXPECT_TRUE(Settled());
      },
      [this] { return State(); }, {}, testing_support::FirstKills{9, 10});
}

TEST_F(KilledMoves, AJournalThatNamesPathsOutsideItsFolderIsRefusedAndTouchesNothing) {
  testing_support::TempFolder outside;
  outside.Write("victim.txt", "keep me");
  const std::string victim = rt::ToOsPath(outside.File("victim.txt"));
  const std::string relative = fs::relative(victim, rt::ToOsPath(program_.path())).string();
  const std::string texts[] = {
      "M1\nc " + std::to_string(relative.size()) + ":" + relative + "\nend\n",
      "M1\nc " + std::to_string(victim.size()) + ":" + victim + "\nend\n",
      "M1\nm 1:a" + std::to_string(relative.size()) + ":" + relative + "\nend\n",
      "M1\nc 4:hsk/\nend\n",
  };
  const std::map<std::string, std::string> before = State();
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string journal = program_.File(".moves~999999-abcdef");
    program_.Write(".moves~999999-abcdef", text);
    EXPECT_FALSE(Finish());
    EXPECT_EQ(outside.Read("victim.txt"), "keep me");
    rt::RemoveFile(journal);
    EXPECT_EQ(State(), before);
  }
}

// A journal touches only names of its own form: a set-aside name "<path>~<its mark>", and paths its
// change claimed as it made them. A journal damaged or placed by hand that names any other path of
// the folder is refused before anything of it is done, kept as it was, and the finish says which
// path and which journal.
TEST_F(KilledMoves, AJournalNamingPathsItsChangeNeverMadeIsRefusedKeptAndTouchesNothing) {
  program_.Write("hsk\\说明.txt~zzzzzz", "a file of the shop's");
  const auto field = [](const std::string& path) { return std::to_string(path.size()) + ":" + path; };
  const std::string note = rt::ToOsPath("hsk/说明.txt");
  const struct {
    const char* what;
    std::string text;
    std::string named;  // the path the refusal names, below the folder
  } cases[] = {
      {"a hand-placed journal that built the books folder", "M1\nc " + field("hsk") + "\nend\n", "hsk"},
      {"a kept journal that set the books folder aside", "M1F\na " + field(note) + field("hsk") + "\nend\n",
       "hsk"},
      {"an undone journal that set the books folder aside",
       "M1U0\na " + field(note) + field("hsk") + "\nend\n", "hsk"},
      {"a set-aside name of another journal's mark",
       "M1F\na " + field(note) + field(note + "~zzzzzz") + "\nend\n", "hsk\\说明.txt~zzzzzz"},
      {"an undo moving back a unit folder its change never moved there",
       "M1U0\nm " + field("hsk/9999") + field("hsk/1002") + "\nend\n", "hsk\\1002"},
      {"an undo removing a table its change never built",
       "M1U0\nt " + field("tzrb/hsdw.edb") + "\nc " + field("tzrb/hsdw.edb") + "\nend\n", "tzrb\\hsdw.edb"},
  };
  const std::map<std::string, std::string> before = State();
  const std::string name = ".moves~999999-abcdef";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    program_.Write(name, c.text);
    bool foreign = false;
    EXPECT_FALSE(rt::FinishTableChanges(program_.path(), kPassword, &foreign));
    EXPECT_TRUE(foreign);
    const std::string said = rt::TableLastError();
    const auto shown = [this](const std::string& path) {
      return rt::FromOsPath(rt::ToOsPath(program_.File(path)));
    };
    EXPECT_NE(said.find(shown(name)), std::string::npos) << rt::GbkToUtf8(said);
    EXPECT_NE(said.find(shown(c.named) + " 不是该修改建立的"), std::string::npos) << rt::GbkToUtf8(said);
    EXPECT_EQ(program_.Read(name), c.text) << "kept as it was";
    rt::RemoveFile(program_.File(name));
    EXPECT_EQ(State(), before);
  }
}

}  // namespace
