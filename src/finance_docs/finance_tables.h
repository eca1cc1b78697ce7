#pragma once
// The finance documents' tables: the year's document table <finance folder>\<letters>cwltt.edb
// (FinanceDocumentRecord), the day's serial of the document number, the 综合 text, and the
// declaration of the current year's table for the template data set.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_tables.h"
#include "core/key_holders.h"
#include "core/number_after.h"
#include "core/table_schema.h"
#include "finance_docs/finance_document.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// <finance folder>\<YearLetters of the year text>cwltt.edb
std::string FinanceYearTablePath(std::string_view finance_folder, std::string_view year_text);

// Makes the year's table from its layout, keyed with the password, when no file is there. False
// when it is missing and cannot be made, with the table and why in `error` ("无法写入 <folder>\<name>
// （…）").
bool EnsureFinanceYearTable(std::string_view path, std::string_view password, std::string* error = nullptr);

// What the window says when the day's next serial would pass the largest whole number; no number
// is given then, so nothing can be saved under one.
inline constexpr std::string_view kFinanceDocNumbersFull = kDayNumbersFull;

// The serial after the day's `highest`: NumberAfter it up to the largest int; 1 below 1; 0 when
// `highest` leaves no room.
int FinanceDocSerialAfter(double highest);

// Whether the year's table holds a document numbered `number`; false when the table is missing or
// unreadable.
bool FinanceNumberStored(std::string_view year_table, std::string_view password, std::string_view number);

// The day's next serial: FinanceDocSerialAfter the highest serial (DocSerialOf) among the records
// of the table whose 日期 falls on `day` (time ignored) or whose number carries the day's date
// before its "t", whatever type and however numbered; 1 when
// the table is missing or unreadable, 0 when the day has no serial left.
int FinanceDocNumber(std::string_view year_table, std::string_view password, const rt::DateTime& day);

// A number led by two capital letters is taken for a document of the type they are the code of
// (the ledgers' rows keep no type but their number): a typed number so led must be led by the
// document's own type's code. True when `number` is led by another code (a finance or business
// type's, or none's).
bool FinanceNumberLedByAnotherCode(int type_index, std::string_view number);
inline constexpr std::string_view kNumberLedByAnotherCode =
    "单据编号不能以本类代码以外的两个大写字母开头，请修改单据编号";

// 综合: the ten items joined by "$" (会计 … 附件, then the type's item position); nothing when an
// item holds "$" (it would shift the items after it), and `refusal` (when given) names it.
std::optional<std::string> FinanceDocSummaryText(const FinanceDocument& doc, std::string* refusal = nullptr);

// Declares cwk\<letters of the clock's year>cwltt.
void RegisterFinanceTables(TableSchemaRegistry& registry);
// Declares the parties the finance documents name: the customer, supplier or other receivable a
// type's 单位名 is (every year's cwltt and the reconciliation ledgers' rows of its numbers), and the
// staff of 综合 (会计, 出纳, 审核, 经手): history that follows a rename.
void RegisterFinanceKeyHolders(KeyHolderRegistry& registry);

}  // namespace tarvin
