/*
 * Joins items into one text for a field, or gives a message when an item holds a separator.
 * JoinItems puts each item through SeparatorFault, which has SeparatorRefusal word the message.
 */
#include "core/composed_text.h"

#include <algorithm>

#include "runtime/text/field_declaration.h"

namespace tarvin {

std::string_view FieldSeparators(const std::vector<rt::FieldDesc>& fields, std::string_view name) {
  const auto found = std::find_if(fields.begin(), fields.end(),
                                  [&](const rt::FieldDesc& field) { return field.name == name; });
  // Keep `fields` alive while the result is used: the view may refer to text held in it.
  return found == fields.end() ? std::string_view() : std::string_view(found->separators);
}

std::string SeparatorRefusal(std::string_view item, std::string_view separator) {
  return "“" + std::string(item) + "”中不能有分隔符“" + std::string(separator) + "”，请修改";
}

std::string SeparatorFault(std::string_view item, std::string_view separators) {
  const std::string held = rt::SeparatorHeld(item, separators);
  return held.empty() ? std::string() : SeparatorRefusal(item, held);
}

std::optional<std::string> JoinItems(const std::vector<std::string>& items, std::string_view separator,
                                     std::string_view separators, std::string* refusal) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The joining separator is refused whether or not the field's list names it.
    for (const std::string_view list : {separators, separator}) {
      std::string fault = SeparatorFault(items[i], list);
      if (fault.empty()) continue;
      // Written only on a refusal; after a success `refusal` still holds what the caller left
      // there.
      if (refusal != nullptr) *refusal = std::move(fault);
      return std::nullopt;
    }
    // Empty items keep their place: "a", "" and "b" joined by "$" give "a$$b". An empty list gives
    // an empty text, not nullopt.
    if (i > 0) joined += separator;
    joined += items[i];
  }
  return joined;
}

}  // namespace tarvin
