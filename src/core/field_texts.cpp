/*
 * Collects one field of a table into the caller's list by a single forward scan.
 */
#include "core/field_texts.h"

#include "runtime/table/table.h"

namespace tarvin {

ReadResult ReadFieldTexts(std::string_view path, std::string_view password, rt::FieldRef field,
                          std::vector<std::string>& texts) {
  // Cleared before opening, so a failure leaves no earlier texts.
  texts.clear();
  rt::TableFile table;
  if (!table.Open(path, password)) return TableUnread(path);
  for (bool more = table.First(); more; more = table.Next()) texts.push_back(table.ReadText(field));
  return ReadResult::Loaded();
}

}  // namespace tarvin
