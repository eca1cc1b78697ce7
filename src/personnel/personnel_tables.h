#pragma once
// The personnel tables the data set ships: the roster rsk\hmc (the default scheme's 34 fields),
// and the tree tables of the departments (rsbm) and the option lists (rssz). A tree table keeps
// one record per tree item in display order (each item followed by the items below it), the
// level giving the structure; the goods public-parameter tree (spk\flsz) and the operator-group
// tree (tzrb\ztfl) have the same layout.
#include <vector>

#include "core/key_holders.h"
#include "core/table_schema.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// 标题, 图片索引, 选中图片, 项目数值, 标志, 层次: the department tree rsbm, whose paths join
// titles by "\", and the option lists rssz, whose titles stand alone.
const std::vector<rt::FieldDesc>& DepartmentNodeFields();
const std::vector<rt::FieldDesc>& OptionNodeFields();

// Declares rsk\hmc, rsk\rsbm and rsk\rssz.
void RegisterPersonnelTables(TableSchemaRegistry& registry);
// An employee's 姓名 is a key (KeyKind::kEmployee) whose own record is hmc's, found by its
// 档案编号; the sample adds one as 花名册编辑's 保存 does, the paths are its 修改 and 删除 (the
// roster's own 删除 calls the same routine).
void RegisterPersonnelKeyHolders(KeyHolderRegistry& registry);
// The roster: what a restore asks of it is the fields every scheme keeps, wherever they stand; the
// rest the owner designs.
const std::vector<ShopShapedTable>& ShopShapedPersonnelTables();

}  // namespace tarvin
