#pragma once
// Customer returns as every reader of commission meets them. Posting stores a return as it was
// entered: its lines carry the rate they were stamped with, and their 金额 and 提成金额 (the
// document's 金额 and 提成额) are positive, under a number of the return's code. A return takes
// back the sale and the commission it carries, so the commission statistics, the sales-total
// summary, the attachment statistics and payroll's commission net the returns' figures: counted
// as they stand, a sale of 100 with 5 commission taken back would pay 10.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_select.h"

namespace tarvin {

// The customer returns' records of a sales year table, spltt.edb and spltw.edb alike: their
// 单据号 begins with the return's code, as every query of a document's type reads it.
rt::TableFilter CustomerReturnRecords();

// Of `fields`, the money fields a return takes back (金额, 提成金额, 提成额), in that order.
std::vector<std::string> ReturnedMoneyFields(const std::vector<std::string>& fields);

// Negates the returned money fields of the customer returns in a copy of year-table records that
// holds 单据号 (a period copy a listing reads), so every sum and listing of it nets them. False,
// with the engine's error set, when the copy cannot be changed.
bool NetCustomerReturns(std::string_view copy, std::string_view password);

}  // namespace tarvin
