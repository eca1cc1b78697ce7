#pragma once
// The refused-write sweep over the walks: a write that fails is said with its table and changes
// nothing.
//
// A walk (the function an *_entries_test runs, as the damaged-file sweep runs it) is run once on
// the intact folder, and on every form it hands over (and every modal window its commands open)
// the commands that write are pressed as a person would: 新建, then each empty box given a short
// marker and the first blank row of each grid filled, then 保存…, 添加, 修改 and 删除 (each with the
// first item of a list or combo box chosen where none is, before 添加, 修改 and 删除 a grid's first
// row, before 添加 each empty box given the marker), found by caption among the form's buttons,
// toolbar buttons
// and skinned buttons, and by the captions the caller gives a form's commands that are named
// otherwise (Options::captions); a question a command asks (是, 确定 beside 取消, or a lone 确认
// asking to confirm) is answered so the command goes on (a skinned box by a click on that button,
// the only answer it takes), every other box is noted and closed. The tables each press writes are
// observed from the
// folder before and after it. Then, for every table the intact run wrote, the walk runs again from
// the same folder with that table refusing writes while it can still be read
// (support/refused_writes.h) from the press that first wrote it intact on, and every press that
// wrote it intact must:
// - show one box, and that box name the table as the failure texts name it (core/read_result.h:
//   "无法写入 <folder>\<name>（<reason>），<word>"),
// - show no success word ("成功", "完成") in a box or on its form,
// - leave the folder as it was before the press: no table, the refused one or another, holds a
//   part of the refused change.
// Every press of every run shows at most one box that only says something (no chain of boxes).
// What the sweep finds and is not mended yet is declared by the caller (open findings, by "form |
// command | table"), so the list only shrinks: a declared finding that no longer happens fails.
// The reach (walk, window, command, table) is printed. Header-only, as damage_sweep.h is; the test
// program links tarvin_test_kill_vfs.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/window.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/refused_writes.h"
#include "support/said_stored_walk.h"

namespace write_refusal {

namespace fs = std::filesystem;
using damage_sweep::FolderState;

struct Options {
  std::string folder;  // the walk's program folder (GBK path text)
  std::string walk;    // the walk's name, for the reach
  // What the sweep finds and is not mended yet, by "form | command | table" ("销售区域 | 保存 |
  // khk/fqsz.edb"; a form's base name), each with what it finds: expected, so a mend shows as an
  // entry to take away.
  std::map<std::string, std::string> open_findings = {};
  // Writes a press makes that are the engine's upkeep, not the command's (an index a lookup keeps
  // from its first use, which a file that takes no write goes without), by "form | command | table",
  // each with why: not refused. One the intact run no longer makes fails.
  std::map<std::string, std::string> upkeep = {};
  // What a person gives a form before its 保存 that the sweep's own typing cannot (a voucher line's
  // account, picked from the window's own list), by the form's name or base name (said_stored::
  // ForForm): run on the form after the sweep's typing.
  std::map<std::string, std::function<void(rt::HWND)>> typed = {};
  // Forms (by name, or else by base name) with writing commands captioned otherwise than the
  // sweep's (科目设置's 创建 and "-删除", 上年初始化's 添加修改): per command of WritingCommands, the
  // captions pressed with it, parted by "|", after its own.
  std::map<std::string, std::map<std::string, std::string>> captions = {};
};

// The commands that write, in the order they are pressed; "保存" stands for every "保存…".
inline const std::vector<std::string>& WritingCommands() {
  static const std::vector<std::string> commands = {"新建", "保存", "添加", "修改", "删除"};
  return commands;
}

// The marker a box left empty takes before a save: short and plain, a name or a number alike.
inline constexpr char kMarker[] = "97";

// A file as a failure text names it: its folder and its name ("khk\fqsz.edb").
inline std::string ShownName(const std::string& relative) {
  const fs::path path(relative);
  const std::string folder = path.parent_path().filename().string();
  return rt::Utf8ToGbk(folder.empty() ? path.filename().string() : folder + "\\" + path.filename().string());
}

// A table, or another file a write may leave half-done; working copies, pictures and hidden files
// are none (damage_sweep::Scratch).
inline bool Kept(const std::string& relative) { return !damage_sweep::Scratch(relative); }

inline bool SaysSuccess(const std::string& text) {
  return rt::FindText(text, "成功") != 0 || rt::FindText(text, "完成") != 0;
}

// One press of a command and what came of it.
struct Press {
  std::string form;                        // the form's name as the walk handed it over
  std::string command;                     // as the sweep names it (WritingCommands)
  std::vector<std::string> said;           // boxes that only said something, in order
  std::vector<std::string> asked;          // questions answered so the command went on
  std::set<std::string> written;           // files below the folder it changed
  std::vector<std::string> success_shown;  // texts with a success word that came on its form
  int begun = 0;                           // its place among the run's presses, as they were begun
  std::string Key() const { return said_stored::BaseName(form) + " | " + command; }
};

struct Run {
  std::vector<Press> presses;
  std::vector<std::string> stops;
};

// The captions a box offers: the run time's, or the skinned buttons drawn on it.
inline std::vector<std::string> BoxButtons(const rt::ModalLoop& loop) {
  std::vector<std::string> buttons = loop.buttons;
  if (loop.window == 0) return buttons;
  for (rt::HWND button : rt::test::ControlsOn(loop.window, "button"))
    buttons.push_back(said_stored::Read(rt::test::ControlText(button)));
#ifdef ENTRY_WALK_SKINNED_BOXES
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(loop.window))
    if (const std::string caption = said_stored::SkinnedCaption(*record); !caption.empty())
      buttons.push_back(said_stored::Read(caption));
#endif
  return buttons;
}

// Clicks the skinned button of that caption drawn on a box; false when the box draws none.
inline bool ClickSkinned([[maybe_unused]] rt::HWND box, [[maybe_unused]] const char* caption) {
#ifdef ENTRY_WALK_SKINNED_BOXES
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(box)) {
    if (said_stored::Read(said_stored::SkinnedCaption(*record)) != caption) continue;
    const rt::RectF place = record->rect;
    rt::test::Mouse(box, rt::test::MouseAction::kClick, static_cast<int>(place.x + place.width / 2),
                    static_cast<int>(place.y + place.height / 2));
    return true;
  }
#endif
  return false;
}

inline bool Offers(const std::vector<std::string>& buttons, const char* caption) {
  return std::find(buttons.begin(), buttons.end(), caption) != buttons.end();
}

// The presses a form offers now, for one command: its own caption's, then those of `also` (the
// form's Options::captions) for it.
inline std::vector<said_stored::Save> CommandsOf(rt::HWND form, const std::string& command,
                                                 const std::map<std::string, std::string>* also = nullptr) {
  std::vector<said_stored::Save> saves =
      said_stored::SavesOf(form, command == "保存" ? std::string() : command);
  if (also != nullptr)
    if (const auto other = also->find(command); other != also->end())
      for (said_stored::Save& save : said_stored::SavesOf(form, other->second))
        saves.push_back(std::move(save));
  return saves;
}

inline bool OffersCommands(rt::HWND form) {
  for (const std::string& command : WritingCommands())
    if (!CommandsOf(form, command).empty()) return true;
  return false;
}

// Gives each empty box of the form that takes typing the marker.
inline void FillEmptyBoxes(rt::HWND form) {
  for (rt::HWND box : rt::test::ControlsOn(form, "edit")) {
    if (!rt::IsWindow(box) || !rt::IsWindowVisible(box) || !rt::IsWindowEnabled(box) ||
        rt::test::ControlReadOnly(box) || !rt::test::ControlText(box).empty())
      continue;
    rt::test::Type(box, kMarker);
    rt::test::ProcessPendingEvents();
  }
}

// Clicks the first row of each shown grid where none is chosen, as a person chooses what 添加, 修改
// or 删除 acts on.
inline void ChooseFirstRows(rt::HWND form) {
  for (rt::HWND grid : rt::test::ControlsOn(form, "grid")) {
    if (!rt::IsWindow(grid) || !rt::IsWindowVisible(grid)) continue;
    const int first = rt::GridFixedRows(grid);
    if (rt::GridRowCount(grid) <= first || rt::GridCursorRow(grid) >= first) continue;
    rt::test::ClickGridCell(grid, first, std::max(rt::GridFixedColumns(grid), 0));
    rt::test::ProcessPendingEvents();
  }
}

// Chooses the first item of each shown list box and combo box where none is chosen (an editable
// combo box: nor typed), as a person picks what a command acts on.
inline void ChooseFirstItems(rt::HWND form) {
  for (const char* kind : {"list", "combo"})
    for (rt::HWND control : rt::test::ControlsOn(form, kind)) {
      if (!rt::IsWindow(control) || !rt::IsWindowVisible(control) || !rt::IsWindowEnabled(control) ||
          rt::test::ChosenItem(control) >= 0 || rt::test::ItemTexts(control).empty() ||
          !rt::test::ControlText(control).empty())
        continue;
      if (std::string_view(kind) == "list") {
        rt::test::ChooseListItem(control, 0);
      } else {
        rt::test::ChooseComboItem(control, 0);
      }
      rt::test::ProcessPendingEvents();
    }
}

// Fills the first blank row of each shown grid that takes typing (a voucher's, a payroll's, a
// roster's line) as a person fills a line before saving it: a list cell takes its first item, any
// other cell the marker; a cell a turn before filled is left as it is.
inline void FillFirstBlankRows(rt::HWND form) {
  for (rt::HWND grid : rt::test::ControlsOn(form, "grid")) {
    if (!rt::IsWindow(grid) || !rt::IsWindowVisible(grid) || !rt::IsWindowEnabled(grid)) continue;
    for (int row = rt::GridFixedRows(grid); row < rt::GridRowCount(grid); ++row) {
      const std::vector<said_stored::Entry> cells = said_stored::CellsOfRow(grid, row, "");
      if (cells.empty() || std::any_of(cells.begin(), cells.end(), [](const said_stored::Entry& cell) {
            return !said_stored::TextOf(cell).empty();
          }))
        continue;
      for (const said_stored::Entry& cell : cells) {
        if (!rt::IsWindow(grid) || row >= rt::GridRowCount(grid)) return;
        if (!said_stored::TextOf(cell).empty()) continue;
        if (rt::GridColumnKind(grid, cell.column) != rt::kGridColumnList ||
            !rt::test::ChooseGridListItem(grid, row, cell.column, 0))
          said_stored::TypeIntoCell(form, cell, kMarker);
        rt::test::ProcessPendingEvents();
      }
      break;
    }
  }
}

// A modal window's name: its title, else its own name.
inline std::string ModalName(const rt::ModalLoop& loop) {
  const std::string title = loop.title.empty() ? rt::test::ControlName(loop.window) : loop.title;
  return "modal: " + title;
}

// Where a run's table begins to refuse writes: before the press that first wrote it intact (its
// place as begun, its form and command), so every step the walk takes before that press (a window's
// opening that stores its record first) goes as it went intact and the press is met.
struct RefuseFrom {
  fs::path table;
  int begun = 0;
  std::string form;
  std::string command;
};

// Runs the walk once, pressing the writing commands of every form it hands over (each name once);
// with `refuse`, its table refuses writes from its press on.
inline Run RunWalk(const fs::path& root, const std::function<void()>& walk, const Options& options,
                   const RefuseFrom* refuse = nullptr) {
  Run run;
  std::optional<testing_support::RefusedWrites> refusal;
  int begun = 0;
  std::set<std::string> pressed_forms;
  Press* current = nullptr;
  int depth = 0;
  std::function<void(rt::HWND, const std::string&)> press_all;
  press_all = [&](rt::HWND form, const std::string& name) {
    if (form == 0 || !rt::IsWindow(form) || !pressed_forms.insert(name).second) return;
    if (!rt::IsWindowVisible(form) && rt::IsWindowEnabled(form)) {
      rt::ShowWindow(form, rt::SW_SHOWNORMAL);
      rt::test::ProcessPendingEvents();
    }
    const auto* also = said_stored::ForForm(options.captions, name);
    for (const std::string& command : WritingCommands()) {
      if (command != "新建") ChooseFirstItems(form);
      if (command == "添加") {
        ChooseFirstRows(form);
        FillEmptyBoxes(form);
      }
      if (command == "保存") {
        FillEmptyBoxes(form);
        FillFirstBlankRows(form);
        if (const auto* typed = said_stored::ForForm(options.typed, name)) {
          (*typed)(form);
          rt::test::ProcessPendingEvents();
        }
      }
      if (command == "修改" || command == "删除") ChooseFirstRows(form);
      const std::size_t count = CommandsOf(form, command, also).size();
      for (std::size_t i = 0; i < count && rt::IsWindow(form); ++i) {
        const std::vector<said_stored::Save> now = CommandsOf(form, command, also);
        if (i >= now.size()) break;
        Press press{name, command};
        press.begun = begun++;
        if (refuse != nullptr && !refusal && press.begun >= refuse->begun && name == refuse->form &&
            command == refuse->command)
          refusal.emplace(refuse->table.string());
        const FolderState before = damage_sweep::StateOf(root);
        const std::vector<std::string> shown_before = damage_sweep::ShownContent(form);
        Press* outer = current;
        current = &press;
        now[i].press();
        current = outer;
        for (const std::string& changed : damage_sweep::Changed(before, damage_sweep::StateOf(root)))
          if (Kept(changed)) press.written.insert(changed);
        if (rt::IsWindow(form))
          for (const std::string& text : damage_sweep::ShownContent(form))
            if (SaysSuccess(text) &&
                std::find(shown_before.begin(), shown_before.end(), text) == shown_before.end())
              press.success_shown.push_back(text);
        run.presses.push_back(std::move(press));
      }
    }
  };
  entry_walk::WalkVisitor() = [&](rt::HWND form, const std::string& name) {
    if (depth == 0) press_all(form, name);
  };
  rt::ModalLoopHook earlier = rt::SetModalLoopHook([&](const rt::ModalLoop& loop) {
    if (current == nullptr) return rt::ModalReply{rt::ModalReply::kAbandon, 0};
    // A modal window a command opens (an editor) is a form of the walk: its commands are pressed
    // inside its loop, one level deep.
    if (loop.window != 0 && depth == 0 && OffersCommands(loop.window)) {
      ++depth;
      Press* outer = current;
      press_all(loop.window, ModalName(loop));
      current = outer;
      --depth;
      return rt::ModalReply{rt::ModalReply::kAbandon, 0};
    }
    std::string said = loop.title + " " + loop.text;
    if (loop.window != 0)
      for (const std::string& text : damage_sweep::ShownContent(loop.window)) said += " " + text;
    const std::vector<std::string> buttons = BoxButtons(loop);
    const bool typing = loop.window != 0 && !rt::test::ControlsOn(loop.window, "edit").empty();
    // A question goes on by its button: a skinned box keeps the answer its button gives, so that
    // button is clicked; the run time's box takes the answer.
    const auto answer = [&](const char* caption, int value) {
      current->asked.push_back(said);
      if (loop.window != 0 && ClickSkinned(loop.window, caption))
        return rt::ModalReply{rt::ModalReply::kRun, 0};
      return rt::ModalReply{rt::ModalReply::kAnswer, value};
    };
    if (Offers(buttons, "是")) return answer("是", rt::kAnswerYes);
    // A box of one 确认 that asks to confirm (凭证's 删除) goes on by that button; closed, it stops.
    const bool confirms = Offers(buttons, "确认") && rt::FindText(said, "请确认") != 0;
    if (!typing &&
        (confirms || (Offers(buttons, "取消") && (Offers(buttons, "确定") || Offers(buttons, "确认")))))
      return answer(Offers(buttons, "确定") ? "确定" : "确认", rt::kAnswerOk);
    if (typing) {
      current->asked.push_back(said);  // an input box: cancelled, the command asks no more
    } else {
      current->said.push_back(said);
    }
    // An abandoned box's loop ends, not always its window: left open on top, it would take the
    // clicks of the presses after it.
    if (loop.window != 0) rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return rt::ModalReply{rt::ModalReply::kAbandon, 0};
  });
  run.stops = entry_walk::WalkStops(walk);
  rt::SetModalLoopHook(std::move(earlier));
  entry_walk::WalkVisitor() = nullptr;
  return run;
}

// One thing a refused run found wrong with a press.
struct Finding {
  std::string key;  // "form | command | table"
  std::string what;
};

inline std::string Lines(const std::vector<std::string>& texts) {
  std::string lines;
  for (const std::string& text : texts) lines += "\n    " + rt::GbkToUtf8(text.substr(0, 300));
  return lines;
}

// Runs the sweep over one walk: fails once per finding not declared open, per declared finding
// that no longer happens, and per press of any run that showed more than one box. Gives the reach,
// "walk | form | command | table" per press checked with its table refusing.
inline std::set<std::string> SweepRefusedWrites(const Options& options, const std::function<void()>& walk) {
  const auto started = std::chrono::steady_clock::now();
  const fs::path root = fs::path(rt::ToOsPath(options.folder));
  const FolderState baseline = damage_sweep::StateOf(root);
  Run intact = RunWalk(root, walk, options);
  std::set<std::string> upkeep_seen;
  for (Press& press : intact.presses)
    std::erase_if(press.written, [&](const std::string& file) {
      const std::string key = press.Key() + " | " + rt::Utf8ToGbk(file);
      if (!options.upkeep.contains(key)) return false;
      upkeep_seen.insert(key);
      return true;
    });
  for (const auto& [key, why] : options.upkeep)
    if (!upkeep_seen.contains(key))
      ADD_FAILURE() << rt::GbkToUtf8(key) << ": declared upkeep, yet not written";
  // The presses change what the walk meets after them, so its own checks are not the sweep's.
  for (const std::string& stop : intact.stops)
    std::cout << "write sweep: the intact walk stopped: " << stop << "\n";
  // Every press of the intact run, with what it wrote or said: the reach by window, read at a glance.
  for (const Press& press : intact.presses) {
    std::string line = rt::GbkToUtf8(press.Key()) + " →";
    for (const std::string& file : press.written) line += " " + file;  // OS names, UTF-8
    for (const std::string& said : press.said) line += " [" + rt::GbkToUtf8(said).substr(0, 120) + "]";
    std::cout << "write sweep press: " << line << "\n";
  }
  std::set<std::string> tables;
  for (const Press& press : intact.presses)
    for (const std::string& written : press.written)
      if (damage_sweep::IsTable(written)) tables.insert(written);
  std::vector<Finding> findings;
  std::set<std::string> chains;
  const auto chain = [&](const Press& press, const std::string& when) {
    if (press.said.size() > 1 && chains.insert(press.Key() + when).second)
      findings.push_back({press.Key() + " | " + when,
                          std::to_string(press.said.size()) + " boxes for one press:" + Lines(press.said)});
  };
  for (const Press& press : intact.presses) chain(press, "intact");
  std::set<std::string> reach;
  std::set<std::string> unreached;
  int runs = 1;
  for (const std::string& table : tables) {
    damage_sweep::Restore(root, baseline);
    const Press* first = nullptr;
    for (const Press& press : intact.presses)
      if (press.written.contains(table) && (first == nullptr || press.begun < first->begun)) first = &press;
    const RefuseFrom refuse{root / table, first->begun, first->form, first->command};
    const Run refused = RunWalk(root, walk, options, &refuse);
    ++runs;
    for (const std::string& stop : refused.stops)
      std::cout << "write sweep: the walk refusing " << table << " stopped: " << stop << "\n";
    const std::string name = ShownName(table);
    std::size_t next = 0;
    for (const Press& seen : intact.presses) {
      std::size_t m = next;
      while (m < refused.presses.size() &&
             (refused.presses[m].form != seen.form || refused.presses[m].command != seen.command))
        ++m;
      if (m == refused.presses.size()) {
        // The walk went otherwise after a refusal (its own step refused, or it stopped): not met.
        if (seen.written.contains(table))
          unreached.insert(options.walk + " | " + seen.Key() + " | " + rt::Utf8ToGbk(table));
        continue;
      }
      next = m + 1;
      const Press& press = refused.presses[m];
      chain(press, rt::Utf8ToGbk(table));
      if (!seen.written.contains(table)) continue;
      const std::string key = press.Key() + " | " + rt::Utf8ToGbk(table);
      reach.insert(options.walk + " | " + key);
      if (press.said.size() != 1 || rt::FindText(press.said.front(), name) == 0)
        findings.push_back(
            {key, "said no box naming " + rt::GbkToUtf8(name) + " alone:" + Lines(press.said)});
      for (const std::string& said : press.said)
        if (SaysSuccess(said)) findings.push_back({key, "a box says success:" + Lines({said})});
      if (!press.success_shown.empty())
        findings.push_back({key, "its form says success:" + Lines(press.success_shown)});
      if (!press.written.empty()) {
        std::string written;
        for (const std::string& file : press.written) written += " " + file;
        findings.push_back({key, "changed" + written + " though its write was refused"});
      }
    }
  }
  damage_sweep::Restore(root, baseline);
  std::set<std::string> still;
  std::map<std::string, std::string> faults;
  for (const Finding& finding : findings) {
    bool declared = false;
    for (const auto& [open, why] : options.open_findings)
      if (finding.key.starts_with(open)) {
        still.insert(open);
        declared = true;
      }
    if (!declared) faults[finding.key] += "\n  " + finding.what;
  }
  for (const auto& [key, what] : faults) ADD_FAILURE() << rt::GbkToUtf8(key) << ":" << what;
  for (const auto& [open, why] : options.open_findings)
    if (!still.contains(open))
      ADD_FAILURE() << rt::GbkToUtf8(open) << ": declared an open finding, yet holds";
  std::map<std::string, int> per_window;
  for (const std::string& line : reach) {
    std::cout << "write sweep reach: " << rt::GbkToUtf8(line) << "\n";
    ++per_window[line.substr(0, line.find(" | ", options.walk.size() + 3))];
  }
  for (const std::string& line : unreached)
    if (!reach.contains(line))
      std::cout << "write sweep not reached while refusing: " << rt::GbkToUtf8(line) << "\n";
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "write sweep " << rt::GbkToUtf8(options.walk) << ": " << intact.presses.size() << " presses, "
            << tables.size() << " tables written, " << reach.size() << " (window, command, table) refused, "
            << runs << " runs in " << seconds << " s\n";
  for (const auto& [window, count] : per_window)
    std::cout << "write sweep per window: " << rt::GbkToUtf8(window) << " " << count << "\n";
  return reach;
}

}  // namespace write_refusal
