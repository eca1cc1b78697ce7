#pragma once
// The commission tables the data set ships: tck\zetc (sales-total bands), tck\fcbl (attachment
// ratios and bands), tck\glyg (customers' associated persons) and rsk\tcyg (commission people).
// tck\tcb belongs to the goods tables.
#include <vector>

#include "core/document_tables.h"
#include "core/key_holders.h"
#include "core/table_schema.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// 起点, 终点, 提成比例: doubles, read by position as well as by name.
const std::vector<rt::FieldDesc>& SalesTotalBandFields();
// 类别, 起点, 最高, 降低, 比例 of tck\fcbl: texts, the figures kept as typed.
const std::vector<rt::FieldDesc>& AttachmentRatioFields();
// 附加对象名称, 相关提成人, 分成方式 of tck\glyg: AttachmentAssociationFields (core/document_tables.h),
// where the roster's names are declared to go.
// 姓名, 提成方案 of rsk\tcyg.
const std::vector<rt::FieldDesc>& CommissionPeopleFields();

void RegisterCommissionTables(TableSchemaRegistry& registry);
// Declares what the commission tables hold of keys: an association's 附加对象名称 of tck\glyg is its
// customer's name, carried by a rename and gone with a deleted customer; its 相关提成人 and the
// commission people's 姓名 of rsk\tcyg are employees' names, carried by a rename and keeping the
// employee from a delete until the owner takes them out in 业务附加管理 or 提成人管理 (the ways
// forward, declared here).
inline constexpr std::string_view kAssociationPersonWayForward = "请先在业务附加管理中删除其关联";
inline constexpr std::string_view kCommissionPersonWayForward = "请先在提成人管理中删除此人";
void RegisterCommissionKeyHolders(KeyHolderRegistry& registry);

}  // namespace tarvin
