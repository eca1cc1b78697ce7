#pragma once
// Texts composed of items joined by separators and stored in one field: the payroll month's 表头
// (names "!", "&", items "!"), a goods item's matrix header and units, a document's 综合 and 结算
// ("$"), a summary's 摘要 ("&"), and the others whose field lists declare their separators with
// the field (rt::FieldDesc::separators). Items are never escaped, so an item that held a separator
// would read back as other items. Entries declared to reach such a field refuse its separators as
// they are typed (core/entry_fields.h); this routine is the last line: it refuses an item that holds
// one, naming the character, and then gives no joined text at all.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

// The separators the list declares for a field; empty for a field that is no composed one.
std::string_view FieldSeparators(const std::vector<rt::FieldDesc>& fields, std::string_view name);

// The message for an item that holds a separator: "“张三!王五”中不能有分隔符“!”，请修改". Every
// refusal of a separator in a text the program joins or splits says it this way.
std::string SeparatorRefusal(std::string_view item, std::string_view separator);
// That message for the first of `separators` the item holds (whole GBK characters, never a trail
// byte); empty when it holds none.
std::string SeparatorFault(std::string_view item, std::string_view separators);

// Joins the items with `separator`, when no item holds any of `separators` (the field's, which
// include `separator`); otherwise nothing, and `refusal` (when given) names the item and the
// character.
std::optional<std::string> JoinItems(const std::vector<std::string>& items, std::string_view separator,
                                     std::string_view separators, std::string* refusal = nullptr);

}  // namespace tarvin
