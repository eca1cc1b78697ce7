#include "goods/goods_history.h"

#include "core/data_directory.h"
#include "core/key_holders.h"
#include "core/shared_context.h"

namespace tarvin {

KeyUse GoodsCodeInHistory(const SharedContext& context, std::string_view code) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const std::string_view area : {area::kSalesDocuments, area::kPurchaseDocuments}) {
    const std::string table = std::string(area) + "\\spltw";
    const std::optional<std::set<std::string>> held =
        FieldTextsOf(context.program_folder, password.View(), HolderScope::kEveryYear, table, "编号",
                     [code](const rt::TableFile& line) { return line.ReadText("编号") == code; });
    if (!held)
      return {false, ReadResult::Failed("无法读取 " + table + ".edb（" + rt::TableLastError() + "）")};
    if (!held->empty()) return {true, ReadResult::Loaded()};
  }
  return {};
}

KeyUse GoodsSoldInHistory(const SharedContext& context, std::string_view code) {
  const rt::ScopedSecret password = TablePassword(context);
  const std::string table = std::string(area::kSalesDocuments) + "\\spltw";
  // 单据类别 1 and 2: the sales a customer return is of.
  const std::optional<std::set<std::string>> held =
      FieldTextsOf(context.program_folder, password.View(), HolderScope::kEveryYear, table, "编号",
                   [code](const rt::TableFile& line) {
                     const long long type = line.ReadInt("单据类别");
                     return (type == 1 || type == 2) && line.ReadText("编号") == code;
                   });
  if (!held) return {false, ReadResult::Failed("无法读取 " + table + ".edb（" + rt::TableLastError() + "）")};
  return {!held->empty(), ReadResult::Loaded()};
}

std::string GoodsCodeHistoryRefusal(std::string_view code) {
  return WithWayForward("编号“" + std::string(code) + "”已用于历史单据，不能给其他商品使用",
                        kHistoryCodeWayForward);
}

std::string GoodsCodeHistoryFault(const SharedContext& context, std::string_view code) {
  const KeyUse use = GoodsCodeInHistory(context, code);
  if (!use.read) return use.read.Reason();
  return use.held ? GoodsCodeHistoryRefusal(code) : std::string();
}

}  // namespace tarvin
