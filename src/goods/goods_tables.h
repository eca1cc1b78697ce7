#pragma once
// The goods tables: the ones the template data set ships (declared in the table-schema registry),
// keyed table creation, and the scratch tables remade at every entry.
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/table_schema.h"
#include "runtime/table/table.h"

namespace tarvin {

struct GoodsTableSet;

// The longest value name (a colour, a size: spcm's 二) the class values keep, in GBK bytes: the
// width of the sold lines' 颜色 and 尺码, which an item's colours and sizes (its 表头) reach too.
inline constexpr int kClassValueLength = 20;
// The longest class path (spcm's 一) an entry keeps: three titles of up to 40 bytes and their "/"
// would not fit, so a path is checked whole where a class gets entries or is renamed.
inline constexpr int kClassPathLength = 120;

// The layout of a tree stored flat, one record per item (categories and parameter classes); a
// title is joined into paths by `path_separator`, which it may therefore not hold.
std::vector<rt::FieldDesc> TreeTableFields(bool with_code, std::string_view path_separator);

// tzrb\ztfl.edb, the operator groups: a copy of the common parameter classes' layout whose paths
// (an operator's 分组) join titles by "\".
std::vector<rt::FieldDesc> GroupTreeFields();

// cksz.edb: 编号, 仓库名称, 仓库保管.
const std::vector<rt::FieldDesc>& WarehouseFields();
// spcm.edb: 一 (the class path), 二 (the value name), 三, 四.
const std::vector<rt::FieldDesc>& ClassValueFields();

// tcb.edb: a goods item's commission rates, under its code and name as its record has them.
const std::vector<rt::FieldDesc>& CommissionRateFields();

// Declares spk\spkc, spk\cksz, spk\spxl, spk\cmfl, spk\flsz, spk\spcm and tck\tcb.
void RegisterGoodsTables(TableSchemaRegistry& registry);
// Declares what holds a warehouse: its record in cksz.edb, the goods records' stock in its pair of
// columns K<code>数量 and K<code>金额 (a quantity in any cell, or a value), and its detail 存货\<name>
// in the books.
// Then the goods code's holders (RegisterGoodsCodeHolders).
void RegisterGoodsKeyHolders(KeyHolderRegistry& registry);
// Declares what holds a goods code: its record in spkc.edb, the kits whose composition names it,
// its stock or stock value in any warehouse, its commission row in tck\tcb.edb; and the goods
// windows' code change and delete as its paths.
void RegisterGoodsCodeHolders(KeyHolderRegistry& registry);
// The goods table and its copies beside it (at entry, before a rebuild): what a restore asks of
// them is the fixed fields and the default warehouse's pair; the other warehouses are the shop's.
const std::vector<ShopShapedTable>& ShopShapedGoodsTables();

// Creates an empty table with these fields at `path`, replacing any file there, keyed with the
// password (plain when it is empty). False when it cannot be made; the engine's error text says why.
bool CreateGoodsTable(std::string_view path, std::string_view password,
                      const std::vector<rt::FieldDesc>& fields);

// Replaces lssjk, zclssjk and ggckdyk with empty tables of the goods table's fields, and ggylssjk with an
// empty table of its 商品编号 only. False when one of them cannot be made.
bool MakeScratchTables(rt::TableFile& goods, const GoodsTableSet& tables, std::string_view password);
// Replaces lssjk and the staging table zclssjk (after the goods table's fields changed).
bool MakeViewTable(rt::TableFile& goods, const GoodsTableSet& tables, std::string_view password);

}  // namespace tarvin
