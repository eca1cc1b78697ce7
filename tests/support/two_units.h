#pragma once
// The two accounting units and the operator group of a mode-21 installation, as the program writes
// them, for the units tests. Header only, for test programs that link the administration library.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "accounting/chart/accounting_units.h"
#include "admin/operator_groups.h"
#include "core/operator_table.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "runtime/table/table.h"

namespace testing_support {

// First run's empty operator table and its unit list; the template unit (already copied to
// hsk\1001) renamed 总店 and 分店 1002 made by the units window's routines; one group saved as the
// rights window saves it, its operator 甲 holding 总店!1001&分店!1002 and 乙 分店!1002.
inline void MakeTwoUnits(const tarvin::SubApplicationModule& module, const tarvin::SharedContext& context,
                         std::string_view password) {
  tarvin::TableSchemaRegistry operators;
  operators.Register({"tzrb\\pswd", tarvin::OperatorTableFields(), {}});
  ASSERT_TRUE(tarvin::MakeMissingTables(operators, context.program_folder, password));
  ASSERT_TRUE(tarvin::CreateTemplateUnitList(tarvin::UnitListPath(context), password));
  ASSERT_TRUE(tarvin::ChangeUnit(module, {"1001", std::string(tarvin::kTemplateUnitName), "", "", ""},
                                 {"1001", "总店", "中山路1号", "王一", "111"})
                  .done);
  ASSERT_TRUE(tarvin::CreateUnit(module, {"1002", "分店", "北街2号", "李二", "222"}).done);
  const tarvin::GroupRecordBuild group = tarvin::BuildGroupRecord(
      "管理员", {{"甲", "1", "", "总店!1001&分店!1002"}, {"乙", "2", "", "分店!1002"}},
      tarvin::RightsRowsForMode(21), 21, "");
  ASSERT_TRUE(group.ok) << group.refusal;
  rt::TableFile table;
  ASSERT_TRUE(table.Open(context.operator_table_path, password));
  ASSERT_TRUE(tarvin::AppendOperatorGroupRecord(table, group.record));
}

}  // namespace testing_support
