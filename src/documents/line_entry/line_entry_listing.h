#pragma once
// The goods line entry lists for a category, as plain work on the tables: the goods of the
// category (its own goods and those below it, by whole path segments) that the area may use,
// copied with the navigator's 14 fields into the scratch table lsk\lsmxxzk.edb.
#include <string_view>

#include "documents/doc_types.h"

namespace tarvin {

enum class CategoryListing {
  kCopied,
  kUnread,       // the goods table does not open (the engine's error says why)
  kNoWarehouse,  // the goods table has no stock columns of the warehouse
  kFailed,       // the scratch table could not be written
};

// Sales list kits, and stopped goods only to a document that takes no sale (客户退货:
// StoppedSaleRefused); purchase and stock list stopped goods but no kits. `type` is the document's.
CategoryListing CopyCategoryGoods(std::string_view goods_table, std::string_view password,
                                  std::string_view scratch_table, std::string_view category_path,
                                  std::string_view warehouse_code, DocumentMode mode, int type);

}  // namespace tarvin
