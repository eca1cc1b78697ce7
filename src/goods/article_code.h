#pragma once
// The one writer of a goods record's 总条码, the scan codes (货号) the counter finds an item by: a
// matrix item's cells' own codes with their totals, or a plain item's one code. Every window and
// routine that stores 总条码 (the editor's 保存 and 修改, the stock sheet, the basic stock editor, the
// import) hands its text to ArticleCodeValue; a source sweep fails on a write beside it. Whether
// another item holds a code is GoodsCodeClashOf's question (goods_changes.h), asked before.
#include <string>
#include <string_view>

#include "runtime/table/table.h"

namespace tarvin {

// The value that stores `text` as the record's 总条码.
rt::FieldValue ArticleCodeValue(std::string text);

// A plain item's scan code once it is stored under `code`: a 货号 typed for it (in the stock
// sheet) stays through every save of the editor; an item without one (empty, or scanned by its code
// `old_code` before a code change) is scanned by its code.
std::string PlainArticleCode(std::string_view stored, std::string_view old_code, std::string_view code);

// The code a label of a plain item prints, which a scan finds it by: its 货号, or its code when it
// has none.
std::string PlainScanCode(std::string_view stored, std::string_view code);

}  // namespace tarvin
