#pragma once
// The said-is-stored sweep: what a window says it took is stored. For a form it finds, in the live
// widget tree, every entry that takes text (edit, rich-text and editable combo boxes that show and
// take typing; each editable cell of a shown grid, rows of every kind: goods rows, totals rows, older
// records, cells with and without a label), types a marker of its own into each, presses the
// window's own save and reads every file of the program folder (every text and memo field of every
// record of every table through the engine, every other file by its bytes; not bak and lsk, the
// copies a window takes). The marker must be found in a place the entry declares (its fields and
// where they go next, core/entry_fields.h), or the entry took nothing, or the save said why it did
// not store it: a save with no box, or only a success ("保存成功", "修改完成！", "完成"), over a marker
// stored nowhere is a fault naming the form, the entry and its row. A grid's rows are visited one
// by one (the cursor moved there first, so boxes that follow the row show), and the entries on the
// form are swept at each row; the rows are those the form showed when its page was swept, not those
// its saves add. Each entry is given back what it held before its turn.
// Header-only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/entry_fields.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/field_declaration.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/table_kind.h"

// A test program that links the UI library shows its boxes as labels drawn on the box's window.
#if __has_include("ui/elements/ui_edit_box.h")
#include "ui/core/ui_instance.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_model.h"
#define SAID_STORED_SKINNED_BOXES 1
#endif

namespace said_stored {

// What a box says: its text or, for a skinned box, the labels drawn on its window.
inline std::string BoxText(const rt::ModalLoop& loop) {
  std::string said = loop.text;
#ifdef SAID_STORED_SKINNED_BOXES
  if (said.empty() && loop.window != 0)
    for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(loop.window))
      if (record->kind == tarvin::ui::kKindLabel && record->element != nullptr)
        said += static_cast<tarvin::ui::UiLabel&>(*record->element).SetText();
#endif
  return said;
}

// Ends a box the save shows with its first button: a standard box by its answer; a skinned box, whose
// window outlives its loop and would take the next click, is closed too.
inline std::optional<int> AnswerOk(const rt::ModalLoop& loop) {
#ifdef SAID_STORED_SKINNED_BOXES
  if (loop.text.empty() && loop.window != 0 && !tarvin::ui::ElementsOnWindow(loop.window).empty())
    rt::DestroyWindow(loop.window);
#endif
  return rt::kAnswerOk;
}

// One place a marker was found below the program folder: the file and, for a table, the field.
struct Place {
  std::string file;   // below the program folder, "rsk\hmc.edb"
  std::string field;  // empty for a file that is no table
};

// Whether `text` holds the marker as a text of its own (not inside a longer run of letters and
// digits), as the marker sweep judges it.
inline bool Holds(const std::string& text, const std::string& marker) {
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    const std::size_t end = at + marker.size();
    const bool joined_before = at > 0 && alnum(text[at - 1]) && alnum(marker.front());
    const bool joined_after = end < text.size() && alnum(text[end]) && alnum(marker.back());
    if (!joined_before && !joined_after) return true;
  }
  return false;
}

// Every place below `folder` that holds the marker (bak and lsk left out).
inline std::vector<Place> PlacesOf(const std::string& folder, const std::string& password,
                                   const std::string& marker, const std::string& below = {}) {
  std::vector<Place> places;
  const std::string here = below.empty() ? folder : rt::JoinPath(folder, below);
  for (const std::string& name : rt::ListFiles(here)) {
    const std::string file = below.empty() ? name : rt::JoinPath(below, name);
    const std::string path = rt::JoinPath(folder, file);
    if (name.ends_with(".edt")) continue;  // a memo companion: its table's memos are read
    if (name.ends_with(".edb") && rt::FileSize(path) > 0) {
      rt::TableFile table;
      if (!table.Open(path, password)) continue;
      for (bool more = table.First(); more; more = table.Next())
        for (const rt::FieldDesc& field : table.Fields())
          if ((field.type == rt::FieldType::Text || field.type == rt::FieldType::Memo) &&
              Holds(table.ReadText(field.name), marker) &&
              std::none_of(places.begin(), places.end(),
                           [&](const Place& p) { return p.file == file && p.field == field.name; }))
            places.push_back({file, field.name});
      continue;
    }
    std::string bytes;
    // A file of UTF-8 text (a card design) holds the marker as UTF-8.
    if (rt::ReadFileBytes(path, bytes) && (Holds(bytes, marker) || Holds(bytes, rt::GbkToUtf8(marker))))
      places.push_back({file, ""});
  }
  for (const std::string& name : rt::ListFolders(here)) {
    if (below.empty() && (name == "bak" || name == "lsk")) continue;
    for (Place& place : PlacesOf(folder, password, marker, below.empty() ? name : rt::JoinPath(below, name)))
      places.push_back(std::move(place));
  }
  return places;
}

// Whether the entry declares the place: one of its fields, or a place its fields' text goes to.
inline bool Declared(const rt::FieldDeclaration& declaration, const Place& place) {
  // A setting kept in an INI file is stored there, a file the engine does not read as a table.
  if (declaration.fieldless == tarvin::kIniSetting)
    return place.field.empty() && !place.file.ends_with(".edb");
  const auto names = [&](const std::vector<rt::DeclaredField>& list) {
    return std::any_of(list.begin(), list.end(), [&](const rt::DeclaredField& f) {
      return f.name == place.field &&
             testing_support::TableKind(f.table) == testing_support::TableKind(place.file);
    });
  };
  return !place.field.empty() && (names(declaration.fields) || names(declaration.flows));
}

// The places an entry declares, for a failure to name: "xsk\\lszdt.内容 …", or why it has none.
inline std::string Places(const rt::FieldDeclaration& declaration) {
  std::string places;
  for (const std::vector<rt::DeclaredField>* list : {&declaration.fields, &declaration.flows})
    for (const rt::DeclaredField& field : *list)
      places += (places.empty() ? "" : " ") + field.table + "." + field.name;
  return places.empty() ? "declares none: " + declaration.fieldless : "declares " + places;
}

// A success a save says.
inline bool SaysSuccess(const std::string& said) {
  return said.find("成功") != std::string::npos || said.find("完成") != std::string::npos;
}

// One entry that takes text: a box, or a grid's cell.
struct Entry {
  std::string name;  // "form/box", "form/grid(row,column)" (GBK)
  rt::HWND control = 0;
  rt::HWND form = 0;
  int row = -1;  // a cell's
  int column = -1;
  bool Cell() const { return row >= 0; }
};

// The boxes of the form that show and take typing.
inline std::vector<Entry> BoxesOn(rt::HWND form, const std::string& form_name) {
  std::vector<Entry> entries;
  const auto taking = [](rt::HWND box) { return rt::IsWindowVisible(box) && rt::IsWindowEnabled(box); };
  for (const char* kind : {"edit", "richtext"})
    for (rt::HWND box : rt::test::ControlsOn(form, kind))
      if (taking(box) && !rt::test::ControlReadOnly(box))
        entries.push_back({form_name + "/" + rt::test::ControlName(box), box, form});
  for (rt::HWND combo : rt::test::ControlsOn(form, "combo"))
    if (taking(combo) && rt::ComboBoxEditable(combo))
      entries.push_back({form_name + "/" + rt::test::ControlName(combo), combo, form});
  return entries;
}

// The cells of one row of a shown grid that take typing (shown columns of text, list and number
// kinds, never a covered cell of a joined block).
inline std::vector<Entry> CellsOfRow(rt::HWND grid, int row, const std::string& form_name) {
  std::vector<Entry> entries;
  if (!rt::GridEditable(grid) || rt::GridRowHeight(grid, row) == 0) return entries;
  for (int column = rt::GridFixedColumns(grid); column < rt::GridColumnCount(grid); ++column) {
    const int kind = rt::GridColumnKind(grid, column);
    if (kind != rt::kGridColumnText && kind != rt::kGridColumnList && kind != rt::kGridColumnNumber) continue;
    if (rt::GridColumnWidth(grid, column) == 0 || rt::GridCellReadOnly(grid, row, column)) continue;
    const rt::GridBlock block = rt::GridMergedRange(grid, row, column);
    if (block.top >= 0 && (block.top != row || block.left != column)) continue;
    entries.push_back({form_name + "/" + rt::test::ControlName(grid) + "(" + std::to_string(row) + "," +
                           std::to_string(column) + ")",
                       grid, 0, row, column});
  }
  return entries;
}

inline rt::FieldDeclaration DeclarationOf(const Entry& entry) {
  if (entry.Cell()) {
    const rt::FieldDeclaration own = rt::GridCellFieldBinding(entry.control, entry.row, entry.column);
    return own.Declared() ? own : rt::GridColumnFieldBinding(entry.control, entry.column);
  }
  const rt::FieldDeclaration edit = rt::EditBoxFieldBinding(entry.control);
  if (edit.Declared()) return edit;
  const rt::FieldDeclaration rich = rt::RichTextBoxFieldBinding(entry.control);
  return rich.Declared() ? rich : rt::ComboBoxFieldBinding(entry.control);
}
// What the entry holds.
inline std::string TextOf(const Entry& entry) {
  return entry.Cell() ? rt::GridCellText(entry.control, entry.row, entry.column)
                      : rt::test::EntryText(entry.control);
}

// What a sweep needs of the window: its form and name, the folder and table password, the save as a
// person presses it, how to read what a box says (its answer is given by the sweep: the box ends
// as its first button would), and how to move a grid's cursor to a row (by default a click on its
// first shown cell).
struct Window {
  rt::HWND form = 0;
  std::string name;
  std::string folder;
  std::string password;
  std::function<void()> save;
  std::function<std::string(const rt::ModalLoop&)> said = BoxText;
  // Ends a box the save shows; by default with the standard boxes' OK.
  std::function<std::optional<int>(const rt::ModalLoop&)> answer = AnswerOk;
  // How a person types into a cell of this window, when not as into any grid (a cell whose editor
  // is a box laid over it): by default the cell is clicked, typed into and Enter pressed.
  std::function<void(const Entry& cell, const std::string& marker)> type_into_cell;
  // A place a test declares for an entry beside what the entry declares itself (a design kept in
  // a settings file): whether the place is one.
  std::function<bool(const Entry&, const Place&)> declared_too;
  // A command a person presses before the save to hand the entry's text on (添加 for a box whose
  // text goes into a list the save stores); none by default.
  std::function<std::function<void()>(const Entry&)> hand_on;
  // The save of one entry, where the form has a save per part (by default `save`).
  std::function<std::function<void()>(const Entry&)> save_near;
  // What a person does before each entry's turn so the form is as it was handed over, where a save
  // leaves it otherwise (a save that empties the form's lines, a new record stored once); none by
  // default.
  std::function<void(const Entry&)> renew;
  // Where a save closes the form (line entry's 保存 hands its lines to the draft and closes): the form
  // opened again as it was handed over, the sweep going on with the entries not swept yet; 0 when it
  // does not open. None by default: the sweep ends with the form.
  std::function<rt::HWND()> reopen;
  std::vector<std::string> skip;  // entries (names) left to another sweep, each with a comment where set
  // The grids whose rows are walked (their names); empty: every shown grid of the form.
  std::vector<std::string> grids;
};

// Tab pages tried on a tab control (a hidden page is passed over).
inline constexpr int kMostTabPages = 16;

struct Fault {
  std::string entry;
  std::string what;
};

// Sweeps the form; its faults. `markers` numbers the markers across calls; `swept`, when given,
// takes the name of each entry that took its marker (a test says which it expects among them).
inline std::vector<Fault> Sweep(const Window& window, int& markers,
                                std::vector<std::string>* swept = nullptr) {
  std::vector<Fault> faults;
  rt::HWND form = window.form;  // after a save that closed it, the form `reopen` gave
  bool closed = false;          // by the last entry's save
  std::set<std::string> done;   // the entries swept, when the form is opened again
  const auto sweep_entry = [&](const Entry& entry) {
    if (closed || (window.reopen && !done.insert(entry.name).second)) return;
    if (std::find(window.skip.begin(), window.skip.end(), entry.name) != window.skip.end()) return;
    if (window.renew) {
      window.renew(entry);
      rt::test::ProcessPendingEvents();
    }
    ++markers;
    // Begun with a character that is no letter or digit, so typed after a stored text it is its own.
    std::string marker = "印Q";
    for (int n = markers; n > 0; n /= 26) marker += static_cast<char>('A' + n % 26);
    marker += "-";  // and none at its end: typed before a stored text, it is still its own
    const std::string before = TextOf(entry);
    std::vector<std::string> said;
    {
      rt::test::ModalScript script([](const std::string&) {});
      for (int k = 0; k < 6; ++k)
        script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
          said.push_back(window.said(loop));
          return window.answer(loop);
        });
      if (entry.Cell() && window.type_into_cell) {
        window.type_into_cell(entry, marker);
      } else if (entry.Cell()) {
        rt::test::TypeIntoGridCell(entry.control, entry.row, entry.column, marker);
      } else {
        rt::test::Type(entry.control, marker);  // focused as the Tab key would: a click may miss it
      }
      rt::test::ProcessPendingEvents();
      const bool took = TextOf(entry).find(marker) != std::string::npos;
      if (took && swept != nullptr) swept->push_back(entry.name);
      if (took && window.hand_on) {
        if (const std::function<void()> hand_on = window.hand_on(entry)) {
          hand_on();
          rt::test::ProcessPendingEvents();
        }
      }
      // What the entry declares, read before the save: a save may close the part it stands on.
      const rt::FieldDeclaration declaration = took ? DeclarationOf(entry) : rt::FieldDeclaration{};
      if (took) {
        (window.save_near ? window.save_near(entry) : window.save)();
        rt::test::ProcessPendingEvents();
        closed = !rt::IsWindow(form);
      }
      if (took) {
        const std::vector<Place> places = PlacesOf(window.folder, window.password, marker);
        for (const Place& place : places)
          if (!Declared(declaration, place) && !(window.declared_too && window.declared_too(entry, place)))
            faults.push_back({entry.name, "stored in " + place.file + "." + place.field +
                                              ", not a declared place (" + Places(declaration) + ")"});
        const bool refused =
            std::any_of(said.begin(), said.end(), [](const std::string& s) { return !SaysSuccess(s); });
        const bool kept_nowhere_by_design = declaration.fieldless == tarvin::kSearchBox;  // kept nowhere
        if (places.empty() && !refused && !kept_nowhere_by_design) {
          std::string what = said.empty() ? "taken, saved without a word and stored nowhere"
                                          : "said “" + said.back() + "” and stored nowhere";
          faults.push_back({entry.name, what});
        }
      }
    }
    // Back to what it held, on a form still open.
    if (closed) return;
    if (entry.Cell())
      rt::GridSetCellText(entry.control, entry.row, entry.column, before);
    else if (TextOf(entry) != before)
      rt::test::SetEntryText(entry.control, before);
    rt::test::ProcessPendingEvents();
  };

  // One page of the form as it shows: each shown grid's rows, the boxes at each; the boxes once when
  // no grid row shows.
  const auto sweep_page = [&](const std::string& page) {
    bool rows = false;
    for (rt::HWND grid : rt::test::ControlsOn(form, "grid")) {
      if (!rt::IsWindowVisible(grid)) continue;
      if (!window.grids.empty() && std::find(window.grids.begin(), window.grids.end(),
                                             rt::test::ControlName(grid)) == window.grids.end())
        continue;
      // The rows the form was handed over with: a row a save appends holds a record the sweep made
      // (设置核算单位 lists each unit its 保存 adds), and walking it would add another.
      const int handed = rt::GridRowCount(grid);
      for (int row = rt::GridFixedRows(grid); row < std::min(handed, rt::GridRowCount(grid)) && !closed;
           ++row) {
        if (rt::GridRowHeight(grid, row) == 0 || !rt::IsWindowVisible(grid)) continue;
        rows = true;
        // The row first, as a person would: boxes that follow it show or go.
        for (int column = rt::GridFixedColumns(grid); column < rt::GridColumnCount(grid); ++column)
          if (rt::GridColumnWidth(grid, column) > 0) {
            rt::test::ClickGridCell(grid, row, column);
            break;
          }
        rt::test::ProcessPendingEvents();
        for (Entry& cell : CellsOfRow(grid, row, window.name)) {
          cell.name += page;
          sweep_entry(cell);
        }
        if (closed) return;
        for (const Entry& box : BoxesOn(form, window.name)) {
          if (closed) return;
          Entry at_row = box;
          at_row.name += " at " + rt::test::ControlName(grid) + " row " + std::to_string(row) + page;
          // The row's cursor may have moved with a cell's turn: put it back first.
          rt::GridMoveCursor(grid, row, rt::GridCursorColumn(grid) < 0 ? 0 : rt::GridCursorColumn(grid));
          rt::test::ProcessPendingEvents();
          if (rt::IsWindowVisible(box.control)) sweep_entry(at_row);
        }
      }
    }
    if (rows || closed) return;
    for (Entry& box : BoxesOn(form, window.name)) {
      box.name += page;
      if (rt::IsWindowVisible(box.control)) sweep_entry(box);
    }
  };
  // Every page of the form's tabs, each as it shows when chosen; the page first shown last again. A
  // save that closed the form: it is opened again and swept on from where it was (every pass sweeps
  // one entry more, the one whose save closed it).
  for (;;) {
    std::vector<rt::HWND> tabs;
    for (rt::HWND tab : rt::test::ControlsOn(form, "tabs"))
      if (rt::IsWindowVisible(tab)) tabs.push_back(tab);
    if (tabs.empty()) {
      sweep_page("");
    } else {
      for (rt::HWND tab : tabs)
        for (int page = 0; page < kMostTabPages && !closed; ++page) {
          if (!rt::test::ChooseTab(tab, page)) continue;
          rt::test::ProcessPendingEvents();
          sweep_page(" on " + rt::test::ControlName(tab) + " page " + std::to_string(page));
        }
    }
    if (!closed || !window.reopen) break;
    form = window.reopen();
    rt::test::ProcessPendingEvents();
    closed = false;
    if (form == 0 || !rt::IsWindow(form)) break;
  }
  return faults;
}

inline std::string Lines(const std::vector<Fault>& faults) {
  std::string text;
  for (const Fault& fault : faults) text += rt::GbkToUtf8(fault.entry + ": " + fault.what) + "\n";
  return text;
}

}  // namespace said_stored
