#pragma once
// The draft table <ModeFolder>\lszdt.edb: one record per document that is not executed yet (a
// draft, an order in force, a document in the inspection workflow), keyed by its 单据号. Every
// routine opens the table with the caller's password, does one step and closes it; a write is one
// atomic step of the table engine.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_tables.h"
#include "core/key_change.h"
#include "documents/doc_numbering.h"
#include "documents/doc_types.h"
#include "runtime/table/table.h"
#include "runtime/table/table_value.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// The way forward (WayForward) of a goods item that pending documents name.
inline constexpr std::string_view kPendingLinesWayForward = "请先删除或执行这些单据";

class TableSchemaRegistry;
class KeyHolderRegistry;

// Declares xsk\lszdt, which the template data set ships empty; cgk\lszdt is its copy.
void RegisterDocumentTables(TableSchemaRegistry& registry);
// Declares what holds a document number: the draft or order under it in either area's lszdt.edb
// (its own record), and the executed document of that number in either area's tables of every
// year; and the document window's delete of a pending document as the path that drops one. And
// the goods codes a pending document's lines name (内容), which a code change carries and which
// keep the goods item from a delete. And the party names executed documents carry (单位名 of every
// year's header and lines: customers in xsk, suppliers in cgk but for a transfer's or an overflow's
// warehouse), which a rename carries and a delete leaves as history.
void RegisterDocumentKeyHolders(KeyHolderRegistry& registry);

// What the window writes into a draft besides its number and lines.
struct DraftValues {
  rt::DateTime date;   // 基本表 (0,5)
  std::string header;  // BuildDocHeaderText
  std::string party;   // 基本表 (1,1)
  bool order = false;  // types 3 and 6 keep their expiry date and deposit
  rt::DateTime expiry;
  double deposit = 0;
};

// The number of a new draft under automatic numbering: the next serial of the day among the
// drafts and the year's executed documents, moved on while a draft carries it already (a draft
// whose date changed keeps its number) or `taken` says another holder keeps it (a deleted order's
// deposit in the handover's archive). Nothing when the day has no serial left (`refusal`
// kDayNumbersFull) or a holder of numbers cannot be read (`refusal` names it: an unread holder
// is neither taken for a free number nor for a held one).
struct DraftNumbering {
  SerialSource drafts;      // lszdt.edb
  SerialSource year_table;  // the year's spltt.edb
  std::string code;         // the type's code
  DocDateBoxes boxes;
  rt::DateTime date;
  std::function<KeyUse(const std::string& number)> taken;  // none: the drafts alone are asked
};
std::optional<std::string> NextDraftNumber(const DraftNumbering& numbering, std::string* refusal = nullptr);

// Appends a new plain draft (内容 empty, 审核 0; an order's expiry and deposit, empty for others);
// false, with nothing written, when a draft carries the number already.
bool AddDraftRecord(std::string_view path, std::string_view password, std::string_view number,
                    const DraftValues& values);
// True when a draft carries this 单据号 (exact bytes).
bool FindDraft(std::string_view path, std::string_view password, std::string_view number);

enum class DraftWrite {
  kWritten,
  kMissing,            // no draft carries the number under edit: nothing written
  kDuplicate,          // another draft carries the new number: nothing written
  kFailed,             // the table refused the write or did not open
  kDepositHandedOver,  // an order's deposit entry handed over under its number: the number stays
};
// The one rule every writer of a draft record follows: the record under `editing` (kMissing when
// none), refused as a whole (kDuplicate) when another draft carries `new_number`, then the fields
// and the new number in one write.
DraftWrite WriteDraftFields(rt::TableFile& table, std::string_view editing, std::string_view new_number,
                            std::vector<rt::FieldValue> fields);
// Rewrites the draft under edit with the values and the new number as SaveDraft does (审核 kept)
// with its stored 内容, and gives that 内容 to *content.
DraftWrite WriteDraftRecord(std::string_view path, std::string_view password, std::string_view editing,
                            std::string_view new_number, const DraftValues& values, std::string* content);
DraftWrite WriteDraftRecord(rt::TableFile& table, std::string_view editing, std::string_view new_number,
                            const DraftValues& values, std::string* content);
// Writes the window's document into the draft under edit: the new number, 日期, 单位名, 基本 and
// 内容 (an order's expiry and deposit too) in one step; 审核 is kept. Refused as a whole when
// another draft carries the new number.
DraftWrite SaveDraft(std::string_view path, std::string_view password, std::string_view editing,
                     std::string_view new_number, const DraftValues& values, std::string_view content);
// The same on a draft table the caller has open (one table of a change, say).
DraftWrite SaveDraft(rt::TableFile& table, std::string_view editing, std::string_view new_number,
                     const DraftValues& values, std::string_view content);

// Writes 内容 of the draft under the number; kMissing when no draft carries it.
DraftWrite WriteDraftContent(std::string_view path, std::string_view password, std::string_view number,
                             std::string_view content);
// Writes 基本 and 内容 of the draft under the number; kMissing when no draft carries it.
DraftWrite WriteDraftTexts(std::string_view path, std::string_view password, std::string_view number,
                           std::string_view header, std::string_view content);

// The newest plain draft (审核 0) of an area, walking from the last record: any in sales; in
// purchase one whose number begins with "CG" or "CD"; in stock one whose number does not.
std::optional<std::string> LatestPlainDraft(std::string_view path, std::string_view password,
                                            DocumentMode mode);

struct StoredDraft {
  std::string header;   // 基本
  std::string content;  // 内容
  rt::DateTime expiry;  // 结束日期
  double deposit = 0;   // 定金
  double approval = 0;  // 审核
};
std::optional<StoredDraft> ReadDraft(std::string_view path, std::string_view password,
                                     std::string_view number);
// What a window says when the draft it holds is no longer pending (executed or deleted elsewhere
// since it was shown): every write of it, and posting it, is refused with these words.
std::string NoLongerPendingText(std::string_view number);
// Why the draft `number` did not open: its table unreadable ("无法读取 …，单据不能打开") or the number
// no longer pending ("单据<number>已执行或已删除，不再是待处理单据"); `unread` tells which.
std::string DraftNotOpenedText(std::string_view path, std::string_view password, std::string_view number,
                               bool* unread = nullptr);

}  // namespace tarvin
