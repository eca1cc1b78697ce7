#include "goods/goods_history.h"

#include <functional>
#include <initializer_list>

#include "core/data_directory.h"
#include "core/key_holders.h"
#include "core/shared_context.h"

namespace tarvin {

namespace {

// Whether an executed line of any year in the areas' documents has the code and is one `picks`
// takes; a table that cannot be read is said.
KeyUse CodeInLines(const SharedContext& context, std::initializer_list<std::string_view> areas,
                   std::string_view code, const std::function<bool(const rt::TableFile&)>& picks) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const std::string_view area : areas) {
    const std::string table = std::string(area) + "\\spltw";
    std::set<std::string> held;
    if (ReadResult read = FieldTextsOf(
            context.program_folder, password.View(), HolderScope::kEveryYear, table, "编号",
            [code, &picks](const rt::TableFile& line) {
              return line.ReadText("编号") == code && picks(line);
            },
            held);
        !read)
      return {false, std::move(read)};
    if (!held.empty()) return {true, ReadResult::Loaded()};
  }
  return {};
}

}  // namespace

KeyUse GoodsCodeInHistory(const SharedContext& context, std::string_view code) {
  return CodeInLines(context, {area::kSalesDocuments, area::kPurchaseDocuments}, code,
                     [](const rt::TableFile&) { return true; });
}

KeyUse GoodsSoldInHistory(const SharedContext& context, std::string_view code) {
  // 单据类别 1 and 2: the sales a customer return is of.
  return CodeInLines(context, {area::kSalesDocuments}, code, [](const rt::TableFile& line) {
    const long long type = line.ReadInt("单据类别");
    return type == 1 || type == 2;
  });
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
