#pragma once
// The counterparty data of 上年初始化's page 往来单位信息设置 without the window: dwxx.edb of the unit
// folder, one record of twelve texts (CounterpartyInfoFields) per 总账科目 and 单位名称. Reads and
// writes by bound terms; a save finds its record and writes it inside one write group.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"

namespace tarvin {

// Said, after the engine's reason, when dwxx.edb or slkm.edb cannot be read.
inline constexpr std::string_view kCounterpartiesUnread = "单位信息读取失败";
inline constexpr std::string_view kChartUnread = "明细科目读取失败";
// Said by 删除 when the chosen account keeps no data of the chosen name (what shows is another
// account's, or nothing).
inline constexpr std::string_view kNoCounterpartyToDelete = "该单位在此科目下没有保存的信息，无需删除";

// The twelve fields in stored order.
using CounterpartyInfo = std::array<std::string, 12>;

// The fields a lookup may name, as 组合框1 and 组合框2 list them.
inline constexpr std::array<std::string_view, 6> kCounterpartyLookupFields = {
    "单位编码", "单位地址", "联系人", "联系人手机号码", "开户账号1", "开户账号2"};

// Each 总账科目 of a table (slkm.edb, dwxx.edb) once, in first-appearance order; nullopt, with the
// engine's error, when the table cannot be read.
std::optional<std::vector<std::string>> DistinctGeneralAccounts(const AccountingModule& module,
                                                                const std::string& path);
// The 明细科目 of slkm.edb under `account`, in table order; nullopt when slkm.edb cannot be read.
std::optional<std::vector<std::string>> CounterpartyNames(const AccountingModule& module,
                                                          const std::string& account);

// The record of `account` and `name`; without one, the first record whose 单位名称 is `name`,
// whatever its account; nullopt when there is none. `unread`, when given, is set when dwxx.edb
// could not be read (the engine's error says why), which is no answer at all.
std::optional<CounterpartyInfo> FindCounterpartyByName(const AccountingModule& module,
                                                       const std::string& account, const std::string& name,
                                                       bool* unread = nullptr);
// Whether a record of this account and name exists; nullopt when dwxx.edb cannot be read.
std::optional<bool> CounterpartyExists(const AccountingModule& module, const std::string& account,
                                       const std::string& name);
// Writes all twelve fields over the first record of the info's account and name, or appends one.
// False, with the table as it was, on failure.
bool SaveCounterparty(const AccountingModule& module, const CounterpartyInfo& info);
// Deletes and purges the records of `account` (and of `name` when given). False on failure.
bool DeleteCounterparties(const AccountingModule& module, const std::string& account,
                          const std::optional<std::string>& name);

// One lookup term: a field of kCounterpartyLookupFields and the text it must hold.
struct CounterpartyTerm {
  std::string field;
  std::string text;
};
// The first record, in table order, that meets every term; nullopt when none does or a term names
// another field. `unread` as for FindCounterpartyByName.
std::optional<CounterpartyInfo> LookUpCounterparty(const AccountingModule& module,
                                                   const std::vector<CounterpartyTerm>& terms,
                                                   bool* unread = nullptr);

}  // namespace tarvin
