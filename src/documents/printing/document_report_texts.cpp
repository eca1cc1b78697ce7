/*
 * Picks the report's layout and builds the label texts around a document: the renamable box, the
 * footer row and the shop's details. A paging value becomes a layout number, and that number
 * fetches the layout's text. The other functions join fixed labels with values the caller has
 * already read, so they depend on their arguments alone and can be called in any order.
 */
#include "documents/printing/document_report_texts.h"

#include <vector>

#include "runtime/text/text.h"

namespace tarvin {

// Generated from assets/grf/documents by src/documents/CMakeLists.txt.
std::string_view DocumentLayoutTextAt(int index);

DocumentLayout LayoutForPaging(std::string_view paging) {
  if (paging == "1") return DocumentLayout::kTwoPerSheet;
  if (paging == "3") return DocumentLayout::kContinuous;
  return DocumentLayout::kThreePerSheet;
}

std::string_view DocumentLayoutText(DocumentLayout layout) {
  // The enum's number is the index, so DocumentLayout and the generated texts must keep the same
  // order: kContinuous asks for text 2.
  return DocumentLayoutTextAt(static_cast<int>(layout));
}

std::string AuditBoxText(std::string_view code, std::string_view name, const AuditSources& sources) {
  if (code.empty() || code == "-1") return "审核：";
  const struct {
    std::string_view code, label;
    const std::string& value;
  } boxes[] = {{"0", "附加：", sources.business_extra}, {"1", "订金：", sources.deposit},
               {"2", "卡号：", sources.card_number},    {"3", "级别：", sources.level},
               {"4", "区域：", sources.region},         {"5", "积分：", sources.points}};
  for (const auto& box : boxes) {
    if (box.code != code) continue;
    // Code "1" with the deposit "200" gives "订金：200"; with the name "定金" it gives "定金：200".
    const std::string label = name.empty() ? std::string(box.label) : std::string(name) + "：";
    return label + box.value;
  }
  return "";
}

FooterTexts FooterTextsForType(int type, std::string_view freight, std::string_view deposit) {
  const std::string vehicle = "送货车（牌）：";
  const std::string charge = "运费：" + std::string(freight);
  switch (type) {
    case doc_type::kRetail:
    case doc_type::kWholesale:
    case doc_type::kCustomerReturn:
    case doc_type::kStockIn:
    case doc_type::kStockInReturn:
      return {vehicle, "收货人(签字)：", charge};
    case doc_type::kCustomerOrder:
    case doc_type::kPurchaseOrder:
      return {"", "订货人(签字)：", "订金：" + std::string(deposit)};
    case doc_type::kPurchase:
      return {vehicle, "送货人(签字)：", charge};
    case doc_type::kReplenishment:
      return {"", "收货人(签字)：", ""};
    case doc_type::kLoss:
      return {"报损原因：", "审批人(签字)：", ""};
    case doc_type::kOverflow:
      return {"报溢原因：", "审批人(签字)：", ""};
    default:
      return {};
  }
}

std::string UserInfoText(DocumentMode mode, std::string_view flags, std::string_view names) {
  if (mode != DocumentMode::kSales) return "";
  const std::vector<std::string> f = rt::Split(flags, "|");
  const std::vector<std::string> v = rt::Split(names, "|");
  // Items count from 1, and the size is tested before the index is used, so a short list reads as
  // switched off.
  const auto on = [&](int n) { return n <= static_cast<int>(f.size()) && f[n - 1] == "a"; };
  const auto item = [&](int n) { return n <= static_cast<int>(v.size()) ? v[n - 1] : std::string(); };
  if (!on(1)) return "";
  std::string text;
  if (on(2)) text = "供货单位：" + item(2);
  if (on(3)) text += "地址：" + item(3);
  if (on(4)) text += "网址：" + item(4);
  // The phone starts a new line after earlier details; with none before it, it stands first,
  // followed by two spaces.
  if (on(5)) {
    if (rt::Trim(text).empty())
      text = "电话：" + item(5) + "  ";
    else
      text += "\r\n电话：" + item(5);
  }
  if (on(6)) text += "手机：" + item(6);
  if (on(7)) text += "传真：" + item(7);
  if (on(8)) text += "邮箱：" + item(8);
  if (on(9)) text += "MSN/QQ：" + item(9);
  // Flags 1, 5 and 10 alone, with phone "123", give "电话：123  ", an empty line and then the slogan.
  if (on(10)) {
    if (rt::Trim(text).empty())
      text = item(10);
    else
      text += "\r\n\r\n" + item(10);
  }
  return text;
}

}  // namespace tarvin
