#pragma once
// The year's document tables of an area folder, <letters>spltt.edb (one DocumentHeaderRecord per
// executed document) and <letters>spltw.edb (one DocumentLineRecord per plain line and per kit
// component; their field lists are core/document_tables.h's), and StoreDocument, the posting step
// that writes them and removes the draft. Statistics, the history summary and the document reload
// read both tables by field name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_tables.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table_value.h"

namespace tarvin {

class TableSchemaRegistry;
struct PostingRun;
struct PostingDocument;

// Declares the text columns of a line grid (LayOutLineGrid) by the line fields they reach.
void DeclareLineColumns(rt::GridHandle grid);

// Makes <folder>\<letters>spltt.edb, spltw.edb and the record of returns splth.edb where they are
// missing, keyed with the password, so the first posting of a new year finds them. False, naming the table in
// `error`, when one cannot be made.
bool EnsureYearDocumentTables(std::string_view folder, std::string_view letters, std::string_view password,
                              std::string* error = nullptr);
// Declares the current year's two tables of xsk (cgk starts as its copy), and the record of
// returns as a table the program makes itself (posting makes it where it is missing).
void RegisterYearDocumentTables(TableSchemaRegistry& registry);

// 结算: the six checkout amounts joined by "$". 综合: the nine summary items joined by "$", the
// last a space when the document has no business association; nothing when an item holds "$", and
// `refusal` (when given) names the item and what it is ("联系电话“0571$8888”中不能有分隔符“$”，请修改").
std::string SettlementText(const PostingDocument& doc);
std::optional<std::string> DocSummaryText(const PostingDocument& doc, std::string* refusal = nullptr);

// The stored-document step: reads the draft's 审核, appends the header, deletes the draft and
// appends the lines, through the change of the run. False at the first failure; a failed append
// shows the engine's error text; a draft no longer there (executed or deleted elsewhere) is said
// with its number (NoLongerPendingText).
bool StoreDocument(PostingRun& run);

}  // namespace tarvin
