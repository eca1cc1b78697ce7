#pragma once
// The field lists of the business documents' stored texts, below every sub-application: texts of
// other tables are carried into them (a goods name into every line's 名称 and the header's 内容, a
// customer's phone into 综合), and the fields those texts come from declare where they go by
// reference to these lists (core/entry_fields.h's GoesTo). The documents sub-application makes and
// writes the tables.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"
#include "runtime/text/field_declaration.h"

namespace tarvin {

// spltt.edb: 日期 … 关联人 (17 fields), then 运费 as the grid's text.
const std::vector<rt::FieldDesc>& DocumentHeaderFields();
// spltw.edb: 日期 … 货号 (21 fields). The texts a line's cells give its fields are cells of the
// header's and the draft's 内容 too.
const std::vector<rt::FieldDesc>& DocumentLineFields();
// The record of returns, <letters>splth.edb beside the year's documents: what a sale booked that a
// return undoes, and which sale lines each return took back. A sale to a customer has one row with
// 行号 and 销售行 0: 单据号 and 销售单号 its number, 销售年份 its year, 积分 the points it earned (by the
// rule, period and flag it was posted under) and 数量 the amount it earned them on (its 金额). A customer
// return has one row per part of a line (of a kit line, per component) taken back from one stored sale line,
// and one per part beyond every recorded sale: 日期 and 单据号 the return's, 行号 its line (from 1);
// 销售年份, 销售单号 and 销售行 the sale's stored line (its place among the document's stored lines, from 1;
// 0 and empty beyond every sale); 数量 the pieces (kits, beyond a kit line's sales); 积分 the points taken
// back with them. It names no goods, party or cell: those are the stored lines', so no rename or delete has
// to reach it.
const std::vector<rt::FieldDesc>& ReturnRecordFields();
inline constexpr std::string_view kReturnRecordBase = "splth";

// 日期, 单据号, 基本 (DocHeaderText), 内容 (DocContentText), 单位名, 结束日期, 定金, 审核 (ApprovalState,
// 0 a plain draft), 审核意见.
const std::vector<rt::FieldDesc>& DraftTableFields();

// This year's header and line tables as the schema registry names them ("xsk\<letters>spltt"); the
// sales area's names stand for every area's, whose tables start as its copies.
std::string DocumentHeaderSchemaPath();
std::string DocumentLineSchemaPath();
std::string ReturnRecordSchemaPath();
// The drafts as the schema registry names them; cgk\lszdt is its copy.
inline constexpr std::string_view kDraftSchemaPath = "xsk\\lszdt";

// The finance documents' year table cwk\<letters>cwltt: 日期, 单据号, 单位名, 金额, 内容, 综合. Names
// typed elsewhere (the roster's 经手人) join its 综合, and its number goes on as a party's
// 上次单据号 into a sale's 综合, so the list lives here beside the business documents'.
const std::vector<rt::FieldDesc>& FinanceDocumentFields();
// This year's finance table as the schema registry names it ("cwk\<letters>cwltt").
std::string FinanceTableSchemaPath();
// Where a name a finance document is made out to goes: its 单位名 and its ledger's 单位名称
// (LedgerNamePlaces), money coming in or going out.
std::vector<rt::DeclaredField> FinanceNamePlaces(bool incoming);

// A party's 上次单据号 (of customers, suppliers and other receivables alike): the number of the last
// document posted to it, which a sale's hint carries into 综合. A document's and a finance
// document's 单据号 declare it as where they go.
rt::FieldDesc PartyLastNumberField();

// Where a text that is an item of a document's header goes: the executed document's 综合 and the
// pending one's 基本, both items joined by "$".
std::vector<rt::DeclaredField> DocumentHeaderItemPlaces();

// Where a name chosen as a document's 经手人 goes: the header's and the lines' 提成人, and through
// the header's, 综合. Likewise an association object chosen as its 关联人.
std::vector<rt::DeclaredField> DocumentStaffPlaces();
std::vector<rt::DeclaredField> DocumentAssociationPlaces();

// 附加对象名称, 相关提成人, 分成方式 of the commission tables' tck\glyg. The object is a customer's
// name, matched with the sale's customer: a key name. The person is a roster's name or a commission
// person's, so the roster declares where its names go with it.
const std::vector<rt::FieldDesc>& AttachmentAssociationFields();

// Where a posted document's warehouse and remark go besides: the 摘要 of its voucher lines, which the
// voucher rules compose of them and cut at a character boundary to the field's width, so the place
// takes no text whole and limits none. Vouchers are history: the summary keeps the names it was
// made with.
inline constexpr std::string_view kVoucherSummary = "凭证摘要";
std::vector<rt::DeclaredField> VoucherSummaryPlaces();

// Where a kit line's component texts go: the texts are composed by line entry of the components'
// codes, names, colours, sizes, units and article codes, their rows parted by "^" and their slots
// by "*", and kept in the line's cells, so they go into the header's and the draft's 内容 too.
std::vector<rt::DeclaredField> KitTextPlaces();

// Where a goods item's detail text (图片) goes: line entry copies it into a line's 总详情 and, the
// cell's part of it, 分详情, cells of the header's and the draft's 内容, whose separators it may
// therefore not hold.
inline constexpr std::string_view kLineDetailCells = "商品详情单元格";
std::vector<rt::DeclaredField> LineDetailPlaces();

}  // namespace tarvin
