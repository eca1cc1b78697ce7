#pragma once
// The said-is-stored sweep over the walks: every form a walk hands over (an *_entries_test's walk,
// as the damaged-file sweep runs it) is swept as said_stored::Sweep sweeps a window, with the
// form's own save found on it by its caption (a button or toolbar button "保存"). A form that
// takes typing and offers no save must be declared in the caller's table of forms whose text is
// kept by no save of their own (a filter, a search box, an input box whose caller stores the text),
// each with why; a declared form that offers a save, or one that takes nothing, fails as a stale
// declaration. Modal windows a walk opens are not swept (they are cancelled by the walk). The walk's
// own checks are taken in, not reported: the sweep presses saves, so what the walk expects after may
// differ; a walk stopped early fails. Header-only, as entry_walk.h is.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/controls/testing/controls_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/entry_walk.h"
#include "support/said_stored_sweep.h"

namespace said_stored {

// The form's own save as a person presses it (a button or toolbar button with the caption), or an
// empty function when it offers none.
inline std::function<void()> SaveOf(rt::HWND form, const std::string& caption) {
  for (rt::HWND button : rt::test::ControlsOn(form, "button"))
    if (rt::test::ControlText(button) == caption && rt::IsWindowVisible(button) && rt::IsWindowEnabled(button))
      return [button] {
        rt::test::Click(button);
        rt::test::ProcessPendingEvents();
      };
  for (rt::HWND toolbar : rt::test::ControlsOn(form, "toolbar")) {
    if (!rt::IsWindowVisible(toolbar)) continue;
    const std::vector<std::string> captions = rt::test::ToolbarButtonCaptions(toolbar);
    for (std::size_t index = 0; index < captions.size(); ++index)
      if (captions[index] == caption)
        return [toolbar, index] {
          rt::test::ClickToolbarButton(toolbar, static_cast<int>(index));
          rt::test::ProcessPendingEvents();
        };
  }
  return {};
}

// The captions of the form's buttons and toolbar buttons, for a failure to name.
inline std::string Commands(rt::HWND form) {
  std::string commands;
  for (rt::HWND button : rt::test::ControlsOn(form, "button")) commands += " " + rt::test::ControlText(button);
  for (rt::HWND toolbar : rt::test::ControlsOn(form, "toolbar"))
    for (const std::string& caption : rt::test::ToolbarButtonCaptions(toolbar))
      if (!caption.empty()) commands += " " + caption;
  return commands;
}

// Whether anything on the form takes typing now: a box, or a cell of a shown grid's row.
inline bool TakesTyping(rt::HWND form) {
  if (!BoxesOn(form, "").empty()) return true;
  for (rt::HWND grid : rt::test::ControlsOn(form, "grid")) {
    if (!rt::IsWindowVisible(grid)) continue;
    for (int row = rt::GridFixedRows(grid); row < rt::GridRowCount(grid); ++row)
      if (!CellsOfRow(grid, row, "").empty()) return true;
  }
  return false;
}

// A form's name as the declarations below take it: the walk's name without what it says of the
// form's state ("客户(级别)" is 客户's).
inline std::string BaseName(const std::string& name) { return name.substr(0, name.find('(')); }

struct WalkOptions {
  std::string folder;    // the walk's program folder
  std::string password;  // the table password
  // Forms (by base name) that take typing with no save of their own, each with why.
  std::map<std::string, std::string> kept_by_no_save = {};
  // Forms (by base name) whose save is captioned otherwise than "保存".
  std::map<std::string, std::string> saves = {};
  // Entries ("form/box") left to another test, each with why.
  std::map<std::string, std::string> skip = {};
};

// Runs the walk with every form it hands over swept; fails once per fault, naming form, entry and
// row. Returns the names of the entries that took their marker, for a test to check the reach.
inline std::vector<std::string> SweepWalk(const WalkOptions& options, const std::function<void()>& walk) {
  const auto started = std::chrono::steady_clock::now();
  int markers = 0;
  int forms = 0;
  std::vector<std::string> swept;
  std::vector<Fault> faults;
  std::map<std::string, std::string> without_save;  // and the commands it offers
  std::set<std::string> seen;
  entry_walk::WalkVisitor() = [&](rt::HWND form, const std::string& name) {
    if (form == 0 || !rt::IsWindow(form) || !seen.insert(name).second) return;
    // A modal window the walk opened runs inside its loop: the walk cancels it.
    if (rt::GetParent(form) != 0 && !rt::IsWindowEnabled(rt::GetParent(form))) return;
    if (!rt::IsWindowVisible(form)) {
      rt::ShowWindow(form, rt::SW_SHOWNORMAL);
      rt::test::ProcessPendingEvents();
    }
    ++forms;
    const auto other = options.saves.find(BaseName(name));
    const std::function<void()> save = SaveOf(form, other != options.saves.end() ? other->second : "保存");
    if (!save) {
      if (TakesTyping(form)) without_save.emplace(name, Commands(form));
      return;
    }
    Window window{form, name, options.folder, options.password, save};
    for (const auto& [entry, why] : options.skip) window.skip.push_back(entry);
    for (Fault& fault : Sweep(window, markers, &swept)) faults.push_back(std::move(fault));
  };
  {
    testing::TestPartResultArray results;
    {
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      walk();
    }
    for (int i = 0; i < results.size(); ++i)
      if (results.GetTestPartResult(i).fatally_failed())
        ADD_FAILURE() << "the walk stopped: " << results.GetTestPartResult(i).summary();
  }
  entry_walk::WalkVisitor() = nullptr;
  if (!faults.empty()) ADD_FAILURE() << Lines(faults);
  std::set<std::string> declared_seen;
  for (const auto& [name, commands] : without_save) {
    if (!options.kept_by_no_save.contains(BaseName(name)))
      ADD_FAILURE() << rt::GbkToUtf8(name) << ": takes typing and offers no save, only" << rt::GbkToUtf8(commands);
    declared_seen.insert(BaseName(name));
  }
  for (const auto& [name, why] : options.kept_by_no_save)
    if (!declared_seen.contains(name))
      ADD_FAILURE() << rt::GbkToUtf8(name) << ": declared as kept by no save, yet not met without one";
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "said-is-stored sweep: " << forms << " forms, " << markers << " markers, " << swept.size()
            << " taken, in " << seconds << " s\n";
  return swept;
}

}  // namespace said_stored
