#pragma once
// The tree tables: one record per tree item in display order (each item followed by the items
// below it), the level giving the structure. The departments (rsbm), the option lists (rssz), the
// goods public-parameter tree the data set ships (spk\flsz) and the operator-group tree made from
// it (tzrb\ztfl) all have this layout.
#include <vector>

#include "core/table_schema.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// 标题, 图片索引, 选中图片, 项目数值, 标志, 层次.
const std::vector<rt::FieldDesc>& DepartmentNodeFields();

// Declares the tree table the data set ships: spk\flsz.
void RegisterPersonnelTables(TableSchemaRegistry& registry);

}  // namespace tarvin
