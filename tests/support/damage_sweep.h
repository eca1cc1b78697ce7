#pragma once
// The damaged-file sweep over the walks: a failed read is never shown as data.
//
// A walk (the function an *_entries_test runs: it opens its windows, presses their commands and
// hands each form to entry_walk::ExpectEntriesDeclared) is run once on the intact folder, with the
// files it reads observed (rt::SetTableOpenedObserverForTest, rt::SetFileReadObserverForTest) and
// what each form shows kept at the point the walk hands it over. Then, for every file the walk read
// that is a table the registry declares, or a template, grid or settings file, the walk runs again
// with that file made unreadable in each way (a table keyed with another password, a folder in its
// place or with a declared field renamed, the file cut in half, the file missing: only the program's own
// files, the registered tables and what assets/ ships, since a file the person makes, a design or saved
// settings, may not be there yet). Each run must leave every form showing what it showed intact, or show a
// box naming the file before the form is handed over; and it writes nothing the intact run did not write,
// never the damaged file itself (settings files aside: their writes are read-modify-write of the file as it
// stands). The folder is put back as it was before each run, in place, so tables the modules keep open see it
// too. The sweep holds its folder's declared-fields check (core/table_layout.h), as the program's start
// does, so a table with a declared field renamed is refused at open.
//
// The tables come from the registry the walk's fixture registers and the windows from the walks,
// so a new table or window is covered without a list; the commands that only read (导入, 刷新) are
// pressed on each form handed over, found by their captions on the form's buttons and toolbars. One process
// covers every damaged file of a walk; runs where the walk stops early (its assertions are taken in, not
// reported) count as a form that shows nothing. Every box and modal window is handed over as a form as it
// opens and then cancelled, so what a walk does inside a modal window of its own is not swept. Header-only,
// as entry_walk.h is.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/table_layout.h"
#include "core/table_schema.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/files/read_observer.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/table/table_keys.h"
#include "runtime/table/table_observers.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/window.h"
#include "support/entry_walk.h"
#include "support/temp_folder.h"

#if __has_include("ui/elements/ui_item_view.h")
#include "ui/core/ui_label.h"
#include "ui/elements/ui_item_view.h"
#define DAMAGE_SWEEP_SKINNED_ELEMENTS 1
#endif

namespace damage_sweep {

namespace fs = std::filesystem;

// Everything a form shows as text: its run-time controls, its grids' cells and, where the test
// program links the UI library, the skinned labels, edit boxes and item views drawn on it.
inline std::vector<std::string> ShownContent(rt::HWND form) {
  std::vector<std::string> shown = rt::test::ShownTexts(form);
  for (rt::HWND grid : rt::test::ControlsOn(form, "grid")) {
    std::string cells = rt::test::ControlName(grid) + ":";
    for (int row = 0; row < rt::GridRowCount(grid); ++row) {
      cells += "\n";
      for (int column = 0; column < rt::GridColumnCount(grid); ++column)
        cells += rt::GridCellText(grid, row, column) + "\t";
    }
    shown.push_back(std::move(cells));
  }
#ifdef DAMAGE_SWEEP_SKINNED_ELEMENTS
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(form)) {
    if (record->element == nullptr) continue;
    if (record->kind == tarvin::ui::kKindEditBox) {
      shown.push_back("edit: " + static_cast<tarvin::ui::UiEditBox&>(*record->element).Content());
    } else if (record->kind == tarvin::ui::kKindLabel) {
      shown.push_back("label: " + static_cast<tarvin::ui::UiLabel&>(*record->element).SetText());
    } else if (record->kind == tarvin::ui::kKindItemView) {
      auto& view = static_cast<tarvin::ui::UiItemView&>(*record->element);
      std::string rows = "items:";
      for (int row = 1; row <= view.RowCount(); ++row)
        for (int column = 1; column <= view.ColumnCount(); ++column)
          rows += "\t" + view.CellText(row, column);
      shown.push_back(std::move(rows));
    }
  }
#endif
  return shown;
}

enum class Damage { kWrongKey, kCut, kMissing, kFolder, kRenamedField };

inline const char* DamageName(Damage damage) {
  switch (damage) {
    case Damage::kWrongKey:
      return "keyed with another password";
    case Damage::kCut:
      return "cut in half";
    case Damage::kMissing:
      return "missing";
    case Damage::kFolder:
      return "a folder in its place";
    case Damage::kRenamedField:
      return "with a declared field renamed";
  }
  return "";
}

struct Options {
  std::string folder;    // the walk's program folder (GBK path text)
  std::string password;  // the table password, so a table can be keyed with another
  const tarvin::TableSchemaRegistry* registry = nullptr;
  // Registered tables ("rsk/jsyg.edb") whose absence the program reads as never saved, by design:
  // each is still damaged in every other way.
  std::set<std::string> absent_is_unsaved = {};
};

// The files of a folder and their bytes, by path below it ("spk/spkc.edb").
using FolderState = std::map<std::string, std::string>;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written in place, so a table a module keeps open reads what is written.
inline void WriteInPlace(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline FolderState StateOf(const fs::path& root) {
  FolderState state;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error))
      state[it->path().lexically_relative(root).generic_string()] = ReadAll(it->path());
  }
  return state;
}

// Working copies (lsk), pictures and the hidden lock files are no reads a window must say.
inline bool Scratch(const std::string& relative) {
  const std::string lower = rt::ToLower(relative);
  const std::string name = fs::path(relative).filename().string();
  if (lower.starts_with("lsk/") || lower.starts_with("skin/") || name.starts_with(".")) return true;
  // The report component's template, written by the program before each load (core/report_template.h).
  if (lower == "grf/bb.grf") return true;
  for (const char* ending : {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".ico", ".edt", ".ttf", ".ttc"})
    if (lower.ends_with(ending)) return true;
  return false;
}

// Whether the program ships the file (assets/ holds it at the same place).
inline bool Shipped(const std::string& relative) {
  std::error_code error;
  return fs::is_regular_file(fs::path(rt::ToOsPath(testing_support::AssetsFolder())) / relative, error);
}

inline bool IsTable(const std::string& relative) { return rt::ToLower(relative).ends_with(".edb"); }

inline bool IsSettings(const std::string& relative) { return rt::ToLower(relative).ends_with(".ini"); }

// The declaration of a table file below the folder, or null: its top folder and name
// ("hsk/1001/pz.edb" counts as hsk's, as unit folders do).
inline const tarvin::TableSchema* DeclarationOf(const tarvin::TableSchemaRegistry& registry,
                                                const std::string& relative) {
  const std::vector<std::string> parts = rt::Split(relative, "/");
  const std::string name = parts.back().substr(0, parts.back().size() - 4);
  return registry.Find(rt::Utf8ToGbk(parts.front() + "\\" + name));
}

inline bool Registered(const tarvin::TableSchemaRegistry& registry, const std::string& relative) {
  return DeclarationOf(registry, relative) != nullptr;
}

// The field a renamed column takes from a table: the first the program relies on (of a table the
// shop shapes, what its owner declares so) that keys no lookup, whose index would go with the name.
inline std::string FieldToRename(const tarvin::TableSchemaRegistry& registry, const std::string& relative) {
  const std::vector<std::string> parts = rt::Split(relative, "/");
  const std::vector<rt::FieldDesc>* fields = &DeclarationOf(registry, relative)->fields;
  const std::string file = rt::ToLower(rt::Utf8ToGbk(parts.back()));
  for (const tarvin::ShopShapedTable& shape : registry.Shapes())
    if (shape.Holds(rt::Utf8ToGbk(parts.front()), file)) fields = &shape.relied_on;
  const auto keyed = [](const std::string& name) {
    for (const rt::IndexedKey& key : rt::IndexedKeys())
      if (std::find(key.begin(), key.end(), name) != key.end()) return true;
    for (const rt::PieceKey& key : rt::PieceKeys())
      if (key.field == name) return true;
    return false;
  };
  for (const rt::FieldDesc& field : *fields)
    if (!field.key_name && !keyed(field.name)) return field.name;
  return fields->front().name;
}

// Commands that only read, by caption: on every form the walk hands over, each button or toolbar
// button so captioned is pressed after the form is kept, and what the form then shows is kept as a
// form of its own ("业务附加管理 → 导入"), so a table only such a command reads is damaged and met too.
inline bool ReadingCommand(const std::string& caption) {
  for (const char* reading : {"导入", "刷新"})
    if (caption == reading) return true;
  return false;
}

// Presses the reading commands of a form (ReadingCommand), handing what it shows after each to `keep`.
inline void PressReadingCommands(rt::HWND form, const std::string& name,
                                 const std::function<void(const std::string&)>& keep) {
  // A person presses what a shown window offers; a walk may hand a form over before showing it.
  if (!rt::IsWindowVisible(form)) {
    rt::ShowWindow(form, rt::SW_SHOWNORMAL);
    rt::test::ProcessPendingEvents();
  }
  for (rt::HWND button : rt::test::ControlsOn(form, "button")) {
    const std::string caption = rt::test::ControlText(button);
    if (!ReadingCommand(caption) || !rt::IsWindow(form) || !rt::IsWindowVisible(button)) continue;
    rt::test::Click(button);
    rt::test::ProcessPendingEvents();
    keep(name + " → " + caption);
  }
  for (rt::HWND toolbar : rt::test::ControlsOn(form, "toolbar")) {
    const std::vector<std::string> captions = rt::test::ToolbarButtonCaptions(toolbar);
    for (std::size_t index = 0; index < captions.size(); ++index) {
      if (!ReadingCommand(captions[index]) || !rt::IsWindow(form)) continue;
      if (!rt::test::ClickToolbarButton(toolbar, static_cast<int>(index))) continue;
      rt::test::ProcessPendingEvents();
      keep(name + " → " + captions[index]);
    }
  }
}

// One run of the walk: the forms as handed over, the boxes seen, the files read, and whether the
// walk's own checks failed (taken in, not reported).
struct Run {
  struct Visit {
    std::string name;
    std::vector<std::string> shown;
    std::size_t boxes_before = 0;
  };
  std::vector<Visit> visits;
  std::vector<std::string> boxes;
  std::set<std::string> reads;  // below the folder
  std::vector<std::string> failures;
};

inline Run RunWalk(const fs::path& root, const std::function<void()>& walk) {
  Run run;
  const auto note = [&](std::string_view path) {
    const fs::path os = rt::ToOsPath(path);
    const fs::path relative = os.lexically_relative(root);
    if (!relative.empty() && *relative.begin() != "..") run.reads.insert(relative.generic_string());
  };
  rt::SetTableOpenedObserverForTest(note);
  rt::SetFileReadObserverForTest(note);
  entry_walk::WalkVisitor() = [&](rt::HWND form, const std::string& name) {
    run.visits.push_back(
        {name, form != 0 ? ShownContent(form) : std::vector<std::string>{}, run.boxes.size()});
    if (form == 0) return;
    PressReadingCommands(form, name, [&](const std::string& pressed) {
      run.visits.push_back(
          {pressed, rt::IsWindow(form) ? ShownContent(form) : std::vector<std::string>{}, run.boxes.size()});
    });
  };
  // Every box and modal window is noted and cancelled, in every run alike: a walk's own script
  // would answer a box a damaged run adds with the step meant for the next window.
  rt::ModalLoopHook earlier = rt::SetModalLoopHook([&](const rt::ModalLoop& loop) {
    // A skinned box draws its text as a label on its window. A modal window is a form of the
    // walk too, handed over as it opens.
    const std::vector<std::string> shown =
        loop.window != 0 ? ShownContent(loop.window) : std::vector<std::string>{};
    std::string said = loop.title + " " + loop.text;
    for (const std::string& text : shown) said += " " + text;
    // What the box itself says counts as said before it.
    run.boxes.push_back(std::move(said));
    run.visits.push_back({"(modal) " + loop.title, shown, run.boxes.size()});
    return rt::ModalReply{rt::ModalReply::kAbandon, 0};
  });
  // Only what stopped the walk counts: its checks of the boxes it expects fail in every run.
  run.failures = entry_walk::WalkStops(walk);
  rt::SetModalLoopHook(std::move(earlier));
  entry_walk::WalkVisitor() = nullptr;
  rt::SetTableOpenedObserverForTest(nullptr);
  rt::SetFileReadObserverForTest(nullptr);
  return run;
}

// The folder as it was: every file back in place, files the run made removed (working copies
// in lsk stay, as windows keep them open).
inline void Restore(const fs::path& root, const FolderState& before) {
  const FolderState now = StateOf(root);
  for (const auto& [relative, bytes] : now) {
    const auto was = before.find(relative);
    if (was == before.end()) {
      if (!rt::ToLower(relative).starts_with("lsk/")) fs::remove(root / relative);
    } else if (was->second != bytes) {
      WriteInPlace(root / relative, was->second);
    }
  }
  for (const auto& [relative, bytes] : before) {
    if (now.count(relative) == 0) {
      std::error_code error;
      fs::remove_all(root / relative, error);  // a folder that took its place
      fs::create_directories((root / relative).parent_path());
      WriteInPlace(root / relative, bytes);
    }
  }
}

// The files whose bytes differ between two states, or that only one has.
inline std::set<std::string> Changed(const FolderState& before, const FolderState& after) {
  std::set<std::string> changed;
  for (const auto& [relative, bytes] : after) {
    const auto was = before.find(relative);
    if (was == before.end() || was->second != bytes) changed.insert(relative);
  }
  for (const auto& [relative, bytes] : before)
    if (after.count(relative) == 0) changed.insert(relative);
  return changed;
}

// A copy of the table changed by `change` takes the file's place, written in place; false when the
// copy could not be opened or changed.
inline bool ChangeInPlace(const fs::path& file, const std::string& password,
                          const std::function<bool(rt::TableFile&)>& change) {
  const fs::path copy = file.parent_path() / ("damage~" + file.filename().string());
  WriteInPlace(copy, ReadAll(file));
  const std::string copy_gbk = rt::FromOsPath(copy.string());
  rt::TableFile table;
  const bool changed = (table.Open(copy_gbk, password) || table.Open(copy_gbk, "")) && change(table);
  table.Close();
  if (changed) WriteInPlace(file, ReadAll(copy));
  fs::remove(copy);
  fs::remove(fs::path(copy).replace_extension(".edt"));
  return changed;
}

// Makes the file unreadable; false when that damage does not apply to it. `field` is the field a
// renamed column takes.
inline bool DamageFile(const fs::path& file, Damage damage, const std::string& password,
                       const std::string& field = {}) {
  const std::string bytes = ReadAll(file);
  switch (damage) {
    case Damage::kMissing:
      fs::remove(file);
      return true;
    case Damage::kFolder:
      fs::remove(file);
      return fs::create_directory(file);
    case Damage::kCut:
      if (bytes.size() < 2) return false;
      WriteInPlace(file, bytes.substr(0, bytes.size() / 2));
      return true;
    case Damage::kWrongKey:
      return ChangeInPlace(file, password,
                           [](rt::TableFile& table) { return table.ChangePassword("另一个密码"); });
    case Damage::kRenamedField:
      // As another version or a hand would leave it: the column there under another name.
      return !field.empty() && ChangeInPlace(file, password, [&](rt::TableFile& table) {
        return table.RenameField(field, field + "旧");
      });
  }
  return false;
}

inline bool NamesFile(const std::string& box, const std::string& relative) {
  const std::string name = rt::Utf8ToGbk(fs::path(relative).filename().string());
  return rt::FindText(rt::ToLower(box), rt::ToLower(name)) != 0;
}

// The first entry two showings differ in, both sides.
inline std::string FirstDifference(const std::vector<std::string>& intact,
                                   const std::vector<std::string>& now) {
  for (std::size_t i = 0; i < std::max(intact.size(), now.size()); ++i) {
    const std::string a = i < intact.size() ? intact[i] : std::string("(none)");
    const std::string b = i < now.size() ? now[i] : std::string("(none)");
    if (a != b) return a.substr(0, 200) + "  /  " + b.substr(0, 200);
  }
  return std::string();
}

// Runs the sweep over one walk and fails the test once per form that showed a damaged file's
// loss without a word, and per write a damaged run made.
inline void SweepDamagedFiles(const Options& options, const std::function<void()>& walk) {
  const auto started = std::chrono::steady_clock::now();
  // As the program's start installs it: a table whose fields are not its declaration's is refused.
  std::optional<tarvin::DeclaredFieldsCheck> fields_check;
  if (options.registry != nullptr)
    fields_check.emplace(options.folder, *options.registry,
                         [&options] { return rt::ScopedSecret(std::string(options.password)); });
  const fs::path root = fs::path(rt::ToOsPath(options.folder));
  const FolderState baseline = StateOf(root);
  const Run intact = RunWalk(root, walk);
  for (const std::string& failure : intact.failures) ADD_FAILURE() << "the intact walk failed: " << failure;
  const FolderState after_intact = StateOf(root);
  const std::set<std::string> intact_writes = Changed(baseline, after_intact);
  int runs = 1;
  std::string swept;
  for (const std::string& relative : intact.reads) {
    if (Scratch(relative) || baseline.count(relative) == 0) continue;
    const bool table = IsTable(relative);
    if (table && (options.registry == nullptr || !Registered(*options.registry, relative))) continue;
    swept += " " + relative;
    for (const Damage damage :
         {Damage::kWrongKey, Damage::kCut, Damage::kMissing, Damage::kFolder, Damage::kRenamedField}) {
      if ((damage == Damage::kWrongKey || damage == Damage::kFolder || damage == Damage::kRenamedField) &&
          !table)
        continue;
      // A file the person makes (a statement's design, a window's settings) may be missing yet:
      // only the program's own files, its tables and what it ships, are damaged by their absence.
      if (damage == Damage::kMissing && !table && !Shipped(relative)) continue;
      if (damage == Damage::kMissing && options.absent_is_unsaved.contains(relative)) continue;
      Restore(root, baseline);
      const std::string field = table ? FieldToRename(*options.registry, relative) : std::string();
      if (!DamageFile(root / relative, damage, options.password, field)) continue;
      const FolderState damaged = StateOf(root);
      const Run run = RunWalk(root, walk);
      ++runs;
      const std::string what = relative + " " + DamageName(damage);
      const auto said_before = [&](std::size_t boxes) {
        for (std::size_t i = 0; i < boxes && i < run.boxes.size(); ++i)
          if (NamesFile(run.boxes[i], relative)) return true;
        return false;
      };
      // The forms are met in the walk's order; a damaged run may add boxes between them or stop
      // before the last.
      std::size_t next = 0;
      for (std::size_t k = 0; k < intact.visits.size(); ++k) {
        const Run::Visit& seen = intact.visits[k];
        std::size_t m = next;
        while (m < run.visits.size() && run.visits[m].name != seen.name) ++m;
        const bool visited = m < run.visits.size();
        if (visited) next = m + 1;
        if (visited && run.visits[m].shown == seen.shown) continue;
        if (said_before(visited ? run.visits[m].boxes_before : run.boxes.size())) continue;
        std::string details;
        if (visited)
          details += "\n  differs: " + rt::GbkToUtf8(FirstDifference(seen.shown, run.visits[m].shown));
        for (const std::string& box : run.boxes) details += "\n  box: " + rt::GbkToUtf8(box);
        for (const std::string& failure : run.failures) details += "\n  stopped: " + failure;
        ADD_FAILURE() << what << ": " << rt::GbkToUtf8(seen.name) << " (form " << k + 1 << ", after "
                      << (visited ? run.visits[m].boxes_before : 0) << " boxes)"
                      << (visited ? " showed other content" : " was not reached")
                      << " without a box naming the file before it" << details;
        break;  // the forms after it follow from it
      }
      const FolderState after = StateOf(root);
      for (const std::string& written : Changed(damaged, after)) {
        if (written == relative) {
          if (IsSettings(relative) || damage == Damage::kMissing) continue;
          ADD_FAILURE() << what << ": the damaged file was written over";
        } else if (intact_writes.count(written) == 0 && !rt::ToLower(written).starts_with("lsk/")) {
          ADD_FAILURE() << what << ": wrote " << written << ", which the intact walk leaves alone";
        }
      }
    }
  }
  Restore(root, baseline);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "damage sweep: " << runs << " runs of the walk in " << seconds << " s, damaging" << swept
            << "\n";
}

}  // namespace damage_sweep
