#pragma once
// The party of a document as the window shows it: a customer's record, level and points rule
// laid out in the information grid 查询表 (labels in even columns, values in the odd column to
// their right), a supplier's phone, last document and balance, and the quick search by 快捷方式.
// Every field is read as text (amounts stored as reals read as number texts). Tables are opened
// with the caller's password and closed before each routine returns.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"

namespace tarvin {

// One cell write into a label/value grid.
struct GridCellText {
  int row = 0;
  int column = 0;
  std::string text;
  friend bool operator==(const GridCellText&, const GridCellText&) = default;
};
using CellWrites = std::vector<GridCellText>;

// What choosing customer record `record` of khsz.edb shows. `cells` are the value cells of
// 查询表: the customer's fields (row 0: fields 1, 4, 5, 6, 8; row 1: fields 9, 10, 11, 12), the
// fields of its level in khjb.edb (row 2 and column 11; all empty when no level bears the
// customer's 级别), and, when the level allows points ((0,11) is "可"), the points as cash in
// (1,9).
struct CustomerInfo {
  CellWrites cells;
  std::string attachment_ratio;  // label 附加降比: the level's 附加降比, "1" unless it lies in (0, 1]
  // Labels 元, 分, 到元 and 到分: the points rule's four fields, when the level allows points.
  std::optional<std::array<std::string, 4>> points_rule;
  std::string last_document;  // 上次单据号 (field 5), for 上次单据框
  std::string balance;        // 挂账金额 (field 12), for 已挂金额标签
  // The document discount: the level discount (2,5), "1" when it is empty or outside (0, 1];
  // raised by (2 - 附加降比) when the customer is the document's business association, rounded to
  // cents and never above 1.
  std::string discount;
  // Failed, naming the table, when khsz.edb, khjb.edb or jfsz.edb cannot be read: the cells of it
  // stay empty and the discount is no level's.
  ReadResult read = ReadResult::Loaded();
};
// `party` and `association` are 基本表 (1,1) and (2,3) after the choice.
CustomerInfo LoadCustomerInfo(std::string_view customer_folder, std::string_view password, int record,
                              std::string_view party, std::string_view association);

// The cash `points` pay for by a rule that takes `redeem_points` for `redeem_cash` (抵扣积分,
// 抵扣金额), rounded down to the cent: a customer never pays with points she does not hold (23.99
// points at 100 a yuan pay 0.23, not 0.24). 0 when the rule redeems no points.
double PointsWorth(double points, double redeem_points, double redeem_cash);

// The label cells of 查询表: the field names of khsz.edb and khjb.edb beside the cells
// LoadCustomerInfo fills, each followed by "：", and "可抵现金：" beside the points as cash.
// Failed, naming the table, when one cannot be read; the labels of the other are given.
ReadResult CustomerInfoLabels(std::string_view customer_folder, std::string_view password,
                              CellWrites& labels);

// Supplier record `record` of gysz.edb; nothing when the table holds no record.
struct SupplierInfo {
  std::string phone;          // 联系电话
  std::string last_document;  // 上次单据号
  std::string balance;        // 挂账金额
  std::string code;           // 单位编号
};
std::optional<SupplierInfo> LoadSupplierInfo(std::string_view path, std::string_view password, int record);

// The record of the party named `name` (单位名称 is unique in a party table), 0 when none is: a
// list of names read earlier stays as it was while another window adds or deletes parties.
int FindPartyRecordByName(std::string_view path, std::string_view password, std::string_view name);

// The 单位名称 the party with this 单位编号 has now; nothing when no record carries the code.
std::optional<std::string> PartyNameOfCode(std::string_view path, std::string_view password,
                                           std::string_view code);

// The parties whose 快捷方式 begins with `prefix` (bytes), in record order: their 单位名称 and their
// record numbers.
struct PartyMatches {
  std::vector<std::string> names;
  std::vector<int> records;
};
PartyMatches SearchPartiesByQuickCode(std::string_view path, std::string_view password,
                                      std::string_view prefix);

// A factor text as a document or level discount, or as 附加降比: itself when it lies in (0, 1],
// else "1" (empty and non-numbers included). Every reader of the level discount (查询表 (2,5))
// takes it through this.
std::string DiscountInRange(std::string_view factor);

}  // namespace tarvin
