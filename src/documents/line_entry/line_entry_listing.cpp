/*
 * Filters the goods table down to one category and copies the matching records into a scratch
 * table. CopyCategoryGoods takes its field list from NavigatorFields, looks for the warehouse's
 * stock column before copying, and joins the category term with a test of each record's flags. The
 * two early results come back before the scratch table is written, so a caller has to check the
 * result before opening that table.
 */
#include "documents/line_entry/line_entry_listing.h"

#include "documents/line_entry/line_entry_window.h"
#include "documents/line_entry/stopped_sale.h"
#include "goods/category_path.h"
#include "goods/goods_record.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

bool HasField(const rt::TableFile& table, std::string_view name) {
  for (int n = 1; n <= table.FieldCount(); ++n)
    if (table.FieldName(n) == name) return true;
  return false;
}

}  // namespace

CategoryListing CopyCategoryGoods(std::string_view goods_table, std::string_view password,
                                  std::string_view scratch_table, std::string_view category_path,
                                  std::string_view warehouse_code, DocumentMode mode, int type) {
  const std::vector<std::string> fields = NavigatorFields(warehouse_code);
  rt::TableFile goods;
  if (!goods.Open(goods_table, password)) return CategoryListing::kUnread;
  // Index 10 is the warehouse's quantity column: warehouse "01" gives "K01数量". Its absence is
  // reported as a missing warehouse, not as a failed copy.
  if (!HasField(goods, fields[10])) return CategoryListing::kNoWarehouse;
  rt::TableFilter filter;
  AddCategoryTerm(filter, "分类", category_path);
  const bool sales = mode == DocumentMode::kSales;
  const bool copied = goods.CopyTo(scratch_table,
                                   rt::Selection(std::move(filter),
                                                 [sales, type](const rt::TableFile& t) {
                                                   const std::string flags = t.ReadText("扩展方式");
                                                   return sales ? !StoppedSaleRefused(type, flags)
                                                                : !ExtensionFlags::Parse(flags).IsKit();
                                                 }),
                                   fields, password);
  return copied ? CategoryListing::kCopied : CategoryListing::kFailed;
}

}  // namespace tarvin
