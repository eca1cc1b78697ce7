#pragma once
// Two accounting units of a mode-21 installation, as the program writes them: 总店 1001, the
// template unit ys\hsk\1001 (the mode-21 declarations, chart from the shipped cspz.ini) that first
// run copies and the units window renames, and 分店 1002, made in the units window (the template
// with its twelve tables emptied); one operator group, saved as the rights window saves it, whose
// two operators hold 总店!1001&分店!1002 and 分店!1002. The system instance is started, and the
// boxes it shows are answered by script.
#include <memory>
#include <string>
#include <vector>

#include "admin/unit_import.h"
#include "admin_fixture.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "support/move_sweep.h"
#include "ui/instances/ui_instances.h"

namespace admin_test {

// A stand-in for the rights window's 单位表: rows of name and code, the text
// CollectAccountableUnits makes of them and how often it ran.
class UnitTable : public tarvin::AccountableUnitsTarget {
 public:
  std::vector<std::string> ListedNames() const override {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.first);
    return names;
  }
  void AppendUnit(const std::string& name, const std::string& code) override {
    rows.emplace_back(name, code);
  }
  void CollectAccountableUnits() override {
    collected.clear();
    for (const auto& row : rows) collected += (collected.empty() ? "" : "&") + row.first + "!" + row.second;
    ++collections;
  }
  std::vector<std::pair<std::string, std::string>> rows;
  std::string collected = "<not collected>";
  int collections = 0;
};

class UnitsTest : public AdminTest {
 protected:
  UnitsTest();
  // The commands move none of the shop's files or folders outside a journaled change.
  ~UnitsTest() override { testing_support::ExpectNoMovesOutsideJournals(*moves); }

  std::string UnitFolder(const std::string& code) { return folder.File("hsk\\" + code); }
  // hsdw.edb's records as texts.
  std::vector<std::vector<std::string>> Units() { return Records("tzrb\\hsdw.edb"); }
  // The first operator record's 单位.
  std::string OperatorUnits();
  // The next box of the system instance: its text and icon are noted, and the button of `answer`
  // is clicked.
  void ExpectBox(int answer = 0);

  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  std::vector<std::string> texts;
  std::vector<int> icons;
  // The beeps earlier tests of the process made are not this test's.
  std::size_t beeps_seen_ = rt::BeepsForTest().size();
  // From the end of the fixture's set-up on.
  std::unique_ptr<testing_support::MoveSweep> moves;
};

}  // namespace admin_test
