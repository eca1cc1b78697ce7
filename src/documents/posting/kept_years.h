#pragma once
// The tables of a year of documents are kept together: its headers <letters>spltt.edb, its lines
// spltw.edb and, in the sales area, its record of returns splth.edb. A year that holds documents
// (one of its tables holds a record) and lacks one of them has lost it: nothing is matched or
// priced from that year and no posting makes the table anew (empty) over what was lost, or a return
// would take back a sale again or be priced from another year's sale.
//
// Years kept before the record of returns existed have none. The area's records are in use once one
// of them holds a row; until then the first posting makes an empty record beside every year's
// documents, which reads as none does (no sale recorded what it booked, no return what it took).
// Once they are in use a year holding documents without its record has lost it.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

struct KeptYearTables {
  std::string headers, lines, returns;
};

// The year's three tables in the area folder `area`.
KeptYearTables KeptYearTablesOf(std::string_view area, int year);

// Whether a record of returns of the area holds a row.
bool ReturnRecordsInUse(std::string_view area, std::string_view password);

// Whether one of the year's tables (the record only `with_record`) holds a record.
bool HoldsDocuments(const KeptYearTables& year, bool with_record, std::string_view password);
// A lost table said as a read that failed: "无法读取 xsk\bjbespltw.edb（文件不存在）".
std::string LostTableText(std::string_view path);

// The year's tables the year holds documents without, said as a read that failed ("无法读取
// xsk\bjbespltw.edb（文件不存在）"), the record of returns only when `with_record` (records in use,
// sales area); empty when none is lost.
std::string LostYearTable(const KeptYearTables& year, bool with_record, std::string_view password);

// The fields of each of the year's tables the match of returns reads: a table without one of
// them is not read as the year's.
const std::vector<std::string_view>& MatchedLineFields();
const std::vector<std::string_view>& MatchedHeaderFields();
const std::vector<std::string_view>& MatchedRecordFields();

// The first of the year's tables (the record only `with_record`) that is there and does not open
// or lacks a field the match reads, said as TableUnread or FileUnread say it; empty when none.
std::string UnreadYearTable(const KeptYearTables& year, bool with_record, std::string_view password);

// Before the area's records of returns are in use, makes an empty one beside each year's documents
// that has none, so once they are in use a missing one is a lost one. False with the reason in
// `error` when one cannot be made.
bool MakeRecordsBeforeUse(std::string_view area, std::string_view password, std::string* error);

// The way forward a lost, unreadable or unwritable year table is said with.
inline constexpr std::string_view kRestoreYearTable = "，请从备份恢复该表后再结帐";

// A year table that took no write, named with the engine's reason and the way forward.
std::string YearTableUnwritten(std::string_view path);

}  // namespace tarvin
