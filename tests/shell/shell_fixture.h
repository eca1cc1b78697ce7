#pragma once
// The shell as the program runs it, for one test: a runtime folder of its own (so single-instance
// locks of tests running together never meet), a fresh program folder with the shipped files and
// the installation's keys, the program's globals with their UI instances started, and a script of
// the boxes and windows the test expects. Every table the test's runs make with fields of their
// own is checked to be as wide as what it copies, and every change of the shop's files and folders
// to be journaled where it must be (support/move_sweep.h).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/operator_table.h"
#include "core/shared_context.h"
#include "created_tables.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shell/program_tables.h"
#include "support/move_sweep.h"
#include "support/temp_folder.h"

namespace shell_test {

// Sets XDG_RUNTIME_DIR to a folder of its own for its lifetime.
class OwnRuntimeFolder {
 public:
  OwnRuntimeFolder();
  ~OwnRuntimeFolder();
  OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
  OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;

 private:
  testing_support::TempFolder folder_;
  std::optional<std::string> old_;
};

class ShellTest : public testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // The program's globals with started instances on the program folder `program_folder`, which is
  // prepared from the shipped files and given its keys (new ones when it has none), as start-up
  // does; the globals made before are released first.
  void MakeGlobals(const std::string& program_folder);
  // The screen and its work area (no task bar), and the largest window they allow.
  static void SetScreen(int width, int height);

  tarvin::SharedContext& Context() { return globals->Context(); }
  tarvin::ui::UiLibraryInstance& SystemUi();
  tarvin::ui::UiLibraryInstance& MainUi();

  // Writes tzrb\pswd.edb with these records, keyed with the installation's table password.
  void WriteOperators(const std::vector<tarvin::OperatorGroupRecord>& records);
  std::vector<tarvin::OperatorGroupRecord> ReadOperators();
  // The operations a rights list grants, in its order.
  static std::vector<std::string> Granted(const tarvin::RightsList& rights);
  // A record of one group as the rights window writes it: names with their passwords (hashed), every
  // operation of mode 11 with the named ones granted.
  static tarvin::OperatorGroupRecord Group(const std::string& group,
                                           const std::vector<std::pair<std::string, std::string>>& operators,
                                           const std::vector<std::string>& rights);

  // The next box of the library (ShowMessageBox): its text goes to `texts`; the button whose answer
  // is `answer` is clicked (Esc when it has none).
  void ExpectBox(tarvin::ui::UiLibraryInstance& ui, int answer = 0);
  // The next box of the run time (StandardMessageBox): its text and icon are noted, 确定 answers it.
  void ExpectStandardBox();

  // Every table made with a field list of its own during the test; each must be as wide as what
  // it copies (checked when the test ends).
  CreatedTables created_tables;
  OwnRuntimeFolder runtime_folder;
  testing_support::TempProgramFolder folder;
  std::unique_ptr<tarvin::ProgramGlobals> globals;
  // As the program's start holds it: a table of the program folder whose fields are not its
  // declaration's is refused at open.
  std::unique_ptr<tarvin::DeclaredFieldsCheck> fields_check;
  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  // What the boxes said, in order.
  std::vector<std::string> texts;
  std::vector<int> icons;
  // The beeps earlier tests of the process made are not this test's.
  std::size_t beeps_seen_ = rt::BeepsForTest().size();
  // Every change the test's runs make to the files and folders of the shop's data, from the end of
  // the fixture's own set-up on; each that moves one outside a journaled change fails the test
  // when it ends.
  std::unique_ptr<testing_support::MoveSweep> moves;
};

}  // namespace shell_test
