#pragma once
// What a walk over windows checks of each form it opens, in two parts.
// - Declarations: every edit, rich-text and editable combo box that takes typing (the UI library's
//   skinned boxes drawn on the form too), every tree whose titles are typed in place, and every text
//   or list column (or, in a card grid, each cell) of an editable grid declares the table fields its
//   text reaches (core/entry_fields.h) or why it reaches none; each declared field is a field of
//   that table as the program registers it, with the width and separators the declaration gives,
//   and the places it goes next as the fields declare them; the limit is the narrowest of them all.
// - Behaviour: the sweep (runtime/grid/testing/entry_sweep.h) finds every widget that takes text in
//   the live widget tree, opens editors on every editable item and cell, and types, pastes and
//   commits the table of hostile inputs into each; the skinned boxes get the same table through the
//   window host. What each then holds must encode to GBK exactly, hold no control character, fit
//   its field and hold no separator of a composed field it reaches; every refusal must be said.
// - Moves: no file or folder of the shop's data moves outside a journaled change while the walked
//   windows work (support/move_sweep.h).
// Header-only: each sub-application's test program links what it needs already.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/entry_fields.h"
#include "core/table_schema.h"
#include "runtime/controls/control.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/testing/entry_sweep.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/move_sweep.h"

// A test program that links no UI library has no skinned boxes to check.
#if __has_include("ui/elements/ui_edit_box.h")
#include "ui/core/ui_instance.h"
#include "ui/elements/ui_edit_box.h"
#define ENTRY_WALK_SKINNED_BOXES 1
#endif

namespace entry_walk {

// Tables whose fields are checked as the table file stands rather than as the program registers
// them: a table the owner designs (the personnel roster), its field list read from the opened file.
using StandingTables = std::vector<tarvin::TableSchema>;

// What was found wrong with one declaration ("no declaration", "width of gyk\gysz.联系人 declared
// wrong"), empty when nothing.
inline std::string CheckBinding(const tarvin::TableSchemaRegistry& registry,
                                const rt::FieldDeclaration& binding, int limit,
                                const StandingTables& standing = {}) {
  if (!binding.Declared()) return "no declaration";
  // An entry that reaches no field as typed may still say where the program carries its text.
  if (binding.fields.empty()) return limit == binding.Limit() ? std::string() : "a limit without a field";
  int narrowest = 0;
  std::vector<rt::DeclaredField> flows;
  for (const rt::DeclaredField& field : binding.fields) {
    const tarvin::TableSchema* table = nullptr;
    for (const tarvin::TableSchema& stands : standing)
      if (stands.path == field.table) table = &stands;
    if (table == nullptr) table = registry.Find(field.table);
    if (table == nullptr) return "unknown table " + field.table;
    const rt::FieldDesc* found = nullptr;
    for (const rt::FieldDesc& desc : table->fields)
      if (desc.name == field.name) found = &desc;
    const int width = found == nullptr                     ? -1
                      : found->type == rt::FieldType::Text ? found->length
                      : found->type == rt::FieldType::Memo ? 0
                                                           : -1;
    if (width < 0) return "no text field " + field.table + "." + field.name;
    if (width != field.width) return "width of " + field.table + "." + field.name + " declared wrong";
    if (found->separators != field.separators)
      return "separators of " + field.table + "." + field.name + " declared wrong";
    if (found->key_name != field.key_name)
      return "key name of " + field.table + "." + field.name + " declared wrong";
    if (width > 0 && (narrowest == 0 || width < narrowest)) narrowest = width;
    rt::AddPlaces(flows, found->flows);
  }
  // Where the text goes next, as the fields declare it, binds the entry too.
  if (flows != binding.flows)
    return "where the text of " + binding.fields.front().name + " goes declared wrong";
  for (const rt::DeclaredField& place : flows) {
    if (place.width < 0) return "a place " + place.table + "." + place.name + " that declares no text";
    if (place.width > 0 && (narrowest == 0 || place.width < narrowest)) narrowest = place.width;
  }
  if (limit != narrowest)
    return "limit " + std::to_string(limit) + " where the narrowest field holds " + std::to_string(narrowest);
  return std::string();
}

// The faults of every declaration on the form, keyed "form/box", "form/grid:column" or, for a cell
// with its own declaration, "form/grid:row,column". A column whose every editable cell declares
// itself needs no declaration of its own; a tree without a declaration takes no title in place.
inline std::map<std::string, std::string> EntryFaults(rt::HWND form, const std::string& form_name,
                                                      const tarvin::TableSchemaRegistry& registry,
                                                      const StandingTables& standing = {}) {
  std::map<std::string, std::string> faults;
  const auto note = [&](const std::string& entry, const std::string& fault) {
    if (!fault.empty()) faults[entry] = fault;
  };
  for (rt::HWND box : rt::test::ControlsOn(form, "edit")) {
    if (rt::test::ControlReadOnly(box)) continue;  // shows what the window computes
    note(form_name + "/" + rt::test::ControlName(box),
         CheckBinding(registry, rt::EditBoxFieldBinding(box), rt::EditBoxMaxLength(box), standing));
  }
  for (rt::HWND box : rt::test::ControlsOn(form, "richtext")) {
    if (rt::test::ControlReadOnly(box)) continue;
    note(form_name + "/" + rt::test::ControlName(box),
         CheckBinding(registry, rt::RichTextBoxFieldBinding(box), rt::RichTextBoxMaxLength(box), standing));
  }
  for (rt::HWND combo : rt::test::ControlsOn(form, "combo")) {
    if (!rt::ComboBoxEditable(combo)) continue;  // only chooses from its list
    note(form_name + "/" + rt::test::ControlName(combo),
         CheckBinding(registry, rt::ComboBoxFieldBinding(combo), rt::ComboBoxMaxLength(combo), standing));
  }
  for (rt::HWND tree : rt::test::ControlsOn(form, "tree")) {
    const rt::FieldDeclaration titles = rt::TreeBoxFieldBinding(tree);
    if (titles.Declared())
      note(form_name + "/" + rt::test::ControlName(tree),
           CheckBinding(registry, titles, rt::TreeBoxMaxLength(tree), standing));
  }
  for (rt::HWND grid : rt::test::ControlsOn(form, "grid")) {
    if (!rt::GridEditable(grid)) continue;
    const std::string grid_name = form_name + "/" + rt::test::ControlName(grid) + ":";
    for (int column = rt::GridFixedColumns(grid); column < rt::GridColumnCount(grid); ++column) {
      const int kind = rt::GridColumnKind(grid, column);
      if (kind != rt::kGridColumnText && kind != rt::kGridColumnList) continue;
      if (rt::GridColumnWidth(grid, column) == 0) continue;  // hidden: nobody types there
      // An empty grid's column is declared for the rows to come.
      bool column_declares = rt::GridFixedRows(grid) >= rt::GridRowCount(grid);
      for (int row = rt::GridFixedRows(grid); row < rt::GridRowCount(grid); ++row) {
        if (rt::GridCellReadOnly(grid, row, column)) continue;
        const rt::GridBlock block = rt::GridMergedRange(grid, row, column);
        if (block.top >= 0 && (block.top != row || block.left != column)) continue;  // covered
        const rt::FieldDeclaration own = rt::GridCellFieldBinding(grid, row, column);
        if (!own.Declared()) {
          column_declares = true;
          continue;
        }
        note(grid_name + std::to_string(row) + "," + std::to_string(column),
             CheckBinding(registry, own, rt::GridCellMaxLength(grid, row, column), standing));
      }
      if (!column_declares) continue;
      note(grid_name + std::to_string(column),
           CheckBinding(registry, rt::GridColumnFieldBinding(grid, column),
                        rt::GridColumnMaxLength(grid, column), standing));
    }
  }
  return faults;
}

#ifdef ENTRY_WALK_SKINNED_BOXES
// The UI library's edit boxes drawn on the form that take typing (they have no handles of their
// own), named "form/edit element N (x,y)" by their place among the window's elements.
inline std::vector<std::pair<std::string, tarvin::ui::UiEditBox*>> SkinnedBoxes(
    rt::HWND form, const std::string& form_name) {
  std::vector<std::pair<std::string, tarvin::ui::UiEditBox*>> boxes;
  int index = 0;
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(form)) {
    ++index;
    if (record->kind != tarvin::ui::kKindEditBox || record->element == nullptr) continue;
    auto& box = static_cast<tarvin::ui::UiEditBox&>(*record->element);
    if (box.input_mode() == tarvin::ui::kEditReadOnly) continue;  // shows what the window computes
    boxes.emplace_back(form_name + "/edit element " + std::to_string(index) + " (" +
                           std::to_string(static_cast<int>(record->rect.x)) + "," +
                           std::to_string(static_cast<int>(record->rect.y)) + ")",
                       &box);
  }
  return boxes;
}

inline std::map<std::string, std::string> SkinnedEntryFaults(rt::HWND form, const std::string& form_name,
                                                             const tarvin::TableSchemaRegistry& registry) {
  std::map<std::string, std::string> faults;
  for (const auto& [name, box] : SkinnedBoxes(form, form_name))
    if (const std::string fault = CheckBinding(registry, box->FieldBinding(), box->MaxLength());
        !fault.empty())
      faults[name] = fault;
  return faults;
}

// The sweep's table through the window host into each skinned box that takes text (not a password
// or figure box): typed, pasted with Ctrl+V and committed by an input method, as a person would.
inline std::map<std::string, std::string> SkinnedSweepFaults(rt::HWND form, const std::string& form_name) {
  std::map<std::string, std::string> faults;
  for (const auto& [name, box] : SkinnedBoxes(form, form_name)) {
    if (box->input_mode() != tarvin::ui::kEditNormal || box->Value() != 0) continue;
    const rt::FieldDeclaration& declaration = box->FieldBinding();
    const int limit = declaration.fields.empty() ? box->MaxLength() : declaration.Limit();
    const std::string separators = declaration.Separators();
    const std::string original = box->Content();
    const rt::RectF place = box->GetRect();
    const auto click = [&] {
      rt::test::Mouse(form, rt::test::MouseAction::kClick, static_cast<int>(place.x + place.width / 2),
                      static_cast<int>(place.y + place.height / 2));
      rt::test::ProcessPendingEvents();
    };
    click();
    if (!box->HasFocus()) {
      // A control laid over the box takes the click: a person types there, not into the box.
      if (rt::GetFocus() == form) faults.emplace(name, "cannot be given the keyboard");
      continue;
    }
    for (const rt::test::HostileInput& input : rt::test::HostileInputs(limit, separators)) {
      for (const char* channel : {"typed", "pasted", "committed"}) {
        if (input.keys != 0 && channel[0] != 't') continue;  // held keys are typed
        const std::string how = input.what + " " + channel;
        box->Content(std::string());
        click();
        std::string delivered;  // what reaches the box's gate
        for (const char c : input.utf8)
          if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) delivered += c;
        std::vector<std::string> unexpected;
        {
          // A key with Ctrl held may be the window's (a shortcut): what it let in is checked below.
          const bool held = input.keys != 0;
          rt::test::ModalScript script([&unexpected, held](const std::string& what) {
            if (!held) unexpected.push_back(what);
          });
          if (rt::test::MustRefuse(delivered, separators) && !held)
            script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
          if (channel[0] == 't') {
            rt::test::TypeUtf8Text(form, delivered, input.keys);
          } else if (channel[0] == 'p') {
            rt::test::SetClipboardUtf8(input.utf8);
            rt::test::KeyPress(form, 'V', rt::MK_CONTROL);
          } else {
            rt::test::CommitInputMethodUtf8(form, input.utf8);
          }
          rt::test::ProcessPendingEvents();
          rt::test::ProcessPendingEvents();
          if (script.Pending() > 0) faults.emplace(name, how + " was refused without a word, or let in");
        }
        for (const std::string& what : unexpected) faults.emplace(name, how + ": " + what);
        const std::string held_text = rt::GbkToUtf8(box->Content());
        const std::string fault = rt::test::EntryTextFault(held_text, false, limit, separators);
        if (!fault.empty()) faults.emplace(name, how + ": " + fault);
        if (channel[0] == 'p' && !input.joined.empty() && held_text.find(input.joined) != std::string::npos)
          faults.emplace(name, how + ": holds " + held_text + ", the cells run together");
      }
    }
    box->Content(original);
    if (box->Content() != original) faults.emplace(name, "does not hold what it held before the sweep");
  }
  return faults;
}
#endif

// Another sweep that runs the walks again (damage_sweep.h) takes each form the walk hands over
// here instead of the checks below; empty otherwise.
using Visitor = std::function<void(rt::HWND form, const std::string& form_name)>;
inline Visitor& WalkVisitor() {
  static Visitor visitor;
  return visitor;
}

// The files and folders the walked windows change, watched from a test's first walked form to its
// end (support/move_sweep.h) unless a fixture of the test watches them itself.
class WalkedMoves : public ::testing::EmptyTestEventListener {
 public:
  // The sweep of the running test, started at its first call.
  static testing_support::MoveSweep* Sweep() {
    static WalkedMoves* const watch = [] {
      auto* listener = new WalkedMoves;
      ::testing::UnitTest::GetInstance()->listeners().Append(listener);  // owned by GoogleTest
      return listener;
    }();
    if (!watch->sweep_ && !rt::FileChangeObserverForTest())
      watch->sweep_ = std::make_unique<testing_support::MoveSweep>();
    return watch->sweep_.get();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { sweep_.reset(); }

 private:
  std::unique_ptr<testing_support::MoveSweep> sweep_;
};

// Fails the test once per faulty entry of the form, naming it and what is wrong: its declaration,
// then what the sweep found it let in; and once per move of the shop's files or folders that the
// walked windows made outside a journaled change.
inline void ExpectEntriesDeclared(rt::HWND form, const std::string& form_name,
                                  const tarvin::TableSchemaRegistry& registry,
                                  const StandingTables& standing = {}) {
  if (WalkVisitor()) return WalkVisitor()(form, form_name);
  testing_support::MoveSweep* moves = WalkedMoves::Sweep();
  for (const auto& [entry, fault] : EntryFaults(form, form_name, registry, standing))
    ADD_FAILURE() << rt::GbkToUtf8(entry) << ": " << rt::GbkToUtf8(fault);
#ifdef ENTRY_WALK_SKINNED_BOXES
  for (const auto& [entry, fault] : SkinnedEntryFaults(form, form_name, registry))
    ADD_FAILURE() << rt::GbkToUtf8(entry) << ": " << rt::GbkToUtf8(fault);
#endif
  for (const rt::test::SweepFault& fault : rt::test::SweepTextEntries(form, form_name))
    ADD_FAILURE() << rt::GbkToUtf8(fault.entry) << ": " << fault.fault;
#ifdef ENTRY_WALK_SKINNED_BOXES
  for (const auto& [entry, fault] : SkinnedSweepFaults(form, form_name))
    ADD_FAILURE() << rt::GbkToUtf8(entry) << ": " << fault;
#endif
  if (moves != nullptr) testing_support::ExpectNoMovesOutsideJournals(*moves);
}

// Runs its action when the scope ends, however the walk ends (an assertion returns early): a
// window a module keeps open would otherwise be brought forward by the next run of the walk,
// showing what it showed then.
class AtEnd {
 public:
  explicit AtEnd(std::function<void()> action) : action_(std::move(action)) {}
  ~AtEnd() { action_(); }
  AtEnd(const AtEnd&) = delete;
  AtEnd& operator=(const AtEnd&) = delete;

 private:
  std::function<void()> action_;
};

// A command whose result shows outside the form (a print preview) reached it: expected of the walk,
// and for a sweep that runs the walk again one more form, shown or not.
inline void ExpectReached(bool reached, const std::string& what) {
  if (!WalkVisitor()) {
    EXPECT_TRUE(reached) << rt::GbkToUtf8(what);
  } else if (reached) {
    WalkVisitor()(0, what);
  }
}

// The next modal loop is an input box (or another modal window): checked and swept as a form, then
// cancelled, so the command that asked for it changes nothing.
inline void ExpectWalkedInputBox(rt::test::ModalScript& script, const std::string& name,
                                 const tarvin::TableSchemaRegistry& registry) {
  script.Expect(rt::ModalKind::kMessageLoop,
                [name, &registry](const rt::ModalLoop& loop) -> std::optional<int> {
                  ExpectEntriesDeclared(loop.window, name, registry);
                  return rt::kAnswerCancel;
                });
}

// `walk` run with its own failures held back: a sweep that visits its forms judges them itself. Gives
// what stopped the walk (its fatal failures) in order; the walk's checks of the boxes it expects
// fail in every sweep's run and are not given.
inline std::vector<std::string> WalkStops(const std::function<void()>& walk) {
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    walk();
  }
  std::vector<std::string> stops;
  for (int i = 0; i < results.size(); ++i)
    if (results.GetTestPartResult(i).fatally_failed())
      stops.push_back(results.GetTestPartResult(i).summary());
  return stops;
}

}  // namespace entry_walk
