#pragma once
// The tables of the customer sub-application: the three party tables (khsz, gysz, yssz), levels
// (khjb), the points rule (jfsz), sales regions (fqsz), supplier categories (gyfl) and the year's
// card document table (<goods folder>\<year letters>spltt.edb). Field order is part of each
// table's format: records are appended by position.
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/table_schema.h"
#include "runtime/table/table_select.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// khsz.edb: 15 fields, 单位编号 … 折扣.
const std::vector<rt::FieldDesc>& CustomerFields();
// gysz.edb: 9 fields, 单位编号 … 分类.
const std::vector<rt::FieldDesc>& SupplierFields();
// yssz.edb: 6 fields, 单位编号 … 挂账金额.
const std::vector<rt::FieldDesc>& OtherReceivableFields();
// khjb.edb: 11 fields, 级别名称 … 积分截止日.
const std::vector<rt::FieldDesc>& CustomerLevelFields();
// jfsz.edb: 4 real fields; the third and fourth are read by name (抵扣金额, 抵扣积分).
const std::vector<rt::FieldDesc>& PointsRuleFields();
// fqsz.edb: 区域编号, 区域名称.
const std::vector<rt::FieldDesc>& SalesRegionFields();
// gyfl.edb: the flat category tree (标题 … 层次).
const std::vector<rt::FieldDesc>& SupplierCategoryFields();
// The card document table: 28 fields, 日期 first and 总流水号 eighth.
const std::vector<rt::FieldDesc>& CardDocumentFields();

// Field positions of khsz.edb used by name elsewhere.
namespace customer_field {
inline constexpr int k单位编号 = 1;
inline constexpr int k单位名称 = 2;
inline constexpr int k级别 = 4;
inline constexpr int k上次单据号 = 5;
inline constexpr int k储值卡号 = 6;
inline constexpr int k积分 = 8;
inline constexpr int k储值金额 = 9;
inline constexpr int k所属区域 = 11;
inline constexpr int k挂账金额 = 12;
inline constexpr int k储值密码 = 13;
inline constexpr int k快捷方式 = 14;
inline constexpr int k折扣 = 15;
inline constexpr int kCount = 15;
}  // namespace customer_field

// What a grid shows for a set card password.
inline constexpr std::string_view kMaskedPassword = "******";

// <goods folder>\<YearLetters(year)>spltt.edb
std::string CardDocumentTablePath(std::string_view goods_folder, int year);
// Makes the card document table at `path` from its layout, keyed with the password, when no file
// is there. False when it is missing and cannot be made.
bool EnsureCardDocumentTable(std::string_view path, std::string_view password);

// Whether a record other than `self` (0: none) holds the text in the field, blanks at the ends not
// counting: "800002 " lists as 800002, so a party's number or name is taken by either spelling.
bool KeyTextHeldByAnother(const rt::TableFile& table, rt::FieldRef field, std::string_view text, int self);

// Whether a customer other than record `self` (0: none) holds the stored-value card number, blanks at
// the ends not counting, as a card number shows in a list. A blank number is held by no one.
bool CardNumberHeldByAnother(const rt::TableFile& customers, std::string_view card_number, int self);

// Declares khk\khsz, khk\khjb, khk\jfsz, khk\fqsz, gyk\gysz, gyk\yssz, gyk\gyfl and the current
// year's card document table in spk.
void RegisterPartyTables(TableSchemaRegistry& registry);
// Declares what holds a party's name: its record (a customer's with its card balance, points and
// 挂账金额, a supplier's and an other receivable's with 挂账金额), its detail accounts (应收账款 and
// 储值金, 应付账款, 其他应收款 of its name) and, for a customer, the card documents of every year;
// and the party windows' modify and delete as the paths that change it.
void RegisterPartyKeyHolders(KeyHolderRegistry& registry);

}  // namespace tarvin
