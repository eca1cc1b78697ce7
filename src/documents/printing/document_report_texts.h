#pragma once
// The texts the document report prints, as plain functions of the window's cells and the
// settings of the mode folder's zovo.ini: which of the three built-in layouts, the renamable
// header box, the footer row by document type and the shop's own details.
#include <string>
#include <string_view>

#include "documents/doc_types.h"

namespace tarvin {

// The three built-in layouts of the document report.
enum class DocumentLayout { kTwoPerSheet, kThreePerSheet, kContinuous };

// [商品单据设置] 分页方式: "1" two documents a sheet, "3" one continuous document, anything else three.
DocumentLayout LayoutForPaging(std::string_view paging);
// The layout's .grf text, built into the program.
std::string_view DocumentLayoutText(DocumentLayout layout);

// The cells the renamable box 审核人 may show.
struct AuditSources {
  std::string business_extra;  // 基本表 (2,3)
  std::string deposit;         // 窗底表 (1,1)
  std::string card_number;     // 查询表 (0,7)
  std::string level;           // 查询表 (0,3)
  std::string region;          // 查询表 (1,5)
  std::string points;          // 查询表 (1,9)
};
// [审核栏] 编号 and 名称: empty or "-1" the word "审核：" alone; "0" to "5" a label (名称 + "：", or
// the built-in one when 名称 is empty) and its cell; any other code nothing.
std::string AuditBoxText(std::string_view code, std::string_view name, const AuditSources& sources);

// The footer row's three boxes by document type.
struct FooterTexts {
  std::string vehicle;   // 送货车
  std::string receiver;  // 收货人
  std::string charge;    // 运费
  friend bool operator==(const FooterTexts&, const FooterTexts&) = default;
};
FooterTexts FooterTextsForType(int type, std::string_view freight, std::string_view deposit);

// [用户信息] 用户有 (ten "a"/"b" flags joined by "|") and 用户名 (ten texts) as the shop's details
// under a sales document; empty outside sales or when flag 1 is not "a". Missing flags count as
// "b", missing texts as empty.
std::string UserInfoText(DocumentMode mode, std::string_view flags, std::string_view names);

// The defaults of [用户信息], for the print and the preferences window alike: the sample entry has
// the font and the slogan only, so no made-up shop details print before the shop enters its own.
inline constexpr std::string_view kDefaultUserFlags = "a|a|a|a|a|a|a|a|a|a";
inline constexpr std::string_view kDefaultUserNames = "宋体,11|||||||||欢迎光临，谢谢惠顾";

}  // namespace tarvin
