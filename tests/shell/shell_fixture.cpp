/*
 * Gives each shell test its own program state and checks it again when the test ends. The
 * constructor goes through MakeGlobals, which sets the program folder, builds the globals, runs
 * the module initialisers on them and then prepares the folder and shared context. Tests then
 * queue expected boxes in the shared script before the action that opens them, and can write and
 * read back the operator table. The destructor turns leftovers, such as boxes still pending, into
 * test failures.
 */
#include "shell_fixture.h"

#include <cstdlib>

#include "core/data_directory.h"
#include "runtime/app/app.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "runtime/win/system.h"
#include "shell/module_initialisers.h"
#include "support/library_boxes.h"
#include "support/operator_records.h"
#include "ui/core/ui_message_box.h"

namespace shell_test {

OwnRuntimeFolder::OwnRuntimeFolder() {
  // The value is copied before setenv, which may invalidate the pointer from getenv. If the
  // variable was unset, old_ stays empty and the destructor removes the variable instead of
  // restoring it.
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
  setenv("XDG_RUNTIME_DIR", rt::ToOsPath(folder_.path()).c_str(), 1);
}

OwnRuntimeFolder::~OwnRuntimeFolder() {
  if (old_) {
    setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

ShellTest::ShellTest() {
  rt::EnsureApplication();
  MakeGlobals(folder.path());
  moves = std::make_unique<testing_support::MoveSweep>();
}

void ShellTest::MakeGlobals(const std::string& program_folder) {
  // A test may call this again to start over. Open tables are closed while the old globals still
  // exist, and the reset destroys those before the new ones are built; plain assignment would
  // overlap the two.
  if (globals) {
    rt::Tables().CloseAll();
    globals.reset();
  }
  rt::SetProgramFolder(program_folder);
  globals = std::make_unique<tarvin::ProgramGlobals>();
  tarvin::RunModuleInitialisers(*globals);
  // A failure here is recorded but doesn't stop the set-up, so later errors in the same test may
  // only be consequences.
  EXPECT_TRUE(tarvin::PrepareProgramFolder(program_folder, rt::ShippedFolder()));
  EXPECT_TRUE(tarvin::SetUpSharedContext(Context(), program_folder));
  fields_check.reset();
  // The password is worked out when the check asks for it, not captured here.
  fields_check =
      tarvin::ProgramFieldsCheck(program_folder, [this] { return tarvin::TablePassword(Context()); });
  globals->Admin().UseUi(globals->UiInstance(tarvin::ui::SubApplication::kSystem));
}

// The work area equals the full screen, and the track limits are 12 larger: 800 by 600 gives 812
// by 612. Other settings keep their current values.
void ShellTest::SetScreen(int width, int height) {
  rt::SystemSettings settings = rt::CurrentSystemSettings();
  settings.screen = {0, 0, width, height};
  settings.work_area = {0, 0, width, height};
  settings.max_track_width = width + 12;
  settings.max_track_height = height + 12;
  rt::SetSystemSettingsForTest(settings);
}

ShellTest::~ShellTest() {
  EXPECT_EQ(script.Pending(), 0) << "every expected window and box showed";
  testing_support::ExpectNoMovesOutsideJournals(*moves);
  moves.reset();
  for (const std::string& narrow : created_tables.TakeNarrow())
    ADD_FAILURE() << "a made table narrower than what it copies: " << narrow;
  // Members are destroyed after this body, so the globals are still alive while the tables close.
  rt::Tables().CloseAll();
}

tarvin::ui::UiLibraryInstance& ShellTest::SystemUi() {
  return globals->UiInstance(tarvin::ui::SubApplication::kSystem).Ui();
}

tarvin::ui::UiLibraryInstance& ShellTest::MainUi() {
  return globals->UiInstance(tarvin::ui::SubApplication::kMainWindow).Ui();
}

// A failed ASSERT leaves only this helper; the calling test carries on.
void ShellTest::WriteOperators(const std::vector<tarvin::OperatorGroupRecord>& records) {
  const std::string path = Context().operator_table_path;
  ASSERT_TRUE(rt::CreateFolder(rt::FolderPart(path)));
  ASSERT_TRUE(rt::CreateTable(path, tarvin::OperatorTableFields()));
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  for (const tarvin::OperatorGroupRecord& record : records)
    ASSERT_TRUE(tarvin::AppendOperatorGroupRecord(table, record));
  // Set after the last record is appended; ReadOperators opens the table with this same password.
  ASSERT_TRUE(table.ChangePassword(tarvin::TablePassword(Context()).View()));
}

std::vector<tarvin::OperatorGroupRecord> ShellTest::ReadOperators() {
  std::vector<tarvin::OperatorGroupRecord> records;
  rt::TableFile table;
  // A table that can't be opened gives an empty list, just like one with no records.
  if (!table.Open(Context().operator_table_path, tarvin::TablePassword(Context()).View())) return records;
  for (bool more = table.First(); more; more = table.Next())
    records.push_back(tarvin::ReadOperatorGroupRecord(table));
  return records;
}

// Stops at the shorter list and takes only flags equal to 1: names A, B, C with flags 1, 0 give
// just A.
std::vector<std::string> ShellTest::Granted(const tarvin::RightsList& rights) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < rights.names.size() && i < rights.flags.size(); ++i)
    if (rights.flags[i] == 1) names.push_back(rights.names[i]);
  return names;
}

tarvin::OperatorGroupRecord ShellTest::Group(
    const std::string& group, const std::vector<std::pair<std::string, std::string>>& operators,
    const std::vector<std::string>& rights) {
  return testing_support::OperatorGroupAsSaved(group, operators, rights);
}

void ShellTest::ExpectBox(tarvin::ui::UiLibraryInstance& ui, int answer) {
  testing_support::ExpectLibraryBox(script, ui, answer, {texts, icons, beeps_seen_});
}

void ShellTest::ExpectStandardBox() {
  // The handler runs when the message loop starts, noting its text and icon before answering OK.
  script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& loop) -> std::optional<int> {
    texts.push_back(loop.text);
    icons.push_back(loop.icon);
    return rt::kAnswerOk;
  });
}

}  // namespace shell_test
