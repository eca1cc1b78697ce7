/*
 * Lists the fields of a copied sales table, keeps those that hold returned money and negates them
 * in the records whose 单据号 starts with the customer return code.
 */
#include "commission/sales_returns.h"

#include <algorithm>

#include "documents/doc_types.h"
#include "runtime/table/table.h"

namespace tarvin {

rt::TableFilter CustomerReturnRecords() {
  return rt::TableFilter().StartsWith("单据号", DocTypeCode(doc_type::kCustomerReturn));
}

std::vector<std::string> ReturnedMoneyFields(const std::vector<std::string>& fields) {
  std::vector<std::string> money;
  for (const char* field : {"金额", "提成金额", "提成额"})
    if (std::find(fields.begin(), fields.end(), field) != fields.end()) money.emplace_back(field);
  return money;
}

bool NetCustomerReturns(std::string_view copy, std::string_view password) {
  rt::TableFile table;
  if (!table.Open(copy, password)) return false;
  std::vector<std::string> fields;
  for (int n = 1; n <= table.FieldCount(); ++n) fields.push_back(table.FieldName(n));
  const std::vector<std::string> money = ReturnedMoneyFields(fields);
  // A copy with none of the three money fields has nothing to negate, so it counts as a success
  // and is left unchanged.
  return money.empty() || table.NegateFields(money, CustomerReturnRecords());
}

}  // namespace tarvin
