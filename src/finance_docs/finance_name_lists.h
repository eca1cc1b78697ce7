#pragma once
// What the finance window reads from other subsystems' tables: the party and staff name lists
// (read once per load), the chosen party's fields by its code, the bank and expense accounts of
// the chart, the currency unit and the skin picture.
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"

namespace tarvin {

// One row of a name list: the name, the second column (快捷方式 of a party, 档案编号 of a member
// of staff) and, for a party, its 单位编号, so a chosen party is found by code however the table
// changed since the load.
struct FinanceNameRow {
  std::string name;
  std::string second;
  std::string code;
  friend bool operator==(const FinanceNameRow&, const FinanceNameRow&) = default;
};
using FinanceNameList = std::vector<FinanceNameRow>;

// Two rows of empty texts: a list not loaded, or of a table without records.
FinanceNameList EmptyNameList();
// The readers fill `list` (or `names`) and say a table that cannot be read, the list then empty:
// a party list read as empty would look like a shop without parties.
// 单位名称, 快捷方式 and 单位编号 of every record in order; EmptyNameList when the table has no
// record or cannot be read.
ReadResult LoadPartyNameList(std::string_view table, std::string_view password, FinanceNameList& list);
// hmc.edb sorted by 姓名 into `sorted` (lsk\cwlsk.edb), then 姓名 and 档案编号 of each record.
ReadResult LoadStaffList(std::string_view roster, std::string_view sorted, std::string_view password,
                         FinanceNameList& list);
// 姓名 of the roster's records in record order (the four people boxes).
ReadResult RosterNames(std::string_view roster, std::string_view password, std::vector<std::string>& names);

// The names of the rows whose second column begins with `typed` (bytes, case-sensitive).
std::vector<std::string> FilterPartySearchList(const FinanceNameList& list, std::string_view typed);

// The party's 单位编号, 上次单据号 and 挂账金额 as texts; found is false when the table does not
// open or holds no record of that code.
struct FinancePartyFields {
  bool found = false;
  std::string code;
  std::string name;  // as stored now: a rename since the lists were read shows here
  std::string last_number;
  std::string balance;
};
FinancePartyFields LoadPartyFields(std::string_view table, std::string_view password, std::string_view code);

// 明细科目 of the chart's records whose 总账科目 is `account`, in record order.
ReadResult DetailAccounts(std::string_view chart, std::string_view password, std::string_view account,
                          std::vector<std::string>& names);

// The first name whose ratio at the same place is exactly "1" (names and ratios split at "|");
// "元" when none is.
std::string CurrencyUnitLabel(std::string_view names, std::string_view ratios);

// The finance window's skin: the picture after the main window's (core/skin_picture.h).
std::string FinanceSkinPath(std::string_view program_folder);

}  // namespace tarvin
