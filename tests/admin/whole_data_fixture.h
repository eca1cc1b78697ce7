#pragma once
// A program folder with a small data set (a table with a record in several data folders, the
// operator tables, tzrb.ini and loose files), the system instance started, and the boxes the test
// expects answered by clicking their buttons.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "admin_fixture.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/instances/ui_instances.h"

namespace admin_test {

class WholeDataTest : public AdminTest {
 protected:
  void SetUp() override;

  // Writes <folder>\<name> as a one-field table holding `value`, keyed with this installation's
  // table password.
  void WriteTable(const std::string& path, const std::string& value);
  std::string TableValue(const std::string& path);
  // Every file below the program folder's data folders and tzrb, with its bytes (tables as their
  // value), for comparing the data before and after.
  std::map<std::string, std::string> DataState();

  // The next box of the system instance: its text is kept, the button answering `answer` clicked
  // (Esc when the box has no such button).
  void ExpectBox(int answer = 0);

  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  std::vector<std::string> texts;
  std::vector<int> icons;
  std::size_t beeps_seen = rt::BeepsForTest().size();
};

}  // namespace admin_test
