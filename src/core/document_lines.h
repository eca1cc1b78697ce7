#pragma once
// The layout of a document's lines text (内容 of a header or a draft): one item per line joined
// by "$", a line's 38 cells joined by "￥", in the column order below. The documents write and read
// it (documents/doc_texts.h); other sub-applications read the goods a stored text names by it.
#include <string_view>

namespace tarvin {

inline constexpr std::string_view kContentItemSeparator = "$";
inline constexpr std::string_view kContentCellSeparator = "￥";

// Columns of a document line, by position (数量, 金额 and 单位 each occur twice).
namespace line_col {
inline constexpr int kArticleCode = 0;     // 货号
inline constexpr int kGoodsCode = 1;       // 商品编号
inline constexpr int kName = 2;            // 商品名称
inline constexpr int kColour = 3;          // 颜色
inline constexpr int kSize = 4;            // 尺码
inline constexpr int kQuantity = 5;        // 数量, in the line's unit
inline constexpr int kUnit = 6;            // 单位
inline constexpr int kPrice = 7;           // 单价
inline constexpr int kDiscount = 8;        // 折扣
inline constexpr int kAmount = 9;          // 金额
inline constexpr int kProfit = 10;         // 利润
inline constexpr int kCategory = 11;       // 大类名称
inline constexpr int kDocNumber = 12;      // 单据编号
inline constexpr int kRowTitles = 13;      // 行标题
inline constexpr int kWarehouse = 14;      // 对应仓库
inline constexpr int kFlags = 15;          // 扩展方式
inline constexpr int kStockQuantity = 16;  // 数量 in the warehouse; a kit's KitComponentText
inline constexpr int kStockAmount = 17;    // 金额 in the warehouse; a kit's KitStockText
inline constexpr int kPriceText = 18;      // 价格
inline constexpr int kUnitsText = 19;      // 单位 (the goods' units)
inline constexpr int kTotalQuantity = 20;  // 合计数量
inline constexpr int kTotalAmount = 21;    // 合计金额; a kit's KitLineText
inline constexpr int kActualCode = 22;     // 实际编号
inline constexpr int kRow = 23;            // 行
inline constexpr int kColumn = 24;         // 列
inline constexpr int kBaseQuantity = 25;   // 基本数量
inline constexpr int kBaseUnit = 26;       // 基本单位
inline constexpr int kBasePrice = 27;      // 基本单价
inline constexpr int kBaseCost = 28;       // 基本成本
inline constexpr int kFactor = 29;         // 换算
inline constexpr int kRate = 30;           // 提成比例
inline constexpr int kCommission = 31;     // 提成金额
inline constexpr int kRateText = 32;       // 提成文本
inline constexpr int kBarcode = 33;        // 条码
inline constexpr int kColumnTitles = 34;   // 列标题
inline constexpr int kSecondNames = 35;    // 二级名称
inline constexpr int kAllDetails = 36;     // 总详情
inline constexpr int kCellDetail = 37;     // 分详情
inline constexpr int kCount = 38;
}  // namespace line_col

}  // namespace tarvin
