#pragma once
// The said-is-stored sweep over the walks: every form a walk hands over (an *_entries_test's walk,
// as the damaged-file sweep runs it) is swept as said_stored::Sweep sweeps a window, with the
// form's own save found on it by its caption (a button or toolbar button "保存"). A form that
// takes typing and offers no save must be declared in the caller's table of forms whose text is
// kept by no save of their own (a filter, a search box, an input box whose caller stores the text),
// each with why; a declared form that offers a save, or one that takes nothing, fails as a stale
// declaration. A modal window a walk opens is swept inside its loop when it offers a save (the
// message boxes its save shows nest in that loop and are answered by the sweep); one without a save
// (an input box whose 确定 hands its text back) is left to the walk, which cancels it. The walk's
// own checks are taken in, not reported: the sweep presses saves, so what the walk expects after may
// differ; a walk stopped early fails. Header-only, as entry_walk.h is.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/controls/testing/controls_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/entry_walk.h"
#include "support/said_stored_sweep.h"

#ifdef ENTRY_WALK_SKINNED_BOXES
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#endif

namespace said_stored {

// A caption as read: without its access key ("保存(&B)" reads "保存").
inline std::string Read(std::string caption) {
  if (const std::size_t key = caption.find("(&"); key != std::string::npos) caption.erase(key);
  std::erase(caption, '&');
  std::erase(caption, ' ');  // "保  存" spaced out on a wide button
  return caption;
}

// Whether a caption names the form's save: "保存" and what saves a part of it ("保存设置"), or
// one of the captions `wanted` declares, parted by "|" ("添加|添加修改|保存").
inline bool SaveCaption(const std::string& caption, const std::string& wanted) {
  const std::string read = Read(caption);
  if (wanted.empty()) return read.starts_with("保存");
  for (std::size_t from = 0;;) {
    const std::size_t bar = wanted.find('|', from);
    if (wanted.compare(from, bar == std::string::npos ? std::string::npos : bar - from, read) == 0)
      return true;
    if (bar == std::string::npos) return false;
    from = bar + 1;
  }
}

#ifdef ENTRY_WALK_SKINNED_BOXES
// The caption of a skinned element a person clicks (a button, an icon tile: 凭证's 保存), empty for
// any other.
inline std::string SkinnedCaption(const tarvin::ui::UiElementRecord& record) {
  if (record.element == nullptr) return {};
  if (record.kind == tarvin::ui::kKindButton)
    return static_cast<tarvin::ui::UiButton&>(*record.element).Text();
  if (record.kind == tarvin::ui::kKindIconTile)
    return static_cast<tarvin::ui::IconTile&>(*record.element).Text();
  return {};
}
#endif

// One save the form offers: the control it is on (a skinned button: the form) and its press.
struct Save {
  rt::HWND on = 0;
  std::function<void()> press;
};

// The form's saves as a person presses them: buttons, toolbar buttons and, where the test program
// links the UI library, skinned buttons and icon tiles drawn on the form, captioned `wanted` ("保存…" when
// empty). `shown`: only those showing now (a save on a tab page not chosen shows with its page).
inline std::vector<Save> SavesOf(rt::HWND form, const std::string& wanted, bool shown = true) {
  std::vector<Save> saves;
  for (const char* kind : {"button", "superbutton"})
    for (rt::HWND button : rt::test::ControlsOn(form, kind))
      if (SaveCaption(rt::test::ControlText(button), wanted) && (!shown || rt::IsWindowVisible(button)) &&
          rt::IsWindowEnabled(button))
        saves.push_back({button, [button] {
                           rt::test::Click(button);
                           rt::test::ProcessPendingEvents();
                         }});
  for (rt::HWND toolbar : rt::test::ControlsOn(form, "toolbar")) {
    if (shown && !rt::IsWindowVisible(toolbar)) continue;
    const std::vector<std::string> captions = rt::test::ToolbarButtonCaptions(toolbar);
    for (std::size_t index = 0; index < captions.size(); ++index)
      if (SaveCaption(captions[index], wanted))
        saves.push_back({toolbar, [toolbar, index] {
                           rt::test::ClickToolbarButton(toolbar, static_cast<int>(index));
                           rt::test::ProcessPendingEvents();
                         }});
  }
#ifdef ENTRY_WALK_SKINNED_BOXES
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(form)) {
    if ((shown && !record->active) || !SaveCaption(SkinnedCaption(*record), wanted)) continue;
    const rt::RectF place = record->rect;
    saves.push_back({form, [form, place] {
                       rt::test::Mouse(form, rt::test::MouseAction::kClick,
                                       static_cast<int>(place.x + place.width / 2),
                                       static_cast<int>(place.y + place.height / 2));
                       rt::test::ProcessPendingEvents();
                     }});
  }
#endif
  return saves;
}

// The save nearest the control: the one inside the innermost container (a group box, a page) that
// holds both, as a form with a save per part lays them out; among those, the one standing on that
// container itself rather than on a part of it (the form's 保存 for a form's grid, not a panel's);
// among those, the one nearest on the screen (a save beside each of two rows of boxes); the first
// among equals.
inline std::function<void()> NearestSave(const std::vector<Save>& saves, rt::HWND control) {
  std::vector<rt::HWND> around;  // the control's containers, innermost first
  for (rt::HWND up = rt::GetParent(control); up != 0; up = rt::GetParent(up)) around.push_back(up);
  const auto centre = [](rt::HWND window) {
    rt::RECT rect{};
    rt::GetWindowRect(window, &rect);
    return std::pair<long long, long long>{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  };
  const auto [x, y] = centre(control);
  std::tuple<std::size_t, std::size_t, long long> best{around.size() + 1, 0, 0};
  std::function<void()> nearest;
  for (const Save& save : saves) {
    std::size_t below = 0;  // the save's containers below the one it shares with the control
    for (rt::HWND up = save.on; up != 0; up = rt::GetParent(up), ++below) {
      const auto at = std::find(around.begin(), around.end(), up);
      if (at == around.end()) continue;
      const auto [sx, sy] = centre(save.on);
      const std::tuple<std::size_t, std::size_t, long long> depth{
          static_cast<std::size_t>(at - around.begin()), below, (sx - x) * (sx - x) + (sy - y) * (sy - y)};
      if (depth < best) {
        best = depth;
        nearest = save.press;
      }
      break;
    }
  }
  return nearest ? nearest : saves.front().press;
}

// Types into a cell as a person does: into the cell's own editor or, where the edit it begins shows
// a box laid over the cell and gives it the keyboard (a card's list and clause boxes), into that box.
inline void TypeIntoCell(rt::HWND form, const Entry& cell, const std::string& marker) {
  const rt::HWND focused = rt::GetFocus();
  rt::test::TypeIntoGridCell(cell.control, cell.row, cell.column, marker);
  rt::test::ProcessPendingEvents();
  const rt::HWND overlay = rt::GetFocus();
  if (TextOf(cell).find(marker) != std::string::npos || overlay == focused || overlay == cell.control) return;
  for (const Entry& box : BoxesOn(form, ""))
    if (box.control == overlay) {
      rt::test::Type(overlay, marker);
      rt::test::ProcessPendingEvents();
      return;
    }
}

// The captions of the form's buttons and toolbar buttons, for a failure to name.
inline std::string Commands(rt::HWND form) {
  std::string commands;
  for (const char* kind : {"button", "superbutton"})
    for (rt::HWND button : rt::test::ControlsOn(form, kind)) commands += " " + rt::test::ControlText(button);
  for (rt::HWND toolbar : rt::test::ControlsOn(form, "toolbar"))
    for (const std::string& caption : rt::test::ToolbarButtonCaptions(toolbar))
      if (!caption.empty()) commands += " " + caption;
#ifdef ENTRY_WALK_SKINNED_BOXES
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(form))
    if (const std::string caption = SkinnedCaption(*record); !caption.empty()) commands += " " + caption;
#endif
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
inline std::string BaseName(const std::string& name) {
  std::string base = name.substr(0, name.find('('));
  while (base.ends_with(' ')) base.pop_back();  // "凭证 (新建)"
  return base;
}

// What a table of the options below gives a form: by its name ("花名册编辑 (修改)", a state of it), or
// else by its base name; null when neither is there.
template <typename Value>
const Value* ForForm(const std::map<std::string, Value>& table, const std::string& name) {
  auto found = table.find(name);
  if (found == table.end()) found = table.find(BaseName(name));
  return found == table.end() ? nullptr : &found->second;
}

struct WalkOptions {
  std::string folder;    // the walk's program folder
  std::string password;  // the table password
  // Forms (by base name) whose typing no save of their own stores, each with why (a filter, a
  // search box, a dialog whose caller stores what it gives back): not swept.
  std::map<std::string, std::string> kept_by_no_save = {};
  // Forms (by name, "花名册编辑 (修改)", or else by base name) whose save is captioned otherwise than
  // "保存…": its caption, or the captions of its saves parted by "|", each entry taking the nearest.
  std::map<std::string, std::string> saves = {};
  // What a person does before each entry of a form (by name, or else by base name) so the form is
  // as the walk handed it over, where its save leaves it otherwise: the lines refilled after a save
  // that empties them, a fresh card after a new one was stored. Given the form.
  std::map<std::string, std::function<void(rt::HWND form)>> renew = {};
  // Forms (by name, or else by base name) whose save closes them (line entry's 保存 hands the lines
  // to the draft): what opens the form again as the walk handed it over, giving it.
  std::map<std::string, std::function<rt::HWND()>> reopen = {};
  // Entries ("form/box") left to another test, each with why.
  std::map<std::string, std::string> skip = {};
  // Forms (by base name) that offer a save this sweep does not press yet, each with why: not swept.
  std::map<std::string, std::string> not_swept = {};
  // Files (below the program folder) that keep the text of entries declaring no field, by the start
  // of the entry's name, each with why: {"人事栏目设计/高级表格1(", "rsk\\zovo.ini", why}.
  struct Kept {
    std::string entry;
    std::string file;
    std::string why;
  };
  std::vector<Kept> kept_in = {};
  // Commands that hand an entry's text on before the save stores it, by the start of the entry's
  // name: {"人事栏目设计/编辑框2", "添加"} (the box names a clause 添加 puts in the list).
  std::map<std::string, std::string> handed_on_by = {};
  // What the sweep found and is not mended (or judged) yet, by the start of the entry's name
  // ("form/grid(2,1)"), each with what the sweep says: expected, so a mend shows as a declaration
  // to take away.
  std::map<std::string, std::string> open_findings = {};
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
    // A modal window the walk opened runs inside its loop, visited from the walk's answer to it.
    const bool modal = rt::GetParent(form) != 0 && !rt::IsWindowEnabled(rt::GetParent(form));
    if (!modal && !rt::IsWindowVisible(form)) {
      rt::ShowWindow(form, rt::SW_SHOWNORMAL);
      rt::test::ProcessPendingEvents();
    }
    const std::string* other = ForForm(options.saves, name);
    const std::string wanted = other != nullptr ? *other : "";
    const std::vector<Save> saves = SavesOf(form, wanted, false);
    // One without a save of its own (an input box whose 确定 hands the text back) is left to the
    // walk, which cancels it; one with a save is swept as any form, the boxes its save shows
    // answered by the sweep's script, which stands in for the walk's while it runs.
    if (modal && (saves.empty() || options.kept_by_no_save.contains(BaseName(name)))) return;
    ++forms;
    if (options.not_swept.contains(BaseName(name))) return;
    if (saves.empty() || options.kept_by_no_save.contains(BaseName(name))) {
      if (TakesTyping(form)) without_save.emplace(name, Commands(form));
      return;
    }
    Window window{form, name, options.folder, options.password, saves.front().press};
    // The form as it stands: the one opened again after a save that closed it.
    const auto now = std::make_shared<rt::HWND>(form);
    if (const auto* reopen = ForForm(options.reopen, name))
      window.reopen = [now, how = *reopen] { return *now = how(); };
    // The saves showing with the entry's page, when it is pressed.
    window.save_near = [now, wanted](const Entry& entry) {
      const std::vector<Save> shown = SavesOf(*now, wanted);
      return shown.empty() ? std::function<void()>([] {}) : NearestSave(shown, entry.control);
    };
    window.declared_too = [&options](const Entry& entry, const Place& place) {
      for (const WalkOptions::Kept& kept : options.kept_in)
        if (entry.name.starts_with(kept.entry) && place.file == kept.file) return true;
      return false;
    };
    window.hand_on = [&options, now](const Entry& entry) -> std::function<void()> {
      for (const auto& [start, caption] : options.handed_on_by)
        if (entry.name.starts_with(start)) {
          const std::vector<Save> commands = SavesOf(*now, caption);
          if (!commands.empty()) return NearestSave(commands, entry.control);
        }
      return {};
    };
    if (const auto* renew = ForForm(options.renew, name))
      window.renew = [now, how = *renew](const Entry&) { how(*now); };
    window.type_into_cell = [now](const Entry& cell, const std::string& marker) {
      TypeIntoCell(*now, cell, marker);
    };
    for (const auto& [entry, why] : options.skip) window.skip.push_back(entry);
    for (Fault& fault : Sweep(window, markers, &swept)) faults.push_back(std::move(fault));
  };
  for (const std::string& stop : entry_walk::WalkStops(walk)) ADD_FAILURE() << "the walk stopped: " << stop;
  entry_walk::WalkVisitor() = nullptr;
  std::set<std::string> still;
  std::erase_if(faults, [&](const Fault& fault) {
    for (const auto& [entry, what] : options.open_findings)
      if (fault.entry.starts_with(entry)) return still.insert(entry), true;
    return false;
  });
  for (const auto& [entry, what] : options.open_findings)
    if (!still.contains(entry))
      ADD_FAILURE() << rt::GbkToUtf8(entry) << ": declared an open finding, yet holds";
  if (!faults.empty()) ADD_FAILURE() << Lines(faults);
  std::set<std::string> declared_seen;
  for (const auto& [name, commands] : without_save) {
    if (!options.kept_by_no_save.contains(BaseName(name)))
      ADD_FAILURE() << rt::GbkToUtf8(name) << ": takes typing and offers no save, only"
                    << rt::GbkToUtf8(commands);
    declared_seen.insert(BaseName(name));
  }
  for (const auto& [form, why] : options.not_swept)
    if (std::none_of(seen.begin(), seen.end(),
                     [&](const std::string& name) { return BaseName(name) == form; }))
      ADD_FAILURE() << rt::GbkToUtf8(form) << ": declared not swept, yet never met";
  for (const auto& [name, why] : options.kept_by_no_save)
    if (!declared_seen.contains(name))
      ADD_FAILURE() << rt::GbkToUtf8(name) << ": declared as kept by no save, yet never met taking typing";
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "said-is-stored sweep: " << forms << " forms, " << markers << " markers, " << swept.size()
            << " taken, in " << seconds << " s\n";
  return swept;
}

// Fails once per form of `forms` (by name, "明细 (采购)", or by base name) no entry of which took its
// marker in the sweep: a form whose save is pressed now, checked to be reached.
inline void ExpectFormsSwept(const std::vector<std::string>& swept, const std::vector<std::string>& forms) {
  for (const std::string& form : forms)
    EXPECT_TRUE(std::any_of(swept.begin(), swept.end(),
                            [&](const std::string& entry) {
                              const std::string name = entry.substr(0, entry.find('/'));
                              return name == form || BaseName(name) == form;
                            }))
        << rt::GbkToUtf8(form) << ": no entry swept";
}

}  // namespace said_stored
