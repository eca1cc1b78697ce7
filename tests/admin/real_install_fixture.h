#pragma once
// Installations as a shop gets them: a fresh program folder with the shipped files and keys of its
// own, turned into a data directory by the real first run (as the shell runs it on an empty
// folder), with the data tools' module on it. Whole-data checks compare every record of every
// table through the engine.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admin/admin_entry.h"
#include "admin/backup_window.h"
#include "admin/transfer_window.h"
#include "core/shared_context.h"
#include "core/table_layout.h"
#include "runtime/win/testing/win_testing.h"
#include "support/data_set_state.h"
#include "support/temp_folder.h"
#include "ui/instances/ui_instances.h"

namespace admin_test {

// One installation: its program folder, keys and module; `ui` is the system instance its windows
// and boxes use (one per process is started by the test that owns it).
class Installation {
 public:
  explicit Installation(tarvin::ui::UiInstance& ui);
  // Prepares the folder from the shipped files, makes new keys and runs first run in the mode;
  // false, with the failed step in a test failure, when any part fails. The folder first run makes
  // is kept for the build (support/prepared_folder.h) and copied by the next test's installation
  // in the same mode and place (its first, second, ... installation), keys and all.
  bool SetUp(int operating_mode = tarvin::kOperatingMode);

  const std::string& Folder() const { return folder.path(); }
  std::string File(std::string_view name) const { return folder.File(name); }

  // Every record of every table, every other file's bytes and the settings file tzrb.ini's text,
  // below the program folder's data folders and tzrb, read with this installation's keys
  // (support/data_set_state.h). `folders` narrows it to those folders (tzrb.ini then only when
  // "tzrb.ini" is listed).
  using DataState = testing_support::DataSetState;
  DataState State(const std::vector<std::string>& folders = {}) const;
  // The records of one table of the program folder, each as its fields' texts joined by "|".
  std::vector<std::string> Records(std::string_view path) const;
  // Appends a record to a table of the program folder: the given fields, others blank.
  void AddRecord(std::string_view path, const std::vector<std::pair<std::string, std::string>>& fields) const;

  // The steps SetUp copies: the shipped files, new keys and the real first run in the folder.
  bool RunFirstRun(int operating_mode);

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  tarvin::AdminModule admin{context};
  // As the program's start holds it, once the folder is made (tables/fields refused at open).
  std::unique_ptr<tarvin::DeclaredFieldsCheck> fields_check;
};

// A test on one real installation, with the system instance started and a script of the boxes it
// expects (their texts kept in `texts`).
class RealInstallTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The next box of the system instance: its text is kept, the button answering `answer` clicked
  // (Esc when the box has no such button).
  void ExpectBox(int answer = 0);

  // The installation's windows 数据备份与恢复 and 数据转移, opened as the main panel opens them.
  tarvin::BackupWindow& Backups(Installation& at);
  tarvin::TransferWindow& Transfers(Installation& at);
  // Through those windows, each box answered as a user would (confirming every question); what
  // the last box said is texts.back().
  void Backup(Installation& at, const std::string& folder);
  void Restore(Installation& at, int row);
  void Export(Installation& at, const std::string& folder);
  void Import(Installation& at, const std::string& folder);

  // A goods record of the shop's own, standing for the work done after a backup.
  static void Work(const Installation& at, const std::string& code);
  // A warehouse added as 仓库设置 adds it: the goods table is rebuilt with its pair, and the table
  // before it kept as spk\spkcbk.edb.
  void AddWarehouse(const std::string& code);

  // Archives made from the shop's sound manual backup (main.fg, restored from its row) or its
  // export (out.fg, imported), unpacked into a folder, changed by a test and packed again.
  enum class Through { kRestore, kImport };
  using Unpacked = const testing_support::TempFolder&;
  struct CraftedArchive {
    const char* what;
    std::function<void(Unpacked)> craft;  // changes the unpacked sound archive
    std::string said;                     // in the refusal
  };
  // Each crafted archive is refused with a message that says why and that the data stays as it
  // was; the data is as it was (every record of every table) and no staging is left.
  void ExpectEachRefused(const std::vector<CraftedArchive>& cases, Through through = Through::kRestore);
  // Makes the sound archive through the window; its path.
  std::string SoundArchive(Through through);
  // Unpacks the archive, lets `craft` change it and packs it again.
  static void Craft(const std::string& archive, const std::function<void(Unpacked)>& craft);
  // Restores or imports the archive SoundArchive made, through the window.
  void TakeArchive(Through through, const std::string& archive);

  // The mode the shop's first run runs in; a derived fixture sets it in its constructor.
  int operating_mode = tarvin::kOperatingMode;
  // The declaration order keeps the instance alive past every window the modules made.
  tarvin::ui::SystemUi system;
  Installation shop{system};
  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  std::vector<std::string> texts;
  std::vector<int> icons;
  std::size_t beeps_seen = 0;
  testing_support::TempFolder elsewhere;  // backups and exports, outside every program folder
};

}  // namespace admin_test
