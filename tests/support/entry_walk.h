#pragma once
// The check a walk over windows makes of each form: every edit box and editable combo box that takes typing
// (the UI library's skinned boxes drawn on the form too) and every text or list column (or, in a card grid,
// each cell) of an editable grid declares the table fields its text reaches (core/entry_fields.h) or why it
// reaches none, each declared field is a field of that table as the program registers it with the width the
// declaration gives, and the limit is the narrowest of them. Header-only: each sub-application's test
// program links what it needs already.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/entry_fields.h"
#include "core/table_schema.h"
#include "runtime/controls/control.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/gbk.h"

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

// What was found wrong, one line per entry ("供应商/名称编辑框11: no declaration").
inline std::string CheckBinding(const tarvin::TableSchemaRegistry& registry, const std::string& binding,
                                int limit, const StandingTables& standing = {}) {
  const tarvin::ReadBinding read = tarvin::ReadEntryBinding(binding);
  if (!read.valid) return "no declaration";
  if (!read.fieldless.empty()) return limit == 0 ? std::string() : "a limit without a field";
  int narrowest = 0;
  for (const tarvin::ReadBinding::Field& field : read.fields) {
    const tarvin::TableSchema* table = nullptr;
    for (const tarvin::TableSchema& stands : standing)
      if (stands.path == field.table) table = &stands;
    if (table == nullptr) table = registry.Find(field.table);
    if (table == nullptr) return "unknown table " + field.table;
    int width = -1;
    for (const rt::FieldDesc& desc : table->fields) {
      if (desc.name != field.name) continue;
      width = desc.type == rt::FieldType::Text ? desc.length : desc.type == rt::FieldType::Memo ? 0 : -1;
    }
    if (width < 0) return "no text field " + field.table + "." + field.name;
    if (width != field.width) return "width of " + field.table + "." + field.name + " declared wrong";
    if (width > 0 && (narrowest == 0 || width < narrowest)) narrowest = width;
  }
  if (limit != narrowest)
    return "limit " + std::to_string(limit) + " where the narrowest field holds " + std::to_string(narrowest);
  return std::string();
}

// The faults of every text entry on the form, keyed "form/box", "form/grid:column" or, for a cell
// with its own declaration, "form/grid:row,column". A column whose every editable cell declares
// itself needs no declaration of its own.
inline std::map<std::string, std::string> EntryFaults(rt::HWND form, const std::string& form_name,
                                                      const tarvin::TableSchemaRegistry& registry,
                                                      const StandingTables& standing = {}) {
  std::map<std::string, std::string> faults;
  for (rt::HWND box : rt::test::ControlsOn(form, "edit")) {
    if (rt::test::ControlReadOnly(box)) continue;  // shows what the window computes
    const std::string fault =
        CheckBinding(registry, rt::EditBoxFieldBinding(box), rt::EditBoxMaxLength(box), standing);
    if (!fault.empty()) faults[form_name + "/" + rt::test::ControlName(box)] = fault;
  }
  for (rt::HWND combo : rt::test::ControlsOn(form, "combo")) {
    if (!rt::ComboBoxEditable(combo)) continue;  // only chooses from its list
    const std::string fault =
        CheckBinding(registry, rt::ComboBoxFieldBinding(combo), rt::ComboBoxMaxLength(combo), standing);
    if (!fault.empty()) faults[form_name + "/" + rt::test::ControlName(combo)] = fault;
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
        const std::string own = rt::GridCellFieldBinding(grid, row, column);
        if (own.empty()) {
          column_declares = true;
          continue;
        }
        const std::string fault =
            CheckBinding(registry, own, rt::GridCellMaxLength(grid, row, column), standing);
        if (!fault.empty()) faults[grid_name + std::to_string(row) + "," + std::to_string(column)] = fault;
      }
      if (!column_declares) continue;
      const std::string fault = CheckBinding(registry, rt::GridColumnFieldBinding(grid, column),
                                             rt::GridColumnMaxLength(grid, column), standing);
      if (!fault.empty()) faults[grid_name + std::to_string(column)] = fault;
    }
  }
  return faults;
}

#ifdef ENTRY_WALK_SKINNED_BOXES
// The faults of the UI library's edit boxes drawn on the form (they have no handles of their own),
// keyed "form/edit element N (x,y)" by their place among the window's elements.
inline std::map<std::string, std::string> SkinnedEntryFaults(rt::HWND form, const std::string& form_name,
                                                             const tarvin::TableSchemaRegistry& registry) {
  std::map<std::string, std::string> faults;
  int index = 0;
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(form)) {
    ++index;
    if (record->kind != tarvin::ui::kKindEditBox || record->element == nullptr) continue;
    auto& box = static_cast<tarvin::ui::UiEditBox&>(*record->element);
    if (box.input_mode() == tarvin::ui::kEditReadOnly) continue;  // shows what the window computes
    const std::string fault = CheckBinding(registry, box.FieldBinding(), box.MaxLength());
    if (!fault.empty())
      faults[form_name + "/edit element " + std::to_string(index) + " (" +
             std::to_string(static_cast<int>(record->rect.x)) + "," +
             std::to_string(static_cast<int>(record->rect.y)) + ")"] = fault;
  }
  return faults;
}
#endif

// Fails the test once per faulty entry of the form, naming it and what is wrong.
inline void ExpectEntriesDeclared(rt::HWND form, const std::string& form_name,
                                  const tarvin::TableSchemaRegistry& registry,
                                  const StandingTables& standing = {}) {
  for (const auto& [entry, fault] : EntryFaults(form, form_name, registry, standing))
    ADD_FAILURE() << rt::GbkToUtf8(entry) << ": " << rt::GbkToUtf8(fault);
#ifdef ENTRY_WALK_SKINNED_BOXES
  for (const auto& [entry, fault] : SkinnedEntryFaults(form, form_name, registry))
    ADD_FAILURE() << rt::GbkToUtf8(entry) << ": " << rt::GbkToUtf8(fault);
#endif
}

}  // namespace entry_walk
