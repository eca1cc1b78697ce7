/*
 * Records each table the engine reports as created and picks out Text fields narrower than the
 * declarations allow. A recorder puts its observer in one shared slot and hands it to the engine;
 * a report is stored, then passed to the observer found in the slot before. TakeNarrow sends the
 * tables not yet checked to NarrowCopies, which compares them with the program's declared tables,
 * built once and kept.
 */
#include "created_tables.h"

#include <algorithm>
#include <map>
#include <set>

#include "accounting/chart/accounting_units.h"
#include "accounting/reports/report_template_store.h"
#include "core/operator_table.h"
#include "core/table_schema.h"
#include "runtime/text/gbk.h"
#include "shell/program_tables.h"

namespace shell_test {

namespace {

// Holds the observer last handed to the engine, so that a new recorder can keep it and call it in
// turn.
rt::TableCreatedObserver& Current() {
  static rt::TableCreatedObserver current;
  return current;
}

const std::vector<tarvin::TableSchema>& Declared() {
  static const std::vector<tarvin::TableSchema> tables = [] {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterProgramTables(registry);
    return registry.Tables();
  }();
  return tables;
}

// The widths every declared table gives a Text field, by field name.
const std::map<std::string, std::set<int>>& DeclaredWidths() {
  static const std::map<std::string, std::set<int>> widths = [] {
    std::map<std::string, std::set<int>> found;
    for (const tarvin::TableSchema& schema : Declared())
      for (const rt::FieldDesc& field : schema.fields)
        if (field.type == rt::FieldType::Text) found[field.name].insert(field.length);
    return found;
  }();
  return widths;
}

bool SameLayout(const std::vector<rt::FieldDesc>& a, const std::vector<rt::FieldDesc>& b) {
  // Given both ends, std::equal is false for lists of different lengths; the fields must also come
  // in the same order.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const rt::FieldDesc& x, const rt::FieldDesc& y) {
                      return x.name == y.name && x.type == y.type && x.length == y.length;
                    });
}

// A stored table made from its own declaration copies nothing: the declared tables, and those the
// program keeps beside them outside the template data set (operators, units, report templates).
bool IsStoredLayout(const std::vector<rt::FieldDesc>& fields) {
  for (const tarvin::TableSchema& schema : Declared())
    if (SameLayout(fields, schema.fields)) return true;
  for (const auto* stored :
       {&tarvin::OperatorTableFields(), &tarvin::AccountingUnitFields(), &tarvin::ReportTemplateFields()})
    if (SameLayout(fields, *stored)) return true;
  return false;
}

}  // namespace

CreatedTables::CreatedTables() : earlier_(Current()) {
  Current() = [this](std::string_view path, const std::vector<rt::FieldDesc>& fields) {
    tables_.push_back({std::string(path), fields});
    if (earlier_) earlier_(path, fields);
  };
  rt::SetTableCreatedObserverForTest(Current());
}

// Puts back what the constructor found, so nested recorders must end in reverse order of their
// making; otherwise an observer pointing to a destroyed recorder could be set again.
CreatedTables::~CreatedTables() {
  Current() = earlier_;
  rt::SetTableCreatedObserverForTest(earlier_);
}

std::vector<std::string> CreatedTables::TakeNarrow() {
  // Takes only the tables past checked_, so a narrow field is not reported again by a later call.
  const std::vector<CreatedTable> made(tables_.begin() + static_cast<long>(checked_), tables_.end());
  checked_ = tables_.size();
  return NarrowCopies(made);
}

std::vector<std::string> NarrowCopies(const std::vector<CreatedTable>& tables) {
  std::vector<std::string> narrow;
  for (const CreatedTable& table : tables) {
    if (IsStoredLayout(table.fields)) continue;
    for (const rt::FieldDesc& field : table.fields) {
      if (field.type != rt::FieldType::Text) continue;
      const auto declared = DeclaredWidths().find(field.name);
      if (declared == DeclaredWidths().end()) continue;
      const std::set<int>& widths = declared->second;
      // A declared width passes, and so does one above the widest, which the sorted set holds
      // last. With declared widths 20 and 50, lengths 20, 50 and 60 pass, while 10 and 30 are
      // reported.
      if (widths.count(field.length) != 0 || field.length > *widths.rbegin()) continue;
      std::string said =
          table.path + "：“" + field.name + "”" + std::to_string(field.length) + "个字节，声明的宽度";
      for (int width : widths) said += " " + std::to_string(width);
      narrow.push_back(rt::GbkToUtf8(said));
    }
  }
  return narrow;
}

}  // namespace shell_test
