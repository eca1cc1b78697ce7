#pragma once
// The twelve business document types and the three areas (modes) of the document window: names,
// two-letter codes, the types each area offers, and everything the window shows by type (header
// and bottom captions, the toolbar's workflow and execute captions).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

enum class DocumentMode { kSales = 1, kPurchase = 2, kStock = 3 };

// DocumentType numbers.
namespace doc_type {
inline constexpr int kRetail = 1;          // LS 商品零售
inline constexpr int kWholesale = 2;       // PF 商品批发
inline constexpr int kCustomerOrder = 3;   // XD 客户订货
inline constexpr int kCustomerReturn = 4;  // XT 客户退货
inline constexpr int kPurchase = 5;        // CG 商品采购
inline constexpr int kPurchaseOrder = 6;   // CD 采购订货
inline constexpr int kReplenishment = 7;   // CT 智能补货
inline constexpr int kStockIn = 8;         // RK 商品入库
inline constexpr int kStockInReturn = 9;   // RT 入库退货
inline constexpr int kTransfer = 10;       // DB 商品调拨
inline constexpr int kLoss = 11;           // BS 商品报损
inline constexpr int kOverflow = 12;       // BY 商品报溢
inline constexpr int kCount = 12;
}  // namespace doc_type

// The literal the window builds its type table from: 12 items split at "/", each split at "、"
// into name, code and number.
inline constexpr std::string_view kDocTypeLiteral =
    "商品零售、LS、1/商品批发、PF、2/客户订货、XD、3/客户退货、XT、4/商品采购、CG、5/采购订货、CD、6/"
    "智能补货、CT、7/商品入库、RK、8/入库退货、RT、9/商品调拨、DB、10/商品报损、BS、11/商品报溢、BY、12";

// Row t - 1 describes type t: column 0 the name, 1 the code, 2 the number.
using DocTypeRow = std::array<std::string, 3>;
using DocTypeTable = std::vector<DocTypeRow>;
inline constexpr int kDocTypeNameColumn = 0;
inline constexpr int kDocTypeCodeColumn = 1;

DocTypeTable BuildDocTypeTable();
// The type whose entry in `column` (1 the name, 2 the code, as the window's callers count)
// equals the text; 0 when none does.
int DocTypeNumberOf(const DocTypeTable& table, int column, std::string_view text);
// Name and code of a type; empty for a number outside 1 … 12.
std::string DocTypeName(int type);
std::string DocTypeCode(int type);

// The types an area offers, joined by "/": sales "1/2/3/4", purchase "5/6/7", stock
// "8/9/10/11/12".
std::string_view AllowedDocumentTypes(DocumentMode mode);

struct AllowedTypeRange {
  int first = 0;
  int last = 0;
  friend bool operator==(const AllowedTypeRange&, const AllowedTypeRange&) = default;
};
// The numbers of the first and the last item of an allowed-types text; nothing when it holds no
// item, or when they are no types or out of order.
std::optional<AllowedTypeRange> ParseAllowedTypes(std::string_view text);

// What the window writes by type: 基本表 (1,0), (2,0) and (1,2), 窗底表 (1,0), toolbar button 0
// and button 1 (the latter with 采购控制 直接入库 on and off).
struct DocTypeCaptions {
  std::string_view party;
  std::string_view warehouse;
  std::string_view staff;
  std::string_view deposit;
  std::string_view workflow;
  std::string_view execute;
  std::string_view execute_without_direct_stock_in;
};
// Captions of type 1 … 12; the captions of type 1 for any other number.
const DocTypeCaptions& CaptionsOf(int type);

// The caption of a toolbar button that offers no command.
inline constexpr std::string_view kUnavailable = "不可用";

// The [默认形式] key of an area: 销售, 采购 or 仓储, and its default type index.
std::string_view DefaultTypeKey(DocumentMode mode);
std::string_view DefaultTypeIndexText(DocumentMode mode);

inline bool IsOrderType(int type) {
  return type == doc_type::kCustomerOrder || type == doc_type::kPurchaseOrder;
}
inline bool IsSalesType(int type) { return type >= doc_type::kRetail && type <= doc_type::kCustomerReturn; }
inline bool IsSupplierType(int type) {
  return type >= doc_type::kPurchase && type <= doc_type::kStockInReturn;
}
// Types whose party cell holds a warehouse (the receiving one of a transfer, the overflow one).
inline bool HasCounterpartWarehouse(int type) {
  return type == doc_type::kTransfer || type == doc_type::kOverflow;
}

}  // namespace tarvin
