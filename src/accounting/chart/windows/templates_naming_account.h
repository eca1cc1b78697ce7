#pragma once
// The statement templates whose account formulas name a general or a detail account. A template's grid file
// is shared by every unit that lists its name, so renaming an account in one unit never rewrites
// it; the first-level editor lists the templates that still name the old account instead.
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"

namespace tarvin {

// The unit's templates (bbzt.edb, in table order) with a "2|" cell one of whose terms takes
// `account` as its general account and, when `detail` is given, `detail` as its detail account. A
// template whose grid file is missing or unreadable names nothing.
std::vector<std::string> TemplatesNamingAccount(const AccountingModule& module, std::string_view account,
                                                std::string_view detail = {});

// "下列报表模板的公式仍使用原科目名称现金，请在报表编辑中修改：资产负债表、利润表"; empty for no
// template.
std::string TemplatesNamingAccountMessage(std::string_view account, const std::vector<std::string>& names);

}  // namespace tarvin
